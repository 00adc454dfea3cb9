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

QString apelidoAteNulo(const QString &apelido)
{
    const qsizetype nulo = apelido.indexOf(QChar(0));
    return nulo < 0 ? apelido : apelido.left(nulo);
}

QString linhaVisivel(const QString &linha)
{
    if (linha.size() <= LimiteLinhaChat)
        return linha;
    qsizetype corte = LimiteLinhaChat;
    if (linha.at(corte - 1).isHighSurrogate())
        --corte;
    return linha.left(corte) + QStringLiteral(" [\u2026]");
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
    qsizetype inicio = 0;
    for (qsizetype fim = limpos.indexOf(Terminador); fim >= 0; fim = limpos.indexOf(Terminador, inicio)) {
        const qsizetype tamanho = fim - inicio;
        if (FDescartando) {
            FDescartando = false;
        } else if (FCauda.size() + tamanho > LimiteComando) {
            FCauda = QByteArray();
        } else if (FCauda.isEmpty()) {
            comandos.append(limpos.sliced(inicio, tamanho));
        } else {
            FCauda.append(limpos.constData() + inicio, tamanho);
            comandos.append(std::exchange(FCauda, QByteArray()));
        }
        inicio = fim + 1;
    }

    const qsizetype resto = limpos.size() - inicio;
    if (FDescartando || resto == 0)
        return comandos;
    if (FCauda.size() + resto > LimiteComando) {
        // Too long already: skip the rest of it up to its terminator.
        FCauda = QByteArray();
        FDescartando = true;
    } else {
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
