#!/usr/bin/env bash
# Two homes, each behind its own router, joined by an internet link, as
# network namespaces.
#   rede_quedas.sh cria PREFIXO     PREFIXOs (server's home), PREFIXOa (its router),
#                                   PREFIXOb (client's router), PREFIXOc (client's home)
#   rede_quedas.sh corta PREFIXO    the client's router drops every packet, both ways
#   rede_quedas.sh religa PREFIXO   and forwards them again
#   rede_quedas.sh novo-publico PREFIXO   the client's router gets another outside address
#   rede_quedas.sh novo-local PREFIXO     the client's machine gets another address
#   rede_quedas.sh remove PREFIXO   ends every process in them and removes them
# Server 10.1.0.2 behind 11.0.0.1, whose port 8000 is forwarded to it;
# client 10.2.0.2 behind 11.0.0.2 (then 11.0.0.3). Both routers masquerade.
set -euo pipefail
acao=$1
p=$2
S=${p}s A=${p}a B=${p}b C=${p}c
roteador() {
  local ns=$1 encaminha=$2
  ip netns exec "$ns" sysctl -qw net.ipv4.ip_forward=1
  ip netns exec "$ns" nft -f - <<NFT
table inet filter {
  chain forward { type filter hook forward priority 0; policy accept; jump corte; }
  chain corte { }
  chain prerouting { type nat hook prerouting priority -100; policy accept; $encaminha }
  chain postrouting { type nat hook postrouting priority 100; policy accept; oifname "wan" masquerade; }
}
NFT
}
case "$acao" in
cria)
  for n in "$S" "$A" "$B" "$C"; do ip netns add "$n"; ip -n "$n" link set lo up; done
  ip -n "$A" link add lan type veth peer name eth0 netns "$S"
  ip -n "$B" link add lan type veth peer name eth0 netns "$C"
  ip -n "$A" link add wan type veth peer name wan netns "$B"
  ip -n "$S" addr add 10.1.0.2/24 dev eth0
  ip -n "$A" addr add 10.1.0.1/24 dev lan
  ip -n "$A" addr add 11.0.0.1/24 dev wan
  ip -n "$B" addr add 11.0.0.2/24 dev wan
  ip -n "$B" addr add 10.2.0.1/24 dev lan
  ip -n "$C" addr add 10.2.0.2/24 dev eth0
  for l in "$S eth0" "$A lan" "$A wan" "$B wan" "$B lan" "$C eth0"; do
    set -- $l
    ip -n "$1" link set "$2" up
  done
  ip -n "$S" route add default via 10.1.0.1
  ip -n "$C" route add default via 10.2.0.1
  roteador "$A" 'iifname "wan" tcp dport 8000 dnat ip to 10.1.0.2;'
  roteador "$B" ''
  ;;
corta)
  ip netns exec "$B" nft add rule inet filter corte drop
  ;;
religa)
  ip netns exec "$B" nft flush chain inet filter corte
  ;;
novo-publico)
  ip netns exec "$B" sysctl -qw net.ipv4.conf.wan.promote_secondaries=1
  ip -n "$B" addr add 11.0.0.3/24 dev wan
  ip -n "$B" addr del 11.0.0.2/24 dev wan
  ;;
novo-local)
  ip netns exec "$C" sysctl -qw net.ipv4.conf.eth0.promote_secondaries=1
  ip -n "$C" addr add 10.2.0.3/24 dev eth0
  ip -n "$C" addr del 10.2.0.2/24 dev eth0
  ip -n "$C" route replace default via 10.2.0.1
  ;;
remove)
  for n in "$S" "$A" "$B" "$C"; do
    for pid in $(ip netns pids "$n" 2>/dev/null); do
      kill -9 "$pid" 2>/dev/null || true
    done
    ip netns del "$n" 2>/dev/null || true
  done
  ;;
*)
  exit 2
  ;;
esac
