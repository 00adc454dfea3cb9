#include "dialogs/frmcomojogar.h"

#include "app/controles.h"

TfrmComoJogar::TfrmComoJogar(QWidget *pai)
    : TDialogo(pai, QStringLiteral("frmComoJogar"), QStringLiteral("Como Se Joga..."), {342, 449}, QColor(0, 128, 0))
{
    Image3 = new TImage(this, QStringLiteral("Image3"), {7, 2, 327, 173}, QStringLiteral("Título do jogo: Truco"));
    Image3->setAutoSize(false);
}
