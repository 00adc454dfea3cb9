/*
 * Waits in select(), which takes `ate` as a duration from now.
 */
#include "net/espera.h"

#include <sys/select.h>

void esperaDatagrama(const natpmp_t &n, timeval ate)
{
    fd_set fds;
    FD_ZERO(&fds);
    FD_SET(n.s, &fds);
    select(n.s + 1, &fds, nullptr, nullptr, &ate);
}
