// Connection management, the command dispatchers and the chat of the board.
#include "app/frmprincipal.h"

#include "app/controles.h"
#include "app/erros.h"
#include "app/locutor.h"
#include "game/falas.h"
#include "net/conexao.h"
#include "net/anuncio.h"
#include "net/enderecos.h"
#include "net/errosocket.h"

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
// Chat lines shown in one go; a memo takes many lines at once much faster.
constexpr qsizetype ChatPorVez = 256;
} // namespace

void TfrmPrincipal::ligaSinaisRede()
{
    connect(FConexao, &TConexao::conectando, this, &TfrmPrincipal::ClientConnecting);
    connect(FConexao, &TConexao::conectou, this, &TfrmPrincipal::ClientConnect);
    connect(FConexao, &TConexao::erroCliente, this, &TfrmPrincipal::ClientError);
    connect(FConexao, &TConexao::clienteSaiu, this, &TfrmPrincipal::ClientDisconnect);
    connect(FConexao, &TConexao::leituraCliente, this, &TfrmPrincipal::ClientRead);
    connect(FConexao, &TConexao::novoCliente, this, &TfrmPrincipal::ServidorClientConnect);
    connect(FConexao, &TConexao::erroDoCliente, this, &TfrmPrincipal::ServidorClientError);
    connect(FConexao, &TConexao::saiuCliente, this, &TfrmPrincipal::ServidorClientDisconnect);
    connect(FConexao, &TConexao::leituraServidor, this, &TfrmPrincipal::ServidorClientRead);
}

void TfrmPrincipal::silenciaSockets()
{
    FConexao->silencia();
}

bool TfrmPrincipal::papelServidor() const
{
    return Servidor1->isChecked();
}

void TfrmPrincipal::fechaCliente()
{
    FConexao->fechaCliente();
}

void TfrmPrincipal::fechaServidor()
{
    FConexao->fechaServidor();
    FAnuncio->para();
}

void TfrmPrincipal::Servidor1Click()
{
    // Leaving the server role never drops a client without the reset.
    if (Servidor1->isChecked() && FConexao->temConexoes())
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
    // A numeric address is never looked up; a name is, without blocking.
    if (alvo.tipo == enderecos::Tipo::Nome)
        FConexao->conecta(alvo.nome, FAmbiente.porta);
    else
        FConexao->conecta(alvo.ip, FAmbiente.porta);
}

// Whatever was read or asked for the connection that ended has no effect now.
void TfrmPrincipal::anulaConexao()
{
    FConexao->anula();
    FPartida.anula();
    fechaDialogosDoJogo();
}

void TfrmPrincipal::resetaMesa(const QString &estado)
{
    anulaConexao();
    comecaMao();
    UDFoto->setEnabled(true);
    FPartida.zeraPlacar();
    lblPontos1->setText(QStringLiteral("00"));
    lblPontos2->setText(QStringLiteral("00"));
    SB->setTexto(0, estado);
    SB->setTexto(2, QString());
    CarregaCartas();
    limpaMesa();
}

void TfrmPrincipal::btnDesconectarClick()
{
    Servidor1->setEnabled(true);
    btnConectar->setEnabled(true);
    btnDesconectar->setEnabled(false);
    btnNovoJogo->setEnabled(false);
    FConexao->defineIdentificado(false);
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
    FConexao->defineIdentificado(false);
    // The hand stays on the table but is over: nothing more of it can apply.
    anulaConexao();
    FPartida.encerraSemPontos();
    // Closed, so that the next client to connect is the one the server talks to.
    FConexao->descarta(socket);
    mostraErroDoPeer(mensagemErroSocket(int(erro)));
}

void TfrmPrincipal::ServidorClientDisconnect(QTcpSocket *socket)
{
    FConexao->descarta(socket);
    Servidor1->setEnabled(true);
    btnConectar->setEnabled(true);
    btnDesconectar->setEnabled(false);
    btnNovoJogo->setEnabled(false);
    FConexao->defineIdentificado(false);
    resetaMesa(QStringLiteral("Aguardando Conexão..."));
    // Still listening: the address for a friend far away holds again.
    SB->setTexto(2, FAnuncio->status());
    TravaJogo(true);
    Preferencia->setEnabled(true);
}

void TfrmPrincipal::enviaIdentificacao(QTcpSocket *socket)
{
    FConexao->enviaIdentificacao(socket);
}

void TfrmPrincipal::EnviaComando(const QString &texto)
{
    FConexao->envia(texto);
}

// The read slots only read and frame; the connection queues the commands.
void TfrmPrincipal::ClientRead()
{
    FConexao->leCliente(false);
}

void TfrmPrincipal::ServidorClientRead(QTcpSocket *)
{
    FConexao->leServidor(false);
}

void TfrmPrincipal::recebeComando(protocolo::Papel papel, const QByteArray &comando)
{
    despachaComando(papel, protocolo::decodifica(comando));
}

void TfrmPrincipal::falhou(const QString &mensagem)
{
    mostraChatPendente();
    mostraErroDoPeer(mensagem);
}

void TfrmPrincipal::antesDeEvento()
{
    mostraChatPendente();
}

void TfrmPrincipal::depoisDeComando()
{
    // Shown within the slice's time, not after it.
    if (FChatPendente.size() >= ChatPorVez)
        mostraChatPendente();
}

void TfrmPrincipal::fimDeFatia()
{
    mostraChatPendente();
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
    if (!FConexao->identificado()) {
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
        recebeCarta(true, protocolo::slotDe(Comando::SuaCarta1, c.comando), c.carga);
        break;
    case Comando::OpCarta1:
    case Comando::OpCarta2:
    case Comando::OpCarta3:
        recebeCarta(false, protocolo::slotDe(Comando::OpCarta1, c.comando), c.carga);
        break;
    case Comando::Tombo:
        recebeTombo(c.carga);
        break;
    case Comando::JogaCarta1:
    case Comando::JogaCarta2:
    case Comando::JogaCarta3:
        // The card named must be the one dealt to that slot.
        jogaOponente(protocolo::slotDe(Comando::JogaCarta1, c.comando), false, c.carga);
        break;
    case Comando::EncobreCt1:
    case Comando::EncobreCt2:
    case Comando::EncobreCt3:
        jogaOponente(protocolo::slotDe(Comando::EncobreCt1, c.comando), true);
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
    FConexao->defineIdentificado(true);
    if (!papelServidor())
        btnNovoJogo->setEnabled(false);
    EnviaComando(protocolo::comando(protocolo::Comando::Perso, QString::number(FPersonagem)));
    EnviaComando(protocolo::comando(protocolo::Comando::Apelido, FApelido));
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
    EnviaComando(protocolo::comando(protocolo::Comando::Chat1, (papelServidor() ? QString() : QStringLiteral("> ")) + texto));
    txtChat->clear();
    return true;
}
