#include "net/protocolo.h"

#include "app/texto1252.h"

#include <utility>

namespace protocolo {

const QString PalavraIdentificacao = QStringLiteral("TrucoBR01");

namespace {

struct Entrada
{
    QStringView literal;
    Comando comando;
    bool inteiro;   // matches only the bare literal, nothing after it
};

// Order matters: the first entry whose literal starts the command wins.
constexpr Entrada TabelaCliente[] = {
    {u"Chat1;", Comando::Chat1, false},
    {u"suaCarta1;", Comando::SuaCarta1, false},
    {u"suaCarta2;", Comando::SuaCarta2, false},
    {u"suaCarta3;", Comando::SuaCarta3, false},
    {u"opCarta1;", Comando::OpCarta1, false},
    {u"opCarta2;", Comando::OpCarta2, false},
    {u"opCarta3;", Comando::OpCarta3, false},
    {u"Tombo;", Comando::Tombo, false},
    {u"JogaCarta1;", Comando::JogaCarta1, false},
    {u"JogaCarta2;", Comando::JogaCarta2, false},
    {u"JogaCarta3;", Comando::JogaCarta3, false},
    {u"EncobreCt1;", Comando::EncobreCt1, false},
    {u"EncobreCt2;", Comando::EncobreCt2, false},
    {u"EncobreCt3;", Comando::EncobreCt3, false},
    {u"Correu;", Comando::Correu, false},
    {u"Perso;", Comando::Perso, false},
    {u"Apelido;", Comando::Apelido, false},
    {u"Truco;", Comando::Truco, false},
    {u"Seis;", Comando::Seis, true},
    {u"Nove;", Comando::Nove, true},
    {u"Doze;", Comando::Doze, true},
    {u"AceitoTruco;", Comando::AceitoTruco, false},
    {u"AceitoSeis;", Comando::AceitoSeis, false},
    {u"AceitoNove;", Comando::AceitoNove, false},
    {u"AceitoDoze;", Comando::AceitoDoze, false},
    {u"ZeraPlacar;", Comando::ZeraPlacar, false},
    {u"CortaBaralho;", Comando::CortaBaralho, false},
    {u"CortoBaralho;", Comando::CortoBaralho, false},
    {u"SuaVez;", Comando::SuaVez, false},
};

// The dealing side never receives the deal, the turned card or a cut request.
constexpr Entrada TabelaServidor[] = {
    {u"Chat1;", Comando::Chat1, false},
    {u"JogaCarta1;", Comando::JogaCarta1, false},
    {u"JogaCarta2;", Comando::JogaCarta2, false},
    {u"JogaCarta3;", Comando::JogaCarta3, false},
    {u"EncobreCt1;", Comando::EncobreCt1, false},
    {u"EncobreCt2;", Comando::EncobreCt2, false},
    {u"EncobreCt3;", Comando::EncobreCt3, false},
    {u"Correu;", Comando::Correu, false},
    {u"Perso;", Comando::Perso, false},
    {u"Apelido;", Comando::Apelido, false},
    {u"Truco;", Comando::Truco, false},
    {u"Seis;", Comando::Seis, true},
    {u"Nove;", Comando::Nove, true},
    {u"Doze;", Comando::Doze, true},
    {u"AceitoTruco;", Comando::AceitoTruco, false},
    {u"AceitoSeis;", Comando::AceitoSeis, false},
    {u"AceitoNove;", Comando::AceitoNove, false},
    {u"AceitoDoze;", Comando::AceitoDoze, false},
    {u"CortoBaralho;", Comando::CortoBaralho, false},
    {u"SuaVez;", Comando::SuaVez, false},
};

} // namespace

QString literal(Comando c)
{
    for (const Entrada &e : TabelaCliente) {
        if (e.comando == c)
            return e.literal.toString();
    }
    return {};
}

QByteArray codificaComando(const QString &texto)
{
    QByteArray bytes = codifica1252(texto);
    bytes.removeIf([](char b) { return b == Terminador; });
    bytes.append(Terminador);
    return bytes;
}

QString decodifica(const QByteArray &bytes)
{
    return decodifica1252(bytes);
}

bool ehIdentificacao(const QString &comando)
{
    return comando.startsWith(PalavraIdentificacao);
}

Correspondencia despacha(Papel papel, const QString &comando)
{
    const auto procura = [&comando](const auto &tabela) -> Correspondencia {
        for (const Entrada &e : tabela) {
            if (e.inteiro ? comando == e.literal : comando.startsWith(e.literal))
                return {e.comando, comando.mid(e.literal.size())};
        }
        return {};
    };
    return papel == Papel::Cliente ? procura(TabelaCliente) : procura(TabelaServidor);
}

QList<QByteArray> Enquadrador::recebe(const QByteArray &bytes)
{
    QByteArray limpos = bytes;
    if (limpos.contains('\r'))
        limpos.removeIf([](char b) { return b == '\r'; });

    QList<QByteArray> comandos;
    const qsizetype tamanho = limpos.size();
    qsizetype inicio = 0;
    qsizetype fim = limpos.indexOf(Terminador);

    if (FDescartando) {
        if (fim < 0)
            return comandos;
        FDescartando = false;
        inicio = fim + 1;
        fim = limpos.indexOf(Terminador, inicio);
    }

    if (fim >= 0 && !FCauda.isEmpty()) {
        FCauda.append(limpos.constData() + inicio, fim - inicio);
        comandos.append(std::exchange(FCauda, QByteArray()));
        inicio = fim + 1;
        fim = limpos.indexOf(Terminador, inicio);
    }

    while (fim >= 0) {
        comandos.append(limpos.sliced(inicio, fim - inicio));
        inicio = fim + 1;
        fim = limpos.indexOf(Terminador, inicio);
    }

    const qsizetype resto = tamanho - inicio;
    if (FCauda.size() + resto > LimiteComando) {
        // A peer that never terminates must not make the tail grow without end.
        FCauda = QByteArray();
        FDescartando = true;
    } else if (resto > 0) {
        FCauda.append(limpos.constData() + inicio, resto);
    }
    return comandos;
}

void Enquadrador::limpa()
{
    FCauda = QByteArray();
    FDescartando = false;
}

} // namespace protocolo
