#pragma once
// What both start-up benchmarks print: "pronto <N>", N the monotonic clock in
// nanoseconds, once `janela` has been activated the first time and the
// message loop has come back once. A driver reads it and subtracts its own
// reading taken just before starting the process.

#include <QEvent>
#include <QObject>
#include <QTimer>
#include <chrono>
#include <cstdio>

class AvisoPronto : public QObject
{
public:
    explicit AvisoPronto(QObject *janela) : QObject(janela) { janela->installEventFilter(this); }

protected:
    // Runs before the window's own handler: the 0 ms timer fires only after
    // that handler, and whatever it does on activation, has returned.
    bool eventFilter(QObject *objeto, QEvent *e) override
    {
        if (e->type() == QEvent::WindowActivate && !FAvisado) {
            FAvisado = true;
            QTimer::singleShot(0, this, [] {
                const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(
                                    std::chrono::steady_clock::now().time_since_epoch())
                                    .count();
                std::printf("pronto %lld\n", static_cast<long long>(ns));
                std::fflush(stdout);
            });
        }
        return QObject::eventFilter(objeto, e);
    }

private:
    bool FAvisado = false;
};
