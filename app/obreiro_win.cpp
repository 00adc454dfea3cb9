#include "app/obreiro.h"

#include <QThread>

std::thread obreiroEmOutroNucleo(std::function<void()> trabalho)
{
    // Qt takes the first thread that touches it for its main thread: this one.
    (void)QThread::currentThread();
    return std::thread(std::move(trabalho));
}
