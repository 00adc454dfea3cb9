// The own portrait, chosen with the arrows beside it.
#include "app/frmprincipal.h"

#include "app/controles.h"
#include "app/inifile.h"
#include "app/preferencias.h"

void TfrmPrincipal::UDFotoClick()
{
    FPersonagem = UDFoto->position();
    MostraFoto(quint32(FPersonagem), 1);
    EnviaComando(protocolo::comando(protocolo::Comando::Perso, QString::number(FPersonagem)));
    if (FIni)
        gravaPersonagem(*FIni, FPersonagem);
}
