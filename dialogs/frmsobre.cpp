#include "dialogs/frmsobre.h"

TfrmSobre::TfrmSobre(QWidget *pai)
    : TDialogo(pai, QStringLiteral("frmSobre"), QStringLiteral("Sobre..."), {405, 449}, QColor(0, 0, 0), false)
{
}
