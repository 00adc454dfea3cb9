#!/usr/bin/env bash
# The Debian package in a fresh Debian 12 root: installed with apt (which
# must pull everything it needs), the installed game started by an ordinary
# user on an X server of its own, and removed again.
#   tests/pacote/testa_pacote.sh build-pacote/truco_VERSION_ARCH.deb
# Needs root (mmdebstrap, chroot) and the Debian mirror this machine's apt
# uses; downloads about 130 MB. The game runs under Xvfb, not offscreen: the
# settings are written only when the user changes one, here by a click.
set -euo pipefail

if [ $# -ne 1 ] || [ ! -f "$1" ]; then
  echo "uso: $0 truco_VERSAO_ARQ.deb" >&2
  exit 2
fi
if [ "$(id -u)" -ne 0 ]; then
  echo "O teste do pacote precisa de root (mmdebstrap e chroot) / The package test needs root" >&2
  exit 77
fi
deb=$(realpath -- "$1")
aqui=$(dirname -- "$(realpath -- "$0")")

# The Debian 12 sources this machine's apt reads: URI and suite of every
# Debian index it knows, main component.
mapfile -t fontes < <(apt-cache policy | awk '
  $1 ~ /^[0-9]+$/ && $2 ~ /:\/\// { uri = $2; split($3, s, "/"); suite = s[1]; comp = s[2]; next }
  /^ +release / && /o=Debian,/ && /n=bookworm/ && comp == "main" { print "deb " uri " " suite " main" }' | sort -u)
if [ ${#fontes[@]} -eq 0 ]; then
  echo "O apt desta máquina não lista o Debian 12 (rode apt-get update) / This machine's apt lists no Debian 12 source" >&2
  exit 1
fi
printf 'Fontes / Sources:\n'; printf '  %s\n' "${fontes[@]}"

mmdebstrap --variant=apt --include=xvfb,xdotool \
  --customize-hook="copy-in '$deb' '$aqui/dentro_da_raiz.sh' /tmp" \
  --customize-hook="chroot \"\$1\" bash /tmp/dentro_da_raiz.sh /tmp/$(basename -- "$deb")" \
  bookworm /dev/null "${fontes[@]}"
echo "Teste do pacote passou / Package test passed."
