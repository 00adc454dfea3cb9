#!/usr/bin/env bash
# ./truco.sh              install what is missing, build and start the game
# ./truco.sh test         the same set-up, then run the whole test suite
# ./truco.sh instalar     the same set-up, then install the game for this user in ~/.local
# ./truco.sh desinstalar  remove what "instalar" put there (--preferencias: Truco.ini too)
set -euo pipefail
cd "$(dirname "$0")"

uso() {
  echo "uso: $0 [test | instalar | desinstalar [--preferencias]]" >&2
  exit 2
}

# The argument is checked before anything is installed or built.
case "${1:-}" in
  "" | test | instalar) [ $# -le 1 ] || uso ;;
  desinstalar) [ $# -le 1 ] || { [ $# -eq 2 ] && [ "$2" = --preferencias ]; } || uso ;;
  *) uso ;;
esac

PACOTES=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev qt6-qpa-plugins libqt6svg6
  libfluidsynth-dev timgm6mb-soundfont
  fonts-liberation
)
# The test of the user install runs the desktop's validators.
PACOTES_TESTE=(desktop-file-utils appstream)

PREFIXO="$HOME/.local"
PASTA_JOGO="$PREFIXO/lib/truco"
MANIFESTO="$PASTA_JOGO/instalacao.txt"

sem_permissao() {
  cat >&2 <<MSG
Faltam pacotes do Debian para compilar o jogo, e instalá-los exige ser root.
Rode este script como root (por exemplo: su -c ./truco.sh) ou peça a quem cuida do computador que instale:
  apt-get install --no-install-recommends $*

Debian packages needed to build the game are missing, and installing them needs root.
Run this script as root (for example: su -c ./truco.sh) or ask whoever looks after this computer to install:
  apt-get install --no-install-recommends $*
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
  if [ ! -f build/build.ninja ]; then
    cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
  fi
  cmake --build build
}

desinstala() {
  if [ ! -f "$MANIFESTO" ]; then
    echo "O jogo não está instalado em $PREFIXO / The game is not installed in $PREFIXO" >&2
    exit 1
  fi
  while IFS= read -r arquivo; do
    case "$arquivo" in
      "$PREFIXO"/*) rm -f -- "$arquivo" ;;
    esac
  done <"$MANIFESTO"
  rm -f -- "$MANIFESTO"
  [ "${1:-}" = --preferencias ] && rm -f -- "$PASTA_JOGO/Truco.ini"
  rmdir -- "$PASTA_JOGO/Cartas" "$PASTA_JOGO/Musicas" 2>/dev/null || true
  rmdir -- "$PASTA_JOGO" 2>/dev/null || echo "Ficou / Kept: $PASTA_JOGO/Truco.ini"
  echo "Desinstalado / Uninstalled."
}

if [ "${1:-}" = desinstalar ]; then
  desinstala "${2:-}"
  exit 0
fi

instala_pacotes "${PACOTES[@]}"
[ "${1:-}" = test ] && instala_pacotes "${PACOTES_TESTE[@]}"
compila

case "${1:-}" in
  test)
    cd build
    QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$(nproc)"
    ;;
  instalar)
    cmake --install build --prefix "$PREFIXO"
    cp build/install_manifest.txt "$MANIFESTO"
    echo "Instalado: $PREFIXO/bin/truco e o menu Jogos / Installed: $PREFIXO/bin/truco and the Games menu"
    ;;
  "")
    exec ./build/truco
    ;;
esac
