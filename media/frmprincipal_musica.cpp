// Background music: the switch on the tool bar and the start of music.
#include "app/frmprincipal.h"

#include "app/erros.h"
#include "app/inifile.h"
#include "app/preferencias.h"
#include "media/listaarquivos.h"
#include "media/musica.h"
#include "media/tocador.h"

#include <QToolButton>

// Opens and plays the chosen music; false when the choice plays nothing.
bool TfrmPrincipal::iniciaMusica()
{
    const QString arquivo = musica::escolhe(FPastaMusicas, FMusica, FSom, MidList->Items(), FAleatorio);
    if (arquivo.isEmpty())
        return false;
    MP->setFileName(arquivo);
    MP->Open();
    MP->Play();
    return true;
}

// The set-up's last step. A choice that plays nothing silences the music of
// the set-up before; a failure ends here, whoever ran the set-up.
void TfrmPrincipal::iniciaMusicaDoPreparo()
{
    protegido(this, [this] {
        if (!iniciaMusica())
            MP->Close();
    });
}

void TfrmPrincipal::btnMusicaClick()
{
    FSom = !FSom;
    btnMusica->setIcon(QIcon(imFerramentas.imagem(FSom ? 3 : 4)));
    if (!iniciaMusica() && MP->aberto()) {
        MP->Stop();
        MP->Close();
    }
    if (FIni)
        gravaSom(*FIni, FSom);
}
