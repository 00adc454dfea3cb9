#include "app/obreiro.h"

#include <QThread>

#include <pthread.h>
#include <sched.h>

std::thread obreiroEmOutroNucleo(std::function<void()> trabalho)
{
    // Qt takes the first thread that touches it for its main thread: this one.
    (void)QThread::currentThread();
    std::thread t(std::move(trabalho));
    cpu_set_t nucleos;
    const int aqui = sched_getcpu();
    if (aqui >= 0 && sched_getaffinity(0, sizeof nucleos, &nucleos) == 0 && CPU_COUNT(&nucleos) > 1) {
        CPU_CLR(aqui, &nucleos);
        pthread_setaffinity_np(t.native_handle(), sizeof nucleos, &nucleos);
    }
    return t;
}
