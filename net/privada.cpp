#include "net/privada.h"

#include "net/bibliotecas.h"
#include "net/protocolo.h"

#include <QtEndian>
#include <cstring>
#include <utility>

using bibliotecas::sodium;

namespace {
const QByteArray LinhaChave = QByteArrayLiteral("Privado;chave;");
const QByteArray LinhaCompromisso = QByteArrayLiteral("Privado;compromisso;");
const QByteArray LinhaVinculo = QByteArrayLiteral("Privado;vinculo;");
constexpr size_t TamanhoSegredo = 32;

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

void resumo(unsigned char *saida, size_t tamanho, const QByteArray &entrada, const unsigned char *chave,
            size_t tamanhoChave)
{
    sodium().crypto_generichash(saida, tamanho, reinterpret_cast<const unsigned char *>(entrada.constData()),
                                quint64(entrada.size()), chave, tamanhoChave);
}

void resumo(unsigned char *saida, size_t tamanho, const QByteArray &entrada, const char *contexto)
{
    resumo(saida, tamanho, entrada, reinterpret_cast<const unsigned char *>(contexto), strlen(contexto));
}

// The name of a resumption secret that crosses in clear: it tells nothing of the secret.
QByteArray identificador(const unsigned char *segredo)
{
    QByteArray id(32, Qt::Uninitialized);
    resumo(reinterpret_cast<unsigned char *>(id.data()), size_t(id.size()),
           QByteArray::fromRawData(reinterpret_cast<const char *>(segredo), TamanhoSegredo), "Truco vinculo");
    return id;
}

const QString ForaDeHora = QStringLiteral("O adversário enviou a chave da linha privada fora de hora.");
const QString Invalida = QStringLiteral("O adversário enviou uma chave inválida para a linha privada.");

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
    unsigned char anterior[TamanhoSegredo];   // the last line's resumption secret
    unsigned char proximo[TamanhoSegredo];    // this line's, for the next
    bool temAnterior = false;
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

QByteArray TLinhaPrivada::linhaVinculo(const QByteArray &segredoAnterior)
{
    return LinhaVinculo
           + identificador(reinterpret_cast<const unsigned char *>(segredoAnterior.left(TamanhoSegredo).constData()))
                 .toHex();
}

void TLinhaPrivada::defineVinculo(const QByteArray &segredoAnterior)
{
    if (FComecou || segredoAnterior.size() <= qsizetype(TamanhoSegredo))
        return;
    memcpy(F->anterior, segredoAnterior.constData(), TamanhoSegredo);
    F->temAnterior = true;
    FCodigoAnterior = QString::fromLatin1(segredoAnterior.mid(TamanhoSegredo));
}

QByteArray TLinhaPrivada::vinculo() const
{
    if (!FAtiva || FQuebrada)
        return {};
    return QByteArray(reinterpret_cast<const char *>(F->proximo), TamanhoSegredo) + FCodigo.toLatin1();
}

// The binding line, if any, goes right before the side's first key line.
QByteArrayList TLinhaPrivada::chaveComVinculo()
{
    QByteArrayList linhas;
    if (F->temAnterior)
        linhas.append(LinhaVinculo + identificador(F->anterior).toHex());
    if (FServidor) {
        FChaveEnviada = true;
        linhas.append(linhaChave(chavePublica()));
    } else {
        linhas.append(linhaCompromisso(chavePublica()));
    }
    return linhas;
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
    if (FServidor && FCompromissoPeer.isEmpty())
        return {};
    return chaveComVinculo();
}

// The client's comes before its commitment, the server's before its key; once.
TLinhaPrivada::Passo TLinhaPrivada::recebeVinculo(const QByteArray &texto, QString &erro)
{
    const bool foraDeHora = FVinculoLido || (FServidor ? !FCompromissoPeer.isEmpty() : !FComecou);
    if (foraDeHora || !hex32(texto)) {
        FQuebrada = true;
        erro = foraDeHora ? ForaDeHora : Invalida;
        return Passo::Erro;
    }
    FVinculoLido = true;
    FVinculoPeer = QByteArray::fromHex(texto);
    return Passo::Nada;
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
    const QString &foraDeHora = ForaDeHora;
    const QString &invalida = Invalida;
    if (comando.startsWith(LinhaVinculo))
        return recebeVinculo(comando.mid(LinhaVinculo.size()), erro);
    if (comando.startsWith(LinhaCompromisso)) {
        // Only the dialer commits, once, before the listener's key.
        if (!FServidor || !FCompromissoPeer.isEmpty())
            return falha(foraDeHora);
        const QByteArray texto = comando.mid(LinhaCompromisso.size());
        if (!hex32(texto))
            return falha(invalida);
        FCompromissoPeer = QByteArray::fromHex(texto);
        if (FComecou)
            resposta.append(chaveComVinculo());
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
    sodium().sodium_memzero(tx, sizeof tx);
    sodium().sodium_memzero(rx, sizeof rx);
    fechaCodigo(ambos);

    const auto *chaves = reinterpret_cast<const unsigned char *>(ambos.constData());
    const unsigned char *saida = FServidor ? chaves : chaves + crypto_kx_SESSIONKEYBYTES;
    memcpy(F->rx, FServidor ? chaves + crypto_kx_SESSIONKEYBYTES : chaves, crypto_kx_SESSIONKEYBYTES);
    unsigned char cabecalho[crypto_secretstream_xchacha20poly1305_HEADERBYTES];
    sodium().crypto_secretstream_xchacha20poly1305_init_push(&F->saida, cabecalho, saida);
    FCabecalho = QByteArray(reinterpret_cast<const char *>(cabecalho), sizeof cabecalho);
    sodium().sodium_memzero(ambos.data(), size_t(2 * crypto_kx_SESSIONKEYBYTES));
    sodium().sodium_memzero(F->secreta, sizeof F->secreta);
    sodium().sodium_memzero(F->anterior, sizeof F->anterior);
    FAtiva = true;
    return true;
}

// Bound (both named the same secret): the session keys, the first 64 bytes
// of `ambos`, become a hash keyed with the last line's secret of all of
// `ambos` and the secret's name, and the code stays the last line's. Either
// way the next line's secret is drawn from the keys in use and both announcements.
void TLinhaPrivada::fechaCodigo(QByteArray &ambos)
{
    const QByteArray proprio = F->temAnterior ? identificador(F->anterior) : QByteArray();
    FVinculada = F->temAnterior && FVinculoLido
                 && sodium().sodium_memcmp(reinterpret_cast<const unsigned char *>(proprio.constData()),
                                           reinterpret_cast<const unsigned char *>(FVinculoPeer.constData()), 32)
                        == 0;
    if (FVinculada) {
        QByteArray entrada = QByteArrayLiteral("Truco chaves vinculadas") + ambos + proprio;
        resumo(reinterpret_cast<unsigned char *>(ambos.data()), 2 * crypto_kx_SESSIONKEYBYTES, entrada,
               F->anterior, TamanhoSegredo);
        sodium().sodium_memzero(entrada.data(), size_t(entrada.size()));
        FCodigo = FCodigoAnterior;
    } else {
        unsigned char digitos[8];
        resumo(digitos, sizeof digitos, ambos, "Truco codigo de comparacao");
        const quint64 n = qFromBigEndian<quint64>(digitos) % 1000000000ULL;
        const QString d = QStringLiteral("%1").arg(n, 9, 10, QLatin1Char('0'));
        FCodigo = d.left(3) + QLatin1Char(' ') + d.mid(3, 3) + QLatin1Char(' ') + d.right(3);
    }
    resumo(F->proximo, TamanhoSegredo, ambos, "Truco retomada");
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
        // One command a record, as ours seals them: a record with more is not ours.
        if (claro.isEmpty() || claro.indexOf(protocolo::Terminador) != claro.size() - 1)
            return quebra(QStringLiteral("O adversário enviou pela linha privada uma mensagem que não é exatamente "
                                         "um comando."));
        claros.append(std::move(claro));
        pos += 4 + tamanho;
    }
    FEntrada.remove(0, pos);
    return true;
}
