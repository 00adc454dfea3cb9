#include "net/vivo.h"

#include <winsock2.h>
#include <mstcpip.h>
#include <ws2tcpip.h>

void vivo::liga(qintptr descritor)
{
    if (descritor < 0)
        return;
    const SOCKET s = SOCKET(descritor);
    tcp_keepalive k{1, ULONG(OciosoS * 1000), ULONG(IntervaloS * 1000)};
    DWORD devolvidos = 0;
    WSAIoctl(s, SIO_KEEPALIVE_VALS, &k, sizeof k, nullptr, 0, &devolvidos, nullptr, nullptr);
    // The count of probes has an option of its own only on newer systems (10 elsewhere).
#ifdef TCP_KEEPCNT
    const DWORD sondas = Sondas;
    setsockopt(s, IPPROTO_TCP, TCP_KEEPCNT, reinterpret_cast<const char *>(&sondas), sizeof sondas);
#endif
}
