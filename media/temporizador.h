#pragma once
// The board's timer. Its interval is a request: the timer really fires at
// this platform's granularity, the 55 ms tick of the desktops this game was
// first played on. Every LED step wakes the program and paints, so the
// granularity sets what an idle board costs.

#include <QTimer>

inline constexpr int GranularidadeTimer = 55;   // ms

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
