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

void TfrmPrincipal::mostraCarta(TImage *imagem, const QString &carta)
{
    const QString arquivo = QStringLiteral("Cartas/") + cartas::arquivoCarta(carta);
    QPixmap figura;
    if (!figura.load(FPastaPrograma + arquivo))
        throw std::runtime_error(QStringLiteral("Não foi possível carregar a figura \"%1\".")
                                     .arg(QDir::toNativeSeparators(arquivo))
                                     .toStdString());
    imagem->setPicture(figura);
    imagem->setDetalhe(cartas::nomeFalado(carta));
}

void TfrmPrincipal::mostraMaoPropria()
{
    mostraCarta(tombCarta, FTombo);
    mostraCarta(suaCarta1, FMinhasCartas[1]);
    mostraCarta(suaCarta2, FMinhasCartas[2]);
    mostraCarta(suaCarta3, FMinhasCartas[3]);
    Locutor->avisa(falas::novaMao(FTombo, FMinhasCartas, regras::maoDeOnze(lblPontos1->text(), lblPontos2->text())));
}

void TfrmPrincipal::comecaMao()
{
    FVazas = {};
    FResultadoMao = regras::Lado::Nenhum;
    FOponenteJogou = {};
    FMaoEmJogo = false;
    FAguardandoCorte = false;
    ++FGeracaoMao;
}

// The eight Booleans of a hand, cleared together at every hand start.
void TfrmPrincipal::zeraFlagsDaMao()
{
    FEncobrir = FTruco = FSeis = FNove = FDoze = FTrucando = FJaTrucou = FCorreu = false;
    marcaLabel(lblEncobre, false);
}

bool TfrmPrincipal::cartaDoBaralho(const QString &nome) const
{
    const int indice = LocalizaCarta(nome, true);
    return indice >= 1 && indice <= cartas::TotalCartas;
}

void TfrmPrincipal::enviaDistribuicao()
{
    for (int i = 1; i <= 3; ++i)
        EnviaComando(QStringLiteral("suaCarta%1;").arg(i) + FCartasOponente[i]);
    for (int i = 1; i <= 3; ++i)
        EnviaComando(QStringLiteral("opCarta%1;").arg(i) + FMinhasCartas[i]);
    EnviaComando(QStringLiteral("Tombo;") + FTombo);
}

void TfrmPrincipal::btnNovoJogoClick()
{
    if (regras::lePlacar(lblPontos1->text()) >= regras::PontosPartida
        || regras::lePlacar(lblPontos2->text()) >= regras::PontosPartida) {
        EnviaComando(QStringLiteral("ZeraPlacar;"));
        lblPontos1->setText(QStringLiteral("00"));
        lblPontos2->setText(QStringLiteral("00"));
    }
    CarregaCartas();
    comecaMao();
    SorteaCartas();
    TravaJogo(true);

    if (FCorteLocal) {
        FCorteLocal = false;
        if (frmCorta) {
            const quint64 conexao = FGeracaoConexao;
            frmCorta->exec();
            // The connection ended beneath the dialog: the hand is gone.
            if (conexao != FGeracaoConexao)
                return;
        }
        mostraMaoPropria();
        FJogada = 1;
        FRodada = 1;
        AtribuiManilhas();
        enviaDistribuicao();
        EnviaComando(QStringLiteral("CortoBaralho;"));
        FMaoEmJogo = true;
    } else {
        FCorteLocal = true;
        SB->setTexto(2, QStringLiteral("Aguardando Corte no Baralho..."));
        EnviaComando(QStringLiteral("CortaBaralho;"));
        FAguardandoCorte = true;
    }

    zeraFlagsDaMao();
    FAmarrou = FJoguei = false;
    LedTruco();
    btnNovoJogo->setEnabled(false);
    btnEncobre->setEnabled(false);
    UDFoto->setEnabled(false);
}

void TfrmPrincipal::SorteaCartas()
{
    cartas::Sorteio &sorteio = *FAmbiente.sorteio;
    sorteio.semeia();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const cartas::Distribuicao d = cartas::distribui(sorteio);
    for (int i = 1; i <= 3; ++i) {
        FMinhasCartas[i] = FNomeCarta[d[2 * (i - 1)]];
        FCartasOponente[i] = FNomeCarta[d[2 * (i - 1) + 1]];
    }
    FTombo = FNomeCarta[d[6]];
    for (QLabel *l : {lblRodada1, lblRodada2, lblRodada3, lblResultado})
        l->clear();
    QApplication::restoreOverrideCursor();
}

// Server: the client has cut; the server shows its hand, deals and leads.
void TfrmPrincipal::recebeCortoBaralho()
{
    if (papelServidor()) {
        // Only the cut the server asked for continues a hand.
        if (!FAguardandoCorte)
            return;
        FAguardandoCorte = false;
        mostraMaoPropria();
        FJogada = 1;
        FRodada = 1;
        btnEncobre->setEnabled(false);
        zeraFlagsDaMao();
        AtribuiManilhas();
        EnviaComando(QStringLiteral("Vortexa_91;Forever"));
        enviaDistribuicao();
        FMaoEmJogo = true;
        TravaJogo(false);
        LedTruco();
        return;
    }
    // Client: the server cut, so the client leads the hand it has just dealt.
    if (FMaoEmJogo && FJogada == 1 && FRodada == 1)
        TravaJogo(false);
}

void TfrmPrincipal::recebeZeraPlacar()
{
    lblPontos1->setText(QStringLiteral("00"));
    lblPontos2->setText(QStringLiteral("00"));
}

void TfrmPrincipal::recebeCortaBaralho()
{
    if (!frmCorta || frmCorta->isVisible())
        return;
    const quint64 conexao = FGeracaoConexao;
    frmCorta->exec();
    if (conexao == FGeracaoConexao)
        EnviaComando(QStringLiteral("CortoBaralho;"));
}

void TfrmPrincipal::recebeCarta(bool propria, int slot, const QString &carga)
{
    // Only the 40 names of the deck are taken.
    if (!cartaDoBaralho(carga))
        return;
    (propria ? FMinhasCartas : FCartasOponente)[slot] = carga;
    if (propria)
        FCartasRecebidas |= quint8(1u << slot);
}

void TfrmPrincipal::recebeTombo(const QString &carga)
{
    // The turned card starts the hand of the own three cards dealt before it, and of no others.
    constexpr quint8 TresCartas = 0b1110;
    if (!cartaDoBaralho(carga) || FCartasRecebidas != TresCartas)
        return;
    FCartasRecebidas = 0;
    FTombo = carga;
    comecaMao();
    mostraMaoPropria();
    CarregaCartas();
    FJogada = 1;
    FRodada = 1;
    FJoguei = false;
    AtribuiManilhas();
    FAmarrou = false;
    zeraFlagsDaMao();
    for (QLabel *l : {lblRodada1, lblRodada2, lblRodada3, lblResultado})
        l->clear();
    FMaoEmJogo = true;
    TravaJogo(true);
    btnEncobre->setEnabled(false);
    UDFoto->setEnabled(false);
    LedTruco();
}
