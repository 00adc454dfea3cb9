#include "media/temporizador.h"

#include <algorithm>

int intervaloReal(int pedido)
{
    const int passos = std::max(1, (pedido + GranularidadeTimer - 1) / GranularidadeTimer);
    return passos * GranularidadeTimer;
}

TTimer::TTimer(QObject *pai) : QTimer(pai)
{
    setTimerType(Qt::CoarseTimer);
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
