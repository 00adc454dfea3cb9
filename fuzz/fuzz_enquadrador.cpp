// Random bytes, fed in random-sized reads, through the framer and both
// dispatch tables. The first input byte picks the read sizes; the rest is
// the stream.

#include "net/protocolo.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <utility>

using namespace protocolo;

namespace {

[[noreturn]] void falha(const char *condicao, int linha)
{
    std::fprintf(stderr, "fuzz_enquadrador.cpp:%d: %s\n", linha, condicao);
    std::abort();
}

// Not assert(): release builds must check too.
#define CONFERE(c) ((c) ? void(0) : falha(#c, __LINE__))

std::uint64_t sorteia(std::uint64_t &estado)
{
    std::uint64_t z = (estado += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// The framing rules one byte at a time, to hold Enquadrador against.
struct Modelo
{
    QByteArray cauda;
    bool descartando = false;

    QByteArrayList recebe(const QByteArray &leitura)
    {
        QByteArrayList saida;
        for (const char b : leitura) {
            if (b == '\r')
                continue;
            if (b == Terminador) {
                if (!descartando)
                    saida << cauda;
                cauda.clear();
                descartando = false;
            } else if (!descartando) {
                cauda += b;
                if (cauda.size() > LimiteComando) {
                    cauda.clear();
                    descartando = true;
                }
            }
        }
        return saida;
    }
};

bool soInteiro(Comando c)
{
    return c == Comando::Seis || c == Comando::Nove || c == Comando::Doze;
}

bool soCliente(Comando c)
{
    switch (c) {
    case Comando::SuaCarta1: case Comando::SuaCarta2: case Comando::SuaCarta3:
    case Comando::OpCarta1: case Comando::OpCarta2: case Comando::OpCarta3:
    case Comando::Tombo: case Comando::ZeraPlacar: case Comando::CortaBaralho:
        return true;
    default:
        return false;
    }
}

void confereDespacho(const QByteArray &comando)
{
    CONFERE(!comando.contains(Terminador));
    CONFERE(!comando.contains('\r'));

    const QString texto = decodifica(comando);
    CONFERE(texto.size() == comando.size());
    CONFERE(codificaComando(texto) == comando + Terminador);
    CONFERE(ehIdentificacao(texto) == (comando.startsWith("TrucoBR01")));

    for (const Papel papel : {Papel::Cliente, Papel::Servidor}) {
        const Correspondencia c = despacha(papel, texto);
        if (c.comando == Comando::Nenhum) {
            CONFERE(c.carga.isEmpty());
            continue;
        }
        const QString lit = literal(c.comando);
        CONFERE(!lit.isEmpty());
        CONFERE(texto.startsWith(lit));
        CONFERE(c.carga == texto.mid(lit.size()));
        CONFERE(!soInteiro(c.comando) || texto == lit);
        CONFERE(papel == Papel::Cliente || !soCliente(c.comando));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *dados, std::size_t tamanho)
{
    if (tamanho == 0)
        return 0;
    const std::uint8_t cabecalho = dados[0];
    const QByteArray entrada(reinterpret_cast<const char *>(dados + 1), qsizetype(tamanho - 1));

    // Low bits: largest read; high bit: repeat some unterminated reads so that
    // tails cross the limit, each read by a third of it or (bit 6) past the
    // whole limit at once. Small inputs so reach every length.
    static constexpr qsizetype Maiores[] = {1, 2, 3, 7, 16, 64, 512, 1 << 20};
    const qsizetype maior = Maiores[cabecalho & 7];
    const bool estica = cabecalho & 0x80;
    const qsizetype esticada = cabecalho & 0x40 ? LimiteComando + 1 : LimiteComando / 3;
    std::uint64_t estado = cabecalho;

    QByteArrayList leituras;
    QByteArray fluxo;
    for (qsizetype pos = 0; pos < entrada.size();) {
        const qsizetype n = qMin(entrada.size() - pos, 1 + qsizetype(sorteia(estado) % maior));
        QByteArray leitura = entrada.sliced(pos, n);
        pos += n;
        if (estica && !leitura.contains(Terminador) && sorteia(estado) % 4 == 0
            && fluxo.size() < 4 * LimiteComando)
            leitura = leitura.repeated(esticada / n + 1);
        leituras << leitura;
        fluxo += leitura;
    }

    Enquadrador enquadrador;
    Modelo modelo;
    QByteArrayList comandos;
    for (const QByteArray &leitura : leituras) {
        const QByteArrayList recebidos = enquadrador.recebe(leitura);
        CONFERE(recebidos == modelo.recebe(leitura));
        CONFERE(enquadrador.pendente() == modelo.cauda.size());
        CONFERE(enquadrador.pendente() <= LimiteComando);
        comandos += recebidos;
    }
    for (const QByteArray &c : comandos)
        confereDespacho(c);

    // Every terminated command comes out, unless a long one was dropped.
    QByteArray semCR = fluxo;
    semCR.removeIf([](char b) { return b == '\r'; });
    QByteArrayList segmentos = semCR.split(Terminador);
    segmentos.removeLast();
    qsizetype j = 0;
    bool algumLongo = false;
    for (const QByteArray &s : segmentos) {
        algumLongo = algumLongo || s.size() > LimiteComando;
        if (j < comandos.size() && comandos[j] == s)
            ++j;
        else
            CONFERE(s.size() > LimiteComando);
    }
    CONFERE(j == comandos.size());
    if (!algumLongo && !fluxo.contains('\r') && fluxo.endsWith(Terminador))
        CONFERE(comandos.join(Terminador) + Terminador == fluxo);

    // A fresh connection starts clean.
    enquadrador.limpa();
    CONFERE(enquadrador.pendente() == 0);
    CONFERE(enquadrador.recebe("Tombo;\xFF") == QByteArrayList{"Tombo;"});
    return 0;
}
