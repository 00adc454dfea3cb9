#pragma once
// The private line between two copies of ours: an X25519 key agreement
// (libsodium's crypto_kx) and, from then on, every byte each side writes in
// libsodium's secretstream (XChaCha20-Poly1305). Each direction is one
// stream: a header, then records of a 4-byte big-endian length and the
// sealed bytes of one command. A changed, replayed, reordered or dropped
// record fails to open, and so does everything after it; a record cut short
// is never opened.
//
// The keys cross in clear as commit-then-reveal: the dialer sends a hash of
// its key, the listener its key, then the dialer its key, which the listener
// checks against the hash. Neither key can then be chosen after seeing the
// other, so a relay in the middle cannot search for keys whose codes agree.
//
// A rejoin binds the new line to the last one of the match: each side that
// holds the last line's resumption secret names it ("Privado;vinculo;"),
// and when both name the same one the new session keys are mixed with it
// and the code stays the last one's. A relay that did not sit in the last
// line cannot open the new one.

#include <QByteArray>
#include <QList>
#include <QString>
#include <memory>

class TLinhaPrivada
{
public:
    static constexpr qsizetype TamanhoChave = 32;
    // A record never holds more than one command and its terminator.
    static constexpr quint32 LimiteRegistro = 64 * 1024 + 64;

    // What a read key line did.
    enum class Passo {
        Nada,    // not a key line, or one that leaves the line still to come
        Ativa,   // both directions are sealed from here on
        Erro,    // the line cannot come up: `erro` says why
    };

    explicit TLinhaPrivada(bool servidor);
    ~TLinhaPrivada();
    TLinhaPrivada(const TLinhaPrivada &) = delete;
    TLinhaPrivada &operator=(const TLinhaPrivada &) = delete;

    // Each side's announcement as it crossed, the command without its
    // terminator: the code covers both. The first of each is kept.
    void anotaAnuncio(bool proprio, const QByteArray &comando);

    // Both announcements named the line: the key lines to write now (the
    // dialer's commitment; the listener's key once the commitment is in).
    QByteArrayList comeca();
    bool comecou() const { return FComecou; }
    // One command of the peer's read in clear before the line is up; what
    // to write in answer, in clear, goes to `resposta`.
    Passo recebe(const QByteArray &comando, QByteArrayList &resposta, QString &erro);
    static bool ehLinha(const QByteArray &comando);

    bool ativa() const { return FAtiva; }

    // The last line's binding, from its vinculo(), before comeca().
    void defineVinculo(const QByteArray &segredoAnterior);
    // What the next line of the match binds to, once this one is up; empty
    // before, and on a broken line.
    QByteArray vinculo() const;
    // Both named the same binding: the keys are mixed with it, the code is the last line's.
    bool vinculada() const { return FVinculada; }

    // What goes on the wire for one command's bytes; the first call also
    // carries the stream's header.
    QByteArray sela(const QByteArray &claro);
    // The peer's bytes as they come; the commands' bytes opened in order.
    // False once a record failed: `erro` says why, and nothing more opens.
    bool abre(const QByteArray &bytes, QList<QByteArray> &claros, QString &erro);

    // The same nine digits on both copies, drawn from both session keys and
    // both announcements.
    QString codigo() const { return FCodigo; }

    // The pieces, for the peers of the tests and the bench.
    QByteArray chavePublica() const;
    static QByteArray compromisso(const QByteArray &chavePublica);
    static QByteArray linhaCompromisso(const QByteArray &chavePublica);
    static QByteArray linhaChave(const QByteArray &chavePublica);
    static QByteArray linhaVinculo(const QByteArray &segredoAnterior);

private:
    bool combina(const QByteArray &chavePeer);
    QByteArrayList chaveComVinculo();
    Passo recebeVinculo(const QByteArray &texto, QString &erro);
    void fechaCodigo(QByteArray &ambos);

    struct Estado;
    std::unique_ptr<Estado> F;
    const bool FServidor;
    bool FComecou = false;
    bool FChaveEnviada = false;
    bool FAtiva = false;
    bool FCabecalhoEnviado = false;
    bool FCabecalhoLido = false;
    bool FQuebrada = false;
    bool FVinculada = false;
    bool FVinculoLido = false;     // the peer's binding line came
    QByteArray FVinculoPeer;       // the peer's name of its binding
    QString FCodigoAnterior;
    QByteArray FCompromissoPeer;   // listener: the dialer's, until its key comes
    QByteArray FAnuncioProprio, FAnuncioPeer;
    bool FAnotouProprio = false, FAnotouPeer = false;
    QByteArray FEntrada;
    QByteArray FCabecalho;
    QString FCodigo;
};
