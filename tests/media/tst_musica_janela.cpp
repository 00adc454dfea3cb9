// Background music on the board: the switch, the start of music at the
// set-up, and the player's failures in the standard error box. The player
// plays nowhere here, except where a test names an audio driver.
#include "apoio/arquivos.h"
#include "apoio/caixas.h"
#include "apoio/espia.h"
#include "apoio/pasta.h"
#include "app/programa.h"
#include "media/listaarquivos.h"
#include "media/tocador.h"

#include <QFile>
#include <QSet>
#include <QTest>
#include <QToolButton>

namespace {
// Kept in the order the file list gives, because primeiraPartidaSemMusica compares the two
// directly.
const QStringList Musicas = {QStringLiteral("Ciranda Cirandinha.Mid"), QStringLiteral("Peixe Vivo.Mid"),
                             QStringLiteral("Se Essa Rua.Mid")};

} // namespace

class TstMusicaJanela : public QObject
{
    Q_OBJECT

    std::unique_ptr<FechaCaixas> caixas;
    std::unique_ptr<PastaTeste> pasta;
    std::unique_ptr<Programa> prog;
    // Owned by prog and valid only until prog is reset; cria sets it anew in each test.
    TfrmPrincipal *f = nullptr;

    QString ini() const { return pasta->caminho(QStringLiteral("Truco.ini")); }
    QString musicas() const { return pasta->caminho(QStringLiteral("Musicas")) + QLatin1Char('/'); }

    // A board whose music folder holds the three files of the build.
    void cria(const QByteArray &conteudoIni, bool comMusicas = true, const QStringList &drivers = {})
    {
        // The order matters. The folder, the music and the settings must be in place before
        // FormActivate runs the set-up that reads them, and the drivers go into the Ambiente
        // before Programa receives it. With an empty conteudoIni no settings file is written, as
        // on a first start.
        pasta = std::make_unique<PastaTeste>();
        if (comMusicas) {
            QDir().mkpath(musicas());
            for (const QString &m : Musicas)
                QVERIFY(QFile::copy(QStringLiteral(TRUCO_MUSICAS "/") + m, musicas() + m));
        }
        if (!conteudoIni.isEmpty())
            escreveArquivo(ini(), conteudoIni);
        Ambiente a = pasta->ambiente();
        a.driversAudio = drivers;
        prog = std::make_unique<Programa>(a);
        f = prog->frmPrincipal;
        f->FormActivate();
    }

    // Icons have no comparison of their own, so both are drawn at 16 pixels and compared as
    // images. In these tests image 3 goes with the sound on and image 4 with it off.
    bool mostraImagem(int indice) const
    {
        return f->btnMusica->icon().pixmap(16).toImage() == QIcon(f->imFerramentas.imagem(indice)).pixmap(16).toImage();
    }

    // An open player is not enough: it must be playing, and exactly this file of the test's music
    // folder.
    bool toca(const QString &nome) const
    {
        return f->MP->aberto() && f->MP->tocando() && f->MP->arquivo() == musicas() + nome;
    }

private slots:
    // Must exist before cria, since the set-up itself can raise a box and its text has to land in
    // textos.
    void init() { caixas = std::make_unique<FechaCaixas>(); }
    void cleanup()
    {
        // Reverse order of creation: the board goes while its folder still exists, and caixas goes
        // last so that it still covers the board's end.
        prog.reset();
        pasta.reset();
        caixas.reset();
    }

    // Without settings the sound is on but no music is chosen, so nothing plays. The file list is
    // filled all the same.
    void primeiraPartidaSemMusica()
    {
        cria({});
        QVERIFY(mostraImagem(3));
        QVERIFY(!f->MP->aberto());
        QCOMPARE(f->MidList->Items(), Musicas);
    }

    void chaveComNenhuma()
    {
        cria({});
        f->btnMusica->click();
        QVERIFY(mostraImagem(4));
        QVERIFY(!f->MP->aberto());
        // The line end is part of the match, so the value must be exactly 0.
        QVERIFY(leArquivo(ini()).contains("Som=0\r\n"));
        f->btnMusica->click();
        QVERIFY(mostraImagem(3));
        QVERIFY(!f->MP->aberto());
        QVERIFY(leArquivo(ini()).contains("Som=1\r\n"));
        QVERIFY(caixas->textos.isEmpty());
    }

    // The sound starts off, so the first press has to open the chosen file by itself. Switching
    // off closes the player instead of pausing it.
    void chaveLigaEDesliga()
    {
        cria("[Truco]\r\nMusica=Peixe Vivo.Mid\r\nSom=0\r\n");
        QVERIFY(mostraImagem(4));
        QVERIFY(!f->MP->aberto());
        f->btnMusica->click();
        QVERIFY(mostraImagem(3));
        QVERIFY(toca(QStringLiteral("Peixe Vivo.Mid")));
        QVERIFY(leArquivo(ini()).contains("Som=1\r\n"));
        f->btnMusica->click();
        QVERIFY(!f->MP->aberto());
        QVERIFY(leArquivo(ini()).contains("Som=0\r\n"));
        QVERIFY(caixas->textos.isEmpty());
    }

    void escolhaQueNaoToca_data()
    {
        QTest::addColumn<QByteArray>("conteudoIni");
        QTest::addColumn<bool>("comMusicas");
        QTest::newRow("deleted file") << QByteArray("[Truco]\r\nMusica=Apagada.Mid\r\n") << true;
        // The settings hold single-byte text: \xF3 is the accented o in Latin-1, which would take
        // two bytes in UTF-8. The escape ends at the r, which is no hex digit.
        QTest::newRow("aleatorio, no folder") << QByteArray("[Truco]\r\nMusica=<Aleat\xF3rio>\r\n") << false;
        QTest::newRow("nenhuma") << QByteArray("[Truco]\r\nMusica=<Nenhuma>\r\n") << true;
        // Leads back to a file that exists and plays under its bare name.
        QTest::newRow("a path") << QByteArray("[Truco]\r\nMusica=../Musicas/Peixe Vivo.Mid\r\n") << true;
    }
    void escolhaQueNaoToca()
    {
        QFETCH(QByteArray, conteudoIni);
        QFETCH(bool, comMusicas);
        cria(conteudoIni, comMusicas);
        QVERIFY(!f->MP->aberto());
        // No row sets Som, so the switch starts on: the first press turns it off and the second on
        // again. That takes the same choice through the switch as well as through the set-up.
        f->btnMusica->click();
        f->btnMusica->click();
        QVERIFY(!f->MP->aberto());
        QVERIFY(caixas->textos.isEmpty());
    }

    // Unlike the row without a folder, the folder is there but empty. It is made after cria, so a
    // second set-up is needed to look at it.
    void aleatorioEmPastaVazia()
    {
        cria("[Truco]\r\nMusica=<Aleat\xF3rio>\r\n", false);
        QDir().mkpath(musicas());
        f->FormActivate();
        QVERIFY(!f->MP->aberto());
        QVERIFY(caixas->textos.isEmpty());
    }

    void aleatorioTocaUmaDasTres()
    {
        cria("[Truco]\r\nMusica=<Aleat\xF3rio>\r\n");
        QSet<QString> tocadas;
        // Stops once all three names have been heard. With even draws, 30 starts miss one of them
        // with a chance of about 3 * (2/3)^30, roughly 1 in 60,000. The start inside cria is not
        // counted.
        for (int i = 0; i < 30 && tocadas.size() < 3; ++i) {
            f->FormActivate();
            QVERIFY(f->MP->tocando());
            const QString nome = f->MP->arquivo().mid(musicas().size());
            QVERIFY2(Musicas.contains(nome), qPrintable(f->MP->arquivo()));
            tocadas.insert(nome);
        }
        QCOMPARE(tocadas.size(), 3);
    }

    // A start while a file plays closes it and starts the new choice; a
    // choice that plays nothing stops it.
    void preparoDepoisDasPreferencias()
    {
        cria("[Truco]\r\nMusica=Ciranda Cirandinha.Mid\r\n");
        QVERIFY(toca(QStringLiteral("Ciranda Cirandinha.Mid")));
        escreveArquivo(ini(), "[Truco]\r\nMusica=Se Essa Rua.Mid\r\n");
        // The set-up reads the settings file again, so the new choice takes effect without a new
        // Programa.
        f->FormActivate();
        QVERIFY(toca(QStringLiteral("Se Essa Rua.Mid")));
        escreveArquivo(ini(), "[Truco]\r\nMusica=<Nenhuma>\r\n");
        f->FormActivate();
        QVERIFY(!f->MP->aberto());

        escreveArquivo(ini(), "[Truco]\r\nMusica=Peixe Vivo.Mid\r\n");
        f->FormActivate();
        QVERIFY(toca(QStringLiteral("Peixe Vivo.Mid")));
        // The choice stays the same but its file is gone. The next set-up must stop the music
        // already playing rather than let it run on.
        QVERIFY(QFile::remove(musicas() + QStringLiteral("Peixe Vivo.Mid")));
        f->FormActivate();
        QVERIFY(!f->MP->aberto());
        QVERIFY(caixas->textos.isEmpty());
    }

    void arquivoDanificado()
    {
        // The sound is off so that the set-up leaves the file alone, which can only be written
        // once cria has made the folder. The press is then the first attempt to play it.
        cria("[Truco]\r\nMusica=Ruim.Mid\r\nSom=0\r\n");
        // The opening tag is right and the rest is no header, so the file passes as a choice and
        // fails only in the player.
        escreveArquivo(musicas() + QStringLiteral("Ruim.Mid"), "MThd isto nao e musica");
        f->btnMusica->click();
        QCOMPARE(caixas->textos.size(), 1);
        QVERIFY2(caixas->textos[0].contains(QStringLiteral("MIDI")), qPrintable(caixas->textos[0]));
        // The switch's new state stands; Som is not written.
        QVERIFY(mostraImagem(3));
        QVERIFY(EspiaPrincipal{*f}.som());
        QVERIFY(!f->MP->aberto());
        QVERIFY(leArquivo(ini()).contains("Som=0\r\n"));
        // At the set-up the box shows once and the set-up is over.
        escreveArquivo(ini(), "[Truco]\r\nMusica=Ruim.Mid\r\n");
        // The settings now lack Som, which counts as on, so the set-up tries the file itself and
        // adds one box to the first.
        f->FormActivate();
        QCOMPARE(caixas->textos.size(), 2);
    }

    // Without an audio output the music just does not play: no box at the
    // set-up, the switch shows it off; a press says so in a box, and the
    // settings follow the switch.
    void semSaidaDeAudio_data()
    {
        QTest::addColumn<QByteArray>("conteudoIni");
        QTest::newRow("arquivo") << QByteArray("[Truco]\r\nMusica=Ciranda Cirandinha.Mid\r\n");
        QTest::newRow("aleatorio") << QByteArray("[Truco]\r\nMusica=<Aleat\xF3rio>\r\n");
    }
    void semSaidaDeAudio()
    {
        QFETCH(QByteArray, conteudoIni);
        // The driver named here gives the player no output. The music files are all present, so
        // nothing else keeps them from playing.
        cria(conteudoIni, true, {QStringLiteral("nenhum")});
        const QString SemSaida = QStringLiteral("Nenhuma saída de áudio disponível: a música não pode tocar.");
        // Round 0 looks at the start cria has already made; round 1 runs the set-up again and must
        // find the same.
        for (int preparo = 0; preparo < 2; ++preparo) {   // the start, then a Preferences save
            if (preparo)
                f->FormActivate();
            QCOMPARE(caixas->textos, QStringList());
            QVERIFY(!f->MP->aberto());
            QVERIFY(mostraImagem(4));
            QVERIFY(!EspiaPrincipal{*f}.som());
            // Compared byte for byte: the switch shows off, yet the settings keep the user's
            // choice and gain no Som line.
            QCOMPARE(leArquivo(ini()), conteudoIni);   // the set-up writes nothing
            // The connect button shows that the set-up ran on past the failed music.
            QVERIFY(f->btnConectar->isEnabled());
        }
        // Each press tries to turn the sound on, fails and falls back to off, so the second press
        // brings a second box. A damaged file is handled differently: there the switch stays on
        // and Som is not written.
        for (int vez = 1; vez <= 2; ++vez) {
            f->btnMusica->click();
            QCOMPARE(caixas->textos.size(), vez);
            QCOMPARE(caixas->textos.last(), SemSaida);
            QVERIFY(mostraImagem(4));
            QVERIFY(!EspiaPrincipal{*f}.som());
            QVERIFY(!f->MP->aberto());
            QVERIFY(leArquivo(ini()).contains("Som=0\r\n"));
        }
    }

    void fecharFechaOTocador()
    {
        cria("[Truco]\r\nMusica=Ciranda Cirandinha.Mid\r\n");
        QVERIFY(f->MP->tocando());
        // The player must be closed by the window's closing, while the board still exists, and not
        // only when prog is destroyed.
        f->close();
        QVERIFY(!f->MP->aberto());
    }
};

// The board consists of widgets and icons, so this test needs the full application object, unlike
// the one for the choice alone.
QTEST_MAIN(TstMusicaJanela)
#include "tst_musica_janela.moc"
