#include "net/espera.h"

#include <winsock2.h>

void esperaDatagrama(const natpmp_t &n, timeval ate)
{
    fd_set fds;
    FD_ZERO(&fds);
    FD_SET(n.s, &fds);
    // The first argument is ignored by Winsock.
    select(0, &fds, nullptr, nullptr, &ate);
}
