#pragma once
// The private line between two copies of ours: an X25519 key agreement
// (libsodium's crypto_kx) and, from then on, every byte each side writes in
// libsodium's secretstream (XChaCha20-Poly1305). Each direction is one
// stream: a header, then records of a 4-byte big-endian length and the
// sealed bytes of one command. A changed, replayed, reordered or dropped
// record fails to open, and so does everything after it; a record cut short
// is never opened.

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

    TLinhaPrivada();
    ~TLinhaPrivada();
    TLinhaPrivada(const TLinhaPrivada &) = delete;
    TLinhaPrivada &operator=(const TLinhaPrivada &) = delete;

    // This side's public key, fresh for each connection.
    QByteArray chavePublica() const;
    // The peer's public key: false when it cannot be used.
    bool combina(bool servidor, const QByteArray &chavePeer);
    bool ativa() const { return FAtiva; }

    // What goes on the wire for one command's bytes; the first call also
    // carries the stream's header.
    QByteArray sela(const QByteArray &claro);
    // The peer's bytes as they come; the commands' bytes opened in order.
    // False once a record failed: `erro` says why, and nothing more opens.
    bool abre(const QByteArray &bytes, QList<QByteArray> &claros, QString &erro);

    // The same nine digits on both copies, drawn from both session keys.
    QString codigo() const { return FCodigo; }

private:
    struct Estado;
    std::unique_ptr<Estado> F;
    bool FAtiva = false;
    bool FCabecalhoEnviado = false;
    bool FCabecalhoLido = false;
    bool FQuebrada = false;
    QByteArray FEntrada;
    QByteArray FCabecalho;
    QString FCodigo;
};
