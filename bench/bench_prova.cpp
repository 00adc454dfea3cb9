// ./bench_prova (a row of bench_tabela): what the fair deal's proofs cost
// one copy in CPU time. A shuffle of the 40 cards under one key, proved
// and checked; Chaum-Pedersen for one pair and batched for 40. The whole
// deal with its proofs is measured by bench_justo.
#include "net/justo.h"
#include "net/prova.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <numeric>
#include <random>
#include <vector>

using namespace prova;

namespace {
double cpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

template <class F>
double mediana(int voltas, F f)
{
    std::vector<double> v;
    for (int i = 0; i < voltas; ++i) {
        const double t0 = cpuMs();
        f();
        v.push_back(cpuMs() - t0);
    }
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}
} // namespace

int main()
{
    constexpr int N = TBaralhoJusto::Cartas;
    std::vector<Ponto> x(N);
    for (int i = 0; i < N; ++i)
        x[size_t(i)] = TBaralhoJusto::ponto(i);
    std::vector<int> pi(N);
    std::iota(pi.begin(), pi.end(), 0);
    std::shuffle(pi.begin(), pi.end(), std::mt19937(7));
    const Escalar k = escalarAleatorio();
    std::vector<Ponto> y(N);
    for (int i = 0; i < N; ++i)
        y[size_t(i)] = vezes(k, x[size_t(pi[size_t(i)])]);
    const Ponto chave = vezesBase(k);
    const QByteArray contexto("bench");

    bool ok = true;
    Embaralhamento e;
    const double prova = mediana(60, [&] { e = provaEmbaralhamento(contexto, x, y, chave, k, pi); });
    const double confere = mediana(60, [&] { ok = ok && confereEmbaralhamento(contexto, x, y, chave, e); });

    const Ponto g = x[0], h = vezes(k, g);
    Igualdade ig;
    const double igualdade = mediana(400, [&] { ig = provaIgualdade(contexto, g, h, x[1], y[0], k); });
    const Ponto q = vezes(k, x[1]);
    ig = provaIgualdade(contexto, g, h, x[1], q, k);
    const double igualdadeConfere = mediana(400, [&] { ok = ok && confereIgualdade(contexto, g, h, x[1], q, ig); });
    std::vector<Ponto> qs(N);
    for (int i = 0; i < N; ++i)
        qs[size_t(i)] = vezes(k, x[size_t(i)]);
    const double lote = mediana(60, [&] { ig = provaIgualdadeLote(contexto, vezesBase(Escalar{1}), chave, x, qs, k); });
    const double loteConfere =
        mediana(60, [&] { ok = ok && confereIgualdadeLote(contexto, vezesBase(Escalar{1}), chave, x, qs, ig); });
    if (!ok) {
        std::fprintf(stderr, "uma prova honesta não conferiu\n");
        return 1;
    }

    // For bench_tabela: one figure a line.
    std::printf("prova_embaralha_ms %.3f\nprova_confere_ms %.3f\n", prova, confere);
    std::printf("%-52s %10s %10s\n", "", "mediana", "meta");
    std::printf("%-52s %7.2f ms %10s\n", "embaralhamento de 40 cartas: provar", prova, "10 ms");
    std::printf("%-52s %7.2f ms %10s\n", "embaralhamento de 40 cartas: conferir", confere, "10 ms");
    std::printf("%-52s %7.3f ms %10s\n", "Chaum-Pedersen, um par: provar", igualdade, "-");
    std::printf("%-52s %7.3f ms %10s\n", "Chaum-Pedersen, um par: conferir", igualdadeConfere, "-");
    std::printf("%-52s %7.2f ms %10s\n", "Chaum-Pedersen, 40 pares numa chave: provar", lote, "-");
    std::printf("%-52s %7.2f ms %10s\n", "Chaum-Pedersen, 40 pares numa chave: conferir", loteConfere, "-");
    return 0;
}
