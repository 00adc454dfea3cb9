#include "dialogs/frmconfigura.h"

TfrmConfigura::TfrmConfigura(QWidget *pai)
    : TDialogo(pai, QStringLiteral("frmConfigura"), QStringLiteral("Preferências"), {412, 183}, QColor(192, 192, 192), false)
{
}
