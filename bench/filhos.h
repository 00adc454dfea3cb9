#pragma once
// A process a benchmark starts ends with the benchmark, however that ends (a
// failure, a signal, a crash): a display or a copy of the game left behind
// would run on and take its display number or port from the next run.

#include <QProcess>

#ifdef __linux__
#include <csignal>
#include <sys/prctl.h>
#include <unistd.h>
#endif

inline void terminaComOPai(QProcess &p)
{
#ifdef __linux__
    const pid_t pai = getpid();
    p.setChildProcessModifier([pai] {
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        // The parent may have ended between the fork and the call.
        if (getppid() != pai)
            _exit(1);
    });
#else
    Q_UNUSED(p);
#endif
}
