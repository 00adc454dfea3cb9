// Connection management and the chat of the board: what its session (net/sessao.h) tells, drawn.
#include "app/frmprincipal.h"

#include "app/controles.h"
#include "app/erros.h"
#include "app/locutor.h"
#include "app/modais.h"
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
// Chat lines read out in one announcement: more than a reader can follow
// are counted instead, and a flood of them no longer stalls the board.
constexpr int ChatPorAviso = 3;
} // namespace

void TfrmPrincipal::ligaSinaisRede()
{
    connect(FSessao, &TSessao::conectando, this, &TfrmPrincipal::ClientConnecting);
    connect(FSessao, &TSessao::conectou, this, &TfrmPrincipal::ClientConnect);
    connect(FSessao, &TSessao::erroCliente, this, &TfrmPrincipal::ClientError);
    connect(FSessao, &TSessao::clienteSaiu, this, &TfrmPrincipal::ClientDisconnect);
    connect(FSessao, &TSessao::clienteChegou, this, &TfrmPrincipal::ServidorClientConnect);
    connect(FSessao, &TSessao::erroDoCliente, this, &TfrmPrincipal::ServidorClientError);
    connect(FSessao, &TSessao::saiuCliente, this, &TfrmPrincipal::ServidorClientDisconnect);
    connect(FSessao, &TSessao::protecao, this, &TfrmPrincipal::mostraProtecao);
    connect(FSessao, &TSessao::violada, this, &TfrmPrincipal::linhaViolada);
    connect(FSessao, &TSessao::codigoNovo, this, &TfrmPrincipal::codigoNovo);
    connect(FSessao, &TSessao::semProva, this, &TfrmPrincipal::maoSemProva);
    connect(FSessao, &TSessao::semIdentificacao, this, &TfrmPrincipal::btnDesconectarClick);
    ligaRetomada();
}

void TfrmPrincipal::ligaChatFalado()
{
    connect(Locutor, &TLocutor::falou, this, [this] {
        FChat.dito = 0;
        if (FChat.naoDito > 0)
            Locutor->avisa(falas::chatNaoDito(std::exchange(FChat.naoDito, 0)));
    });
}

void TfrmPrincipal::mostraProtecao()
{
    enum class Protecao { Nenhuma, Protegida, Original, SemLinha } estado = Protecao::Nenhuma;
    QString codigo;
    // A copy that offers no private line has nothing of it to tell; a seat
    // kept for the peer is not taken yet; this copy's own robot has no one
    // to compare a code with.
    const TRetomada &r = FSessao->retomada();
    if (FSessao->identificado() && r.oferecePrivado() && !r.aguardando() && !contraComputadorLocal()) {
        codigo = FSessao->conexao().codigoPrivado();
        if (!codigo.isEmpty())
            estado = Protecao::Protegida;
        else if (r.peerOriginal())
            estado = Protecao::Original;
        else if (r.peerAnunciou() && !r.peerPrivado())
            estado = Protecao::SemLinha;
        // Otherwise the keys are still on their way.
    }
    const bool protegida = estado == Protecao::Protegida;
    // The code is on the padlock: readers say the title after every dialog.
    setWindowTitle(protegida ? Titulo + QStringLiteral(" — Partida protegida") : Titulo);
    const QString antes = lblProtecao->accessibleDescription();
    switch (estado) {
    case Protecao::Nenhuma:
        lblProtecao->esconde();
        break;
    case Protecao::Protegida:
        lblProtecao->mostra(TCadeado::Forma::Fechado, QStringLiteral("Protegida · código ") + codigo,
                            QStringLiteral("Partida protegida, código ") + codigo, falas::protecao(codigo, r.justo()));
        break;
    case Protecao::Original:
    case Protecao::SemLinha:
        lblProtecao->mostra(TCadeado::Forma::Aberto, QStringLiteral("Sem proteção"),
                            QStringLiteral("Partida sem proteção"), falas::semProtecao(estado == Protecao::Original));
        break;
    }
    // Said once, when it starts.
    if (lblProtecao->isVisibleTo(AreaCliente) && lblProtecao->accessibleDescription() != antes)
        Locutor->avisa(lblProtecao->accessibleDescription());
}

void TfrmPrincipal::codigoNovo(const QString &codigo)
{
    // As on the padlock: this copy's own robot has no one to compare a code with.
    if (contraComputadorLocal())
        return;
    const QString linha = falas::codigoNovo(codigo);
    anotaMomento(linha, THistorico::Estilo::Partida);
    Locutor->avisa(linha);
}

// A forged, replayed or cut message: the match is not kept for a rejoin.
void TfrmPrincipal::linhaViolada(const QString &mensagem)
{
    if (papelServidor())
        ServidorClientDisconnect(FSessao->conexao().conexaoServidor());
    else
        ClientDisconnect();
    mostraErroDoPeer(mensagem);
}

// The peer left owing its deal's proofs: told in the memo and aloud, not in a box.
void TfrmPrincipal::maoSemProva(const QString &mensagem)
{
    FChat.pendente.append(mensagem);
    mostraChatPendente();
    Locutor->avisa(mensagem);
}

void TfrmPrincipal::ligaRetomada()
{
    connect(FSessao, &TSessao::tempo, this, &TfrmPrincipal::mostraEspera);
    connect(FSessao, &TSessao::retomou, this, &TfrmPrincipal::retomou);
    connect(FSessao, &TSessao::recusada, this, &TfrmPrincipal::recusaConexao);
    connect(FSessao, &TSessao::desistiu, this, &TfrmPrincipal::desisteDaEspera);
    connect(FSessao, &TSessao::mantida, this, &TfrmPrincipal::mantida);
    // An attempt to get back failed: the next one comes by itself.
    connect(FSessao, &TSessao::tentativaFalhou, this, [this] { btnConectar->setEnabled(true); });
}

void TfrmPrincipal::aviso(const QString &texto)
{
    FAviso.atual = texto;
    SB->setTexto(2, texto);
}

void TfrmPrincipal::mostraEspera()
{
    if (FSessao->retomada().estado() != TRetomada::Estado::Aguardando)
        return;
    const int s = FSessao->retomada().restanteSegundos();
    const QString espera = QStringLiteral("Conexão perdida. Aguardando o adversário...");
    SB->setTexto(0, espera);
    // The wide panel has room for the time left.
    SB->setTexto(2, espera + QStringLiteral(" (%1:%2)").arg(s / 60).arg(s % 60, 2, 10, QLatin1Char('0')));
}

// Both copies agree again on the match: the board goes on as it was.
void TfrmPrincipal::retomou()
{
    SB->setTexto(0, QStringLiteral("Conectado... Ok!"));
    aviso(FAviso.antesDaQueda);
    FModais->prende();
    mostraProtecao();
    Servidor1->setEnabled(false);
    btnConectar->setEnabled(false);
    btnDesconectar->setEnabled(true);
}

// Server: the new connection may not take the seat; the match keeps waiting.
void TfrmPrincipal::recusaConexao()
{
    mostraProtecao();
    mostraEspera();
}

// The peer did not come back in time, or cannot: the usual reset.
void TfrmPrincipal::desisteDaEspera()
{
    if (papelServidor())
        ServidorClientDisconnect(FSessao->conexao().conexaoServidor());
    else
        ClientDisconnect();
}

// A drop in the middle of a match both copies know: the board stays as it is.
void TfrmPrincipal::mantida(bool jaEsperava)
{
    if (!jaEsperava)
        FAviso.antesDaQueda = FAviso.atual;
    mostraProtecao();
    // A client may dial again at once, or leave on purpose; a server still
    // listens, for the same client only.
    btnConectar->setEnabled(!papelServidor());
    btnDesconectar->setEnabled(true);
    mostraEspera();
    FModais->solta();
}

void TfrmPrincipal::silenciaSockets()
{
    FSessao->conexao().silencia();
}

bool TfrmPrincipal::papelServidor() const
{
    return FSessao->servidor();
}

void TfrmPrincipal::fechaCliente()
{
    FSessao->conexao().fechaCliente();
}

void TfrmPrincipal::fechaServidor()
{
    FSessao->conexao().fechaServidor();
    FSessao->anuncio()->para();
}

void TfrmPrincipal::Servidor1Click()
{
    // Leaving the server role never drops a client without the reset.
    if ((papelServidor() && FSessao->conexao().temConexoes()) || FSessao->retomada().aguardando())
        btnDesconectarClick();
    FSessao->definePapel(papelServidor() ? Papel::Cliente : Papel::Servidor);
    Servidor1->setChecked(papelServidor());
    SB->setTexto(1, papelServidor() ? QStringLiteral("Servidor") : QStringLiteral("Cliente"));
    // A server left listening after its client went stops when the role changes.
    if (!papelServidor() && Servidor->isListening())
        fechaServidor();
}

void TfrmPrincipal::btnConectarClick()
{
    conecta(false);
}

void TfrmPrincipal::conecta(bool local)
{
    Servidor1->setEnabled(false);
    btnConectar->setEnabled(false);
    btnDesconectar->setEnabled(true);

    if (papelServidor()) {
        if (Servidor->isListening())
            return;
        if (escutaServidor(local))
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
    FSessao->disca(alvo, FAmbiente.porta);
}

// Whatever was read or asked for the connection that ended has no effect now.
void TfrmPrincipal::anulaConexao()
{
    FSessao->anula();
    fechaDialogosDoJogo();
    FModais->prende();
}

void TfrmPrincipal::resetaMesa(const QString &estado)
{
    anulaConexao();
    mostraProtecao();
    comecaMao();
    UDFoto->setEnabled(true);
    partida().zeraPlacar();
    mostraPlacar();
    SB->setTexto(0, estado);
    aviso(QString());
    CarregaCartas();
    limpaMesa();
}

void TfrmPrincipal::btnDesconectarClick()
{
    Servidor1->setEnabled(true);
    btnConectar->setEnabled(true);
    btnDesconectar->setEnabled(false);
    btnNovoJogo->setEnabled(false);
    FSessao->conexao().defineIdentificado(false);
    FSessao->encerra();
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
    mostraEspera();
}

// The session kept the match when it could; this one is over.
void TfrmPrincipal::ClientError(QAbstractSocket::SocketError erro)
{
    btnDesconectarClick();
    SB->setTexto(0, QStringLiteral("Erro de Conexão..."));
    // Only a name is looked up: a mistyped one is told plainly, without a box.
    if (erro == QAbstractSocket::HostNotFoundError) {
        aviso(QStringLiteral("O endereço \"%1\" não foi encontrado: confira o nome digitado.")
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

void TfrmPrincipal::ServidorClientConnect(QTcpSocket *)
{
    Servidor1->setEnabled(false);
    btnConectar->setEnabled(false);
    btnDesconectar->setEnabled(true);
    if (!FSessao->retomada().aguardando())
        btnNovoJogo->setEnabled(false);
    SB->setTexto(0, QStringLiteral("Conectado...(Aguardando Identificação)"));
    mostraEspera();
}

void TfrmPrincipal::ServidorClientError(QTcpSocket *socket, QAbstractSocket::SocketError erro)
{
    if (FSessao->mantem(socket))
        return;
    SB->setTexto(0, QStringLiteral("Erro de Conexão ao Cliente..."));
    Servidor1->setEnabled(true);
    btnConectar->setEnabled(true);
    btnDesconectar->setEnabled(false);
    FSessao->conexao().defineIdentificado(false);
    mostraProtecao();
    // The hand stays on the table but is over: nothing more of it can apply.
    anulaConexao();
    partida().encerraSemPontos();
    // Closed, so that the next client to connect is the one the server talks to.
    FSessao->conexao().descarta(socket);
    mostraErroDoPeer(mensagemErroSocket(int(erro)));
}

void TfrmPrincipal::ServidorClientDisconnect(QTcpSocket *socket)
{
    if (socket)
        FSessao->conexao().descarta(socket);
    Servidor1->setEnabled(true);
    btnConectar->setEnabled(true);
    btnDesconectar->setEnabled(false);
    btnNovoJogo->setEnabled(false);
    FSessao->conexao().defineIdentificado(false);
    resetaMesa(QStringLiteral("Aguardando Conexão..."));
    // Still listening: the address for a friend far away holds again.
    aviso(FSessao->anuncio()->status());
    TravaJogo(true);
    Preferencia->setEnabled(true);
}

void TfrmPrincipal::EnviaComando(const QString &texto)
{
    FSessao->envia(texto);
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
    if (FChat.pendente.size() >= ChatPorVez)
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

void TfrmPrincipal::passosIdentificacao(bool retomando)
{
    Preferencia->setEnabled(false);
    SB->setTexto(0, QStringLiteral("Conectado... Ok!"));
    // What to tell a friend far away is stale once the friend is here.
    const QString endereco = FSessao->anuncio()->status();
    if (!endereco.isEmpty() && FAviso.atual == endereco)
        aviso(QString());
    if (!papelServidor())
        btnNovoJogo->setEnabled(false);
    if (papelServidor() && !retomando)
        btnNovoJogo->setEnabled(true);
    if (retomando)
        SB->setTexto(0, QStringLiteral("Conexão perdida. Aguardando o adversário..."));
}

void TfrmPrincipal::recebeApelido()
{
    lblJogador1->setText(FSessao->apelido());
    lblJogador2->setText(FSessao->apelidoOponente());
    nomeiaDonoPlacar(lblPontos2, FSessao->apelidoOponente());
}

// Lines are gathered and shown together, at the latest when the slice ends.
void TfrmPrincipal::recebeChat(const QString &carga)
{
    FChat.pendente.append(protocolo::linhaVisivel(carga));
    if (FChat.dito < ChatPorAviso) {
        ++FChat.dito;
        Locutor->avisa(falas::chat(FSessao->apelidoOponente(), FChat.pendente.last()));
    } else {
        ++FChat.naoDito;
    }
}

void TfrmPrincipal::mostraChatPendente()
{
    if (FChat.pendente.isEmpty())
        return;
    // Taken first: a handler of the memo's signals may open a dialog whose loop shows more chat.
    const QStringList linhas = std::exchange(FChat.pendente, {});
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
    FSessao->enviaChat(texto);
    txtChat->clear();
    return true;
}
