// ./bench_privada: what the private line costs. The key agreement (both
// sides' key pairs, commitment and session keys, in CPU time of one copy)
// against the 50 ms it may add to connecting, the key lines' one-way trips
// after the listener's announcement, and a command sealed and opened; the
// same agreement on a rejoin bound to the last line.
#include "net/privada.h"

#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <utility>
#include <vector>

namespace {
double cpuUs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1e6 + t.tv_nsec / 1e3;
}
const QByteArray AnuncioServidor("Extensoes;retoma,privado2,justo2"), AnuncioCliente("Extensoes;retoma,privado2,justo2");

// The key lines crossing as they would on the wire, from the listener's
// announcement on (the dialer had sent its own before): the one-way trips
// until the line is up on both sides.
int acorda(TLinhaPrivada &s, TLinhaPrivada &c)
{
    s.anotaAnuncio(true, AnuncioServidor);
    s.anotaAnuncio(false, AnuncioCliente);
    c.anotaAnuncio(true, AnuncioCliente);
    c.anotaAnuncio(false, AnuncioServidor);
    // The listener starts on the dialer's announcement, the dialer on the listener's.
    s.comeca();   // nothing yet: the listener waits for the commitment
    QByteArrayList voo = c.comeca();
    bool paraCliente = false;
    int viagens = 0;
    while (!voo.isEmpty() && ++viagens < 10) {
        QByteArrayList resposta;
        QString erro;
        for (const QByteArray &l : std::exchange(voo, {}))
            (paraCliente ? c : s).recebe(l, resposta, erro);
        voo = resposta;
        paraCliente = !paraCliente;
    }
    return s.ativa() && c.ativa() ? viagens : -1;
}
} // namespace

int main()
{
    constexpr int Voltas = 2000;
    std::vector<double> acordo;
    for (int i = 0; i < Voltas; ++i) {
        const double t0 = cpuUs();
        TLinhaPrivada s(true), c(false);
        acorda(s, c);
        // Both copies' work: one copy does half of it.
        acordo.push_back((cpuUs() - t0) / 2);
    }
    std::sort(acordo.begin(), acordo.end());

    TLinhaPrivada s(true), c(false);
    const int viagens = acorda(s, c);
    std::vector<double> vinculado;
    int viagensVinculado = 0;
    for (int i = 0; i < Voltas; ++i) {
        const double t0 = cpuUs();
        TLinhaPrivada s2(true), c2(false);
        s2.defineVinculo(s.vinculo());
        c2.defineVinculo(c.vinculo());
        viagensVinculado = acorda(s2, c2);
        vinculado.push_back((cpuUs() - t0) / 2);
        if (!s2.vinculada() || !c2.vinculada())
            viagensVinculado = -1;
    }
    std::sort(vinculado.begin(), vinculado.end());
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
    std::printf("%-44s %8d    %13s %10s\n", "viagens das linhas de chave (ida = 1)", viagens, "", "3");
    std::printf("%-44s %8.1f us %8.1f us %10s\n", "acordo vinculado na retomada (CPU de uma cópia)",
                vinculado[vinculado.size() / 2], vinculado[vinculado.size() * 99 / 100], "50 ms");
    std::printf("%-44s %8d    %13s %10s\n", "viagens na retomada vinculada", viagensVinculado, "", "3");
    std::printf("%-44s %8.2f us %8.2f us %10s\n", "um comando selado e aberto", ida[ida.size() / 2],
                ida[ida.size() * 99 / 100], "-");
    return 0;
}
