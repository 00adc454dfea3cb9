// Set-up of the board: settings, card backs, lock, portrait, deck check, music.
#include "app/frmprincipal.h"

#include "app/controles.h"
#include "app/erros.h"
#include "app/inifile.h"
#include "app/preferencias.h"
#include "media/listaarquivos.h"

#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QToolButton>

// Applies the stored settings to the whole board and leaves it locked with a fresh match. It can
// run again after the preferences change, so it resets labels, pictures and turn state and does
// not count on a newly built window.
void TfrmPrincipal::FormActivate()
{
    FPastaPrograma = FAmbiente.pastaPrograma;
    FPastaMusicas = FPastaPrograma + QStringLiteral("Musicas/");

    // Messages name the settings file as it lies in the program's folder.
    const QString ini = FAmbiente.arquivoPreferencias();
    // The second argument is the path with the program folder cut off: with folder "/jogo/" and
    // file "/jogo/a.ini", mid(6) gives "a.ini". A file outside that folder is opened by its path
    // alone.
    FIni = ini.startsWith(FPastaPrograma)
               ? std::make_unique<TIniFile>(ini, ini.mid(FPastaPrograma.size()))
               : std::make_unique<TIniFile>(ini);
    Preferencias p = lePreferencias(*FIni, FApelido);
    btnMusica->setIcon(QIcon(imFerramentas.imagem(p.som ? 3 : 4)));
    corrigePreferencias(p);
    FPersonagem = p.personagem;
    FBaralho = p.baralho;
    FApelido = p.apelido;
    FMusica = p.musica;
    FSom = p.som;
    FAbrePorta = p.abrePorta;

    for (QLabel *l : {lblCarta1, lblCarta2, lblRodada1, lblRodada2, lblRodada3, lblResultado})
        l->clear();

    // FBaralho counts from 1 and the array from 0, so deck 1 takes Baralho[0]; it must stay within
    // 1 to 4. This slot is filled first because the loop below copies its picture to the other
    // five.
    opCarta1->setPicture(Baralho[FBaralho - 1]->picture());
    for (TImage *c : {opCarta2, opCarta3, suaCarta1, suaCarta2, suaCarta3}) {
        c->setPicture(opCarta1->picture());
        c->setDetalhe({});
    }

    TravaJogo(true);
    FPartida.reinicia();
    marcaLabel(lblEncobre, false);
    MostraFoto(quint32(FPersonagem), 1);
    CarregaCartas();

    SB->setTexto(2, QStringLiteral("Verificando Baralho..."));
    // Card names are read from index 1 up to and including TotalCartas. The first missing picture
    // ends the set-up, leaving the table locked and the connection controls disabled, with the
    // steps after the loop not run.
    for (int i = 1; i <= cartas::TotalCartas; ++i) {
        if (!QFileInfo::exists(FPastaPrograma + QStringLiteral("Cartas/") + cartas::arquivoCarta(FPartida.nomes()[i]))) {
            if (FAmbiente.bipe)
                FAmbiente.bipe();
            QMessageBox::information(this, TituloAplicacao,
                                     QStringLiteral("Faltando Cartas no seu Baralho... Por Favor, Verifique!!"));
            btnConectar->setEnabled(false);
            Servidor1->setEnabled(false);
            Conectar1->setEnabled(false);
            Desconectar1->setEnabled(false);
            return;
        }
    }
    SB->setTexto(2, QString());

    UDFoto->setPosition(FPersonagem);
    lblJogador1->setText(FApelido);
    // A folder that is gone lists nothing, so "<Aleatório>" never picks a stale name.
    MidList->setDirectory(FPastaMusicas);
    iniciaMusicaDoPreparo();
}
