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

void TfrmPrincipal::FormActivate()
{
    // A match on the table, restored from its file, is not set up again.
    if (FSessao->retomada().temPartida())
        return;
    FAjustes.pastaPrograma = FAmbiente.pastaPrograma;
    FAjustes.pastaMusicas = FAjustes.pastaPrograma + QStringLiteral("Musicas/");

    // Messages name the settings file as it lies in the program's folder.
    const QString ini = FAmbiente.arquivoPreferencias();
    FIni = ini.startsWith(FAjustes.pastaPrograma)
               ? std::make_unique<TIniFile>(ini, ini.mid(FAjustes.pastaPrograma.size()))
               : std::make_unique<TIniFile>(ini);
    Preferencias p = lePreferencias(*FIni, FSessao->apelido());
    btnMusica->setIcon(QIcon(imFerramentas.imagem(p.som ? 3 : 4)));
    corrigePreferencias(p);
    FSessao->defineRetrato(p.personagem);
    FAjustes.baralho = p.baralho;
    FSessao->defineApelido(p.apelido);
    FAjustes.musica = p.musica;
    FAjustes.som = p.som;
    FAjustes.abrePorta = p.abrePorta;
    FAjustes.soProtegido = p.soProtegido;
    FSessao->defineSoProtegido(p.soProtegido);

    for (QLabel *l : {lblCarta1, lblCarta2, lblRodada1, lblRodada2, lblRodada3, lblResultado})
        l->clear();

    opCarta1->setPicture(Baralho[FAjustes.baralho - 1]->picture());
    for (TImage *c : {opCarta2, opCarta3, suaCarta1, suaCarta2, suaCarta3}) {
        c->setPicture(opCarta1->picture());
        c->setDetalhe({});
    }

    TravaJogo(true);
    partida().reinicia();
    marcaLabel(lblEncobre, false);
    MostraFoto(quint32(FSessao->retrato()), 1);
    CarregaCartas();

    aviso(QStringLiteral("Verificando Baralho..."));
    for (int i = 1; i <= cartas::TotalCartas; ++i) {
        if (!QFileInfo::exists(FAjustes.pastaPrograma + QStringLiteral("Cartas/") + cartas::arquivoCarta(partida().nomes()[i]))) {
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
    aviso(QString());

    UDFoto->setPosition(FSessao->retrato());
    lblJogador1->setText(FSessao->apelido());
    // A folder that is gone lists nothing, so "<Aleatório>" never picks a stale name.
    MidList->setDirectory(FAjustes.pastaMusicas);
    iniciaMusicaDoPreparo();
    retomaGravada();
}
