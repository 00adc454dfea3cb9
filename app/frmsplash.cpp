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
    Image1->setPicture(imagens::carrega(QStringLiteral("splash")));
    Label1 = criaLabel(this, QStringLiteral("Label1"), QStringLiteral("Carregando..."), 5, 143, font());
    pintaLabel(Label1, Qt::white);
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

void TfrmSplash::passo(int quantidade)
{
    PB->setValue(std::min(PB->value() + quantidade, PB->maximum()));
}
