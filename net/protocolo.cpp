/*
 * Translates between command values, their words on the wire and the bytes sent, and cuts a byte
 * stream back into commands. Enquadrador::recebe yields the bytes of whole commands, decodifica
 * makes them text, and despacha finds the table row and splits off the payload. One table serves
 * both directions, so a word changed there changes what is sent and what is understood. Only
 * Enquadrador keeps state between calls.
 */
#include "net/protocolo.h"

#include "text/texto1252.h"

#include <utility>

namespace protocolo {

const QString PalavraIdentificacao = QStringLiteral("TrucoBR01");
const QString MarcaCorte = QStringLiteral("Vortexa_91;Forever");

namespace {

// Each literal includes its semicolon, so despacha can cut the payload by the literal's length,
// and "TrucoBR01;" does not match "Truco;".
struct Entrada
{
    QStringView literal;
    Comando comando;
    bool inteiro;    // matches only the bare literal, nothing after it
    bool servidor;   // the server takes it too; the dealing side never receives the deal, the turned card or a cut request
};

// The wire's words. Order matters: the first entry whose literal starts the command wins.
constexpr Entrada Tabela[] = {
    {u"Chat1;", Comando::Chat1, false, true},
    {u"suaCarta1;", Comando::SuaCarta1, false, false},
    {u"suaCarta2;", Comando::SuaCarta2, false, false},
    {u"suaCarta3;", Comando::SuaCarta3, false, false},
    {u"opCarta1;", Comando::OpCarta1, false, false},
    {u"opCarta2;", Comando::OpCarta2, false, false},
    {u"opCarta3;", Comando::OpCarta3, false, false},
    {u"Tombo;", Comando::Tombo, false, false},
    {u"JogaCarta1;", Comando::JogaCarta1, false, true},
    {u"JogaCarta2;", Comando::JogaCarta2, false, true},
    {u"JogaCarta3;", Comando::JogaCarta3, false, true},
    {u"EncobreCt1;", Comando::EncobreCt1, false, true},
    {u"EncobreCt2;", Comando::EncobreCt2, false, true},
    {u"EncobreCt3;", Comando::EncobreCt3, false, true},
    {u"Correu;", Comando::Correu, false, true},
    {u"Perso;", Comando::Perso, false, true},
    {u"Apelido;", Comando::Apelido, false, true},
    {u"Truco;", Comando::Truco, false, true},
    {u"Seis;", Comando::Seis, true, true},
    {u"Nove;", Comando::Nove, true, true},
    {u"Doze;", Comando::Doze, true, true},
    {u"AceitoTruco;", Comando::AceitoTruco, false, true},
    {u"AceitoSeis;", Comando::AceitoSeis, false, true},
    {u"AceitoNove;", Comando::AceitoNove, false, true},
    {u"AceitoDoze;", Comando::AceitoDoze, false, true},
    {u"ZeraPlacar;", Comando::ZeraPlacar, false, false},
    {u"CortaBaralho;", Comando::CortaBaralho, false, false},
    {u"CortoBaralho;", Comando::CortoBaralho, false, true},
    {u"SuaVez;", Comando::SuaVez, false, true},
};

} // namespace

QString literal(Comando c)
{
    for (const Entrada &e : Tabela) {
        if (e.comando == c)
            return e.literal.toString();
    }
    // Nenhum has no row and ends here, so comando(Nenhum, x) is just x.
    return {};
}

QString comando(Comando c, const QString &carga)
{
    return literal(c) + carga;
}

Comando doSlot(Comando primeiro, int slot)
{
    // Relies on the runs being consecutive in the enum: JogaCarta1 with slot 3 adds 2 and gives
    // JogaCarta3. The slot is not range-checked, so the caller must stay within the run.
    return Comando(int(primeiro) + slot - 1);
}

int slotDe(Comando primeiro, Comando c)
{
    return int(c) - int(primeiro) + 1;
}

QString identificacao()
{
    return PalavraIdentificacao + QLatin1Char(';');
}

QByteArray codificaComando(const QString &texto)
{
    QByteArray bytes = codifica1252(texto);
    // 0xFF is a real character in Windows-1252. Left in the text it would end the command early
    // and the peer would read the rest as another one.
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
    // The limit counts UTF-16 units; a cut inside a surrogate pair would leave half a character,
    // so such a line keeps 299 units instead of 300.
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
    const bool servidor = papel == Papel::Servidor;
    for (const Entrada &e : Tabela) {
        if (servidor && !e.servidor)
            continue;
        // "Truco;abc" gives Truco with the payload "abc", while "Seis;abc" does not match the bare
        // entry Seis.
        if (e.inteiro ? comando == e.literal : comando.startsWith(e.literal))
            return {e.comando, comando.mid(e.literal.size())};
    }
    return {};
}

// A command split over reads is joined through FCauda: "Tru" returns nothing, and "co;" with its
// terminator then returns "Truco;". Carriage returns go first, so they do not count towards the
// limit.
QList<QByteArray> Enquadrador::recebe(const QByteArray &bytes)
{
    QByteArray limpos = bytes;
    if (limpos.contains('\r'))
        limpos.removeIf([](char b) { return b == '\r'; });

    QList<QByteArray> comandos;
    qsizetype inicio = 0;
    for (qsizetype fim = limpos.indexOf(Terminador); fim >= 0; fim = limpos.indexOf(Terminador, inicio)) {
        const qsizetype tamanho = fim - inicio;
        // This terminator closes the dropped command, so the next byte starts a normal one.
        if (FDescartando) {
            FDescartando = false;
        } else if (FCauda.size() + tamanho > LimiteComando) {
            FCauda = QByteArray();
        } else if (FCauda.isEmpty()) {
            // Two terminators in a row give an empty command here.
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
    // Bounds the memory held for a peer that sends no terminator: the tail stays within
    // LimiteComando bytes.
    if (FCauda.size() + resto > LimiteComando) {
        // Too long already: skip the rest of it up to its terminator.
        FCauda = QByteArray();
        FDescartando = true;
    } else {
        FCauda.append(limpos.constData() + inicio, resto);
    }
    return comandos;
}

// Both fields must go: a leftover FDescartando would swallow the first command of the new
// connection.
void Enquadrador::limpa()
{
    FCauda = QByteArray();
    FDescartando = false;
}

} // namespace protocolo
