#!/usr/bin/env bash
# ./truco.sh              install what is missing, build and start the game
# ./truco.sh test         the same set-up, then run the whole test suite
#                         (TRUCO_SANITIZA=1: built with AddressSanitizer and UBSan)
# ./truco.sh fuzz [SEG]   run each fuzz target for SEG seconds (default 60), with clang
# ./truco.sh bench        build in release mode and print the benchmark table
#                         (against a bare Qt program; about 7 minutes after the build)
# ./truco.sh leitor       the same set-up plus Orca, then a match against the robot
#                         by keyboard under Xvfb, checked in Orca's debug log
# ./truco.sh instalar     the same set-up, then a release build of the game alone (in
#                         build-instala/), installed for this user in ~/.local
# ./truco.sh desinstalar  remove what "instalar" put there (--preferencias: Truco.ini too)
# ./truco.sh pacote       the same set-up, then the Debian package in build-pacote/,
#                         lintian on it and, as root, its test in a fresh Debian 12 root
set -euo pipefail
cd "$(dirname "$0")"

uso() {
  echo "uso: $0 [test | fuzz [segundos] | bench | leitor | instalar | desinstalar [--preferencias] | pacote]" >&2
  exit 2
}

# The argument is checked before anything is installed or built.
case "${1:-}" in
  "" | test | bench | leitor | instalar | pacote) [ $# -le 1 ] || uso ;;
  fuzz) [ $# -le 2 ] && [[ "${2:-60}" =~ ^[0-9]+$ ]] && [ "${2:-60}" -gt 0 ] || uso ;;
  desinstalar) [ $# -le 1 ] || { [ $# -eq 2 ] && [ "$2" = --preferencias ]; } || uso ;;
  *) uso ;;
esac

PACOTES=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev qt6-qpa-plugins libqt6svg6
  libfluidsynth-dev timgm6mb-soundfont
  libnatpmp-dev libminiupnpc-dev
  # the private line between two copies: key agreement and sealed stream
  libsodium-dev
  fonts-liberation
  # Qt's own texts (context menus, standard buttons) in Portuguese
  qt6-translations-l10n
  # the test of the user install runs the desktop's validators; the start-up
  # tests run the program on an X server of their own
  desktop-file-utils appstream xvfb xdotool
  # the test of what screen readers get switches Qt's accessibility on
  qt6-base-private-dev
  # the session bus test runs a private bus
  dbus-daemon
  # the router tests run a real miniupnpd (the bare daemon, no service) in
  # network namespaces
  miniupnpd-nftables miniupnpc nftables iproute2
)
[ "${1:-}" = fuzz ] && PACOTES+=(clang libclang-rt-14-dev)
# The wire benchmark uses Google Benchmark; the play latency seen on the
# screen, XTest (the click) and XDamage (the paint).
[ "${1:-}" = bench ] && PACOTES+=(libbenchmark-dev libxtst-dev libxdamage-dev)
# The screen reader check: Orca and its speech log, a speech-dispatcher of its own
# that speaks into nothing, a private D-Bus, keys by XTest.
[ "${1:-}" = leitor ] && PACOTES+=(orca speech-dispatcher dbus dbus-bin at-spi2-core python3 iproute2 util-linux)
# Debian's packaging tools; the package's test makes a Debian root of its own.
[ "${1:-}" = pacote ] && PACOTES+=(debhelper lintian mmdebstrap)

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
  elif [ "${1:-}" = instalar ]; then
    pasta=build-instala
    opcoes=(-DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF)
  elif [ -n "${TRUCO_SANITIZA:-}" ]; then
    pasta=build-sanitiza
    # The benchmarks run from build-bench; the plain build keeps them compiling.
    opcoes+=(-DCMAKE_CXX_FLAGS="-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined"
      -DTRUCO_BENCH=OFF)
  else
    opcoes+=(-DTRUCO_BENCH=ON)
  fi
  # Configured every time (a second or two with the cache): a folder
  # configured before a package was installed would keep it "not found".
  cmake -S . -B "$pasta" -G Ninja "${opcoes[@]}"
  cmake --build "$pasta"
  PASTA="$pasta"
}

# Each target starts from its seed corpus; what it finds stays in build-fuzz/.
# The targets and their seed folders come from fuzz/CMakeLists.txt.
fuzz() {
  local segundos="${1:-60}"
  if [ ! -f build-fuzz/build.ninja ]; then
    cmake -S . -B build-fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo
  fi
  cmake --build build-fuzz --target fuzz_alvos
  local nome sementes
  while IFS=$'\t' read -r nome sementes; do
    local trabalho="build-fuzz/trabalho/$nome"
    mkdir -p "$trabalho" "build-fuzz/achados"
    cp -n "$sementes"/* "$trabalho"/
    echo "== $nome: $segundos s"
    "build-fuzz/fuzz/$nome" -max_total_time="$segundos" -print_final_stats=1 \
      -artifact_prefix="build-fuzz/achados/$nome-" "$trabalho"
  done <build-fuzz/fuzz/alvos.txt
}

# Built from a copy of the tree (dpkg-buildpackage writes beside the source).
pacote() {
  local versao versao_cmake arq
  versao=$(dpkg-parsechangelog -S Version)
  versao_cmake=$(sed -n 's/^project(Truco VERSION \([^ ]*\).*/\1/p' CMakeLists.txt)
  if [ "$versao" != "$versao_cmake" ]; then
    echo "debian/changelog ($versao) e CMakeLists.txt ($versao_cmake) não têm a mesma versão" >&2
    exit 1
  fi
  arq=$(dpkg --print-architecture)
  rm -rf build-pacote
  mkdir -p "build-pacote/truco-$versao"
  tar --anchored --exclude='./.git' --exclude='./build*' -cf - . | tar -xf - -C "build-pacote/truco-$versao"
  (cd "build-pacote/truco-$versao" && dpkg-buildpackage -us -uc)
  echo "== lintian"
  lintian --fail-on error,warning --display-info "build-pacote/truco_${versao}_$arq.changes"
  local deb="build-pacote/truco_${versao}_$arq.deb"
  echo "Pacote / Package: $deb"
  if [ "$(id -u)" -eq 0 ]; then
    tests/pacote/testa_pacote.sh "$deb"
  else
    echo "O teste do pacote precisa de root / The package's test needs root: sudo tests/pacote/testa_pacote.sh $deb"
  fi
}

if [ "${1:-}" = desinstalar ]; then
  exec dist/instala.sh desinstalar ${2:+"$2"}
fi

instala_pacotes "${PACOTES[@]}"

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
    [ -s "$PASTA/benchmarks.md" ] && echo "Tabela gravada em / Table written to $PASTA/benchmarks.md" >&2
    exit "$situacao"
    ;;
  leitor)
    compila
    # The server listens on port 8000: in a network of its own when root can make one.
    if [ "$(id -u)" -eq 0 ] && unshare -n true 2>/dev/null; then
      exec unshare -n -- sh -c 'ip link set lo up && exec dbus-run-session -- python3 tools/leitor.py "$1"' sh "$PASTA/truco"
    fi
    exec dbus-run-session -- python3 tools/leitor.py "$PASTA/truco"
    ;;
  instalar)
    # A release build of the game alone, installed stripped.
    compila instalar
    dist/instala.sh instalar "$PASTA"
    echo "Instalado: ~/.local/bin/truco e o menu Jogos / Installed: ~/.local/bin/truco and the Games menu"
    ;;
  pacote)
    pacote
    ;;
  "")
    compila
    exec "./$PASTA/truco"
    ;;
esac
