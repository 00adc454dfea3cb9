#include "app/fontesdosistema.h"

#include <QLibrary>

#include <pthread.h>
#include <sched.h>

// Fontconfig is the library Qt's font database uses; it is reached by name,
// so that the program links nothing more. Its set-up may run on any thread.
AntecipaFontes::AntecipaFontes()
{
    QLibrary fontconfig(QStringLiteral("fontconfig"), 1);
    using Inicia = int (*)();
    const auto inicia = reinterpret_cast<Inicia>(fontconfig.resolve("FcInit"));
    if (!inicia)
        return;
    FObreiro = std::thread([inicia] { inicia(); });
    // Off this core: a new thread otherwise waits for the busy core that
    // made it (measured: up to 4 ms, most of the reading's own time).
    cpu_set_t nucleos;
    const int aqui = sched_getcpu();
    if (aqui >= 0 && sched_getaffinity(0, sizeof nucleos, &nucleos) == 0 && CPU_COUNT(&nucleos) > 1) {
        CPU_CLR(aqui, &nucleos);
        pthread_setaffinity_np(FObreiro.native_handle(), sizeof nucleos, &nucleos);
    }
}

AntecipaFontes::~AntecipaFontes()
{
    if (FObreiro.joinable())
        FObreiro.join();
}
