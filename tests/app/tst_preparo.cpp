// The board's set-up: settings read and corrected, card backs, the lock,
// nickname and portrait, the deck check, the music list; and a settings
// write refused by the system.
#include "apoio/arquivos.h"
#include "apoio/limite.h"
#include "apoio/caixas.h"
#include "apoio/espia.h"
#include "apoio/pasta.h"
#include "app/controles.h"
#include "app/erros.h"
#include "app/inifile.h"
#include "app/programa.h"
#include "media/listaarquivos.h"

#include <QFile>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <unistd.h>

namespace {
// Compares pixels: QPixmap has no equality operator, so pictures are turned into QImage, whose ==
// looks at the contents. Two different controls that hold the same drawing therefore count as
// equal.
QImage figura(const TImage *i)
{
    return i->picture().toImage();
}
} // namespace

// Each case calls cria() for a program in a folder of its own, then mostly calls FormActivate() by
// hand, which runs the set-up without waiting for the window system. Results are read from the
// public controls, from the window's inner state through EspiaPrincipal, from the message texts
// gathered in caixas and from the beeps counted in pasta.
class TstPreparo : public QObject
{
    Q_OBJECT

    std::unique_ptr<FechaCaixas> caixas;
    std::unique_ptr<PastaTeste> pasta;
    std::unique_ptr<Programa> prog;
    // Borrowed from prog, never deleted here. It dangles once cleanup() has run, until the next
    // cria() sets it again.
    TfrmPrincipal *f = nullptr;

    // A null ini, the default, leaves the folder without Truco.ini, while an empty but non-null
    // one would write an empty file. Call it once per case: assigning pasta a second time would
    // drop the old folder while the old program still stood on it.
    void cria(const QByteArray &ini = {}, bool comCartas = true)
    {
        pasta = std::make_unique<PastaTeste>(comCartas);
        if (!ini.isNull())
            escreveArquivo(pasta->caminho(QStringLiteral("Truco.ini")), ini);
        prog = std::make_unique<Programa>(pasta->ambiente());
        f = prog->frmPrincipal;
    }

private slots:
    // The message box catcher stands before any program exists, so a box opened while one is being
    // built is covered too.
    void init() { caixas = std::make_unique<FechaCaixas>(); }
    void cleanup()
    {
        // The program goes before the folder it was built on, and the catcher goes last, so that a
        // box raised during the tear-down cannot block the run.
        prog.reset();
        pasta.reset();
        caixas.reset();
    }

    void semArquivo()
    {
        cria();
        f->FormActivate();
        EspiaPrincipal e{*f};
        QCOMPARE(e.personagem(), 1);
        QCOMPARE(e.baralho(), 1);
        QCOMPARE(e.apelido(), QStringLiteral("Jogador1"));
        QCOMPARE(e.musica(), QStringLiteral("<Nenhuma>"));
        QVERIFY(e.som());
        // QIcon cannot be compared directly, so both sides are drawn at 16 pixels. Image 3 is the
        // one for sound on and image 4 for sound off, as the data-driven case below expects.
        QCOMPARE(f->btnMusica->icon().pixmap(16).toImage(), QIcon(f->imFerramentas.imagem(3)).pixmap(16).toImage());
        QCOMPARE(f->lblJogador1->text(), QStringLiteral("Jogador1"));
        QCOMPARE(figura(f->Cara1), figura(f->Perso[0]));
        QCOMPARE(f->UDFoto->position(), 1);
        QCOMPARE(e.pastaPrograma(), pasta->dir.path() + QLatin1Char('/'));
        QCOMPARE(e.pastaMusicas(), pasta->dir.path() + QStringLiteral("/Musicas/"));
        // Falling back to the defaults must not create the file; only a change made by the player
        // writes it.
        QVERIFY(!QFile::exists(pasta->caminho(QStringLiteral("Truco.ini"))));
        QCOMPARE(f->SB->texto(2), QString());
        QVERIFY(caixas->textos.isEmpty());
        QCOMPARE(pasta->bipes, 0);
    }

    void valoresLidosECorrigidos_data()
    {
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<int>("personagem");
        QTest::addColumn<int>("baralho");
        QTest::addColumn<QString>("apelido");
        QTest::addColumn<bool>("som");
        QTest::newRow("tudo certo") << QByteArray("[Truco]\r\nPersonagem=5\r\nBaralho=2\r\nApelido=Ana\r\nSom=0\r\n")
                                    << 5 << 2 << "Ana" << false;
        // Values out of range go back to the default, not to the nearest valid one: portrait 9
        // becomes 1, not 8. An empty nickname counts as none, and a sound value that is not a
        // number leaves the sound on.
        QTest::newRow("fora da faixa") << QByteArray("[truco]\nPERSONAGEM=9\nbaralho=5\nApelido=\nSom=yes\n")
                                       << 1 << 1 << "Jogador1" << true;
        // Numbers may be written in hexadecimal with either prefix: 0x8 gives portrait 8 and $3
        // gives card back 3.
        QTest::newRow("hexadecimal") << QByteArray("[Truco]\r\nPersonagem=0x8\r\nBaralho=$3\r\n") << 8 << 3
                                     << "Jogador1" << true;
        // The nickname has 15 characters and is cut to the first 12, which leaves QuinzeLetras.
        QTest::newRow("apelido longo") << QByteArray("[Truco]\r\nApelido=QuinzeLetrasAB\xE7\r\n") << 1 << 1
                                       << "QuinzeLetras" << true;
        // The length is given because the bytes begin with a NUL, where a constructor that takes a
        // plain C string would stop and yield nothing.
        QTest::newRow("lixo binario") << QByteArray("\x00\xFF\x13[\x01=\x02\xFE\x80", 10) << 1 << 1 << "Jogador1" << true;
    }
    void valoresLidosECorrigidos()
    {
        QFETCH(QByteArray, ini);
        QFETCH(int, personagem);
        QFETCH(int, baralho);
        QFETCH(QString, apelido);
        QFETCH(bool, som);
        cria(ini);
        f->FormActivate();
        EspiaPrincipal e{*f};
        QCOMPARE(e.personagem(), personagem);
        QCOMPARE(e.baralho(), baralho);
        QCOMPARE(e.apelido(), apelido);
        QCOMPARE(f->lblJogador1->text(), apelido);
        QCOMPARE(e.som(), som);
        QCOMPARE(f->btnMusica->icon().pixmap(16).toImage(),
                 QIcon(f->imFerramentas.imagem(som ? 3 : 4)).pixmap(16).toImage());
        // Settings count portraits from 1 and Perso counts from 0, so Personagem=5 must show
        // Perso[4].
        QCOMPARE(figura(f->Cara1), figura(f->Perso[personagem - 1]));
        QCOMPARE(f->UDFoto->position(), personagem);
        // Corrections stay in memory: the file is as it was.
        QCOMPARE(leArquivo(pasta->caminho(QStringLiteral("Truco.ini"))), ini);
    }

    void versoEscolhidoNasSeisCartas()
    {
        cria("[Truco]\r\nBaralho=3\r\n");
        f->FormActivate();
        for (TImage *c : {f->opCarta1, f->opCarta2, f->opCarta3, f->suaCarta1, f->suaCarta2, f->suaCarta3})
            QCOMPARE(figura(c), figura(f->Baralho[2]));
        // Without this the loop above would prove nothing: if the backs were all the same drawing,
        // it would pass whatever the setting.
        QVERIFY(figura(f->Baralho[2]) != figura(f->Baralho[0]));
    }

    void mesaResetadaETravada()
    {
        cria();
        EspiaPrincipal e{*f};
        // The flags, labels and first slot are dirtied beforehand, so the checks after
        // FormActivate() see a real reset and not merely the state left by creation.
        e.encobrir() = e.corteLocal() = e.correu() = true;
        for (QLabel *l : {f->lblRodada1, f->lblRodada2, f->lblRodada3, f->lblResultado})
            l->setText(QStringLiteral("Fulano"));
        f->Carta1->setPicture(f->Baralho[1]->picture());
        f->FormActivate();
        QVERIFY(!e.encobrir() && !e.corteLocal() && !e.correu());
        for (QLabel *l : {f->lblCarta1, f->lblCarta2, f->lblRodada1, f->lblRodada2, f->lblRodada3, f->lblResultado})
            QVERIFY2(l->text().isEmpty(), qPrintable(l->objectName()));
        QVERIFY(!f->Carta1->temPicture());
        for (QWidget *w : {static_cast<QWidget *>(f->suaCarta1), static_cast<QWidget *>(f->btnTruco),
                           static_cast<QWidget *>(f->btnCorrer), static_cast<QWidget *>(f->tombCarta)})
            QVERIFY(!w->isEnabled());
        QCOMPARE(f->lblEncobre->palette().color(QPalette::WindowText), QColor(Qt::black));
        QCOMPARE(e.valores()[1], std::uint8_t(8));
        QVERIFY(f->btnConectar->isEnabled() && f->Conectar1->isEnabled());
    }

    void cartaFaltando()
    {
        cria();
        QVERIFY(QFile::remove(pasta->caminho(QStringLiteral("Cartas/Kouro.bmp"))));
        f->FormActivate();
        QCOMPARE(pasta->bipes, 1);
        QCOMPARE(caixas->textos, QStringList{QStringLiteral("Faltando Cartas no seu Baralho... Por Favor, Verifique!!")});
        QVERIFY(!f->btnConectar->isEnabled());
        QVERIFY(!f->Servidor1->isEnabled());
        QVERIFY(!f->Conectar1->isEnabled());
        QVERIFY(!f->Desconectar1->isEnabled());
        QVERIFY(f->Preferencia->isEnabled());
        QCOMPARE(f->SB->texto(2), QStringLiteral("Verificando Baralho..."));
        // "Carta" is the text the label is created with. The nickname is written only after the
        // deck check passes, so it must not have appeared yet.
        QCOMPARE(f->lblJogador1->text(), QStringLiteral("Carta"));
        // Steps before the check did run.
        QCOMPARE(figura(f->Cara1), figura(f->Perso[0]));
        // A later successful set-up does not enable them again.
        QVERIFY(QFile::copy(QStringLiteral(TRUCO_CARTAS "/Kouro.bmp"), pasta->caminho(QStringLiteral("Cartas/Kouro.bmp"))));
        f->FormActivate();
        QCOMPARE(pasta->bipes, 1);
        QCOMPARE(f->lblJogador1->text(), QStringLiteral("Jogador1"));
        QVERIFY(!f->btnConectar->isEnabled());
    }

    void semPastaDeCartas()
    {
        cria({}, false);
        f->FormActivate();
        QCOMPARE(pasta->bipes, 1);
        // One box for the whole deck, not one for each missing card.
        QCOMPARE(caixas->textos.size(), 1);
    }

    void listaDeMusicas()
    {
        cria();
        QDir().mkpath(pasta->caminho(QStringLiteral("Musicas")));
        // Created out of order and with mixed-case extensions: the list must come out sorted,
        // accept .mid in whatever case and leave the text file out.
        for (const char *n : {"b.mid", "A.MID", "c.Mid", "leia.txt"})
            escreveArquivo(pasta->caminho(QStringLiteral("Musicas/") + QLatin1String(n)), "MThd");
        f->FormActivate();
        QCOMPARE(f->MidList->Items(), (QStringList{QStringLiteral("A.MID"), QStringLiteral("b.mid"), QStringLiteral("c.Mid")}));
    }

    void rodaSoNaPrimeiraAtivacao()
    {
        cria("[Truco]\r\nApelido=Primeiro\r\n");
        f->show();
        f->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f));
        QTRY_COMPARE(f->lblJogador1->text(), QStringLiteral("Primeiro"));
        escreveArquivo(pasta->caminho(QStringLiteral("Truco.ini")), "[Truco]\r\nApelido=Segundo\r\n");
        // The box takes the activation from the window and gives it back on closing. The file now
        // holds another nickname, so a second set-up would show "Segundo".
        QMessageBox::information(f, TituloAplicacao, QStringLiteral("qualquer"));
        f->activateWindow();
        QTest::qWait(50);
        QCOMPARE(f->lblJogador1->text(), QStringLiteral("Primeiro"));
    }

    void setasGravamRetrato()
    {
        cria();
        f->FormActivate();
        f->UDFoto->pressiona(TUpDown::Botao::Proximo);
        QCOMPARE(figura(f->Cara1), figura(f->Perso[1]));
        QVERIFY(leArquivo(pasta->caminho(QStringLiteral("Truco.ini"))).contains("Personagem=2\r\n"));
        // At 8 the upper arrow does nothing.
        f->UDFoto->setPosition(8);
        f->UDFotoClick();
        const QByteArray antes = leArquivo(pasta->caminho(QStringLiteral("Truco.ini")));
        QVERIFY(antes.contains("Personagem=8"));
        f->UDFoto->pressiona(TUpDown::Botao::Proximo);
        QCOMPARE(leArquivo(pasta->caminho(QStringLiteral("Truco.ini"))), antes);
        QCOMPARE(f->UDFoto->position(), 8);
    }

    void gravacaoRecusada()
    {
        if (geteuid() == 0)
            QSKIP("permission bits do not bind root");
        cria();
        f->FormActivate();
        QFile::setPermissions(pasta->dir.path(), QFile::ReadOwner | QFile::ExeOwner);
        f->UDFoto->pressiona(TUpDown::Botao::Proximo);
        // Write permission comes back before any check, since a failing check returns at once and
        // would leave a folder that cannot be emptied.
        QFile::setPermissions(pasta->dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QCOMPARE(caixas->textos.size(), 1);
        QCOMPARE(caixas->textos[0], QStringLiteral("Incapaz de gravar para Truco.ini"));   // not the whole path
        QCOMPARE(figura(f->Cara1), figura(f->Perso[1]));   // the steps before the write stand
        QVERIFY(!QFile::exists(pasta->caminho(QStringLiteral("Truco.ini"))));
    }

    void discoCheio()
    {
#ifdef Q_OS_UNIX
        cria();
        escreveArquivo(pasta->caminho(QStringLiteral("Truco.ini")), "[Truco]\r\nPersonagem=4\r\nApelido=Zeca\r\n");
        f->FormActivate();
        const QByteArray antes = leArquivo(pasta->caminho(QStringLiteral("Truco.ini")));
        {
            // The limit is confined to this block because it binds the whole process, and the
            // checks below may need to write output of their own.
            const LimiteDeArquivo cheio(0);
            f->UDFoto->pressiona(TUpDown::Botao::Proximo);
        }
        QCOMPARE(caixas->textos.size(), 1);
        QCOMPARE(caixas->textos[0], QStringLiteral("Incapaz de gravar para Truco.ini"));   // not the whole path
        // A failed write must leave the old settings whole, byte for byte, and not a truncated
        // file. The portrait on screen has still moved from 4 to 5, hence Perso[4] below.
        QCOMPARE(leArquivo(pasta->caminho(QStringLiteral("Truco.ini"))), antes);
        QCOMPARE(figura(f->Cara1), figura(f->Perso[4]));
#else
        QSKIP("file size limits are a Unix facility");
#endif
    }

    void erroDeGravacaoParaOHandler()
    {
        // Works as root too: the settings path is a folder.
        cria();
        QDir().mkpath(pasta->caminho(QStringLiteral("Truco.ini")));
        f->FormActivate();
        bool depois = false;
        // UDFotoClick() reports the failed write by throwing, so the line after it is skipped;
        // protegido() catches the exception and shows its message instead of letting it leave the
        // handler.
        protegido(f, [&] {
            f->UDFotoClick();
            depois = true;
        });
        QVERIFY(!depois);
        QCOMPARE(caixas->textos.size(), 1);
        QVERIFY(caixas->textos[0].startsWith(QStringLiteral("Incapaz de gravar para ")));
        // The program goes on.
        QVERIFY(f->btnConectar->isEnabled());
    }
};

QTEST_MAIN(TstPreparo)
#include "tst_preparo.moc"
