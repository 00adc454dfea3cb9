#include "app/frmsplash.h"

#include "app/controles.h"
#include "app/fontes.h"
#include "assets/imagens.h"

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

// The bar is told only when its filled part grows by a pixel, and at the end:
// every value it takes costs a signal, an accessibility event and a style query,
// and start-up takes thousands of small steps.
void TfrmSplash::passo(int quantidade)
{
    const int maximo = PB->maximum();
    FPosicao = int(std::min(qint64(FPosicao) + quantidade, qint64(maximo)));
    if (FPosicao == maximo || larguraCheia(FPosicao) != larguraCheia(PB->value()))
        PB->setValue(FPosicao);
}

int TfrmSplash::larguraCheia(int posicao) const
{
    const qint64 total = qint64(PB->maximum()) - PB->minimum();
    return total > 0 ? int((qint64(posicao) - PB->minimum()) * PB->width() / total) : 0;
}
