#include "game/frmtruco.h"

TfrmTruco::TfrmTruco(QWidget *pai)
    : TDialogo(pai, QStringLiteral("frmTruco"), QStringLiteral("Truco !!"), {321, 93}, QColor(192, 192, 192), true)
{
}
