#!/usr/bin/env bash
# ./truco.sh              install what is missing, build and start the game
# ./truco.sh test         the same set-up, then run the whole test suite
#                         (TRUCO_SANITIZA=1: built with AddressSanitizer and UBSan)
# ./truco.sh fuzz [SEG]   run each fuzz target for SEG seconds (default 60), with clang
set -euo pipefail
cd "$(dirname "$0")"

PACOTES=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev qt6-qpa-plugins libqt6svg6
  libfluidsynth-dev timgm6mb-soundfont
  fonts-liberation
)
[ "${1:-}" = fuzz ] && PACOTES+=(clang libclang-rt-14-dev)

instala_pacotes() {
  local faltando=()
  for p in "${PACOTES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || faltando+=("$p")
  done
  [ ${#faltando[@]} -eq 0 ] && return 0
  echo "Instalando: ${faltando[*]}"
  local sudo=()
  [ "$(id -u)" -ne 0 ] && sudo=(sudo)
  "${sudo[@]}" apt-get update -q
  # --no-install-recommends keeps the large FluidR3 soundfont out
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${faltando[@]}"
}

compila() {
  local pasta=build opcoes=(-DCMAKE_BUILD_TYPE=RelWithDebInfo)
  if [ -n "${TRUCO_SANITIZA:-}" ]; then
    pasta=build-sanitiza
    opcoes+=(-DCMAKE_CXX_FLAGS="-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined")
  fi
  if [ ! -f "$pasta/build.ninja" ]; then
    cmake -S . -B "$pasta" -G Ninja "${opcoes[@]}"
  fi
  cmake --build "$pasta"
  PASTA="$pasta"
}

# Each target starts from its seed corpus; what it finds stays in build-fuzz/.
fuzz() {
  local segundos="${1:-60}"
  if [ ! -f build-fuzz/build.ninja ]; then
    cmake -S . -B build-fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo
  fi
  cmake --build build-fuzz --target fuzz_enquadrador fuzz_ini fuzz_cartas fuzz_texto1252
  for alvo in fuzz_enquadrador:corpus fuzz_ini:corpus_ini fuzz_cartas:corpus_cartas fuzz_texto1252:corpus_texto1252; do
    local nome="${alvo%%:*}" sementes="fuzz/${alvo##*:}" trabalho="build-fuzz/trabalho/${alvo%%:*}"
    mkdir -p "$trabalho" "build-fuzz/achados"
    cp -n "$sementes"/* "$trabalho"/
    echo "== $nome: $segundos s"
    "build-fuzz/fuzz/$nome" -max_total_time="$segundos" -print_final_stats=1 \
      -artifact_prefix="build-fuzz/achados/$nome-" "$trabalho"
  done
}

case "${1:-}" in
  ""|test|fuzz) ;;
  *)
    echo "uso: $0 [test|fuzz [segundos]]" >&2
    exit 2
    ;;
esac

instala_pacotes

case "${1:-}" in
  test)
    compila
    cd "$PASTA"
    QT_QPA_PLATFORM=offscreen UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -j"$(nproc)"
    ;;
  fuzz)
    fuzz "${2:-60}"
    ;;
  "")
    compila
    exec ./build/truco
    ;;
esac
