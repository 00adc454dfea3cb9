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
// Chat lines read out in one announcement: more than a reader can follow
// are counted instead, and a flood of them no longer stalls the board.
constexpr int ChatPorAviso = 3;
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
    connect(FConexao, &TConexao::linhaPrivada, this, &TfrmPrincipal::mostraProtecao);
    connect(FConexao, &TConexao::linhaViolada, this, &TfrmPrincipal::linhaViolada);
    ligaRetomada();
}

void TfrmPrincipal::ligaChatFalado()
{
    connect(Locutor, &TLocutor::falou, this, [this] {
        FChatDito = 0;
        if (FChatNaoDito > 0)
            Locutor->avisa(falas::chatNaoDito(std::exchange(FChatNaoDito, 0)));
    });
}

void TfrmPrincipal::mostraProtecao()
{
    enum class Protecao { Nenhuma, Protegida, Original, SemLinha } estado = Protecao::Nenhuma;
    QString codigo;
    // A copy that offers no private line has nothing of it to tell; a seat
    // kept for the peer is not taken yet; this copy's own robot has no one
    // to compare a code with.
    if (FConexao->identificado() && FRetomada->oferecePrivado() && !FRetomada->aguardando() && !contraComputadorLocal()) {
        codigo = FConexao->codigoPrivado();
        if (!codigo.isEmpty())
            estado = Protecao::Protegida;
        else if (FRetomada->peerOriginal())
            estado = Protecao::Original;
        else if (FRetomada->peerAnunciou() && !FRetomada->peerPrivado())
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
                            QStringLiteral("Partida protegida, código ") + codigo, falas::protecao(codigo, FRetomada->justo()));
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

// A forged, replayed or cut message: the match is not kept for a rejoin.
void TfrmPrincipal::linhaViolada(const QString &mensagem)
{
    FRetomada->encerra();
    if (papelServidor())
        ServidorClientDisconnect(FConexao->conexaoServidor());
    else
        ClientDisconnect();
    mostraErroDoPeer(mensagem);
}

void TfrmPrincipal::ligaRetomada()
{
    connect(FRetomada, &TRetomada::tempo, this, &TfrmPrincipal::mostraEspera);
    connect(FRetomada, &TRetomada::retomou, this, &TfrmPrincipal::retomou);
    connect(FRetomada, &TRetomada::recusou, this, &TfrmPrincipal::recusaConexao);
    connect(FRetomada, &TRetomada::desistiu, this, &TfrmPrincipal::desisteDaEspera);
    connect(FRetomada, &TRetomada::rediscar, this, &TfrmPrincipal::redisca);
    connect(FRetomada, &TRetomada::anuncioDoPeer, this, &TfrmPrincipal::mostraProtecao);
}

void TfrmPrincipal::mostraEspera()
{
    if (FRetomada->estado() != TRetomada::Estado::Aguardando)
        return;
    const int s = FRetomada->restanteSegundos();
    const QString espera = QStringLiteral("Conexão perdida. Aguardando o adversário...");
    SB->setTexto(0, espera);
    // The wide panel has room for the time left.
    SB->setTexto(2, espera + QStringLiteral(" (%1:%2)").arg(s / 60).arg(s % 60, 2, 10, QLatin1Char('0')));
}

// Both copies agree again on the match: the board goes on as it was.
void TfrmPrincipal::retomou()
{
    SB->setTexto(0, QStringLiteral("Conectado... Ok!"));
    SB->setTexto(2, FPromptAntesDaQueda);
    mostraProtecao();
    Servidor1->setEnabled(false);
    btnConectar->setEnabled(false);
    btnDesconectar->setEnabled(true);
}

// Server: the new connection may not take the seat; the match keeps waiting.
void TfrmPrincipal::recusaConexao()
{
    FConexao->defineIdentificado(false);
    mostraProtecao();
    if (QTcpSocket *s = FConexao->conexaoServidor())
        FConexao->descarta(s);
    mostraEspera();
}

// The peer did not come back in time, or cannot: the usual reset.
void TfrmPrincipal::desisteDaEspera()
{
    if (papelServidor()) {
        if (QTcpSocket *s = FConexao->conexaoServidor())
            ServidorClientDisconnect(s);
        else
            ServidorClientDisconnect(nullptr);
    } else {
        ClientDisconnect();
    }
}

void TfrmPrincipal::redisca()
{
    if (!papelServidor() && Client->state() == QAbstractSocket::UnconnectedState)
        discaServidor(FAlvo);
}

void TfrmPrincipal::discaServidor(const enderecos::Servidor &alvo)
{
    FAlvo = alvo;
    // A numeric address is never looked up; a name is, without blocking.
    if (alvo.tipo == enderecos::Tipo::Nome)
        FConexao->conecta(alvo.nome, FAmbiente.porta);
    else
        FConexao->conecta(alvo.ip, FAmbiente.porta);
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
    if ((Servidor1->isChecked() && FConexao->temConexoes()) || FRetomada->aguardando())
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
    // A kept match is rejoined where it was played.
    discaServidor(FRetomada->aguardando() ? FAlvo : alvo);
}

// Whatever was read or asked for the connection that ended has no effect now.
void TfrmPrincipal::anulaConexao()
{
    FConexao->anula();
    FPartida.anula();
    FMaoJusta = FSorteioAdiado = false;
    FAposJusto = {};
    fechaDialogosDoJogo();
}

void TfrmPrincipal::resetaMesa(const QString &estado)
{
    anulaConexao();
    mostraProtecao();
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
    FRetomada->encerra();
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
    // A card and the turn that follows it are small writes in a row: without
    // this the second waits for the peer's delayed acknowledgement.
    Client->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    enviaIdentificacao(Client);
}

void TfrmPrincipal::ClientError(QAbstractSocket::SocketError erro)
{
    if (FRetomada->estado() == TRetomada::Estado::Aguardando) {
        // An attempt to get back failed: the next one comes by itself.
        fechaCliente();
        btnConectar->setEnabled(true);
        FRetomada->tentativaFalhou();
        return;
    }
    if (mantemPartidaCliente())
        return;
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
    if (mantemPartidaCliente())
        return;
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
    if (!FRetomada->aguardando())
        btnNovoJogo->setEnabled(false);
    SB->setTexto(0, QStringLiteral("Conectado...(Aguardando Identificação)"));
    mostraEspera();
    enviaIdentificacao(socket);
}

void TfrmPrincipal::ServidorClientError(QTcpSocket *socket, QAbstractSocket::SocketError erro)
{
    if (mantemPartidaServidor(socket))
        return;
    SB->setTexto(0, QStringLiteral("Erro de Conexão ao Cliente..."));
    Servidor1->setEnabled(true);
    btnConectar->setEnabled(true);
    btnDesconectar->setEnabled(false);
    FConexao->defineIdentificado(false);
    mostraProtecao();
    // The hand stays on the table but is over: nothing more of it can apply.
    anulaConexao();
    FPartida.encerraSemPontos();
    // Closed, so that the next client to connect is the one the server talks to.
    FConexao->descarta(socket);
    mostraErroDoPeer(mensagemErroSocket(int(erro)));
}

void TfrmPrincipal::ServidorClientDisconnect(QTcpSocket *socket)
{
    if (socket && mantemPartidaServidor(socket))
        return;
    if (socket)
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
    FRetomada->envia(texto);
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

void TfrmPrincipal::descartado(protocolo::Papel, const QByteArray &comando)
{
    if (FConexao->identificado())
        FRetomada->descartado(protocolo::decodifica(comando));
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
        else if (FRetomada->aguardando())
            (papelServidor() ? recusaConexao() : ClientDisconnect());   // a kept seat is not given up for it
        else
            btnDesconectarClick();
        return;
    }
    if (!FRetomada->recebe(papelServidor(), comando))
        return;
    if (TBaralhoJusto::ehComando(comando)) {
        mostraChatPendente();
        recebeJusto(comando);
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
        // Between copies of the fair deal the turned card opens by its keys.
        if (!FRetomada->exigeJusto())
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
    // What to tell a friend far away is stale once the friend is here.
    if (!FAnuncio->status().isEmpty() && SB->texto(2) == FAnuncio->status())
        SB->setTexto(2, QString());
    FConexao->defineIdentificado(true);
    const bool retomando = FRetomada->aguardando();
    if (!papelServidor())
        btnNovoJogo->setEnabled(false);
    EnviaComando(protocolo::comando(protocolo::Comando::Perso, QString::number(FPersonagem)));
    EnviaComando(protocolo::comando(protocolo::Comando::Apelido, FApelido));
    if (!retomando || !FJusto) {
        FJusto = std::make_unique<TBaralhoJusto>(papelServidor());
        if (FAmbiente.embaralhamento)
            FJusto->defineEmbaralhamento(FAmbiente.embaralhamento);
        if (FAmbiente.adulteraJusto)
            FJusto->defineAdulteracao(FAmbiente.adulteraJusto);
    }
    FRetomada->identificou(papelServidor());
    if (papelServidor() && !retomando)
        btnNovoJogo->setEnabled(true);
    if (retomando)
        SB->setTexto(0, QStringLiteral("Conexão perdida. Aguardando o adversário..."));
}

// A drop in the middle of a match both copies know: the board stays as it is.
bool TfrmPrincipal::mantemPartidaCliente()
{
    const bool jaEsperava = FRetomada->aguardando();
    if (!FRetomada->caiu(false))
        return false;
    if (!jaEsperava)
        FPromptAntesDaQueda = SB->texto(2);
    fechaCliente();
    FConexao->defineIdentificado(false);
    mostraProtecao();
    // Its user may dial again at once, or leave on purpose.
    btnConectar->setEnabled(true);
    btnDesconectar->setEnabled(true);
    mostraEspera();
    return true;
}

bool TfrmPrincipal::mantemPartidaServidor(QTcpSocket *socket)
{
    const bool jaEsperava = FRetomada->aguardando();
    if (!FRetomada->caiu(true))
        return false;
    if (!jaEsperava)
        FPromptAntesDaQueda = SB->texto(2);
    FConexao->descarta(socket);
    FConexao->defineIdentificado(false);
    mostraProtecao();
    // Still listening, for the same client only.
    btnConectar->setEnabled(false);
    btnDesconectar->setEnabled(true);
    mostraEspera();
    return true;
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
    if (FChatDito < ChatPorAviso) {
        ++FChatDito;
        Locutor->avisa(falas::chat(FApelidoOponente, FChatPendente.last()));
    } else {
        ++FChatNaoDito;
    }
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
