#pragma once
// The board's timer. Its interval is a request: the timer really fires at
// this platform's granularity. Every step of the LEDs is a repaint, and a
// repaint costs a fixed amount whatever it paints, so the granularity sets
// what an idle board costs: 50 ms keeps it near half a percent of a core,
// and each step still stays on a 60 Hz screen for three frames.

#include <QTimer>

inline constexpr int GranularidadeTimer = 50;   // ms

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
