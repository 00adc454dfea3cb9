#include "app/frmsplash.h"

#include "app/controles.h"
#include "app/fontes.h"
#include "assets/imagens.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QProgressBar>
#include <QScreen>

TfrmSplash::TfrmSplash()
    : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("frmSplash"));
    setWindowTitle(QStringLiteral("frmSplash"));
    setAccessibleName(QStringLiteral("Carregando o jogo"));
    setFont(fonte(Familia::MSSansSerif, pixelsDePontos(8)));
    setFixedSize(327, 173);

    Image1 = new TImage(this, QStringLiteral("Image1"), {0, 0, 327, 173}, QStringLiteral("Título do jogo: Truco"));
    Label1 = criaLabel(this, QStringLiteral("Label1"), QStringLiteral("Carregando..."), 5, 143, font());
    pintaLabel(Label1, Qt::white);
    // Last: the picture may still be rendering on another thread.
    Image1->setPicture(imagens::carrega(QStringLiteral("splash")));
    PB = new QProgressBar(this);
    PB->setObjectName(QStringLiteral("PB"));
    PB->setAccessibleName(QStringLiteral("Progresso"));
    PB->setGeometry(5, 157, 70, 12);
    PB->setTextVisible(false);
    PB->setRange(0, 100);
    PB->setValue(0);

    if (const QScreen *tela = QGuiApplication::primaryScreen())
        move(tela->geometry().center() - rect().center());
}

void TfrmSplash::mostraPintado()
{
    show();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    // A second full paint and send to the display costs what the first did.
    if (!FPintado)
        repaint();
}

bool TfrmSplash::event(QEvent *e)
{
    if (e->type() == QEvent::Paint)
        FPintado = true;
    return QWidget::event(e);
}

// The bar is told only when its filled part grows by a pixel, and at the end:
// every value it takes costs a signal, an accessibility event and a style query,
// and start-up takes thousands of small steps. The position where the next
// pixel begins is kept, so that a step short of it costs nothing more.
void TfrmSplash::passo(int quantidade)
{
    const int maximo = PB->maximum();
    FPosicao = int(std::min(qint64(FPosicao) + quantidade, qint64(maximo)));
    if (FPosicao < FAviso && maximo == FMaximoDoAviso)
        return;
    if (FPosicao == maximo || larguraCheia(FPosicao) != larguraCheia(PB->value()))
        PB->setValue(FPosicao);
    FMaximoDoAviso = maximo;
    FAviso = proximoPixel();
}

int TfrmSplash::larguraCheia(int posicao) const
{
    const qint64 total = qint64(PB->maximum()) - PB->minimum();
    return total > 0 ? int((qint64(posicao) - PB->minimum()) * PB->width() / total) : 0;
}

// The first position past the bar's value that fills one more pixel, or the
// maximum.
int TfrmSplash::proximoPixel() const
{
    const qint64 minimo = PB->minimum(), total = qint64(PB->maximum()) - minimo, largura = PB->width();
    if (total <= 0 || largura <= 0)
        return PB->maximum();
    const qint64 pixel = larguraCheia(PB->value()) + 1;
    return int(std::min(minimo + (pixel * total + largura - 1) / largura, qint64(PB->maximum())));
}
