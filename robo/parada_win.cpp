#include "robo/parada.h"

#include <QMetaObject>
#include <QPointer>
#include <windows.h>

namespace {
QPointer<QObject> FDono;
std::function<void()> FAoParar;

BOOL WINAPI controle(DWORD)
{
    // Runs on a thread of its own: the stop is handed to the loop.
    if (FDono)
        QMetaObject::invokeMethod(FDono, [] { FAoParar(); }, Qt::QueuedConnection);
    return TRUE;
}
} // namespace

void aoPedirParada(QObject *dono, std::function<void()> aoParar)
{
    FDono = dono;
    FAoParar = std::move(aoParar);
    SetConsoleCtrlHandler(controle, TRUE);
}
