// Background music: the switch on the tool bar and the start of music.
#include "app/frmprincipal.h"

#include "app/erros.h"
#include "app/inifile.h"
#include "app/preferencias.h"
#include "media/listaarquivos.h"
#include "media/musica.h"
#include "media/tocador.h"

#include <QToolButton>

namespace {
const QString SemSaidaDeAudio = QStringLiteral("Nenhuma saída de áudio disponível: a música não pode tocar.");
} // namespace

// Opens and plays the chosen music; false when the choice plays nothing.
bool TfrmPrincipal::iniciaMusica()
{
    const QString arquivo = musica::escolhe(FAjustes.pastaMusicas, FAjustes.musica, FAjustes.som, MidList->Items(), FAleatorio);
    if (arquivo.isEmpty())
        return false;
    MP->setFileName(arquivo);
    MP->Open();
    MP->Play();
    return true;
}

// The switch and its picture, always together.
void TfrmPrincipal::ligaSom(bool som)
{
    FAjustes.som = som;
    btnMusica->setIcon(QIcon(imFerramentas.imagem(FAjustes.som ? 3 : 4)));
}

// The set-up's last step. A choice that plays nothing silences the music of
// the set-up before; a failure ends here, whoever ran the set-up. A machine
// without sound is no failure: the music is off until the user asks for it.
void TfrmPrincipal::iniciaMusicaDoPreparo()
{
    protegido(this, [this] {
        try {
            if (!iniciaMusica())
                MP->Close();
        } catch (const ESemSaidaDeAudio &) {
            ligaSom(false);
        }
    });
}

// With no audio output the switch stays off, and the settings say so too.
void TfrmPrincipal::btnMusicaClick()
{
    ligaSom(!FAjustes.som);
    bool semSaida = false;
    try {
        if (!iniciaMusica() && MP->aberto()) {
            MP->Stop();
            MP->Close();
        }
    } catch (const ESemSaidaDeAudio &) {
        ligaSom(false);
        semSaida = true;
    }
    if (FIni)
        gravaSom(*FIni, FAjustes.som);
    if (semSaida)
        mostraErro(this, SemSaidaDeAudio);
}
