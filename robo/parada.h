#pragma once
// The system asks the command line robot to stop (Ctrl+C, a terminate
// request): `aoParar` runs in the event loop, so that the robot leaves as on
// purpose and its peer resets at once instead of waiting for it.

#include <QObject>
#include <functional>

void aoPedirParada(QObject *dono, std::function<void()> aoParar);
