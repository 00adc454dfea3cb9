#!/usr/bin/env bash
# A home behind a router, and the internet, as network namespaces.
#   rede_internet.sh cria PREFIXO     PREFIXOh (home), PREFIXOr (router), PREFIXOi (internet)
#   rede_internet.sh remove PREFIXO [PID]   ends every process in them but PID and removes them
# Home 192.168.77.2, fd00:77::2 and 2a00:77::2; router 192.168.77.1 inside and
# 11.0.0.1 outside (ordinary-looking, since miniupnpd refuses reserved ones);
# internet 11.0.0.2. The router masquerades home traffic; miniupnpd adds its
# forwards to the chains made here.
set -euo pipefail
acao=$1
p=$2
H=${p}h R=${p}r I=${p}i
case "$acao" in
cria)
  ip netns add "$H"
  ip netns add "$R"
  ip netns add "$I"
  for n in "$H" "$R" "$I"; do ip -n "$n" link set lo up; done
  ip -n "$R" link add lan type veth peer name eth0 netns "$H"
  ip -n "$R" link add wan type veth peer name eth0 netns "$I"
  ip -n "$R" addr add 192.168.77.1/24 dev lan
  ip -n "$R" addr add fd00:77::1/64 dev lan nodad
  ip -n "$R" addr add 2a00:77::1/64 dev lan nodad
  ip -n "$R" addr add 11.0.0.1/24 dev wan
  ip -n "$H" addr add 192.168.77.2/24 dev eth0
  ip -n "$H" addr add fd00:77::2/64 dev eth0 nodad
  ip -n "$H" addr add 2a00:77::2/64 dev eth0 nodad
  ip -n "$I" addr add 11.0.0.2/24 dev eth0
  ip -n "$R" link set lan up
  ip -n "$R" link set wan up
  ip -n "$H" link set eth0 up
  ip -n "$I" link set eth0 up
  ip -n "$H" route add default via 192.168.77.1
  ip netns exec "$R" sysctl -qw net.ipv4.ip_forward=1
  ip netns exec "$R" nft -f - <<'NFT'
table inet filter {
  chain forward { type filter hook forward priority 0; policy accept; jump miniupnpd; }
  chain miniupnpd { }
  chain prerouting { type nat hook prerouting priority -100; policy accept; jump prerouting_miniupnpd; }
  chain postrouting { type nat hook postrouting priority 100; policy accept; jump postrouting_miniupnpd; oifname "wan" masquerade; }
  chain prerouting_miniupnpd { }
  chain postrouting_miniupnpd { }
}
NFT
  ;;
remove)
  for n in "$H" "$R" "$I"; do
    # Never the caller, which may still be in one of them.
    for pid in $(ip netns pids "$n" 2>/dev/null); do
      [ "$pid" = "${3:-}" ] || kill -9 "$pid" 2>/dev/null || true
    done
    ip netns del "$n" 2>/dev/null || true
  done
  ;;
*)
  exit 2
  ;;
esac
