// ./bench_justo: what the fair deal costs each copy (a row of bench_tabela). One hand: the deck
// masked and shuffled by both, each shuffle proven and checked, both hands
// opened by proven shares, three cards each played face up with the proof
// of their share; the CPU time of each copy against 30 ms.
#include "apoio/justo.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

namespace {
double cpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// The work of one side only: what it makes and what it reads.
struct Medido
{
    TBaralhoJusto &justo;
    double ms = 0;
    template <class F>
    auto operator()(F f)
    {
        const double t0 = cpuMs();
        auto r = f(justo);
        ms += cpuMs() - t0;
        return r;
    }
};
} // namespace

int main()
{
    constexpr int Maos = 300;
    std::vector<double> servidor, cliente;
    TBaralhoJusto s(true), c(false);
    for (int i = 0; i < Maos; ++i) {
        Medido ms{s}, mc{c};
        const auto leS = [&](const QString &x) { return ms([&](TBaralhoJusto &j) { return j.recebe(x); }); };
        const auto leC = [&](const QString &x) { return mc([&](TBaralhoJusto &j) { return j.recebe(x); }); };
        const QString d1 = ms([](TBaralhoJusto &j) { return j.comecaMao(); });
        const QString d2 = leC(d1).envia.value(0);
        leS(d2);
        leC(ms([](TBaralhoJusto &j) { return j.chavesDoCliente(); }));
        int abertas = 0;
        for (int slot = 1; slot <= 3; ++slot) {
            abertas += leC(ms([slot](TBaralhoJusto &j) { return j.abreCarta(slot); })).evento
                       == TBaralhoJusto::Evento::CartaAberta;
            abertas += leS(mc([slot](TBaralhoJusto &j) { return j.abreCarta(slot); })).evento
                       == TBaralhoJusto::Evento::CartaAberta;
        }
        if (abertas != 6 || s.violado() || c.violado()) {
            std::fprintf(stderr, "mão %d não abriu: %s %s\n", i, qPrintable(s.erro()), qPrintable(c.erro()));
            return 1;
        }
        servidor.push_back(ms.ms);
        cliente.push_back(mc.ms);
    }
    for (auto *v : {&servidor, &cliente})
        std::sort(v->begin(), v->end());
    // For bench_tabela: one figure a line.
    std::printf("justo_servidor_p50_ms %.3f\njusto_servidor_p99_ms %.3f\njusto_cliente_p50_ms %.3f\njusto_cliente_p99_ms %.3f\n",
                servidor[Maos / 2], servidor[Maos * 99 / 100], cliente[Maos / 2], cliente[Maos * 99 / 100]);
    std::printf("%-44s %10s %10s %10s\n", "", "mediana", "p99", "meta");
    std::printf("%-44s %7.2f ms %7.2f ms %10s\n", "uma mão, CPU do servidor", servidor[Maos / 2],
                servidor[Maos * 99 / 100], "30 ms");
    std::printf("%-44s %7.2f ms %7.2f ms %10s\n", "uma mão, CPU do cliente", cliente[Maos / 2],
                cliente[Maos * 99 / 100], "30 ms");
    return 0;
}
