#!/usr/bin/env bash
# ./truco.sh              install what is missing, build and start the game
# ./truco.sh test         the same set-up, then run the whole test suite
#                         (TRUCO_SANITIZA=1: built with AddressSanitizer and UBSan)
# ./truco.sh fuzz [SEG]   run each fuzz target for SEG seconds (default 60), with clang
# ./truco.sh bench        build in release mode and print the benchmark table
#                         (against a bare Qt program; about 6 minutes)
# ./truco.sh instalar     the same set-up, then install the game for this user in ~/.local
# ./truco.sh desinstalar  remove what "instalar" put there (--preferencias: Truco.ini too)
set -euo pipefail
cd "$(dirname "$0")"

uso() {
  echo "uso: $0 [test | fuzz [segundos] | bench | instalar | desinstalar [--preferencias]]" >&2
  exit 2
}

# The argument is checked before anything is installed or built.
case "${1:-}" in
  "" | test | bench | instalar) [ $# -le 1 ] || uso ;;
  fuzz) [ $# -le 2 ] || uso ;;
  desinstalar) [ $# -le 1 ] || { [ $# -eq 2 ] && [ "$2" = --preferencias ]; } || uso ;;
  *) uso ;;
esac

PACOTES=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev qt6-qpa-plugins libqt6svg6
  libfluidsynth-dev timgm6mb-soundfont
  fonts-liberation
)
[ "${1:-}" = fuzz ] && PACOTES+=(clang libclang-rt-14-dev)
# The benchmarks run under their own X server; the wire one uses Google Benchmark,
# the play latency seen on the screen XTest (the click) and XDamage (the paint).
[ "${1:-}" = bench ] && PACOTES+=(xvfb libbenchmark-dev libxtst-dev libxdamage-dev)
# The test of the user install runs the desktop's validators.
PACOTES_TESTE=(desktop-file-utils appstream)

PREFIXO="$HOME/.local"
PASTA_JOGO="$PREFIXO/lib/truco"
MANIFESTO="$PASTA_JOGO/instalacao.txt"

sem_permissao() {
  cat >&2 <<MSG
Faltam pacotes do Debian, e instalá-los exige ser root (e não há sudo que funcione aqui).
Rode este script como root, ou instale como root estes pacotes e rode $0 de novo:
  su -c 'apt-get install --no-install-recommends $*'

Debian packages are missing, and installing them needs root (and no working sudo was found).
Run this script as root, or install these packages as root and run $0 again:
  su -c 'apt-get install --no-install-recommends $*'
MSG
  exit 1
}

instala_pacotes() {
  local faltando=()
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || faltando+=("$p")
  done
  [ ${#faltando[@]} -eq 0 ] && return 0
  local sudo=()
  if [ "$(id -u)" -ne 0 ]; then
    # sudo without a password, or one asked on the terminal; otherwise say what to do.
    if command -v sudo >/dev/null && { sudo -n true 2>/dev/null || { [ -t 0 ] && sudo -v 2>/dev/null; }; }; then
      sudo=(sudo)
    else
      sem_permissao "${faltando[@]}"
    fi
  fi
  echo "Instalando / Installing: ${faltando[*]}"
  "${sudo[@]}" apt-get update -q
  local bytes
  bytes=$(apt-get --print-uris -y -q install --no-install-recommends "${faltando[@]}" 2>/dev/null \
          | awk "/^'/ { s += \$3 } END { print s + 0 }")
  awk -v b="$bytes" 'BEGIN { printf "Vai baixar cerca de %.1f MB / About to download %.1f MB\n", b / 1e6, b / 1e6 }'
  # --no-install-recommends keeps the large FluidR3 soundfont out
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${faltando[@]}"
}

compila() {
  local pasta=build opcoes=(-DCMAKE_BUILD_TYPE=RelWithDebInfo)
  if [ "${1:-}" = bench ]; then
    pasta=build-bench
    opcoes=(-DCMAKE_BUILD_TYPE=Release)
  elif [ -n "${TRUCO_SANITIZA:-}" ]; then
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

# Removes the files the install manifest lists, and the game's own folders
# once empty; the settings file only when asked.
desinstala() {
  local ini="$PASTA_JOGO/Truco.ini"
  if [ ! -f "$MANIFESTO" ] && { [ "${1:-}" != --preferencias ] || [ ! -f "$ini" ]; }; then
    echo "O jogo não está instalado em $PREFIXO / The game is not installed in $PREFIXO" >&2
    exit 1
  fi
  if [ -f "$MANIFESTO" ]; then
    # The manifest's last line has no line break.
    while IFS= read -r arquivo || [ -n "$arquivo" ]; do
      case "$arquivo" in
        "$PREFIXO"/*) rm -f -- "$arquivo" ;;
      esac
    done <"$MANIFESTO"
    rm -f -- "$MANIFESTO"
  fi
  [ "${1:-}" = --preferencias ] && rm -f -- "$ini"
  rmdir -- "$PASTA_JOGO/Cartas" "$PASTA_JOGO/Musicas" 2>/dev/null || true
  if [ -f "$ini" ]; then
    echo "Ficaram as preferências / Settings kept: $ini"
  else
    rmdir -- "$PASTA_JOGO" 2>/dev/null || true
  fi
  echo "Desinstalado / Uninstalled."
}

if [ "${1:-}" = desinstalar ]; then
  desinstala "${2:-}"
  exit 0
fi

if [ "${1:-}" = test ]; then
  instala_pacotes "${PACOTES[@]}" "${PACOTES_TESTE[@]}"
else
  instala_pacotes "${PACOTES[@]}"
fi

case "${1:-}" in
  test)
    compila
    cd "$PASTA"
    QT_QPA_PLATFORM=offscreen UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -j"$(nproc)"
    ;;
  fuzz)
    fuzz "${2:-60}"
    ;;
  bench)
    # Only the table goes to standard output; a budget missed in every round
    # makes the command fail.
    compila bench >&2
    situacao=0
    "$PASTA/bench/bench_tabela" | tee "$PASTA/benchmarks.md" || situacao=$?
    echo "Tabela gravada em / Table written to $PASTA/benchmarks.md" >&2
    exit "$situacao"
    ;;
  instalar)
    compila
    cmake --install "$PASTA" --prefix "$PREFIXO"
    cp "$PASTA/install_manifest.txt" "$MANIFESTO"
    echo "Instalado: $PREFIXO/bin/truco e o menu Jogos / Installed: $PREFIXO/bin/truco and the Games menu"
    ;;
  "")
    compila
    exec ./build/truco
    ;;
esac
