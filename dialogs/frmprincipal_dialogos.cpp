// The board's menu items that open the auxiliary dialogs.
#include "app/frmprincipal.h"

#include "dialogs/frmcomojogar.h"
#include "dialogs/frmconfigura.h"
#include "dialogs/frmsobre.h"

void TfrmPrincipal::PreferenciaClick()
{
    if (frmConfigura)
        frmConfigura->exec();
}

void TfrmPrincipal::ComoJogar1Click()
{
    if (frmComoJogar)
        frmComoJogar->exec();
}

void TfrmPrincipal::Sobre1Click()
{
    if (frmSobre)
        frmSobre->exec();
}
