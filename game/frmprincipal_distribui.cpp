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
    if (!figura.load(FAjustes.pastaPrograma + arquivo))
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
    const int indice = partida().LocalizaCarta(carta, true);
    const bool carregada = indice >= 1 && indice <= cartas::TotalCartas && !FFiguras[indice].isNull();
    imagem->setPicture(carregada ? FFiguras[indice] : leFigura(carta));
    imagem->setDetalhe(cartas::nomeFalado(carta));
}

void TfrmPrincipal::mostraMaoPropria()
{
    mostraCarta(tombCarta, partida().tombo());
    mostraCarta(suaCarta1, partida().carta(Local, 1));
    mostraCarta(suaCarta2, partida().carta(Local, 2));
    mostraCarta(suaCarta3, partida().carta(Local, 3));
    Locutor->avisa(falas::novaMao(partida().tombo(), partida().minhasCartas(), partida().maoDeOnze()));
    anotaMaoDeOnze();
}

void TfrmPrincipal::comecaMao()
{
    partida().comecaMao();
}

// The eight Booleans of a hand, cleared together at every hand start.
void TfrmPrincipal::zeraFlagsDaMao()
{
    partida().zeraFlagsDaMao();
    marcaLabel(lblEncobre, false);
}

void TfrmPrincipal::btnNovoJogoClick()
{
    // A face that cannot be loaded stops the hand before anything changes or is sent.
    carregaFiguras();
    const bool corteProprio = FSessao->comecaMao();
    mostraPlacar();
    recolheCartas();
    aviso(QString());
    limpaMesa();
    for (QLabel *l : {lblRodada1, lblRodada2, lblRodada3, lblResultado})
        l->clear();
    TravaJogo(true);

    if (corteProprio) {
        if (frmCorta) {
            const quint64 conexao = FSessao->conexao().geracao();
            frmCorta->exec();
            // The connection ended beneath the dialog: the hand is gone.
            if (conexao != FSessao->conexao().geracao())
                return;
        }
        FSessao->corteProprio();
    } else {
        aviso(QStringLiteral("Aguardando Corte no Baralho..."));
    }

    marcaLabel(lblEncobre, false);
    LedTruco();
    btnNovoJogo->setEnabled(false);
    btnEncobre->setEnabled(false);
    UDFoto->setEnabled(false);
}

void TfrmPrincipal::SorteaCartas()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    partida().SorteaCartas(*FAmbiente.sorteio);
    for (QLabel *l : {lblRodada1, lblRodada2, lblRodada3, lblResultado})
        l->clear();
    QApplication::restoreOverrideCursor();
}

// Server: the hand is dealt; after the client's cut the server leads it.
void TfrmPrincipal::antesDeDistribuir(bool corteDoPeer)
{
    mostraMaoPropria();
    if (corteDoPeer) {
        btnEncobre->setEnabled(false);
        marcaLabel(lblEncobre, false);
    }
}

void TfrmPrincipal::distribuiu(bool corteDoPeer)
{
    if (!corteDoPeer)
        return;
    TravaJogo(false);
    LedTruco();
}

void TfrmPrincipal::recebeZeraPlacar()
{
    mostraPlacar();
    // A new match: the last one's hand goes now, before the cut.
    limpaMesa();
}

bool TfrmPrincipal::podeCortar()
{
    return frmCorta && !frmCorta->isVisible();
}

void TfrmPrincipal::recebeCortaBaralho()
{
    limpaMesa();
    const quint64 conexao = FSessao->conexao().geracao();
    frmCorta->exec();
    if (conexao == FSessao->conexao().geracao())
        FSessao->corta();
}

// Client: the turned card came; the table shows the new hand.
void TfrmPrincipal::maoChegou()
{
    limpaMesa();
    mostraMaoPropria();
    recolheCartas();
    aviso(QString());
}

void TfrmPrincipal::recebeTombo()
{
    marcaLabel(lblEncobre, false);
    for (QLabel *l : {lblRodada1, lblRodada2, lblRodada3, lblResultado})
        l->clear();
    TravaJogo(true);
    btnEncobre->setEnabled(false);
    UDFoto->setEnabled(false);
    LedTruco();
}
