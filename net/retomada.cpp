#include "net/retomada.h"

#include "net/conexao.h"
#include "net/protocolo.h"

#include <QDataStream>
#include <QIODevice>
#include <QRandomGenerator>
#include <QRegularExpression>

namespace {
const QString Anuncio = QStringLiteral("Extensoes;");
const QString Retoma = QStringLiteral("Retoma;");
const QString Partida = QStringLiteral("Retoma;partida;");
const QString Volta = QStringLiteral("Retoma;volta;");
const QString Aceita = QStringLiteral("Retoma;aceita;");
const QString Recusa = QStringLiteral("Retoma;recusa");
const QString Fim = QStringLiteral("Retoma;fim");
const QString Recurso = QStringLiteral("retoma");
const QString RecursoPrivado = QStringLiteral("privado2");
const QString RecursoJusto = QStringLiteral("justo2");
const QString RecursoPulso = QStringLiteral("pulso");
const QString RecursoRecibo = QStringLiteral("recibo");
const QString Privado = QStringLiteral("Privado;");

// Each word gives eight padded digits, so 2 words make the 16-digit id and 4 the 32-digit secret
// that credencial demands.
QString hexAleatorio(int palavras)
{
    QString s;
    for (int i = 0; i < palavras; ++i)
        s += QStringLiteral("%1").arg(QRandomGenerator::system()->generate(), 8, 16, QLatin1Char('0'));
    return s;
}

bool iguais(const QString &a, const QString &b)
{
    // Time that does not tell how much of a guess was right.
    if (a.size() != b.size())
        return false;
    ushort d = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        d |= a.at(i).unicode() ^ b.at(i).unicode();
    return d == 0;
}

// At most 18 digits, so the conversion cannot overflow. Signs, leading zeros and empty text are
// refused, and n is then left as it was.
bool numero(const QString &s, quint64 &n)
{
    static const QRegularExpression decimal(QStringLiteral("^(0|[1-9][0-9]{0,17})$"));
    if (!decimal.match(s).hasMatch())
        return false;
    n = s.toULongLong();
    return true;
}

// The names of a well-formed announcement; none otherwise.
QStringList recursos(const QString &carga)
{
    static const QRegularExpression lista(QStringLiteral("^[a-z0-9]{1,20}(,[a-z0-9]{1,20})*$"));
    if (carga.size() > TRetomada::LimiteAnuncio || !lista.match(carga).hasMatch())
        return {};
    return carga.split(QLatin1Char(','));
}

// Checks the shape alone; validaPedido decides whether the pair is the right one.
bool credencial(const QString &id, const QString &segredo)
{
    static const QRegularExpression hexId(QStringLiteral("^[0-9a-f]{16}$"));
    static const QRegularExpression hexSegredo(QStringLiteral("^[0-9a-f]{32}$"));
    return hexId.match(id).hasMatch() && hexSegredo.match(segredo).hasMatch();
}
} // namespace

TRetomada::TRetomada(TConexao &conexao, QObject *pai)
    : QObject(pai), FConexao(conexao), FPulsoMs(TConexao::PulsoMs), FSilencioMs(TConexao::SilencioMs)
{
    FPrazo.setSingleShot(true);
    FRedisca.setSingleShot(true);
    FPedido.setSingleShot(true);
    FEsperaAnuncio.setSingleShot(true);
    FEsperaAspirante.setSingleShot(true);
    FTique.setInterval(1000);
    connect(&FPrazo, &QTimer::timeout, this, [this] {
        esquece();
        emit desistiu();
    });
    connect(&FTique, &QTimer::timeout, this, [this] { emit tempo(restanteSegundos()); });
    connect(&FRedisca, &QTimer::timeout, this, [this] {
        if (FEstado == Estado::Aguardando)
            emit rediscar();
    });
    connect(&FPedido, &QTimer::timeout, this, [this] {
        if (FEstado == Estado::Reatando && !FPediu)
            recusa();
    });
    connect(&FEsperaAnuncio, &QTimer::timeout, this, &TRetomada::peerEhOriginal);
    // A newcomer that does not announce at once is not a copy of ours coming back.
    connect(&FEsperaAspirante, &QTimer::timeout, this, [this] {
        if (!FAspirante.anunciou && FConexao.temAspirante())
            recusaAspirante();
    });
    // Whatever came since the last receipt is told at the next beat at the latest.
    connect(&FConexao, &TConexao::pulsou, this, [this] {
        if (recibo() && FEstado == Estado::Livre && FRecebidos > FReciboEnviado)
            enviaRecibo();
    });
}

void TRetomada::defineRediscagem(int primeiraMs, int maximaMs)
{
    FRediscaPrimeiraMs = FRediscaMs = primeiraMs;
    FRediscaMaximaMs = maximaMs;
}

int TRetomada::restanteSegundos() const
{
    if (FEstado == Estado::Livre)
        return 0;
    const qint64 resta = FPrazoMs - FDesde.elapsed();
    // Rounds up, so 1 ms left still shows 1 second and 1001 ms show 2; 0 means that the time is
    // over.
    return resta <= 0 ? 0 : int((resta + 999) / 1000);
}

bool TRetomada::ehExtensao(const QString &comando)
{
    return comando.startsWith(Anuncio) || comando.startsWith(Retoma) || comando.startsWith(Privado)
           || comando == TConexao::Pulso;
}

// Both copies must give the same answer for the same command, because one side's count is an index
// into the other's log. The new credential counts although it is an extension, since its place in
// the sequence tells which credential the client holds.
bool TRetomada::contaNaPartida(const QString &comando)
{
    if (comando.startsWith(Partida))
        return true;
    return !ehExtensao(comando) && !comando.startsWith(QLatin1String("Perso;"))
           && !comando.startsWith(QLatin1String("Apelido;"));
}

void TRetomada::identificou(bool servidor)
{
    FPeerAnunciou = FPeerRetoma = FPeerPrivado = FPeerOriginal = FPeerPulso = FPeerRecibo = FPediu = FVoltaPendente = false;
    // A rejoin keeps what the last connection agreed, so that a hand of the
    // fair deal goes on as it began; a connection of its own starts afresh.
    if (FEstado == Estado::Livre)
        FPeerJusto = FPeerSabeJusto = false;
    FContadosConexao = 0;
    FAnunciou = FOferece;
    if (!FOferece)
        return;
    FEsperaAnuncio.start(FPrazoAnuncioMs);
    // Only a rejoin binds its private line to the last one.
    if (FEstado == Estado::Livre)
        FConexao.esqueceVinculo();
    const bool cedo = std::exchange(FAnunciouCedo, false);
    if (FOferecePrivado && !cedo)
        FConexao.ofereceuPrivado();
    const QString anuncio = cedo ? QString() : this->anuncio();
    if (FEstado == Estado::Livre) {
        // A connection of its own: whatever an earlier one numbered is gone.
        FRegistro.clear();
        FBase = FRecebidos = FReciboEnviado = 0;
        FCredenciais.clear();
        FId.clear();
        FSegredo.clear();
        FContando = true;
        if (!cedo)
            FConexao.envia(anuncio);
        return;
    }
    FEstado = Estado::Reatando;
    if (!cedo)
        FConexao.envia(anuncio);
    if (servidor) {
        FPedido.start(PrazoPedidoMs);
    } else {
        FPediu = true;
        // The secret waits for the server's announcement, and so for the private line.
        if (FOferecePrivado)
            FVoltaPendente = true;
        else
            pedeVolta();
    }
}

QString TRetomada::anuncio() const
{
    QString a = Anuncio + Recurso;
    if (FOferecePrivado)
        a += QLatin1Char(',') + RecursoPrivado;
    if (FOfereceJusto)
        a += QLatin1Char(',') + RecursoJusto;
    a += QLatin1Char(',') + RecursoPulso;
    if (FOfereceRecibo)
        a += QLatin1Char(',') + RecursoRecibo;
    return a;
}

void TRetomada::conectouDeVolta()
{
    FAnunciouCedo = false;
    if (!FOferece || FEstado != Estado::Aguardando)
        return;
    if (FOferecePrivado)
        FConexao.ofereceuPrivado();
    FConexao.envia(anuncio());
    FAnunciouCedo = true;
}

void TRetomada::pedeVolta()
{
    FVoltaPendente = false;
    // FRecebidos is also the index of the first command missing here: after reading 12, the server
    // resends from index 12, the thirteenth.
    FConexao.envia(Volta + FId + QLatin1Char(';') + FSegredo + QLatin1Char(';') + QString::number(FRecebidos));
}

// Only on a connection of its own: a stranger at a kept seat is refused anyway.
void TRetomada::peerEhOriginal()
{
    FEsperaAnuncio.stop();
    if (FAnunciou && !FPeerAnunciou)
        FConexao.semLinha();
    if (!FAnunciou || FPeerAnunciou || FPeerOriginal || FEstado != Estado::Livre)
        return;
    FPeerOriginal = true;
    emit anuncioDoPeer();
}

void TRetomada::recebeAnuncio(bool servidor, const QString &carga)
{
    // Only right after the identification, once, and well formed.
    const QStringList recursos = ::recursos(carga);
    if (!FAnunciou || FPeerAnunciou || FContadosConexao > 0 || recursos.isEmpty())
        return;
    FPeerAnunciou = true;
    FPeerOriginal = false;
    FEsperaAnuncio.stop();
    FPeerRetoma = recursos.contains(Recurso);
    FPeerJusto = recursos.contains(RecursoJusto);
    // The server deals: from now on it knows.
    if (servidor)
        FPeerSabeJusto = FPeerJusto;
    FPeerPrivado = recursos.contains(RecursoPrivado);
    FPeerPulso = recursos.contains(RecursoPulso);
    // The receipt rides on the heartbeat.
    FPeerRecibo = FPeerPulso && recursos.contains(RecursoRecibo);
    if (FPeerPulso)
        FConexao.ligaPulso(FPulsoMs, FSilencioMs);
    if (FOferecePrivado && FPeerPrivado)
        FConexao.enviaChave(Anuncio + carga);
    else
        FConexao.semLinha();
    if (FVoltaPendente && FEstado == Estado::Reatando)
        pedeVolta();
    if (servidor && FPeerRetoma && FEstado == Estado::Livre)
        novaPartida();
    emit anuncioDoPeer();
}

bool TRetomada::recebe(bool servidor, const QString &comando)
{
    // The key line and the heartbeat are the connection's; the board never sees them.
    if (comando.startsWith(Privado) || comando == TConexao::Pulso || recebeRecibo(comando))
        return false;
    if (comando.startsWith(Anuncio)) {
        recebeAnuncio(servidor, comando.mid(Anuncio.size()));
        return false;
    }
    const bool contado = contaNaPartida(comando);
    if (contado)
        ++FContadosConexao;
    if (!FPeerAnunciou) {
        if (contado)
            peerEhOriginal();
        // A peer of the plain protocol, or a stranger at a seat kept for someone else.
        return FEstado == Estado::Livre;
    }
    if (FEstado != Estado::Livre) {
        if (comando.startsWith(Retoma) && !contado)
            recebeNaEspera(servidor, comando);
        return false;
    }

    if (contado)
        ++FRecebidos;
    if (!comando.startsWith(Retoma))
        return true;
    const QStringList partes = comando.split(QLatin1Char(';'));
    if (!servidor && comando.startsWith(Partida)) {
        if (partes.size() == 4 && credencial(partes[2], partes[3])) {
            FId = partes[2];
            FSegredo = partes[3];
            FPeerSabeJusto = FPeerJusto;
        }
    } else if (comando == Fim) {
        // The peer left on purpose: its departure resets the table.
        esquece();
    } else if (servidor && comando.startsWith(Volta) && !FPediu && FContadosConexao == 0) {
        // A seat asked for where none is kept.
        FPediu = true;
        esquece();
        FConexao.envia(Recusa);
    }
    return false;
}

// While the match waits: the seat asked for, granted or refused.
void TRetomada::recebeNaEspera(bool servidor, const QString &comando)
{
    const QStringList partes = comando.split(QLatin1Char(';'));
    quint64 n = 0;
    if (servidor && comando.startsWith(Volta)) {
        if (FPediu || FContadosConexao > 0 || !FPeerRetoma || partes.size() != 5 || !credencial(partes[2], partes[3])
            || !numero(partes[4], n))
            return;
        FPediu = true;
        if (!validaPedido(partes[2], partes[3], n)) {
            recusa();
            return;
        }
        FPedido.stop();
        concede(n);
    } else if (!servidor && comando.startsWith(Aceita) && FEstado == Estado::Reatando) {
        if (partes.size() != 3 || !numero(partes[2], n))
            return;
        // The server cannot have more of ours than we sent, nor less than we still keep.
        if (n > enviados() || n < FBase) {
            esquece();
            emit desistiu();
            return;
        }
        FReciboEnviado = FRecebidos;
        reenviaDesde(n);
        if (recibo())
            confirma(n);
        FEstado = Estado::Livre;
        FPrazo.stop();
        FTique.stop();
        FRedisca.stop();
        emit retomou();
    } else if (!servidor && comando == Recusa && FEstado == Estado::Reatando) {
        esquece();
        emit desistiu();
    }
}

void TRetomada::descartado(const QString &comando)
{
    if (!contaNaPartida(comando) || (recibo() && comando.startsWith(TConexao::Pulso)))
        return;
    ++FContadosConexao;
    if (FPeerAnunciou && FEstado == Estado::Livre)
        ++FRecebidos;
}

bool TRetomada::validaPedido(const QString &id, const QString &segredo, quint64 n) const
{
    if (n > enviados() || n < FBase)
        return false;
    // The credential the client holds once it has read n of our commands.
    const Credencial *esperada = nullptr;
    // Entries are in sending order, so the last one that fits wins. With credentials starting at 1
    // and 40, a client that read 39 commands must show the first, and one that read 40 the second.
    for (const Credencial &c : FCredenciais) {
        if (c.desde <= n)
            esperada = &c;
    }
    return esperada && iguais(esperada->id, id) && iguais(esperada->segredo, segredo);
}

void TRetomada::envia(const QString &texto)
{
    envia(QStringList{texto});
}

void TRetomada::envia(const QStringList &textos)
{
    bool guardou = false;
    for (const QString &texto : textos) {
        if (!FContando || !contaNaPartida(texto))
            continue;
        FRegistro.append(texto);
        if (FRegistro.size() > LimiteRegistro) {
            FRegistro.removeFirst();
            ++FBase;
        }
        guardou = true;
    }
    if (guardou && FGrava)
        FGrava();
    // Held while the seat is open: the rejoin sends it in its place.
    for (const QString &texto : textos)
        if (FEstado == Estado::Livre || !contaNaPartida(texto))
            FConexao.envia(texto);
}

void TRetomada::novaPartida()
{
    if (!FContando || !FPeerRetoma)
        return;
    const QString id = hexAleatorio(2), segredo = hexAleatorio(4);
    // Kept before it goes: a saved copy grants the seat to whoever got it.
    FCredenciais.append({enviados() + 1, id, segredo});
    FId = id;
    FSegredo = segredo;
    envia(Partida + id + QLatin1Char(';') + segredo);
}

bool TRetomada::caiu(bool servidor)
{
    FPedido.stop();
    FEsperaAnuncio.stop();
    FAnunciouCedo = false;
    if (FEstado == Estado::Reatando) {
        FEstado = Estado::Aguardando;
        if (!servidor)
            FRedisca.start(FRediscaMs);
        return true;
    }
    if (FEstado == Estado::Aguardando) {
        // A redial that got through and was closed before asking for the seat:
        // the next one still comes.
        if (!servidor && !FRedisca.isActive())
            tentativaFalhou();
        return true;
    }
    if (!FOferece || !FPeerRetoma || !temPartida())
        return false;
    // Taken from the connection that held the seat, never from a newcomer's.
    FConexao.guardaVinculo();
    comecaEspera(servidor);
    return true;
}

void TRetomada::comecaEspera(bool servidor)
{
    FEstado = Estado::Aguardando;
    // Started together with FPrazo, so the countdown shown matches the real deadline.
    FDesde.start();
    FPrazo.start(FPrazoMs);
    FTique.start();
    FRediscaMs = FRediscaPrimeiraMs;
    if (!servidor)
        FRedisca.start(FRediscaMs);
}

void TRetomada::tentativaFalhou()
{
    if (FEstado != Estado::Aguardando)
        return;
    // With a first wait of 500 ms and a maximum of 3000, the waits are 500, 1000, 2000, 3000 and
    // then 3000 again.
    FRediscaMs = std::min(FRediscaMs * 2, FRediscaMaximaMs);
    FRedisca.start(FRediscaMs);
}

// Needs n between FBase and enviados(), which both callers check first: with FBase at 10, n = 12
// starts at log entry 2. It writes to the connection directly, since envia would log the commands
// a second time.
void TRetomada::reenviaDesde(quint64 n)
{
    for (quint64 i = n; i < enviados(); ++i)
        FConexao.envia(FRegistro.at(qsizetype(i - FBase)));
}

// "Pulso;n" from a peer that named "recibo": n of our commands have reached it.
bool TRetomada::recebeRecibo(const QString &comando)
{
    if (!recibo() || !comando.startsWith(TConexao::Pulso))
        return false;
    quint64 n = 0;
    if (FEstado == Estado::Livre && numero(comando.mid(TConexao::Pulso.size()), n))
        confirma(n);
    return true;
}

void TRetomada::reciboDevido()
{
    if (recibo() && FEstado == Estado::Livre && FRecebidos - FReciboEnviado >= ReciboComandos)
        enviaRecibo();
}

void TRetomada::enviaRecibo()
{
    // The peer forgets what we acknowledge: a copy started again must find it in its file.
    if (FGrava)
        FGrava();
    FReciboEnviado = FRecebidos;
    FConexao.envia(TConexao::Pulso + QString::number(FRecebidos));
}

// What the peer has needs no resending. A count beyond what we sent is no
// receipt of ours, and one we already had changes nothing.
void TRetomada::confirma(quint64 n)
{
    if (n > enviados() || n <= FBase)
        return;
    FRegistro.remove(0, qsizetype(n - FBase));
    FBase = n;
    // A rejoin from here on asks for n or more: older credentials can no longer be the one.
    while (FCredenciais.size() > 1 && FCredenciais.at(1).desde <= FBase)
        FCredenciais.removeFirst();
}

void TRetomada::recusa()
{
    FConexao.envia(Recusa);
    // The seat stays open for its holder until FPrazo runs out.
    FEstado = Estado::Aguardando;
    emit recusou();
}

void TRetomada::encerra()
{
    // Must come before esquece, which clears the flags tested here.
    if (FEstado == Estado::Livre && FPeerAnunciou && FPeerRetoma)
        FConexao.envia(Fim);
    esquece();
}

void TRetomada::esquece()
{
    FConexao.esqueceVinculo();
    FEstado = Estado::Livre;
    FPrazo.stop();
    FTique.stop();
    FRedisca.stop();
    FPedido.stop();
    FEsperaAnuncio.stop();
    FId.clear();
    FSegredo.clear();
    FCredenciais.clear();
    FRegistro.clear();
    FBase = FRecebidos = FReciboEnviado = 0;
    FContando = FAnunciouCedo = false;
    FPeerAnunciou = FPeerRetoma = FPeerPrivado = FPeerOriginal = FPeerPulso = FPeerRecibo = FPediu = FPeerJusto
        = FPeerSabeJusto = false;
}

void TRetomada::aspiranteChegou()
{
    FAspirante = {};
    FEsperaAspirante.start(FPrazoAnuncioMs);
}

// Only what a copy of ours coming back sends, in the order it sends it.
bool TRetomada::doAspirante(const QString &comando)
{
    if (!FAspirante.identificado) {
        FAspirante.identificado = protocolo::ehIdentificacao(comando);
        if (!FAspirante.identificado)
            recusaAspirante();
        return false;
    }
    if (!FAspirante.anunciou) {
        const QStringList r = comando.startsWith(Anuncio) ? recursos(comando.mid(Anuncio.size())) : QStringList();
        if (!r.contains(Recurso)) {
            recusaAspirante();
            return false;
        }
        FEsperaAspirante.stop();
        FAspirante.anunciou = true;
        FAspirante.privado = r.contains(RecursoPrivado);
        FAspirante.justo = r.contains(RecursoJusto);
        FAspirante.pulso = r.contains(RecursoPulso);
        FAspirante.recibo = FAspirante.pulso && r.contains(RecursoRecibo);
        FAspirante.anuncio = comando;
        return true;
    }
    if (comando.startsWith(Privado) || comando == TConexao::Pulso)
        return false;
    const QStringList partes = comando.split(QLatin1Char(';'));
    quint64 n = 0;
    // The secret counts only sealed, when both named the line.
    const bool selado = !(FOferecePrivado && FAspirante.privado) || FConexao.aspiranteSelado();
    if (selado && comando.startsWith(Volta) && partes.size() == 5 && credencial(partes[2], partes[3])
        && numero(partes[4], n) && validaPedido(partes[2], partes[3], n)) {
        FAspirante.pedido = n;
        FConexao.preparaAspirante();
        return false;
    }
    recusaAspirante();
    return false;
}

void TRetomada::saudaAspirante()
{
    if (FOferecePrivado)
        FConexao.aspiranteOferecePrivado();
    FConexao.enviaAspirante(anuncio());
    if (FOferecePrivado && FAspirante.privado)
        FConexao.aspiranteEnviaChave(FAspirante.anuncio);
}

void TRetomada::recusaAspirante()
{
    FEsperaAspirante.stop();
    // Only a copy of ours that was greeted is told.
    if (FAspirante.anunciou)
        FConexao.enviaAspirante(Recusa);
    FConexao.recusaAspirante();
    FAspirante = {};
}

void TRetomada::assumiuAspirante()
{
    FPedido.stop();
    FEsperaAnuncio.stop();
    FAnunciou = FPeerAnunciou = FPeerRetoma = FPediu = true;
    FPeerOriginal = FVoltaPendente = false;
    FPeerPrivado = FAspirante.privado;
    FPeerPulso = FAspirante.pulso;
    FPeerRecibo = FAspirante.recibo;
    FPeerJusto = FPeerSabeJusto = FAspirante.justo;
    FContadosConexao = 0;
    const quint64 n = std::exchange(FAspirante, {}).pedido;
    if (FPeerPulso)
        FConexao.ligaPulso(FPulsoMs, FSilencioMs);
    // Checked when it asked; what was dropped since cannot be sent again.
    if (n < FBase || n > enviados()) {
        esquece();
        emit desistiu();
        return;
    }
    concede(n);
}

// Server: the seat is back for a peer that has read n of our commands.
void TRetomada::concede(quint64 n)
{
    FConexao.envia(Aceita + QString::number(FRecebidos));
    FReciboEnviado = FRecebidos;
    reenviaDesde(n);
    // The count asked for is a receipt too.
    if (recibo())
        confirma(n);
    FEstado = Estado::Livre;
    FPrazo.stop();
    FTique.stop();
    emit retomou();
}

namespace {
constexpr quint8 VersaoGuarda = 1;
}

QByteArray TRetomada::guarda() const
{
    QByteArray dados;
    QDataStream d(&dados, QIODevice::WriteOnly);
    d.setVersion(QDataStream::Qt_6_4);
    d << VersaoGuarda << FId << FSegredo << FBase << FRecebidos << FPeerJusto << FPeerSabeJusto
      << quint32(FCredenciais.size());
    for (const Credencial &c : FCredenciais)
        d << c.desde << c.id << c.segredo;
    d << FRegistro;
    return dados;
}

bool TRetomada::recupera(const QByteArray &dados, bool servidor)
{
    QDataStream d(dados);
    d.setVersion(QDataStream::Qt_6_4);
    quint8 versao = 0;
    QString id, segredo;
    quint64 base = 0, recebidos = 0;
    bool justo = false, sabeJusto = false;
    quint32 n = 0;
    d >> versao >> id >> segredo >> base >> recebidos >> justo >> sabeJusto >> n;
    if (versao != VersaoGuarda || !credencial(id, segredo) || n > quint32(LimiteRegistro))
        return false;
    QList<Credencial> credenciais;
    for (quint32 i = 0; i < n && d.status() == QDataStream::Ok; ++i) {
        Credencial c;
        d >> c.desde >> c.id >> c.segredo;
        if (!credencial(c.id, c.segredo))
            return false;
        credenciais.append(c);
    }
    QStringList registro;
    d >> registro;
    if (d.status() != QDataStream::Ok || !d.atEnd() || registro.size() > LimiteRegistro
        || (servidor && credenciais.isEmpty()))
        return false;
    esquece();
    FId = id;
    FSegredo = segredo;
    FCredenciais = credenciais;
    FRegistro = registro;
    FBase = base;
    FRecebidos = recebidos;
    FPeerJusto = justo;
    FPeerSabeJusto = sabeJusto;
    FPeerRetoma = true;
    FContando = true;
    comecaEspera(servidor);
    return true;
}
