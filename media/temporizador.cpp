#include "media/temporizador.h"

#include <algorithm>

int intervaloReal(int pedido)
{
    const int passos = std::max(1, (pedido + GranularidadeTimer - 1) / GranularidadeTimer);
    return passos * GranularidadeTimer;
}

TTimer::TTimer(QObject *pai) : QTimer(pai)
{
    // A coarse timer may fire up to 5 % early, which made the LEDs step every
    // 52 ms and woke the program more often than the platform's tick.
    setTimerType(Qt::PreciseTimer);
}

void TTimer::setIntervalo(int pedido)
{
    if (pedido == FPedido)
        return;
    FPedido = pedido;
    setInterval(intervaloReal(pedido));
    if (isActive())
        start();
}
