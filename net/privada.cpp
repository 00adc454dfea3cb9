#include "net/privada.h"

#include "net/bibliotecas.h"

#include <QtEndian>
#include <cstring>
#include <utility>

using bibliotecas::sodium;

namespace {
const QByteArray LinhaChave = QByteArrayLiteral("Privado;chave;");
const QByteArray LinhaCompromisso = QByteArrayLiteral("Privado;compromisso;");

// Exactly 64 lower-case hex digits: 32 bytes.
bool hex32(const QByteArray &texto)
{
    if (texto.size() != 64)
        return false;
    for (const char c : texto) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return false;
    }
    return true;
}

void resumo(unsigned char *saida, size_t tamanho, const QByteArray &entrada, const char *contexto)
{
    sodium().crypto_generichash(saida, tamanho, reinterpret_cast<const unsigned char *>(entrada.constData()),
                                quint64(entrada.size()), reinterpret_cast<const unsigned char *>(contexto),
                                strlen(contexto));
}

void anexaComTamanho(QByteArray &destino, const QByteArray &bytes)
{
    char n[4];
    qToBigEndian<quint32>(quint32(bytes.size()), n);
    destino.append(n, 4).append(bytes);
}
} // namespace

struct TLinhaPrivada::Estado
{
    unsigned char publica[crypto_kx_PUBLICKEYBYTES];
    unsigned char secreta[crypto_kx_SECRETKEYBYTES];
    crypto_secretstream_xchacha20poly1305_state saida;
    crypto_secretstream_xchacha20poly1305_state entrada;
    unsigned char rx[crypto_kx_SESSIONKEYBYTES];
};

TLinhaPrivada::TLinhaPrivada(bool servidor) : F(std::make_unique<Estado>()), FServidor(servidor)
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

QByteArray TLinhaPrivada::compromisso(const QByteArray &chavePublica)
{
    QByteArray c(32, Qt::Uninitialized);
    resumo(reinterpret_cast<unsigned char *>(c.data()), size_t(c.size()), chavePublica, "Truco compromisso");
    return c;
}

QByteArray TLinhaPrivada::linhaCompromisso(const QByteArray &chavePublica)
{
    return LinhaCompromisso + compromisso(chavePublica).toHex();
}

QByteArray TLinhaPrivada::linhaChave(const QByteArray &chavePublica)
{
    return LinhaChave + chavePublica.toHex();
}

bool TLinhaPrivada::ehLinha(const QByteArray &comando)
{
    return comando.startsWith("Privado;");
}

void TLinhaPrivada::anotaAnuncio(bool proprio, const QByteArray &comando)
{
    bool &anotou = proprio ? FAnotouProprio : FAnotouPeer;
    if (FAtiva || std::exchange(anotou, true))
        return;
    (proprio ? FAnuncioProprio : FAnuncioPeer) = comando;
}

QByteArrayList TLinhaPrivada::comeca()
{
    if (std::exchange(FComecou, true))
        return {};
    if (!FServidor)
        return {linhaCompromisso(chavePublica())};
    if (FCompromissoPeer.isEmpty())
        return {};
    FChaveEnviada = true;
    return {linhaChave(chavePublica())};
}

TLinhaPrivada::Passo TLinhaPrivada::recebe(const QByteArray &comando, QByteArrayList &resposta, QString &erro)
{
    if (FAtiva || FQuebrada)
        return Passo::Nada;
    const auto falha = [&](const QString &motivo) {
        FQuebrada = true;
        erro = motivo;
        return Passo::Erro;
    };
    const QString foraDeHora = QStringLiteral("O adversário enviou a chave da linha privada fora de hora.");
    const QString invalida = QStringLiteral("O adversário enviou uma chave inválida para a linha privada.");
    if (comando.startsWith(LinhaCompromisso)) {
        // Only the dialer commits, once, before the listener's key.
        if (!FServidor || !FCompromissoPeer.isEmpty())
            return falha(foraDeHora);
        const QByteArray texto = comando.mid(LinhaCompromisso.size());
        if (!hex32(texto))
            return falha(invalida);
        FCompromissoPeer = QByteArray::fromHex(texto);
        if (FComecou) {
            FChaveEnviada = true;
            resposta.append(linhaChave(chavePublica()));
        }
        return Passo::Nada;
    }
    if (!comando.startsWith(LinhaChave))
        return Passo::Nada;
    // The listener's key answers the commitment; the dialer's answers the listener's key.
    if (FServidor ? !FChaveEnviada : !FComecou)
        return falha(foraDeHora);
    const QByteArray texto = comando.mid(LinhaChave.size());
    if (!hex32(texto))
        return falha(invalida);
    const QByteArray chave = QByteArray::fromHex(texto);
    if (FServidor && sodium().sodium_memcmp(reinterpret_cast<const unsigned char *>(compromisso(chave).constData()),
                                            reinterpret_cast<const unsigned char *>(FCompromissoPeer.constData()), 32)
                         != 0)
        return falha(QStringLiteral("A chave do adversário não confere com o compromisso que ele enviou: alguém "
                                    "pode estar no meio da conexão."));
    if (!combina(chave))
        return falha(invalida);
    if (!FServidor)
        resposta.append(linhaChave(chavePublica()));
    return Passo::Ativa;
}

bool TLinhaPrivada::combina(const QByteArray &chavePeer)
{
    if (FAtiva || chavePeer.size() != crypto_kx_PUBLICKEYBYTES)
        return false;
    const auto *peer = reinterpret_cast<const unsigned char *>(chavePeer.constData());
    unsigned char rx[crypto_kx_SESSIONKEYBYTES], tx[crypto_kx_SESSIONKEYBYTES];
    const int r = FServidor ? sodium().crypto_kx_server_session_keys(rx, tx, F->publica, F->secreta, peer)
                            : sodium().crypto_kx_client_session_keys(rx, tx, F->publica, F->secreta, peer);
    if (r != 0)
        return false;
    // The server's transmit key, its receive key, then the server's and the
    // client's announcements: the same bytes on both sides.
    QByteArray ambos(reinterpret_cast<const char *>(FServidor ? tx : rx), crypto_kx_SESSIONKEYBYTES);
    ambos.append(reinterpret_cast<const char *>(FServidor ? rx : tx), crypto_kx_SESSIONKEYBYTES);
    anexaComTamanho(ambos, FServidor ? FAnuncioProprio : FAnuncioPeer);
    anexaComTamanho(ambos, FServidor ? FAnuncioPeer : FAnuncioProprio);
    unsigned char digitos[8];
    resumo(digitos, sizeof digitos, ambos, "Truco codigo de comparacao");
    const quint64 n = qFromBigEndian<quint64>(digitos) % 1000000000ULL;
    const QString d = QStringLiteral("%1").arg(n, 9, 10, QLatin1Char('0'));
    FCodigo = d.left(3) + QLatin1Char(' ') + d.mid(3, 3) + QLatin1Char(' ') + d.right(3);

    memcpy(F->rx, rx, sizeof rx);
    unsigned char cabecalho[crypto_secretstream_xchacha20poly1305_HEADERBYTES];
    sodium().crypto_secretstream_xchacha20poly1305_init_push(&F->saida, cabecalho, tx);
    FCabecalho = QByteArray(reinterpret_cast<const char *>(cabecalho), sizeof cabecalho);
    sodium().sodium_memzero(tx, sizeof tx);
    sodium().sodium_memzero(rx, sizeof rx);
    sodium().sodium_memzero(ambos.data(), size_t(2 * crypto_kx_SESSIONKEYBYTES));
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
