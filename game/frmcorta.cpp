#include "game/frmcorta.h"

#include "app/controles.h"
#include "assets/imagens.h"

#include <QKeyEvent>

TfrmCorta::TfrmCorta(QWidget *pai)
    : TDialogo(pai, QStringLiteral("frmCorta"), QStringLiteral("Cortar o Baralho"), {347, 101}, QColor(192, 192, 192), true)
{
    static constexpr int Esquerdas[] = {5,   17,  32,  47,  62,  75,  87,  102, 117, 132,
                                        145, 157, 172, 187, 202, 215, 227, 242, 257, 272};
    for (int i = 0; i < 20; ++i) {
        // Created in order, so each card lies over the one before it.
        Image[i] = new TImage(this, QStringLiteral("Image%1").arg(i + 1), {Esquerdas[i], 2, 71, 96},
                              QStringLiteral("Cortar o baralho na carta %1").arg(i + 1));
        Image[i]->setCursor(Qt::PointingHandCursor);
        connect(Image[i], &TImage::clicked, this, &TfrmCorta::Image1Click);
    }
    // The first card-back design, whatever design the player has chosen.
    Image[0]->setPicture(imagens::carrega(QStringLiteral("baralho1")));
    setAccessibleName(QStringLiteral("Cortar o baralho: Enter ou Espaço corta"));
    FormCreate();
}

void TfrmCorta::FormCreate()
{
    for (int i = 1; i < 20; ++i)
        Image[i]->setPicture(Image[0]->picture());
}

void TfrmCorta::Image1Click()
{
    accept();
}

void TfrmCorta::keyPressEvent(QKeyEvent *e)
{
    // The keyboard cuts as a click does.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter || e->key() == Qt::Key_Space) {
        Image1Click();
        return;
    }
    TDialogo::keyPressEvent(e);
}
