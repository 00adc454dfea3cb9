#!/usr/bin/env bash
# Runs inside the fresh Debian root that testa_pacote.sh makes (as root):
#   bash /tmp/dentro_da_raiz.sh /tmp/truco_VERSION_ARCH.deb
set -euo pipefail
deb="$1"
export DEBIAN_FRONTEND=noninteractive
casa=/home/jogador
falha() {
  echo "FALHOU / FAILED: $*" >&2
  exit 1
}

# The player: an ordinary user, who cannot write in /usr.
echo 'jogador:x:1000:1000::/home/jogador:/bin/sh' >>/etc/passwd
echo 'jogador:x:1000:' >>/etc/group
mkdir -p "$casa" && chown 1000:1000 "$casa"

# Every path of the root, less the package manager's own records and caches.
arvore() {
  find / -xdev \( -path /proc -o -path /sys -o -path /dev -o -path /run -o -path /tmp \
    -o -path /var/lib/dpkg -o -path /var/lib/apt -o -path /var/cache -o -path /var/log \) -prune -o -print | sort
}
arvore >/tmp/antes.txt

apt-get install -y -q --no-install-recommends "$deb"

for f in /usr/games/truco /usr/games/truco-robo; do
  [ -x "$f" ] || falha "$f"
done
[ "$(ls /usr/share/games/truco/Cartas/*.bmp | wc -l)" -eq 40 ] || falha "40 cartas em /usr/share/games/truco/Cartas"
ls /usr/share/games/truco/Musicas/*.Mid >/dev/null || falha "músicas em /usr/share/games/truco/Musicas"
for f in /usr/share/man/man6/truco.6.gz /usr/share/man/man6/truco-robo.6.gz \
         /usr/share/man/en/man6/truco.6.gz /usr/share/man/en/man6/truco-robo.6.gz \
         /usr/share/applications/io.github.trucobr.Truco.desktop \
         /usr/share/metainfo/io.github.trucobr.Truco.metainfo.xml \
         /usr/share/icons/hicolor/64x64/apps/truco.png /usr/share/icons/hicolor/scalable/apps/truco.svg \
         /usr/share/sounds/sf2/TimGM6mb.sf2 /usr/share/qt6/translations/qtbase_pt_BR.qm; do
  [ -f "$f" ] || falha "$f"
done
ldconfig -p | grep -q 'libfluidsynth\.so\.3 ' || falha "libfluidsynth.so.3, que o jogo carrega ao tocar música"
for l in 'libsodium\.so\.23' 'libminiupnpc\.so\.17' 'libnatpmp\.so\.1'; do
  ldconfig -p | grep -q "$l " || falha "$l, que o jogo carrega ao conectar ou abrir a porta do roteador"
done
fc-list | grep -q 'Liberation Sans' || falha "a fonte Liberation Sans"
set +e
/usr/games/truco-robo --nada >/dev/null 2>&1
[ $? -eq 2 ] || falha "truco-robo com argumento errado deveria sair com 2"
set -e

Xvfb :7 -noreset -nolisten tcp -screen 0 1024x768x24 >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null || true' EXIT
for _ in $(seq 50); do [ -S /tmp/.X11-unix/X7 ] && break; sleep 0.1; done
export DISPLAY=:7

# Starts the installed game as the player; prints its PID once its main
# window shows, after giving a missing-cards box time to open.
comeca() {
  setpriv --reuid=1000 --regid=1000 --clear-groups \
    env -i HOME="$casa" DISPLAY=:7 PATH=/usr/games:/usr/bin:/bin truco >/tmp/truco.log 2>&1 &
  local pid=$!
  timeout 30 xdotool search --sync --onlyvisible --pid "$pid" >/dev/null || falha "a janela do jogo não apareceu"
  sleep 2
  echo "$pid"
}
janelas() {
  xdotool search --onlyvisible --pid "$1" | wc -l
}
termina() {
  kill "$1"
  wait "$1" 2>/dev/null || true
}

pid=$(comeca)
[ "$(janelas "$pid")" -eq 1 ] || falha "uma caixa abriu ao lado da janela (cartas não achadas?)"
# The arrows beside the own portrait: each click writes Personagem.
janela=$(xdotool search --onlyvisible --pid "$pid" | head -1)
xdotool mousemove --window "$janela" 356 404 click 1
sleep 1
termina "$pid"
ini="$casa/.config/truco/Truco.ini"
[ -f "$ini" ] || falha "$ini não foi gravado"
grep -q '^Personagem=2' "$ini" || falha "$ini: $(cat "$ini")"
[ "$(stat -c %u "$ini")" = 1000 ] || falha "$ini não é do jogador"
[ -z "$(find /usr -name Truco.ini)" ] || falha "Truco.ini gravado em /usr"
echo "Preferências / Settings: $ini"

# The same check sees missing cards: the box opens.
mv /usr/share/games/truco/Cartas /tmp/Cartas
pid=$(comeca)
n=$(janelas "$pid")
termina "$pid"
mv /tmp/Cartas /usr/share/games/truco/Cartas
[ "$n" -eq 2 ] || falha "sem as cartas, a caixa de cartas faltando não abriu ($n janelas)"

kill $xvfb
apt-get purge -y -q --autoremove truco
arvore >/tmp/depois.txt
sobras=$(comm -13 /tmp/antes.txt /tmp/depois.txt | grep -v -x -e "$casa/.config" -e "$casa/.config/truco" -e "$ini" || true)
faltas=$(comm -23 /tmp/antes.txt /tmp/depois.txt || true)
[ -z "$sobras" ] || falha "ficaram depois da remoção: $sobras"
[ -z "$faltas" ] || falha "sumiram com a remoção: $faltas"
echo "Removido; ficaram só as preferências / Removed; only the settings are left."
