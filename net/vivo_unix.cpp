#include "net/vivo.h"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

void vivo::liga(qintptr descritor)
{
    if (descritor < 0)
        return;
    const int fd = int(descritor), sim = 1, ocioso = OciosoS, intervalo = IntervaloS, sondas = Sondas;
    setsockopt(fd, SOL_SOCKET, SO_KEEPALIVE, &sim, sizeof sim);
#ifdef TCP_KEEPIDLE
    setsockopt(fd, IPPROTO_TCP, TCP_KEEPIDLE, &ocioso, sizeof ocioso);
#elif defined(TCP_KEEPALIVE)
    setsockopt(fd, IPPROTO_TCP, TCP_KEEPALIVE, &ocioso, sizeof ocioso);
#endif
    setsockopt(fd, IPPROTO_TCP, TCP_KEEPINTVL, &intervalo, sizeof intervalo);
    setsockopt(fd, IPPROTO_TCP, TCP_KEEPCNT, &sondas, sizeof sondas);
}
