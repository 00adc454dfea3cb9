/*
 * Turns a key pair on each side into two one-way encrypted streams and frames each command as a
 * length and a sealed record. The constructor makes the pair; combina mixes in the peer's public
 * key and sets up the comparison code, the outgoing stream and the key for the incoming one.
 * combina must succeed before sela or abre is called, and records must be written and read in the
 * order they were sealed, because every record moves its stream's state on.
 */
#include "net/privada.h"

#include "net/bibliotecas.h"

#include <QtEndian>
#include <cstring>

using bibliotecas::sodium;

// The key material sits in one block of plain arrays and C structs, so the destructor can wipe all
// of it with a single sizeof.
struct TLinhaPrivada::Estado
{
    unsigned char publica[crypto_kx_PUBLICKEYBYTES];
    unsigned char secreta[crypto_kx_SECRETKEYBYTES];
    crypto_secretstream_xchacha20poly1305_state saida;
    crypto_secretstream_xchacha20poly1305_state entrada;
    unsigned char rx[crypto_kx_SESSIONKEYBYTES];
};

TLinhaPrivada::TLinhaPrivada() : F(std::make_unique<Estado>())
{
    sodium().crypto_kx_keypair(F->publica, F->secreta);
}

TLinhaPrivada::~TLinhaPrivada()
{
    sodium().sodium_memzero(F.get(), sizeof(Estado));
}

QByteArray TLinhaPrivada::chavePublica() const
{
    return QByteArray(reinterpret_cast<const char *>(F->publica), crypto_kx_PUBLICKEYBYTES);
}

bool TLinhaPrivada::combina(bool servidor, const QByteArray &chavePeer)
{
    // A second agreement would restart a stream already in use, and the secret key is wiped after
    // the first. The size check keeps libsodium from reading past a short key.
    if (FAtiva || chavePeer.size() != crypto_kx_PUBLICKEYBYTES)
        return false;
    const auto *peer = reinterpret_cast<const unsigned char *>(chavePeer.constData());
    unsigned char rx[crypto_kx_SESSIONKEYBYTES], tx[crypto_kx_SESSIONKEYBYTES];
    // The server's tx is the client's rx and the other way round, so the two sides must pass
    // different roles.
    const int r = servidor ? sodium().crypto_kx_server_session_keys(rx, tx, F->publica, F->secreta, peer)
                           : sodium().crypto_kx_client_session_keys(rx, tx, F->publica, F->secreta, peer);
    if (r != 0)
        return false;
    // The server's transmit key then its receive key: the same bytes on both sides.
    unsigned char ambas[2 * crypto_kx_SESSIONKEYBYTES];
    memcpy(ambas, servidor ? tx : rx, crypto_kx_SESSIONKEYBYTES);
    memcpy(ambas + crypto_kx_SESSIONKEYBYTES, servidor ? rx : tx, crypto_kx_SESSIONKEYBYTES);
    static const char Contexto[] = "Truco codigo de comparacao";
    unsigned char resumo[8];
    sodium().crypto_generichash(resumo, sizeof resumo, ambas, sizeof ambas, reinterpret_cast<const unsigned char *>(Contexto),
                       sizeof Contexto - 1);
    // The remainder is below 1000000000, so nine padded digits hold it: 1234567 becomes 001234567
    // and is shown as 001 234 567.
    const quint64 n = qFromBigEndian<quint64>(resumo) % 1000000000ULL;
    const QString d = QStringLiteral("%1").arg(n, 9, 10, QLatin1Char('0'));
    FCodigo = d.left(3) + QLatin1Char(' ') + d.mid(3, 3) + QLatin1Char(' ') + d.right(3);

    // abre needs this key later, since the incoming stream cannot start before the peer's header
    // arrives.
    memcpy(F->rx, rx, sizeof rx);
    unsigned char cabecalho[crypto_secretstream_xchacha20poly1305_HEADERBYTES];
    sodium().crypto_secretstream_xchacha20poly1305_init_push(&F->saida, cabecalho, tx);
    FCabecalho = QByteArray(reinterpret_cast<const char *>(cabecalho), sizeof cabecalho);
    sodium().sodium_memzero(tx, sizeof tx);
    sodium().sodium_memzero(rx, sizeof rx);
    sodium().sodium_memzero(ambas, sizeof ambas);
    sodium().sodium_memzero(F->secreta, sizeof F->secreta);
    FAtiva = true;
    return true;
}

QByteArray TLinhaPrivada::sela(const QByteArray &claro)
{
    QByteArray saida;
    if (!FCabecalhoEnviado) {
        saida = FCabecalho;
        FCabecalhoEnviado = true;
    }
    // libsodium adds 17 bytes to a message, so a 5-byte command gives a record of 22 and 26 bytes
    // on the wire, or 50 with the 24-byte header in front.
    const qsizetype tamanho = claro.size() + crypto_secretstream_xchacha20poly1305_ABYTES;
    const qsizetype inicio = saida.size();
    saida.resize(inicio + 4 + tamanho);
    qToBigEndian<quint32>(quint32(tamanho), saida.data() + inicio);
    sodium().crypto_secretstream_xchacha20poly1305_push(
        &F->saida, reinterpret_cast<unsigned char *>(saida.data() + inicio + 4), nullptr,
        reinterpret_cast<const unsigned char *>(claro.constData()), quint64(claro.size()), nullptr, 0,
        crypto_secretstream_xchacha20poly1305_TAG_MESSAGE);
    return saida;
}

// Bytes may come in pieces of any size: an unfinished header or record waits in FEntrada and the
// call still returns true. Records opened before a bad one stay in claros, and erro is set only by
// the call that fails.
bool TLinhaPrivada::abre(const QByteArray &bytes, QList<QByteArray> &claros, QString &erro)
{
    if (FQuebrada)
        return false;
    FEntrada.append(bytes);
    qsizetype pos = 0;
    const auto quebra = [&](const QString &motivo) {
        FQuebrada = true;
        FEntrada.clear();
        erro = motivo;
        return false;
    };
    if (!FCabecalhoLido) {
        if (FEntrada.size() < qsizetype(crypto_secretstream_xchacha20poly1305_HEADERBYTES))
            return true;
        if (sodium().crypto_secretstream_xchacha20poly1305_init_pull(
                &F->entrada, reinterpret_cast<const unsigned char *>(FEntrada.constData()), F->rx)
            != 0)
            return quebra(QStringLiteral("O adversário enviou um início de linha privada inválido."));
        sodium().sodium_memzero(F->rx, sizeof F->rx);
        FCabecalhoLido = true;
        pos = crypto_secretstream_xchacha20poly1305_HEADERBYTES;
    }
    while (FEntrada.size() - pos >= 4) {
        const quint32 tamanho = qFromBigEndian<quint32>(FEntrada.constData() + pos);
        // Checked before waiting for the body: a length below the 17 bytes of overhead would make
        // the size of claro negative, and a huge one would keep FEntrada growing.
        if (tamanho < crypto_secretstream_xchacha20poly1305_ABYTES || tamanho > LimiteRegistro)
            return quebra(QStringLiteral("A linha privada recebeu uma mensagem de tamanho impossível: "
                                         "ela foi alterada no caminho."));
        if (FEntrada.size() - pos - 4 < qsizetype(tamanho))
            break;
        QByteArray claro(qsizetype(tamanho - crypto_secretstream_xchacha20poly1305_ABYTES), Qt::Uninitialized);
        unsigned char etiqueta = 0;
        if (sodium().crypto_secretstream_xchacha20poly1305_pull(
                &F->entrada, reinterpret_cast<unsigned char *>(claro.data()), nullptr, &etiqueta,
                reinterpret_cast<const unsigned char *>(FEntrada.constData() + pos + 4), tamanho, nullptr, 0)
                != 0
            || etiqueta != crypto_secretstream_xchacha20poly1305_TAG_MESSAGE)
            return quebra(QStringLiteral("Uma mensagem da linha privada não confere: ela foi alterada, repetida "
                                         "ou trocada de ordem no caminho."));
        claros.append(std::move(claro));
        pos += 4 + tamanho;
    }
    FEntrada.remove(0, pos);
    return true;
}
