// Dealing a hand and the cut, on the dealer and on the client.
#include "app/frmprincipal.h"

#include "app/controles.h"
#include "app/locutor.h"
#include "game/falas.h"
#include "game/frmcorta.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <stdexcept>

using protocolo::Comando;

QPixmap TfrmPrincipal::leFigura(const QString &carta) const
{
    const QString arquivo = QStringLiteral("Cartas/") + cartas::arquivoCarta(carta);
    QPixmap figura;
    if (!figura.load(FPastaPrograma + arquivo))
        throw std::runtime_error(QStringLiteral("Não foi possível carregar a figura \"%1\".")
                                     .arg(QDir::toNativeSeparators(arquivo))
                                     .toStdString());
    return figura;
}

void TfrmPrincipal::carregaFiguras()
{
    // Taken only when all forty load.
    std::array<QPixmap, cartas::TotalCartas + 1> figuras;
    for (int i = 1; i <= cartas::TotalCartas; ++i)
        figuras[i] = leFigura(cartas::nomeCarta(i));
    FFiguras = std::move(figuras);
}

void TfrmPrincipal::mostraCarta(TImage *imagem, const QString &carta)
{
    const int indice = FPartida.LocalizaCarta(carta, true);
    const bool carregada = indice >= 1 && indice <= cartas::TotalCartas && !FFiguras[indice].isNull();
    imagem->setPicture(carregada ? FFiguras[indice] : leFigura(carta));
    imagem->setDetalhe(cartas::nomeFalado(carta));
}

void TfrmPrincipal::mostraMaoPropria()
{
    mostraCarta(tombCarta, FPartida.tombo());
    mostraCarta(suaCarta1, FPartida.carta(Local, 1));
    mostraCarta(suaCarta2, FPartida.carta(Local, 2));
    mostraCarta(suaCarta3, FPartida.carta(Local, 3));
    lePlacarDaMesa();
    Locutor->avisa(falas::novaMao(FPartida.tombo(), FPartida.minhasCartas(), FPartida.maoDeOnze()));
    anotaMaoDeOnze();
}

void TfrmPrincipal::comecaMao()
{
    FPartida.comecaMao();
}

// The eight Booleans of a hand, cleared together at every hand start.
void TfrmPrincipal::zeraFlagsDaMao()
{
    FPartida.zeraFlagsDaMao();
    marcaLabel(lblEncobre, false);
}

void TfrmPrincipal::enviaDistribuicao()
{
    // The fair deal sends no card: the keys that open the client's own.
    if (FMaoJusta) {
        if (const QString chaves = FJusto->chavesDoCliente(); !chaves.isEmpty())
            EnviaComando(chaves);
        return;
    }
    for (int i = 1; i <= 3; ++i)
        EnviaComando(protocolo::comando(protocolo::doSlot(Comando::SuaCarta1, i), FPartida.carta(seguinte(Local), i)));
    for (int i = 1; i <= 3; ++i)
        EnviaComando(protocolo::comando(protocolo::doSlot(Comando::OpCarta1, i), FPartida.carta(Local, i)));
    EnviaComando(protocolo::comando(Comando::Tombo, FPartida.tombo()));
}

void TfrmPrincipal::btnNovoJogoClick()
{
    // A face that cannot be loaded stops the hand before anything changes or is sent.
    carregaFiguras();
    lePlacarDaMesa();
    if (FPartida.partidaAcabou()) {
        EnviaComando(protocolo::comando(Comando::ZeraPlacar));
        FPartida.zeraPlacar();
        lblPontos1->setText(QStringLiteral("00"));
        lblPontos2->setText(QStringLiteral("00"));
    }
    if (FPartida.placar() == std::array<int, Equipes>{})
        FRetomada->novaPartida();
    CarregaCartas();
    limpaMesa();
    comecaMao();
    FMaoJusta = FJusto && FRetomada->justo();
    // A copy of ours whose announcement is still on its way may yet ask for
    // the fair deal: the cards are drawn when they are dealt.
    FSorteioAdiado = !FMaoJusta && FJusto && FAmbiente.justo && !FRetomada->peerAnunciou() && !FRetomada->peerOriginal();
    if (FMaoJusta || FSorteioAdiado) {
        for (QLabel *l : {lblRodada1, lblRodada2, lblRodada3, lblResultado})
            l->clear();
        // Both copies shuffle while the cut goes on; the cards open after it.
        if (FMaoJusta)
            EnviaComando(FJusto->comecaMao());
    } else {
        SorteaCartas();
    }
    TravaJogo(true);

    if (FPartida.corteLocal()) {
        FPartida.alternaCorte();
        if (frmCorta) {
            const quint64 conexao = FConexao->geracao();
            frmCorta->exec();
            // The connection ended beneath the dialog: the hand is gone.
            if (conexao != FConexao->geracao())
                return;
        }
        quandoMaoJusta([this] {
            mostraMaoPropria();
            // Whoever did not cut leads: here the client.
            FPartida.abreMao(seguinte(Local));
            enviaDistribuicao();
            EnviaComando(protocolo::comando(Comando::CortoBaralho));
        });
    } else {
        FPartida.alternaCorte();
        SB->setTexto(2, QStringLiteral("Aguardando Corte no Baralho..."));
        EnviaComando(protocolo::comando(Comando::CortaBaralho));
        FPartida.aguardaCorte();
    }

    zeraFlagsDaMao();
    FPartida.limpaVazas();
    LedTruco();
    btnNovoJogo->setEnabled(false);
    btnEncobre->setEnabled(false);
    UDFoto->setEnabled(false);
}

void TfrmPrincipal::SorteaCartas()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    FPartida.SorteaCartas(*FAmbiente.sorteio);
    for (QLabel *l : {lblRodada1, lblRodada2, lblRodada3, lblResultado})
        l->clear();
    QApplication::restoreOverrideCursor();
}

// Server: the client has cut; the server shows its hand, deals and leads.
void TfrmPrincipal::recebeCortoBaralho()
{
    if (papelServidor()) {
        // Only the cut the server asked for continues a hand.
        if (FPartida.podeReceberCorte() != Recusa::Aceita)
            return;
        FPartida.recebeCorte();
        quandoMaoJusta([this] {
            mostraMaoPropria();
            btnEncobre->setEnabled(false);
            zeraFlagsDaMao();
            FPartida.abreMao(Local);
            EnviaComando(protocolo::MarcaCorte);
            enviaDistribuicao();
            TravaJogo(false);
            LedTruco();
        });
        return;
    }
    // Client: the server cut, so the client leads the hand it has just dealt.
    if (FPartida.podeLiberarCorte() != Recusa::Aceita)
        return;
    FPartida.liberaCorte();
    TravaJogo(false);
}

void TfrmPrincipal::recebeZeraPlacar()
{
    if (FPartida.podeZerarPlacar() != Recusa::Aceita)
        return;
    FPartida.zeraPlacar();
    lblPontos1->setText(QStringLiteral("00"));
    lblPontos2->setText(QStringLiteral("00"));
    // A new match: the last one's hand goes now, before the cut.
    limpaMesa();
}

void TfrmPrincipal::recebeCortaBaralho()
{
    if (!frmCorta || frmCorta->isVisible() || FPartida.podePedirCorte() != Recusa::Aceita)
        return;
    limpaMesa();
    const quint64 conexao = FConexao->geracao();
    frmCorta->exec();
    if (conexao == FConexao->geracao()) {
        FPartida.cortou();
        EnviaComando(protocolo::comando(Comando::CortoBaralho));
    }
}

void TfrmPrincipal::recebeCarta(bool propria, int slot, const QString &carga)
{
    // Between copies of the fair deal no card travels in clear.
    if (FRetomada->exigeJusto())
        return;
    // Only the 40 names of the deck are taken, and only between hands.
    if (FPartida.podeReceberCarta(carga) != Recusa::Aceita)
        return;
    FPartida.recebeCarta(propria, slot, carga);
}

void TfrmPrincipal::recebeTombo(const QString &carga)
{
    if (!FPartida.admiteTombo(carga))
        return;
    FMaoJusta = false;
    FPartida.recebeTombo(carga);
    limpaMesa();
    mostraMaoPropria();
    CarregaCartas();
    FPartida.abreMaoRecebida();
    marcaLabel(lblEncobre, false);
    for (QLabel *l : {lblRodada1, lblRodada2, lblRodada3, lblResultado})
        l->clear();
    TravaJogo(true);
    btnEncobre->setEnabled(false);
    UDFoto->setEnabled(false);
    LedTruco();
}

// Server: a step of the deal that needs its own cards runs once they are open.
void TfrmPrincipal::quandoMaoJusta(std::function<void()> passo)
{
    const bool adiado = std::exchange(FSorteioAdiado, false);
    if (!FMaoJusta && FJusto && FRetomada->justo()) {
        // The client's announcement came after "Novo Jogo": the fair deal begins now.
        FMaoJusta = true;
        EnviaComando(FJusto->comecaMao());
    } else if (adiado) {
        FPartida.SorteaCartas(*FAmbiente.sorteio);
    }
    if (!FMaoJusta || FJusto->maoPronta()) {
        if (FMaoJusta)
            daMaoJusta();
        passo();
        return;
    }
    FAposJusto = std::move(passo);
    FConexaoAposJusto = FConexao->geracao();
}

void TfrmPrincipal::daMaoJusta()
{
    FPartida.daMaoJusta({QString(), FJusto->minha(1), FJusto->minha(2), FJusto->minha(3)}, FJusto->tombo());
}

void TfrmPrincipal::recebeJusto(const QString &comando)
{
    if (!FJusto || !FRetomada->justo())
        return;
    const TBaralhoJusto::Resposta r = FJusto->recebe(comando);
    for (const QString &c : r.envia)
        EnviaComando(c);
    switch (r.evento) {
    case TBaralhoJusto::Evento::Nenhum:
    case TBaralhoJusto::Evento::Conferida:
        break;
    case TBaralhoJusto::Evento::Trapaca:
        linhaViolada(FJusto->erro());
        break;
    case TBaralhoJusto::Evento::MaoPronta:
        if (papelServidor()) {
            if (FAposJusto && FConexaoAposJusto == FConexao->geracao()) {
                daMaoJusta();
                std::exchange(FAposJusto, {})();
            }
        } else {
            // The client's cards open where the deal used to arrive, and start the hand as its turned card did.
            FPartida.recebeMaoJusta({QString(), FJusto->minha(1), FJusto->minha(2), FJusto->minha(3)});
            recebeTombo(FJusto->tombo());
            FMaoJusta = true;
        }
        break;
    case TBaralhoJusto::Evento::CartaAberta:
        FPartida.revelaOponente(r.slot, FJusto->doAdversario(r.slot));
        break;
    }
}

void TfrmPrincipal::encerraMaoJusta()
{
    if (!FMaoJusta || !FJusto)
        return;
    if (const QString fim = FJusto->encerraMao(); !fim.isEmpty())
        EnviaComando(fim);
}
