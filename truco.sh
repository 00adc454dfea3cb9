#!/usr/bin/env bash
# ./truco.sh        install what is missing, build and start the game
# ./truco.sh test   the same set-up, then run the whole test suite
set -euo pipefail
cd "$(dirname "$0")"

PACOTES=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev qt6-qpa-plugins libqt6svg6
  libfluidsynth-dev timgm6mb-soundfont
  fonts-liberation
)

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
  if [ ! -f build/build.ninja ]; then
    cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
  fi
  cmake --build build
}

instala_pacotes
compila

case "${1:-}" in
  test)
    cd build
    QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$(nproc)"
    ;;
  "")
    exec ./build/truco
    ;;
  *)
    echo "uso: $0 [test]" >&2
    exit 2
    ;;
esac
