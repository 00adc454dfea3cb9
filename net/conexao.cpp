#include "net/conexao.h"

#include "net/bibliotecas.h"
#include "net/vivo.h"

#include <QElapsedTimer>
#include <QHostAddress>
#include <QRegularExpression>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <algorithm>
#include <memory>
#include <utility>

using protocolo::Papel;

namespace {
// Work one slice of the queue does before the loop runs again, so that
// input and timers wait at most about this long under a flooding peer.
constexpr qint64 FatiaNs = 4'000'000;
// Commands waiting past which no more is read: the peer is held back by TCP.
constexpr size_t LimiteFila = 4096;
// What a socket holds unread; a full one is not read from the system either.
constexpr qint64 LimiteLeitura = 64 * 1024;
// Leaving: time for the last commands to go out to a peer that does not read.
constexpr int EsperaSaidaMs = 5000;

const QString Extensoes = QStringLiteral("Extensoes;");

bool ehErro(QAbstractSocket::SocketError erro)
{
    // A peer closing its end is a disconnect; a timeout only comes from our own poll.
    return erro != QAbstractSocket::RemoteHostClosedError && erro != QAbstractSocket::SocketTimeoutError;
}
} // namespace

const QString TConexao::Pulso = QStringLiteral("Pulso;");

TConexao::TConexao(TReceptor &receptor, std::function<protocolo::Papel()> papel, QObject *pai)
    : QObject(pai), FReceptor(receptor), FPapel(std::move(papel)), FPrazoLinha(new QTimer(this)),
      FPulso(new QTimer(this))
{
    FRetencao = new QTimer(this);
    FRetencao->setSingleShot(true);
    connect(FRetencao, &QTimer::timeout, this, [this] {
        if (FAguardaPeer && !FSoProtegido)
            soltaEmClaro();
    });
    connect(FPulso, &QTimer::timeout, this, &TConexao::batePulso);
    FPrazoLinha->setSingleShot(true);
    connect(FPrazoLinha, &QTimer::timeout, this, [this] {
        QTcpSocket *d = destino();
        if (FLinha && !FLinha->ativa() && d && d->state() == QAbstractSocket::ConnectedState)
            viola(QStringLiteral("O adversário não completou a linha privada a tempo."));
    });
}

QTcpSocket *TConexao::cliente()
{
    if (Client)
        return Client;
    Client = new QTcpSocket(this);
    Client->setObjectName(QStringLiteral("Client"));
    // Disconnects and errors are queued behind the commands already read, so
    // that a peer's last commands are handled before its departure.
    Client->setReadBufferSize(LimiteLeitura);
    connect(Client, &QTcpSocket::stateChanged, this, [this](QAbstractSocket::SocketState estado) {
        // A name is looked up first: that is part of connecting.
        if (estado == QAbstractSocket::HostLookupState || estado == QAbstractSocket::ConnectingState)
            emit conectando();
    });
    connect(Client, &QTcpSocket::connected, this, [this] {
        vivo::liga(Client->socketDescriptor());
        emit conectou();
    });
    connect(Client, &QTcpSocket::readyRead, this, &TConexao::leituraCliente);
    connect(Client, &QTcpSocket::disconnected, this, [this] {
        const quint64 geracao = FGeracaoCliente;
        leCliente(true);
        enfileiraAcao([this, geracao] {
            if (geracao == FGeracaoCliente)
                emit clienteSaiu();
        });
    });
    connect(Client, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError erro) {
        // A write to a peer that has gone aborts the socket right after this:
        // what it had already received is read now or never.
        leCliente(true);
        if (!ehErro(erro))
            return;
        const quint64 geracao = FGeracaoCliente;
        enfileiraAcao([this, geracao, erro] {
            if (geracao == FGeracaoCliente)
                emit erroCliente(erro);
        });
    });
    return Client;
}

QTcpServer *TConexao::servidor()
{
    if (Servidor)
        return Servidor;
    Servidor = new QTcpServer(this);
    Servidor->setObjectName(QStringLiteral("Servidor"));
    connect(Servidor, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket *s = Servidor->nextPendingConnection()) {
            // The game has one opponent: a second client is closed at once,
            // unless it may be the same one coming back.
            if (QTcpSocket *atual = conexaoServidor(); atual && !conexaoTerminou(atual)) {
                if (!aspira(s)) {
                    s->abort();
                    s->deleteLater();
                }
                continue;
            }
            // Served after the departure of a client that has just gone, which is queued.
            s->setReadBufferSize(LimiteLeitura);
            s->setSocketOption(QAbstractSocket::LowDelayOption, 1);
            vivo::liga(s->socketDescriptor());
            const QPointer<QTcpSocket> p(s);
            enfileiraAcao([this, p] {
                if (p)
                    aceitaConexao(p);
            });
        }
    });
    return Servidor;
}

TConexao::~TConexao()
{
    silencia();
}

bool TConexao::conexaoTerminou(QTcpSocket *s)
{
    // A close the peer has already sent may not have been read yet.
    for (int i = 0; i < 4 && s->state() == QAbstractSocket::ConnectedState && s->waitForReadyRead(0); ++i) {
    }
    return s->state() != QAbstractSocket::ConnectedState;
}

void TConexao::aceitaConexao(QTcpSocket *s)
{
    if (!Servidor || !Servidor->isListening() || s->state() != QAbstractSocket::ConnectedState) {
        s->abort();
        s->deleteLater();
        return;
    }
    if (QTcpSocket *atual = conexaoServidor()) {
        if (!conexaoTerminou(atual)) {
            if (!aspira(s)) {
                s->abort();
                s->deleteLater();
            }
            return;
        }
        emit saiuCliente(atual);
    }
    esqueceLinha();
    FConexoes.append(s);
    FEnquadradores.insert(s, protocolo::Enquadrador());
    ligaCliente(s);
    emit novoCliente(s);
    // Bytes that came before the connection was served raise no signal of their own.
    if (s->bytesAvailable() > 0)
        emit leituraServidor(s);
}

void TConexao::ligaCliente(QTcpSocket *s)
{
    const QPointer<QTcpSocket> p(s);
    connect(s, &QTcpSocket::readyRead, this, [this, p] { emit leituraServidor(p); });
    connect(s, &QTcpSocket::disconnected, this, [this, p] {
        if (p == conexaoServidor())
            leServidor(true);
        enfileiraAcao([this, p] {
            if (p && FConexoes.contains(p.data()))
                emit saiuCliente(p);
        });
    });
    connect(s, &QTcpSocket::errorOccurred, this, [this, p](QAbstractSocket::SocketError erro) {
        if (p == conexaoServidor())
            leServidor(true);
        if (!ehErro(erro))
            return;
        enfileiraAcao([this, p, erro] {
            if (p && FConexoes.contains(p.data()))
                emit erroDoCliente(p, erro);
        });
    });
}

void TConexao::silencia()
{
    if (Servidor) {
        for (QTcpSocket *s : Servidor->findChildren<QTcpSocket *>()) {
            s->blockSignals(true);
            s->abort();
        }
        Servidor->blockSignals(true);
        Servidor->close();
    }
    if (Client) {
        Client->blockSignals(true);
        Client->abort();
    }
}

void TConexao::despede(const std::function<void()> &aoSair)
{
    ++FGeracaoConexao;
    paraPulso();
    recusaAspirante();
    if (Servidor)
        Servidor->close();
    QTcpSocket *s = FPapel() == Papel::Servidor ? conexaoServidor() : Client.data();
    if (!s || s->state() == QAbstractSocket::UnconnectedState) {
        aoSair();
        return;
    }
    disconnect(s, nullptr, this, nullptr);
    auto contado = std::make_shared<bool>(false);
    const auto conta = [aoSair, contado] {
        if (!std::exchange(*contado, true))
            aoSair();
    };
    connect(s, &QAbstractSocket::stateChanged, this, [conta](QAbstractSocket::SocketState e) {
        if (e == QAbstractSocket::UnconnectedState)
            conta();
    });
    // A peer that never reads does not hold us forever.
    QTimer::singleShot(EsperaSaidaMs, this, [p = QPointer<QTcpSocket>(s), conta] {
        if (p)
            p->abort();
        conta();
    });
    s->disconnectFromHost();
}

QTcpSocket *TConexao::conexaoServidor() const
{
    return FConexoes.value(0);
}

void TConexao::conecta(const QHostAddress &endereco, quint16 porta)
{
    encerraSaida();
    FEnquadradorCliente.limpa();
    cliente()->connectToHost(endereco, porta);
}

void TConexao::conecta(const QString &nome, quint16 porta)
{
    encerraSaida();
    FEnquadradorCliente.limpa();
    cliente()->connectToHost(nome, porta);
}

void TConexao::fechaCliente()
{
    // A socket left to seal its last commands is not ours to give up any more.
    paraPulso();
    if (FPapel() == Papel::Cliente)
        selaAntesDeFechar(Client);
    ++FGeracaoCliente;
    if (Client && !FFechando) {
        const QSignalBlocker bloqueio(Client);
        Client->abort();
    }
    FEnquadradorCliente.limpa();
    if (FPapel() == Papel::Cliente && !FFechando)
        esqueceLinha();
}

void TConexao::descarta(QTcpSocket *s)
{
    FConexoes.removeOne(s);
    s->blockSignals(true);
    s->abort();
    s->deleteLater();
    FEnquadradores.remove(s);
    esqueceLinha();
}

void TConexao::fechaServidor()
{
    recusaAspirante();
    if (FPapel() == Papel::Servidor)
        selaAntesDeFechar(conexaoServidor());
    for (QTcpSocket *s : QList<QTcpSocket *>(FConexoes))
        descarta(s);
    if (Servidor)
        Servidor->close();
}

void TConexao::enviaIdentificacao(QTcpSocket *socket)
{
    socket->write(protocolo::codificaComando(protocolo::identificacao()));
}

void TConexao::envia(const QString &texto)
{
    QTcpSocket *destino = FPapel() == Papel::Servidor ? conexaoServidor() : Client.data();
    if (!destino || destino->state() != QAbstractSocket::ConnectedState)
        return;
    const QByteArray bytes = protocolo::codificaComando(texto);
    // Ours as it crossed, for the code; it goes in clear, and what follows waits for the peer's.
    if (FLinha && texto.startsWith(Extensoes) && !FLinha->comecou()) {
        FLinha->anotaAnuncio(true, bytes.chopped(1));
        destino->write(bytes);
        FEscrita.start();
        FAguardaPeer = true;
        FRetencao->start(FRetencaoMs);
    } else {
        escreve(destino, bytes);
    }
    // Out now, not after this pass of the event loop has repainted the board:
    // the peer's table waits for it.
    destino->flush();
}

// A long queue leaves the bytes where they are, unless the connection is
// ending: then its last bytes are queued ahead of the departure.
void TConexao::leCliente(bool aindaQueCheia)
{
    // An aborted socket is closed before it says it is disconnected.
    if (!Client || !Client->isOpen())
        return;
    if (Client->bytesAvailable() > 0)
        FLeitura.start();
    if (!aindaQueCheia && FFila.size() >= LimiteFila)
        return;
    agendaLote(Papel::Cliente, enquadra(FEnquadradorCliente, Client->readAll()));
}

void TConexao::leServidor(bool aindaQueCheia)
{
    QTcpSocket *s = conexaoServidor();
    // An old connection whose seat is being taken reads nothing more.
    if (!s || !s->isOpen() || (FAspirante && FAspirante->pronto))
        return;
    // Bytes held back by a long queue still say the peer is there.
    if (s->bytesAvailable() > 0)
        FLeitura.start();
    if (!aindaQueCheia && FFila.size() >= LimiteFila)
        return;
    const auto e = FEnquadradores.find(s);
    if (e == FEnquadradores.end())
        return;
    agendaLote(Papel::Servidor, enquadra(*e, s->readAll()));
}

void TConexao::agendaLote(protocolo::Papel papel, QList<QByteArray> lote)
{
    if (lote.isEmpty())
        return;
    const quint64 leitura = ++FLeituras;
    for (QByteArray &bytes : lote)
        FFila.push_back({{}, std::move(bytes), papel, FGeracaoConexao, leitura});
    agendaFila();
}

void TConexao::enfileiraAcao(std::function<void()> acao)
{
    FFila.push_back({std::move(acao), {}, Papel::Cliente, 0, 0});
    agendaFila();
}

void TConexao::agendaFila()
{
    if (FFilaAgendada || FFila.empty())
        return;
    FFilaAgendada = true;
    QMetaObject::invokeMethod(this, &TConexao::drenaFila, Qt::QueuedConnection);
}

// Commands wait in the queue and run from the event loop, a slice at a time,
// in the order they came. A modal dialog opened by one command does not hold
// up the rest: the next slices run inside the dialog's loop.
void TConexao::drenaFila()
{
    // Cleared first: what arrives inside a dialog opened below gets a slice of its own.
    FFilaAgendada = false;
    QElapsedTimer fatia;
    fatia.start();
    while (!FFila.empty()) {
        const TarefaRede t = std::move(FFila.front());
        FFila.pop_front();
        if (t.acao) {
            FReceptor.antesDeEvento();
            t.acao();
        } else if (t.geracao == FGeracaoConexao) {
            // Nothing read for a connection that ended may act.
            executaComando(t);
        }
        FReceptor.depoisDeComando();
        if (fatia.nsecsElapsed() >= FatiaNs)
            break;
    }
    FReceptor.fimDeFatia();
    if (FFila.size() < LimiteFila) {
        if (Client && Client->bytesAvailable() > 0)
            leCliente(false);
        if (QTcpSocket *s = conexaoServidor(); s && s->bytesAvailable() > 0)
            leServidor(false);
    }
    agendaFila();
}

void TConexao::executaComando(const TarefaRede &t)
{
    try {
        FReceptor.recebeComando(t.papel, t.comando);
    } catch (const std::exception &e) {
        // A command that fails ends its read: the rest of it is not dispatched.
        while (!FFila.empty() && !FFila.front().acao && FFila.front().leitura == t.leitura) {
            FReceptor.descartado(FFila.front().papel, FFila.front().comando);
            FFila.pop_front();
        }
        FReceptor.falhou(QString::fromUtf8(e.what()));
    }
}

bool TConexao::ehLinhaDeChave(const QByteArray &comando)
{
    return TLinhaPrivada::ehLinha(comando);
}

QString TConexao::codigoPrivado() const
{
    return FLinha && FLinha->ativa() && !FViolada ? FLinha->codigo() : QString();
}

void TConexao::encerraSaida()
{
    if (std::exchange(FFechando, false) && Client) {
        const QSignalBlocker bloqueio(Client);
        Client->abort();
    }
    esqueceLinha();
}

void TConexao::esqueceLinha()
{
    paraPulso();
    FLinha.reset();
    FViolada = false;
    FRetidos.clear();
    FAguardaPeer = FMudo = false;
    FRetencao->stop();
    FPrazoLinha->stop();
}

void TConexao::guardaVinculo()
{
    if (!FLinha || FViolada)
        return;
    if (QByteArray v = FLinha->vinculo(); !v.isEmpty()) {
        esqueceVinculo();
        FVinculo = std::move(v);
    }
}

void TConexao::esqueceVinculo()
{
    bibliotecas::sodium().sodium_memzero(FVinculo.data(), size_t(FVinculo.size()));
    FVinculo.clear();
}

std::unique_ptr<TLinhaPrivada> TConexao::novaLinha() const
{
    return std::make_unique<TLinhaPrivada>(FPapel() == Papel::Servidor);
}

void TConexao::ofereceuPrivado()
{
    esqueceLinha();
    FLinha = novaLinha();
    FLinha->defineVinculo(FVinculo);
}

QTcpSocket *TConexao::destino() const
{
    return FPapel() == Papel::Servidor ? conexaoServidor() : Client.data();
}

void TConexao::escreveLinhas(QTcpSocket *d, const QByteArrayList &linhas)
{
    if (!d || linhas.isEmpty())
        return;
    for (const QByteArray &l : linhas)
        d->write(protocolo::codificaComando(QString::fromLatin1(l)));
    d->flush();
    FEscrita.start();
}

void TConexao::enviaChave(const QString &anuncioPeer)
{
    QTcpSocket *d = destino();
    if (!FLinha || FLinha->comecou() || !d)
        return;
    FLinha->anotaAnuncio(false, protocolo::codificaComando(anuncioPeer).chopped(1));
    FAguardaPeer = false;
    FRetencao->stop();
    escreveLinhas(d, FLinha->comeca());
    FPrazoLinha->start(FPrazoLinhaMs);
}

void TConexao::escreve(QTcpSocket *destino, const QByteArray &bytes)
{
    FEscrita.start();
    if (FMudo)
        return;
    if (FLinha && FLinha->ativa())
        destino->write(FLinha->sela(bytes));
    else if (FLinha && (FLinha->comecou() || FAguardaPeer))
        FRetidos.append(bytes);
    else
        destino->write(bytes);
}

void TConexao::semLinha()
{
    if (!FLinha || FLinha->comecou())
        return;
    if (FSoProtegido) {
        // Refused: what waited, and whatever comes, stays here.
        FAguardaPeer = false;
        FRetencao->stop();
        FRetidos.clear();
        FMudo = true;
        return;
    }
    if (FAguardaPeer)
        soltaEmClaro();
}

// The peer is not sealing, or too slow to say so: what waited goes as it would have.
void TConexao::soltaEmClaro()
{
    FAguardaPeer = false;
    FRetencao->stop();
    QTcpSocket *d = destino();
    const QList<QByteArray> retidos = std::exchange(FRetidos, {});
    if (!d || d->state() != QAbstractSocket::ConnectedState)
        return;
    for (const QByteArray &b : retidos)
        d->write(b);
    d->flush();
}

void TConexao::liberaRetidos()
{
    QTcpSocket *d = destino();
    FPrazoLinha->stop();
    if (d) {
        for (const QByteArray &b : std::exchange(FRetidos, {}))
            d->write(FLinha->sela(b));
        d->flush();
        if (FFechando) {
            d->disconnectFromHost();
            return;
        }
    }
    const quint64 geracao = FGeracaoConexao;
    const QString codigo = FLinha->codigo();
    enfileiraAcao([this, geracao, codigo] {
        if (geracao == FGeracaoConexao)
            emit linhaPrivada(codigo);
    });
}

// Closing on purpose right after connecting: the last commands (the leaving
// itself) wait for the line, whose key lines are on their way. The socket is
// left to finish them a while on its own, then seals them, sends them and closes.
void TConexao::selaAntesDeFechar(QTcpSocket *s)
{
    if (!s || !FLinha || !FLinha->comecou() || FLinha->ativa() || FRetidos.isEmpty() || FViolada
        || s->state() != QAbstractSocket::ConnectedState)
        return;
    if (s == Client) {
        // The board keeps this socket: it reads on as usual until the line is up.
        FFechando = true;
        QTimer::singleShot(EsperaSaidaMs, this, [this, g = FGeracaoCliente + 1] {
            if (FFechando && g == FGeracaoCliente && Client)
                Client->abort();
        });
        return;
    }
    disconnect(s, nullptr, this, nullptr);
    FConexoes.removeOne(s);
    FEnquadradores.remove(s);
    struct Saida
    {
        std::unique_ptr<TLinhaPrivada> linha;
        QList<QByteArray> retidos;
        QByteArray lido;
    };
    auto saida = std::make_shared<Saida>(Saida{std::move(FLinha), std::exchange(FRetidos, {}), {}});
    esqueceLinha();
    const QPointer<QTcpSocket> p(s);
    connect(s, &QTcpSocket::readyRead, s, [p, saida] {
        saida->lido += p->readAll();
        for (qsizetype fim; (fim = saida->lido.indexOf(protocolo::Terminador)) >= 0;) {
            const QByteArray comando = saida->lido.left(fim);
            saida->lido.remove(0, fim + 1);
            QByteArrayList resposta;
            QString erro;
            const TLinhaPrivada::Passo passo = saida->linha->recebe(comando, resposta, erro);
            for (const QByteArray &l : resposta)
                p->write(protocolo::codificaComando(QString::fromLatin1(l)));
            if (passo == TLinhaPrivada::Passo::Nada)
                continue;
            if (passo == TLinhaPrivada::Passo::Ativa) {
                for (const QByteArray &b : saida->retidos)
                    p->write(saida->linha->sela(b));
            }
            p->disconnectFromHost();
            return;
        }
    });
    connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
    QTimer::singleShot(EsperaSaidaMs, s, [p] { p->abort(); p->deleteLater(); });
    s->setParent(this);
    if (s->bytesAvailable() > 0)
        QMetaObject::invokeMethod(s, "readyRead", Qt::QueuedConnection);
}

void TConexao::viola(const QString &mensagem)
{
    if (FViolada)
        return;
    FViolada = true;
    FPrazoLinha->stop();
    const quint64 geracao = FGeracaoConexao;
    enfileiraAcao([this, geracao, mensagem] {
        if (geracao == FGeracaoConexao)
            emit linhaViolada(mensagem);
    });
}

// Until the line is up, bytes are framed one command at a time: the key
// lines are answered as they come, and what follows the last is sealed and
// is opened before it is framed.
TConexao::Enquadrado TConexao::enquadraPela(protocolo::Enquadrador &e, TLinhaPrivada *linha, const QByteArray &bytes)
{
    Enquadrado r;
    QByteArray resto = bytes;
    if (linha && !linha->ativa()) {
        while (!resto.isEmpty()) {
            const qsizetype fim = resto.indexOf(protocolo::Terminador);
            if (fim < 0) {
                r.comandos += e.recebe(resto);
                resto.clear();
                break;
            }
            const QList<QByteArray> cs = e.recebe(resto.left(fim + 1));
            resto.remove(0, fim + 1);
            r.comandos += cs;
            if (cs.isEmpty() || !TLinhaPrivada::ehLinha(cs.last()))
                continue;
            QByteArrayList resposta;
            const TLinhaPrivada::Passo passo = linha->recebe(cs.last(), resposta, r.erro);
            if (passo == TLinhaPrivada::Passo::Erro)
                return r;
            r.resposta += resposta;
            if (passo == TLinhaPrivada::Passo::Ativa) {
                r.ativou = true;
                break;
            }
        }
    }
    if (!linha || !linha->ativa()) {
        r.comandos += e.recebe(resto);
    } else if (!resto.isEmpty()) {
        QList<QByteArray> claros;
        linha->abre(resto, claros, r.erro);
        for (const QByteArray &c : claros)
            r.comandos += e.recebe(c);
    }
    return r;
}

QList<QByteArray> TConexao::enquadra(protocolo::Enquadrador &e, const QByteArray &bytes)
{
    if (FViolada)
        return {};
    Enquadrado r = enquadraPela(e, FLinha.get(), bytes);
    escreveLinhas(destino(), r.resposta);
    if (r.ativou)
        liberaRetidos();
    if (!r.erro.isEmpty())
        viola(r.erro);
    return r.comandos;
}

void TConexao::ligaPulso(int pulsoMs, int silencioMs)
{
    FPulsoMs = pulsoMs;
    FSilencioMs = silencioMs;
    FEscrita.start();
    FLeitura.start();
    FPulso->start(std::max(10, std::min(pulsoMs, silencioMs) / 4));
}

bool TConexao::pulsando() const
{
    return FPulso->isActive();
}

void TConexao::paraPulso()
{
    FPulso->stop();
}

void TConexao::batePulso()
{
    QTcpSocket *d = destino();
    if (!d || d->state() != QAbstractSocket::ConnectedState || FViolada) {
        paraPulso();
        return;
    }
    // Whatever TCP thinks: nothing came for too long, the connection is gone.
    if (FLeitura.elapsed() >= FSilencioMs) {
        paraPulso();
        if (d == Client) {
            enfileiraAcao([this, geracao = FGeracaoCliente] {
                if (geracao == FGeracaoCliente)
                    emit clienteSaiu();
            });
        } else {
            enfileiraAcao([this, p = QPointer<QTcpSocket>(d)] {
                if (p && FConexoes.contains(p.data()))
                    emit saiuCliente(p);
            });
        }
        return;
    }
    const QPointer<QTcpSocket> vivo(d);
    emit pulsou();
    if (vivo && FEscrita.elapsed() >= FPulsoMs && d->state() == QAbstractSocket::ConnectedState) {
        escreve(d, protocolo::codificaComando(Pulso));
        d->flush();
    }
}

bool TConexao::aspira(QTcpSocket *s)
{
    if (FPapel() != Papel::Servidor || !FAceitaAspirante || (FAspirante && FAspirante->pronto) || !FAceitaAspirante())
        return false;
    // The latest attempt is the one a client that redials is waiting on.
    recusaAspirante();
    FAspirante = std::make_unique<Aspirante>();
    FAspirante->socket = s;
    s->setReadBufferSize(LimiteLeitura);
    s->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    vivo::liga(s->socketDescriptor());
    const QPointer<QTcpSocket> p(s);
    const auto le = [this, p] {
        if (FAspirante && FAspirante->socket == p)
            leAspirante();
    };
    const auto perde = [this, p] {
        if (FAspirante && FAspirante->socket == p && !FAspirante->pronto)
            recusaAspirante();
    };
    connect(s, &QTcpSocket::readyRead, this, le);
    connect(s, &QTcpSocket::disconnected, this, perde);
    connect(s, &QTcpSocket::errorOccurred, this, perde);
    QTimer::singleShot(FPrazoLinhaMs, s, perde);
    // Nothing is written to it yet: see TRetomada::doAspirante.
    emit aspiranteChegou();
    if (s->bytesAvailable() > 0)
        QMetaObject::invokeMethod(this, le, Qt::QueuedConnection);
    return true;
}

void TConexao::leAspirante()
{
    Aspirante *a = FAspirante.get();
    if (!a->socket || a->pronto)
        return;
    const Enquadrado r = enquadraPela(a->enquadrador, a->linha.get(), a->socket->readAll());
    for (const QByteArray &l : r.resposta)
        a->socket->write(protocolo::codificaComando(QString::fromLatin1(l)));
    if (r.ativou)
        for (const QByteArray &b : std::exchange(a->retidos, {}))
            a->socket->write(a->linha->sela(b));
    a->socket->flush();
    if (!r.erro.isEmpty()) {
        recusaAspirante();
        return;
    }
    const QPointer<QTcpSocket> p = a->socket;
    for (const QByteArray &c : r.comandos) {
        // A command may close it, or approve it: what follows then waits for the seat.
        if (!FAspirante || FAspirante->socket != p)
            return;
        if (FAspirante->pronto)
            FAspirante->depois.append(c);
        else
            emit comandoDoAspirante(c);
    }
}

void TConexao::enviaAspirante(const QString &texto)
{
    if (!FAspirante || !FAspirante->socket)
        return;
    Aspirante &a = *FAspirante;
    const QByteArray bytes = protocolo::codificaComando(texto);
    if (a.linha && texto.startsWith(Extensoes))
        a.linha->anotaAnuncio(true, bytes.chopped(1));
    if (a.linha && a.linha->ativa())
        a.socket->write(a.linha->sela(bytes));
    else if (a.linha && a.linha->comecou())
        a.retidos.append(bytes);
    else
        a.socket->write(bytes);
    a.socket->flush();
}

void TConexao::aspiranteOferecePrivado()
{
    if (!FAspirante)
        return;
    FAspirante->linha = novaLinha();
    // The newcomer claims to be the peer of the live line: it must hold that line's secret.
    if (FLinha && !FViolada)
        FAspirante->linha->defineVinculo(FLinha->vinculo());
}

void TConexao::aspiranteEnviaChave(const QString &anuncioPeer)
{
    if (!FAspirante || !FAspirante->socket || !FAspirante->linha || FAspirante->linha->comecou())
        return;
    Aspirante &a = *FAspirante;
    a.linha->anotaAnuncio(false, protocolo::codificaComando(anuncioPeer).chopped(1));
    for (const QByteArray &l : a.linha->comeca())
        a.socket->write(protocolo::codificaComando(QString::fromLatin1(l)));
    a.socket->flush();
}

bool TConexao::aspiranteSelado() const
{
    return FAspirante && FAspirante->linha && FAspirante->linha->ativa();
}

void TConexao::recusaAspirante()
{
    if (!FAspirante)
        return;
    const std::unique_ptr<Aspirante> a = std::move(FAspirante);
    if (a->socket) {
        a->socket->disconnect(this);
        a->socket->abort();
        a->socket->deleteLater();
    }
}

void TConexao::preparaAspirante()
{
    if (!FAspirante || FAspirante->pronto)
        return;
    FAspirante->pronto = true;
    // The old connection is heard no more; what it had sent is handled first.
    if (QTcpSocket *velha = conexaoServidor())
        disconnect(velha, nullptr, this, nullptr);
    paraPulso();
    enfileiraAcao([this] {
        if (FAspirante && FAspirante->socket && FAspirante->socket->state() == QAbstractSocket::ConnectedState) {
            emit aspiranteAprovado();
            return;
        }
        recusaAspirante();
        if (QTcpSocket *velha = conexaoServidor())
            emit saiuCliente(velha);
    });
}

void TConexao::assumeAspirante()
{
    if (!FAspirante || !FAspirante->socket)
        return;
    const std::unique_ptr<Aspirante> a = std::move(FAspirante);
    for (QTcpSocket *velha : QList<QTcpSocket *>(FConexoes))
        descarta(velha);
    QTcpSocket *s = a->socket;
    disconnect(s, nullptr, this, nullptr);
    FConexoes.append(s);
    FEnquadradores.insert(s, std::move(a->enquadrador));
    FLinha = std::move(a->linha);
    FRetidos = std::move(a->retidos);
    ligaCliente(s);
    agendaLote(Papel::Servidor, std::move(a->depois));
    if (s->bytesAvailable() > 0)
        emit leituraServidor(s);
}
