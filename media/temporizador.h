#pragma once
// The board's timer. Its interval is a request: the timer really fires at
// this platform's granularity, so that each step of an animation stays on a
// 60 Hz screen for at least one frame and an idle board costs almost nothing.

#include <QTimer>

inline constexpr int GranularidadeTimer = 20;   // ms, one 60 Hz frame plus a margin for jitter

// A requested interval rounded up to a whole number of granularity steps.
int intervaloReal(int pedido);

class TTimer : public QTimer
{
    Q_OBJECT
public:
    explicit TTimer(QObject *pai = nullptr);
    int Interval() const { return FPedido; }
    // A new value restarts the count; the value it already has changes nothing.
    void setIntervalo(int pedido);

private:
    int FPedido = 0;
};
