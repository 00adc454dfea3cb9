#include "game/frmcorta.h"

TfrmCorta::TfrmCorta(QWidget *pai)
    : TDialogo(pai, QStringLiteral("frmCorta"), QStringLiteral("Cortar o Baralho"), {347, 101}, QColor(192, 192, 192), true)
{
}
