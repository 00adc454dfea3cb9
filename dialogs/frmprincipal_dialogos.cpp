// The board's menu items that open the auxiliary dialogs.
#include "app/frmprincipal.h"

#include "app/inifile.h"
#include "dialogs/frmcomojogar.h"
#include "dialogs/frmconfigura.h"
#include "dialogs/frmsobre.h"
#include "media/listaarquivos.h"

void TfrmPrincipal::PreferenciaClick()
{
    if (frmConfigura)
        frmConfigura->exec();
}

Preferencias TfrmPrincipal::preferencias() const
{
    Preferencias p;
    p.personagem = FSessao->retrato();
    p.baralho = FAjustes.baralho;
    p.apelido = FSessao->apelido();
    p.musica = FAjustes.musica;
    p.som = FAjustes.som;
    p.abrePorta = FAjustes.abrePorta;
    p.soProtegido = FAjustes.soProtegido;
    return p;
}

QStringList TfrmPrincipal::musicasDisponiveis() const
{
    return MidList->Items();
}

bool TfrmPrincipal::aplicaPreferencias(const Preferencias &p)
{
    if (!FIni)
        return false;   // the set-up has not run yet
    // The order matters: gravaEdicao needs the open settings object and, through preferencias(),
    // the values from before the edit. Only then is FIni dropped, so that FormActivate runs the
    // set-up again with none held.
    gravaEdicao(*FIni, p, preferencias());
    FIni.reset();
    FormActivate();
    return true;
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
