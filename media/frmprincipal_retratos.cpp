// The own portrait, chosen with the arrows beside it.
#include "app/frmprincipal.h"

#include "app/controles.h"
#include "app/inifile.h"
#include "app/preferencias.h"

void TfrmPrincipal::UDFotoClick()
{
    FSessao->defineRetrato(UDFoto->position());
    MostraFoto(quint32(FSessao->retrato()), 1);
    EnviaComando(protocolo::comando(protocolo::Comando::Perso, QString::number(FSessao->retrato())));
    if (FIni)
        gravaPersonagem(*FIni, FSessao->retrato());
}
