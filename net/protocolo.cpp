#include "net/protocolo.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <bitset>
#include <utility>

namespace protocolo {

const QString PalavraIdentificacao = QStringLiteral("TrucoBR01");

namespace {

// Qt only knows this name through ICU.
constexpr const char NomeCodigo[] = "windows-1252";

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

// UTF-16 units the code page can hold, taken from the decoder itself so that
// encoding and decoding agree on the five bytes Windows-1252 leaves undefined.
const std::bitset<0x10000> &representaveis()
{
    static const std::bitset<0x10000> tabela = [] {
        std::bitset<0x10000> t;
        QStringDecoder decodificador(NomeCodigo);
        for (int b = 0; b < 256; ++b) {
            const char byte = char(b);
            decodificador.resetState();
            const QString u = decodificador.decode(QByteArrayView(&byte, 1));
            if (u.size() == 1 && u.front() != QChar::ReplacementCharacter)
                t.set(u.front().unicode());
        }
        return t;
    }();
    return tabela;
}

// ICU would put 0x1A (a valid byte) for what it can't encode; we want '?'.
QString trocaIrrepresentaveis(const QString &texto)
{
    const auto &tabela = representaveis();
    const qsizetype n = texto.size();
    qsizetype i = 0;
    while (i < n && tabela.test(texto[i].unicode()))
        ++i;
    if (i == n)
        return texto;

    QString saida;
    saida.reserve(n);
    saida.append(QStringView(texto).first(i));
    for (; i < n; ++i) {
        const QChar c = texto[i];
        if (tabela.test(c.unicode())) {
            saida.append(c);
        } else {
            // One '?' per character, so a surrogate pair gives one.
            if (c.isHighSurrogate() && i + 1 < n && texto[i + 1].isLowSurrogate())
                ++i;
            saida.append(QLatin1Char('?'));
        }
    }
    return saida;
}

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
    thread_local QStringEncoder codificador(NomeCodigo);
    codificador.resetState();
    QByteArray bytes = codificador.encode(trocaIrrepresentaveis(texto));
    bytes.removeIf([](char b) { return b == Terminador; });
    bytes.append(Terminador);
    return bytes;
}

QString decodifica(const QByteArray &bytes)
{
    thread_local QStringDecoder decodificador(NomeCodigo);
    decodificador.resetState();
    return decodificador.decode(bytes);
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
