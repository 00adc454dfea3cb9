// ./bench_privada: what the private line costs. The key agreement (both
// sides' key pairs and session keys, in CPU time of one copy) against the
// 50 ms it may add to connecting, and a command sealed and opened.
#include "net/privada.h"

#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

namespace {
double cpuUs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1e6 + t.tv_nsec / 1e3;
}
} // namespace

int main()
{
    constexpr int Voltas = 2000;
    std::vector<double> acordo;
    for (int i = 0; i < Voltas; ++i) {
        const double t0 = cpuUs();
        TLinhaPrivada s, c;
        const QByteArray ps = s.chavePublica(), pc = c.chavePublica();
        s.combina(true, pc);
        c.combina(false, ps);
        // Both copies' work: one copy does half of it.
        acordo.push_back((cpuUs() - t0) / 2);
    }
    std::sort(acordo.begin(), acordo.end());

    TLinhaPrivada s, c;
    s.combina(true, c.chavePublica());
    c.combina(false, s.chavePublica());
    const QByteArray comando("suaCarta1;4zap\xFF");
    std::vector<double> ida;
    QList<QByteArray> claros;
    QString erro;
    for (int i = 0; i < 100000; ++i) {
        const double t0 = cpuUs();
        c.abre(s.sela(comando), claros, erro);
        ida.push_back(cpuUs() - t0);
        claros.clear();
    }
    std::sort(ida.begin(), ida.end());
    std::printf("%-44s %10s %10s %10s\n", "", "mediana", "p99", "meta");
    std::printf("%-44s %8.1f us %8.1f us %10s\n", "acordo de chaves (CPU de uma cópia)", acordo[acordo.size() / 2],
                acordo[acordo.size() * 99 / 100], "50 ms");
    std::printf("%-44s %8.2f us %8.2f us %10s\n", "um comando selado e aberto", ida[ida.size() / 2],
                ida[ida.size() * 99 / 100], "-");
    return 0;
}
