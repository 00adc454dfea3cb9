/*
 * Turns SIGTERM and SIGINT into an ordinary event: the handler writes a byte to a pipe, whose read
 * end wakes a notifier that runs the callback in the event loop.
 */
#include "robo/parada.h"

#include <QSocketNotifier>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {
int FPipe[2] = {-1, -1};

void sinal(int)
{
    const char c = 1;
    // Only async-signal-safe work here: the loop reads the byte.
    (void)!::write(FPipe[1], &c, 1);
}
} // namespace

void aoPedirParada(QObject *dono, std::function<void()> aoParar)
{
    // The pipe is made once and kept; if that fails, the signals keep their previous handling.
    if (FPipe[0] < 0 && ::pipe(FPipe) != 0)
        return;
    ::fcntl(FPipe[1], F_SETFL, O_NONBLOCK);
    auto *n = new QSocketNotifier(FPipe[0], QSocketNotifier::Read, dono);
    QObject::connect(n, &QSocketNotifier::activated, dono, [aoParar] {
        char c;
        (void)!::read(FPipe[0], &c, 1);
        aoParar();
    });
    struct sigaction sa = {};
    sa.sa_handler = sinal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &sa, nullptr);
    ::sigaction(SIGINT, &sa, nullptr);
}
