#pragma once
// Waiting on the router's datagram socket, as each system does it.

#include <natpmp.h>

// Returns when the NAT-PMP socket has a datagram to read or `ate` has passed.
void esperaDatagrama(const natpmp_t &n, timeval ate);
