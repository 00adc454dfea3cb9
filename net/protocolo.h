#pragma once
// The wire protocol between two copies of the game: Windows-1252 text
// commands, each followed by one 0xFF byte, and the tables that tell which
// handler a received command goes to.

#include <QByteArray>
#include <QList>
#include <QString>

namespace protocolo {

inline constexpr char Terminador = '\xFF';
inline constexpr qsizetype LimiteComando = 64 * 1024;   // a longer command is dropped whole
inline constexpr qsizetype LimiteLinhaChat = 300;       // characters of a chat line shown
inline constexpr int LinhasChat = 2000;                 // most recent lines each chat memo keeps

extern const QString PalavraIdentificacao;   // "TrucoBR01"
extern const QString MarcaCorte;             // "Vortexa_91;Forever": the server's deal after the client's cut

enum class Papel { Cliente, Servidor };

enum class Comando {
    Nenhum, Chat1, SuaCarta1, SuaCarta2, SuaCarta3, OpCarta1, OpCarta2, OpCarta3, Tombo,
    JogaCarta1, JogaCarta2, JogaCarta3, EncobreCt1, EncobreCt2, EncobreCt3, Correu, Perso, Apelido,
    Truco, Seis, Nove, Doze, AceitoTruco, AceitoSeis, AceitoNove, AceitoDoze, ZeraPlacar,
    CortaBaralho, CortoBaralho, SuaVez
};

struct Correspondencia
{
    Comando comando = Comando::Nenhum;
    QString carga;   // the command after its literal
};

// "Tombo;" etc.; empty for Nenhum.
QString literal(Comando c);
// The text of a command to send: its literal and what follows it.
QString comando(Comando c, const QString &carga = {});
// Commands that come in runs of three or four (SuaCarta1.., OpCarta1..,
// JogaCarta1.., EncobreCt1.., Truco.., AceitoTruco..): the one at place
// 1.. of the run that `primeiro` starts, and the place of `c` in it.
Comando doSlot(Comando primeiro, int slot);
int slotDe(Comando primeiro, Comando c);
// The identification as sent: the word and ';'.
QString identificacao();

// Windows-1252 bytes of `texto` ready to write: a character the code page
// lacks becomes '?', every 0xFF byte is dropped, the terminator is appended.
QByteArray codificaComando(const QString &texto);

// Windows-1252 bytes to text, one character per byte.
QString decodifica(const QByteArray &bytes);

// A chat line as a memo shows it: cut after LimiteLinhaChat characters, with
// a mark that it was cut, so that no line costs the memo much to lay out.
QString linhaVisivel(const QString &linha);

// A nickname up to its first NUL character: what a label shows of it is all
// of it, on the wire and in the records too.
QString apelidoAteNulo(const QString &apelido);

// True when the first characters of `comando` are PalavraIdentificacao.
bool ehIdentificacao(const QString &comando);

// First entry of the role's table that `comando` matches; Nenhum when none does.
Correspondencia despacha(Papel papel, const QString &comando);

// Cuts received bytes into commands; keeps the unterminated tail between
// reads. A command longer than LimiteComando is dropped whole, however it arrives.
class Enquadrador
{
public:
    // Complete commands, in order, with every carriage return removed.
    QList<QByteArray> recebe(const QByteArray &bytes);
    // Forget the tail (new connection).
    void limpa();
    // Bytes held in the tail.
    qsizetype pendente() const { return FCauda.size(); }

private:
    QByteArray FCauda;
    // An over-long command was dropped; skip its rest up to the next terminator.
    bool FDescartando = false;
};

} // namespace protocolo
