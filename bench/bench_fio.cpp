// Commands per second through what the receiving side does to every read:
// framing, decoding and matching the command against the protocol.
#include "net/protocolo.h"

#include <benchmark/benchmark.h>

using namespace protocolo;

namespace {

const QStringList &mistura()
{
    // What a hand sends, plus chat and noise.
    static const QStringList m = {
        QStringLiteral("suaCarta1;Azap"), QStringLiteral("suaCarta2;7copas"), QStringLiteral("suaCarta3;Kouro"),
        QStringLiteral("Tombo;4espada"), QStringLiteral("JogaCarta2;Kouro"), QStringLiteral("EncobreCt3;"),
        QStringLiteral("Truco;"), QStringLiteral("Seis;"), QStringLiteral("AceitoSeis;"), QStringLiteral("Doze;x"),
        QStringLiteral("SuaVez;"), QStringLiteral("CortoBaralho;20"),
        QString::fromUtf8("Chat1;Olá, tudo bem? Ação — €5"), QStringLiteral("Apelido;Zé"),
        QStringLiteral("Vortexa_91;Forever"), QStringLiteral("truco;")};
    return m;
}

constexpr int Comandos = 10000;

QByteArray fluxo()
{
    QByteArray f;
    for (int i = 0; i < Comandos; ++i)
        f += codificaComando(mistura()[i % mistura().size()]);
    return f;
}

int trata(Enquadrador &e, Papel papel, const QByteArray &leitura)
{
    int achados = 0;
    for (const QByteArray &c : e.recebe(leitura))
        achados += despacha(papel, decodifica(c)).comando != Comando::Nenhum;
    return achados;
}

// The whole stream in one read.
void UmaLeitura(benchmark::State &estado)
{
    const QByteArray f = fluxo();
    for (auto _ : estado) {
        Enquadrador e;
        benchmark::DoNotOptimize(trata(e, Papel::Cliente, f));
    }
    estado.SetItemsProcessed(estado.iterations() * Comandos);
}
BENCHMARK(UmaLeitura);

// The same stream as reads of one TCP segment each, so that commands are
// split across reads.
void LeiturasDeSegmento(benchmark::State &estado)
{
    const QByteArray f = fluxo();
    QList<QByteArray> leituras;
    for (qsizetype i = 0; i < f.size(); i += 1460)
        leituras << f.mid(i, 1460);
    for (auto _ : estado) {
        Enquadrador e;
        int achados = 0;
        for (const QByteArray &l : leituras)
            achados += trata(e, Papel::Servidor, l);
        benchmark::DoNotOptimize(achados);
    }
    estado.SetItemsProcessed(estado.iterations() * Comandos);
}
BENCHMARK(LeiturasDeSegmento);

} // namespace

BENCHMARK_MAIN();
