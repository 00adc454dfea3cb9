// Connection management, the command dispatchers and the chat of the board.
#include "app/frmprincipal.h"

#include "app/controles.h"
#include "app/erros.h"
#include "app/locutor.h"
#include "game/falas.h"
#include "net/anuncio.h"
#include "net/enderecos.h"
#include "net/errosocket.h"

#include <QElapsedTimer>
#include <QHostAddress>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopedValueRollback>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QToolButton>

using protocolo::Papel;

namespace {
// Work one slice of the queue does before the loop runs again, so that
// input and timers wait at most about this long under a flooding peer.
constexpr qint64 FatiaNs = 4'000'000;
// Commands waiting past which no more is read: the peer is held back by TCP.
constexpr size_t LimiteFila = 4096;
// Chat lines shown in one go; a memo takes many lines at once much faster.
constexpr qsizetype ChatPorVez = 256;
// What a socket holds unread; a full one is not read from the system either.
constexpr qint64 LimiteLeitura = 64 * 1024;

// A peer closing its end is a disconnect, not an error.
bool ehErro(QAbstractSocket::SocketError erro)
{
    // A peer closing its end is a disconnect; a timeout only comes from our own poll.
    return erro != QAbstractSocket::RemoteHostClosedError && erro != QAbstractSocket::SocketTimeoutError;
}
} // namespace

void TfrmPrincipal::ligaSinaisRede()
{
    // Disconnects and errors are queued behind the commands already read, so
    // that a peer's last commands are handled before its departure.
    Client->setReadBufferSize(LimiteLeitura);
    connect(Client, &QTcpSocket::stateChanged, this, [this](QAbstractSocket::SocketState estado) {
        // A name is looked up first: that is part of connecting.
        if (estado == QAbstractSocket::HostLookupState || estado == QAbstractSocket::ConnectingState)
            ClientConnecting();
    });
    connect(Client, &QTcpSocket::connected, this, &TfrmPrincipal::ClientConnect);
    connect(Client, &QTcpSocket::readyRead, this, &TfrmPrincipal::ClientRead);
    connect(Client, &QTcpSocket::disconnected, this, [this] {
        const quint64 geracao = FGeracaoCliente;
        leCliente(true);
        enfileiraAcao([this, geracao] {
            if (geracao == FGeracaoCliente)
                ClientDisconnect();
        });
    });
    connect(Client, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError erro) {
        if (!ehErro(erro))
            return;
        const quint64 geracao = FGeracaoCliente;
        leCliente(true);
        enfileiraAcao([this, geracao, erro] {
            if (geracao == FGeracaoCliente)
                ClientError(erro);
        });
    });
    connect(Servidor, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket *s = Servidor->nextPendingConnection()) {
            // The game has one opponent: a second client is closed at once.
            if (QTcpSocket *atual = conexaoServidor(); atual && !conexaoTerminou(atual)) {
                s->abort();
                s->deleteLater();
                continue;
            }
            // Served after the departure of a client that has just gone, which is queued.
            s->setReadBufferSize(LimiteLeitura);
            s->setSocketOption(QAbstractSocket::LowDelayOption, 1);
            const QPointer<QTcpSocket> p(s);
            enfileiraAcao([this, p] {
                if (p)
                    aceitaConexao(p);
            });
        }
    });
}

bool TfrmPrincipal::conexaoTerminou(QTcpSocket *s)
{
    // A close the peer has already sent may not have been read yet.
    for (int i = 0; i < 4 && s->state() == QAbstractSocket::ConnectedState && s->waitForReadyRead(0); ++i) {
    }
    return s->state() != QAbstractSocket::ConnectedState;
}

void TfrmPrincipal::aceitaConexao(QTcpSocket *s)
{
    if (!Servidor->isListening() || s->state() != QAbstractSocket::ConnectedState) {
        s->abort();
        s->deleteLater();
        return;
    }
    if (QTcpSocket *atual = conexaoServidor()) {
        if (!conexaoTerminou(atual)) {
            s->abort();
            s->deleteLater();
            return;
        }
        ServidorClientDisconnect(atual);
    }
    FConexoes.append(s);
    FEnquadradores.insert(s, protocolo::Enquadrador());
    const QPointer<QTcpSocket> p(s);
    connect(s, &QTcpSocket::readyRead, this, [this, p] { ServidorClientRead(p); });
    connect(s, &QTcpSocket::disconnected, this, [this, p] {
        if (p == conexaoServidor())
            leServidor(true);
        enfileiraAcao([this, p] {
            if (p && FConexoes.contains(p.data()))
                ServidorClientDisconnect(p);
        });
    });
    connect(s, &QTcpSocket::errorOccurred, this, [this, p](QAbstractSocket::SocketError erro) {
        if (!ehErro(erro))
            return;
        if (p == conexaoServidor())
            leServidor(true);
        enfileiraAcao([this, p, erro] {
            if (p && FConexoes.contains(p.data()))
                ServidorClientError(p, erro);
        });
    });
    ServidorClientConnect(s);
    // Bytes that came before the connection was served raise no signal of their own.
    if (s->bytesAvailable() > 0)
        ServidorClientRead(s);
}

void TfrmPrincipal::silenciaSockets()
{
    for (QTcpSocket *s : Servidor->findChildren<QTcpSocket *>()) {
        s->blockSignals(true);
        s->abort();
    }
    Client->blockSignals(true);
    Client->abort();
    Servidor->blockSignals(true);
    Servidor->close();
}

bool TfrmPrincipal::papelServidor() const
{
    return Servidor1->isChecked();
}

QTcpSocket *TfrmPrincipal::conexaoServidor() const
{
    return FConexoes.value(0);
}

void TfrmPrincipal::fechaCliente()
{
    ++FGeracaoCliente;
    // Our own close raises no events of its own.
    const QSignalBlocker bloqueio(Client);
    Client->abort();
    FEnquadradorCliente.limpa();
}

namespace {
void descartaConexao(QTcpSocket *s, QHash<QTcpSocket *, protocolo::Enquadrador> &enquadradores)
{
    s->blockSignals(true);
    s->abort();
    s->deleteLater();
    enquadradores.remove(s);
}
} // namespace

void TfrmPrincipal::fechaServidor()
{
    for (QTcpSocket *s : std::as_const(FConexoes))
        descartaConexao(s, FEnquadradores);
    FConexoes.clear();
    Servidor->close();
    FAnuncio->para();
}

void TfrmPrincipal::Servidor1Click()
{
    // Leaving the server role never drops a client without the reset.
    if (Servidor1->isChecked() && !FConexoes.isEmpty())
        btnDesconectarClick();
    Servidor1->setChecked(!Servidor1->isChecked());
    SB->setTexto(1, Servidor1->isChecked() ? QStringLiteral("Servidor") : QStringLiteral("Cliente"));
    // A server left listening after its client went stops when the role changes.
    if (!Servidor1->isChecked() && Servidor->isListening())
        fechaServidor();
}

void TfrmPrincipal::btnConectarClick()
{
    Servidor1->setEnabled(false);
    btnConectar->setEnabled(false);
    btnDesconectar->setEnabled(true);

    if (papelServidor()) {
        if (Servidor->isListening())
            return;
        if (escutaServidor())
            ServidorListen();
        else
            mostraErro(this, mensagemErroSocket(int(Servidor->serverError())));
        return;
    }

    const enderecos::Servidor alvo = enderecos::interpreta(txtServidor->text());
    if (alvo.tipo == enderecos::Tipo::Invalido) {
        QMessageBox::information(this, TituloAplicacao, QStringLiteral("Digite um IP Válido !!"));
        txtServidor->setFocus();
        return;
    }
    if (Client->state() != QAbstractSocket::UnconnectedState)
        return; // connected already, or an attempt is still pending
    FEnquadradorCliente.limpa();
    // A numeric address is never looked up; a name is, without blocking.
    if (alvo.tipo == enderecos::Tipo::Nome)
        Client->connectToHost(alvo.nome, FAmbiente.porta);
    else
        Client->connectToHost(alvo.ip, FAmbiente.porta);
}

// Whatever was read or asked for the connection that ended has no effect now.
void TfrmPrincipal::anulaConexao()
{
    ++FGeracaoConexao;
    FSuaVezAtrasadas = 0;
    FCartasRecebidas = 0;
    fechaDialogosDoJogo();
}

void TfrmPrincipal::resetaMesa(const QString &estado)
{
    anulaConexao();
    comecaMao();
    UDFoto->setEnabled(true);
    lblPontos1->setText(QStringLiteral("00"));
    lblPontos2->setText(QStringLiteral("00"));
    SB->setTexto(0, estado);
    SB->setTexto(2, QString());
    CarregaCartas();
    tombCarta->clearPicture();
    tombCarta->setDetalhe({});
    for (TImage *c : {suaCarta1, suaCarta2, suaCarta3}) {
        c->setPicture(opCarta1->picture());
        c->setDetalhe({});
    }
}

void TfrmPrincipal::btnDesconectarClick()
{
    Servidor1->setEnabled(true);
    btnConectar->setEnabled(true);
    btnDesconectar->setEnabled(false);
    btnNovoJogo->setEnabled(false);
    FIdentificado = false;
    if (papelServidor())
        fechaServidor();
    else
        fechaCliente();
    resetaMesa(QStringLiteral("Desconectado..."));
    Preferencia->setEnabled(true);
    TravaJogo(true);
}

void TfrmPrincipal::ClientConnecting()
{
    SB->setTexto(0, QStringLiteral("Conectando ") + txtServidor->text());
}

void TfrmPrincipal::ClientConnect()
{
    SB->setTexto(0, QStringLiteral("Conectado...(Aguardando Identificação)"));
    // A card and the turn that follows it are small writes in a row: without
    // this the second waits for the peer's delayed acknowledgement.
    Client->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    enviaIdentificacao(Client);
}

void TfrmPrincipal::ClientError(QAbstractSocket::SocketError erro)
{
    btnDesconectarClick();
    SB->setTexto(0, QStringLiteral("Erro de Conexão..."));
    // Only a name is looked up: a mistyped one is told plainly, without a box.
    if (erro == QAbstractSocket::HostNotFoundError) {
        SB->setTexto(2, QStringLiteral("O endereço \"%1\" não foi encontrado: confira o nome digitado.")
                            .arg(txtServidor->text().trimmed()));
        return;
    }
    mostraErro(this, mensagemErroSocket(int(erro)));
}

void TfrmPrincipal::ClientDisconnect()
{
    SB->setTexto(0, QStringLiteral("Desconectado..."));
    btnDesconectarClick();
}

void TfrmPrincipal::ServidorListen()
{
    SB->setTexto(0, QStringLiteral("Aguardando Conexão..."));
}

void TfrmPrincipal::ServidorClientConnect(QTcpSocket *socket)
{
    Servidor1->setEnabled(false);
    btnConectar->setEnabled(false);
    btnDesconectar->setEnabled(true);
    btnNovoJogo->setEnabled(false);
    SB->setTexto(0, QStringLiteral("Conectado...(Aguardando Identificação)"));
    enviaIdentificacao(socket);
}

void TfrmPrincipal::ServidorClientError(QTcpSocket *socket, QAbstractSocket::SocketError erro)
{
    SB->setTexto(0, QStringLiteral("Erro de Conexão ao Cliente..."));
    Servidor1->setEnabled(true);
    btnConectar->setEnabled(true);
    btnDesconectar->setEnabled(false);
    FIdentificado = false;
    // The hand stays on the table but is over: nothing more of it can apply.
    anulaConexao();
    FMaoEmJogo = false;
    ++FGeracaoMao;
    // Closed, so that the next client to connect is the one the server talks to.
    FConexoes.removeOne(socket);
    descartaConexao(socket, FEnquadradores);
    mostraErroDoPeer(mensagemErroSocket(int(erro)));
}

void TfrmPrincipal::ServidorClientDisconnect(QTcpSocket *socket)
{
    FConexoes.removeOne(socket);
    descartaConexao(socket, FEnquadradores);
    Servidor1->setEnabled(true);
    btnConectar->setEnabled(true);
    btnDesconectar->setEnabled(false);
    btnNovoJogo->setEnabled(false);
    FIdentificado = false;
    resetaMesa(QStringLiteral("Aguardando Conexão..."));
    // Still listening: the address for a friend far away holds again.
    SB->setTexto(2, FAnuncio->status());
    TravaJogo(true);
    Preferencia->setEnabled(true);
}

void TfrmPrincipal::enviaIdentificacao(QTcpSocket *socket)
{
    socket->write(protocolo::codificaComando(protocolo::PalavraIdentificacao + QLatin1Char(';')));
}

void TfrmPrincipal::EnviaComando(const QString &texto)
{
    QTcpSocket *destino = papelServidor() ? conexaoServidor() : Client;
    if (!destino || destino->state() != QAbstractSocket::ConnectedState)
        return;
    destino->write(protocolo::codificaComando(texto));
    // Out now, not after this pass of the event loop has repainted the board:
    // the peer's table waits for it.
    destino->flush();
}

// The read slots only read and frame. Commands wait in the queue and run
// from the event loop, a slice at a time, in the order they came. A modal
// dialog opened by one command does not hold up the rest: the next slices
// run inside the dialog's loop.
void TfrmPrincipal::ClientRead()
{
    leCliente(false);
}

void TfrmPrincipal::ServidorClientRead(QTcpSocket *)
{
    leServidor(false);
}

// A long queue leaves the bytes where they are, unless the connection is
// ending: then its last bytes are queued ahead of the departure.
void TfrmPrincipal::leCliente(bool aindaQueCheia)
{
    if (!aindaQueCheia && FFila.size() >= LimiteFila)
        return;
    agendaLote(Papel::Cliente, FEnquadradorCliente.recebe(Client->readAll()));
}

void TfrmPrincipal::leServidor(bool aindaQueCheia)
{
    if (!aindaQueCheia && FFila.size() >= LimiteFila)
        return;
    QTcpSocket *s = conexaoServidor();
    if (!s)
        return;
    const auto e = FEnquadradores.find(s);
    if (e == FEnquadradores.end())
        return;
    agendaLote(Papel::Servidor, e->recebe(s->readAll()));
}

void TfrmPrincipal::agendaLote(protocolo::Papel papel, QList<QByteArray> lote)
{
    if (lote.isEmpty())
        return;
    const quint64 leitura = ++FLeituras;
    for (QByteArray &bytes : lote)
        FFila.push_back({{}, std::move(bytes), papel, FGeracaoConexao, leitura});
    agendaFila();
}

void TfrmPrincipal::enfileiraAcao(std::function<void()> acao)
{
    FFila.push_back({std::move(acao), {}, Papel::Cliente, 0, 0});
    agendaFila();
}

void TfrmPrincipal::agendaFila()
{
    if (FFilaAgendada || FFila.empty())
        return;
    FFilaAgendada = true;
    QMetaObject::invokeMethod(this, &TfrmPrincipal::drenaFila, Qt::QueuedConnection);
}

void TfrmPrincipal::drenaFila()
{
    // Cleared first: what arrives inside a dialog opened below gets a slice of its own.
    FFilaAgendada = false;
    QElapsedTimer fatia;
    fatia.start();
    while (!FFila.empty()) {
        const TarefaRede t = std::move(FFila.front());
        FFila.pop_front();
        if (t.acao) {
            mostraChatPendente();
            t.acao();
        } else if (t.geracao == FGeracaoConexao) {
            // Nothing read for a connection that ended may act.
            executaComando(t);
        }
        // Shown within the slice's time, not after it.
        if (FChatPendente.size() >= ChatPorVez)
            mostraChatPendente();
        if (fatia.nsecsElapsed() >= FatiaNs)
            break;
    }
    mostraChatPendente();
    if (FFila.size() < LimiteFila) {
        if (Client->bytesAvailable() > 0)
            leCliente(false);
        if (QTcpSocket *s = conexaoServidor(); s && s->bytesAvailable() > 0)
            leServidor(false);
    }
    agendaFila();
}

void TfrmPrincipal::executaComando(const TarefaRede &t)
{
    try {
        despachaComando(t.papel, protocolo::decodifica(t.comando));
    } catch (const std::exception &e) {
        // A command that fails ends its read: the rest of it is not dispatched.
        while (!FFila.empty() && !FFila.front().acao && FFila.front().leitura == t.leitura)
            FFila.pop_front();
        mostraChatPendente();
        mostraErroDoPeer(QString::fromUtf8(e.what()));
    }
}

// A peer can make command after command fail: while the box of one is open,
// the later ones are not shown, so that boxes never pile up.
void TfrmPrincipal::mostraErroDoPeer(const QString &mensagem)
{
    if (FCaixaDoPeer)
        return;
    const QScopedValueRollback aberta(FCaixaDoPeer, true);
    mostraErro(this, mensagem);
}

void TfrmPrincipal::despachaComando(protocolo::Papel papel, const QString &comando)
{
    if (!FIdentificado) {
        if (protocolo::ehIdentificacao(comando))
            passosIdentificacao();
        else
            btnDesconectarClick();
        return;
    }
    using protocolo::Comando;
    using regras::Nivel;
    const protocolo::Correspondencia c = protocolo::despacha(papel, comando);
    // Chat already handled shows before anything else happens on the board.
    if (c.comando != Comando::Chat1)
        mostraChatPendente();
    switch (c.comando) {
    case Comando::Nenhum:
        break;
    case Comando::Chat1:
        recebeChat(c.carga);
        break;
    case Comando::SuaCarta1:
    case Comando::SuaCarta2:
    case Comando::SuaCarta3:
        recebeCarta(true, int(c.comando) - int(Comando::SuaCarta1) + 1, c.carga);
        break;
    case Comando::OpCarta1:
    case Comando::OpCarta2:
    case Comando::OpCarta3:
        recebeCarta(false, int(c.comando) - int(Comando::OpCarta1) + 1, c.carga);
        break;
    case Comando::Tombo:
        recebeTombo(c.carga);
        break;
    case Comando::JogaCarta1:
        opCarta1Click();
        break;
    case Comando::JogaCarta2:
        opCarta2Click();
        break;
    case Comando::JogaCarta3:
        opCarta3Click();
        break;
    case Comando::EncobreCt1:
    case Comando::EncobreCt2:
    case Comando::EncobreCt3:
        jogaOponente(int(c.comando) - int(Comando::EncobreCt1) + 1, true);
        break;
    case Comando::Correu:
        recebeCorreu();
        break;
    case Comando::Perso:
        recebePerso(c.carga);
        break;
    case Comando::Apelido:
        recebeApelido(c.carga);
        break;
    case Comando::Truco:
        recebeAposta(Nivel::Truco);
        break;
    case Comando::Seis:
        recebeAposta(Nivel::Seis);
        break;
    case Comando::Nove:
        recebeAposta(Nivel::Nove);
        break;
    case Comando::Doze:
        recebeAposta(Nivel::Doze);
        break;
    case Comando::AceitoTruco:
        recebeAceite(Nivel::Truco);
        break;
    case Comando::AceitoSeis:
        recebeAceite(Nivel::Seis);
        break;
    case Comando::AceitoNove:
        recebeAceite(Nivel::Nove);
        break;
    case Comando::AceitoDoze:
        recebeAceite(Nivel::Doze);
        break;
    case Comando::ZeraPlacar:
        recebeZeraPlacar();
        break;
    case Comando::CortaBaralho:
        recebeCortaBaralho();
        break;
    case Comando::CortoBaralho:
        recebeCortoBaralho();
        break;
    case Comando::SuaVez:
        recebeSuaVez();
        break;
    }
}

void TfrmPrincipal::passosIdentificacao()
{
    Preferencia->setEnabled(false);
    SB->setTexto(0, QStringLiteral("Conectado... Ok!"));
    FIdentificado = true;
    if (!papelServidor())
        btnNovoJogo->setEnabled(false);
    EnviaComando(QStringLiteral("Perso;") + QString::number(FPersonagem));
    EnviaComando(QStringLiteral("Apelido;") + FApelido);
    if (papelServidor())
        btnNovoJogo->setEnabled(true);
}

void TfrmPrincipal::recebeApelido(const QString &apelido)
{
    FApelidoOponente = protocolo::apelidoAteNulo(apelido);
    // Winners are recorded by nickname, so the two names must differ.
    if (FApelidoOponente == FApelido)
        FApelidoOponente += QLatin1Char('_');
    lblJogador1->setText(FApelido);
    lblJogador2->setText(FApelidoOponente);
    nomeiaDonoPlacar(lblPontos2, FApelidoOponente);
}

void TfrmPrincipal::recebePerso(const QString &carga)
{
    static const QRegularExpression decimal(QStringLiteral("^[0-9]{1,10}$"));
    if (!decimal.match(carga).hasMatch())
        return;
    bool ok = false;
    const quint32 numero = carga.toUInt(&ok);
    if (ok)
        MostraFoto(numero, 2);
}

// Lines are gathered and shown together, at the latest when the slice ends.
void TfrmPrincipal::recebeChat(const QString &carga)
{
    FChatPendente.append(protocolo::linhaVisivel(carga));
    Locutor->avisa(falas::chat(FApelidoOponente, FChatPendente.last()));
}

void TfrmPrincipal::mostraChatPendente()
{
    if (FChatPendente.isEmpty())
        return;
    // Taken first: a handler of the memo's signals may open a dialog whose loop shows more chat.
    const QStringList linhas = std::exchange(FChatPendente, {});
    // The memo drops its oldest lines one cursor step at a time, laying each
    // out on the way: the lines that are going are cut here in one piece.
    QTextDocument *doc = Chat2->document();
    const int excesso = doc->blockCount() + int(linhas.size()) - protocolo::LinhasChat;
    if (excesso > 0 && !doc->isEmpty()) {
        if (excesso >= doc->blockCount()) {
            Chat2->clear();
        } else {
            QTextCursor c(doc);
            c.beginEditBlock();
            c.setPosition(doc->findBlockByNumber(excesso).position(), QTextCursor::KeepAnchor);
            c.removeSelectedText();
            c.endEditBlock();
        }
    }
    Chat2->appendPlainText(linhas.join(QLatin1Char('\n')));
}

bool TfrmPrincipal::txtChatKeyPress(QChar tecla)
{
    if (tecla != QChar(13))
        return false;
    const QString texto = txtChat->text();
    if (std::all_of(texto.cbegin(), texto.cend(), [](QChar c) { return c.unicode() <= 32; }))
        return false;
    Chat1->appendPlainText(protocolo::linhaVisivel(QStringLiteral("> ") + texto));
    EnviaComando((papelServidor() ? QStringLiteral("Chat1;") : QStringLiteral("Chat1;> ")) + texto);
    txtChat->clear();
    return true;
}
