// The Preferences dialog: layout, opening from the board's values, the
// arrows, cancelling, the nickname check, saving and the set-up after it.
#include "apoio/arquivos.h"
#include "apoio/caixas.h"
#include "apoio/espia.h"
#include "apoio/pasta.h"
#include "app/controles.h"
#include "app/programa.h"
#include "dialogs/frmconfigura.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

namespace {
// Turns the control's picture into a QImage, because QImage's == compares size and pixels. Two
// separately loaded copies of one picture therefore count as equal, and a failing QCOMPARE means
// that the picture shown is really different.
QImage figura(const TImage *i)
{
    return i->picture().toImage();
}
} // namespace

class TstConfigura : public QObject
{
    Q_OBJECT

    std::unique_ptr<FechaCaixas> caixas;
    // The folder the program runs on. prog is built from its ambiente(), so the folder has to be
    // created first and released last.
    std::unique_ptr<PastaTeste> pasta;
    std::unique_ptr<Programa> prog;
    // f and d are borrowed from prog. They dangle after prog.reset() until the next cria() sets
    // them again.
    TfrmPrincipal *f = nullptr;
    TfrmConfigura *d = nullptr;

    // A copy whose board has run its set-up over `ini` and the music files.
    void cria(const QByteArray &ini = {}, const QStringList &musicas = {}, bool semUmaCarta = false)
    {
        // A second cria() in the same test destroys the previous folder right here, before the old
        // program is replaced. Such a test has to call prog.reset() first, as abrePortaNoRoteador
        // does.
        pasta = std::make_unique<PastaTeste>();
        // Null and empty differ here: the default argument is null and leaves no settings file at
        // all, while an empty but non-null array would write a file of zero bytes.
        if (!ini.isNull())
            escreveArquivo(arquivoIni(), ini);
        // With no names given the folder itself is not created, which is the situation the "sem
        // pasta de musicas" row of abertura_data needs.
        if (!musicas.isEmpty())
            QDir().mkpath(pasta->caminho(QStringLiteral("Musicas")));
        // The content is just the four-byte tag that opens a MIDI file. The tests look at file
        // names in the list and never at a tune.
        for (const QString &m : musicas)
            escreveArquivo(pasta->caminho(QStringLiteral("Musicas/") + m), "MThd");
        // The card has to go before the program is built and the set-up runs, so that the very
        // first run already misses it. okSemMudancas counts the beeps this causes.
        if (semUmaCarta)
            QFile::remove(pasta->caminho(QStringLiteral("Cartas/Kouro.bmp")));
        prog = std::make_unique<Programa>(pasta->ambiente());
        f = prog->frmPrincipal;
        d = prog->frmConfigura;
        // Runs the board's activation handler by hand, so the set-up has finished when cria()
        // returns and does not depend on the window system activating a window.
        f->FormActivate();
    }
    QString arquivoIni() const { return pasta->caminho(QStringLiteral("Truco.ini")); }
    void abre()
    {
        // show() returns at once, which lets the test go on working the controls; the modal way in
        // is left to menuAbreModal. A failing QVERIFY in a helper records the failure but leaves
        // only the helper, so the calling test carries on.
        d->show();
        QVERIFY(d->isVisible());
    }
    // Changes all four values in the dialog.
    void mudaTudo()
    {
        // Index 1 is <Aleatório>, which is listed even without music files, so this works after a
        // bare cria(). Each arrow is pressed once: from the default values portrait and card back
        // both go from 1 to 2. Starting at a maximum, the press would change nothing.
        d->txtApelido->setText(QStringLiteral("Outro"));
        d->cbMusica->setCurrentIndex(1);
        d->UDFoto->pressiona(TUpDown::Botao::Proximo);
        d->UDBaralho->pressiona(TUpDown::Botao::Proximo);
    }

private slots:
    void init() { caixas = std::make_unique<FechaCaixas>(); }
    void cleanup()
    {
        // The order matters: the program goes while its folder still exists, and the message box
        // helper goes last, so it is still in place while the program is torn down. Qt calls
        // cleanup() after a failed test too, and reset() on an empty pointer does nothing.
        prog.reset();
        pasta.reset();
        caixas.reset();
    }

    void layout_data()
    {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("pai");
        QTest::addColumn<QRect>("geometria");
        auto r = [](const char *n, const char *pai, int x, int y, int w, int h) {
            QTest::newRow(n) << QString::fromLatin1(n) << QString::fromLatin1(pai) << QRect(x, y, w, h);
        };
        r("txtApelido", "frmConfigura", 2, 18, 150, 21);
        r("cbMusica", "frmConfigura", 2, 57, 149, 22);
        r("chkAbrePorta", "frmConfigura", 2, 88, 158, 20);
        r("chkSoProtegido", "frmConfigura", 2, 112, 158, 34);
        r("GroupBox1", "frmConfigura", 289, 4, 119, 144);
        r("Panel2", "GroupBox1", 6, 15, 80, 122);
        r("Personagem", "Panel2", 1, 1, 78, 120);
        r("UDFoto", "GroupBox1", 92, 15, 16, 121);
        r("GroupBox2", "frmConfigura", 164, 4, 119, 144);
        r("Panel1", "GroupBox2", 6, 15, 80, 122);
        r("Baralho", "Panel1", 1, 1, 78, 120);
        r("UDBaralho", "GroupBox2", 92, 15, 16, 121);
        r("btnOK", "frmConfigura", 311, 155, 95, 24);
        r("btnCancelar", "frmConfigura", 212, 155, 95, 24);
    }
    void layout()
    {
        QFETCH(QString, nome);
        QFETCH(QString, pai);
        QFETCH(QRect, geometria);
        cria();
        auto *w = d->findChild<QWidget *>(nome);
        QVERIFY(w);
        QCOMPARE(w->parentWidget()->objectName(), pai);
        QCOMPARE(w->geometry(), geometria);
    }

    // The boxes' etched frame and caption come with them whenever they are
    // drawn, the dialog shown or not (their contents change when it opens).
    void molduraDosGrupos()
    {
        cria();
        auto moldura = [](QGroupBox *g) {
            QImage i(g->size(), QImage::Format_ARGB32);
            i.fill(Qt::transparent);
            // Passing DrawWindowBackground alone leaves out DrawChildren, which is part of the
            // default flags. The image then holds the box's own frame and caption, and a portrait
            // or card back that changes on opening cannot upset the comparison.
            g->render(&i, {}, {}, QWidget::DrawWindowBackground);
            return i;
        };
        for (QGroupBox *g : {d->GroupBox1, d->GroupBox2}) {
            // For GroupBox1 this is taken before the dialog has ever been shown; for GroupBox2 the
            // dialog has by then been shown and hidden once.
            const QImage antes = moldura(g);
            // Two images without any frame would also be equal, so the style sheet is checked for
            // the etched border as well.
            QVERIFY(g->styleSheet().contains(QLatin1String("groove")));
            abre();
            QCOMPARE(moldura(g), antes);
            d->hide();
        }
    }

    void janelaETextos()
    {
        cria();
        QCOMPARE(d->size(), QSize(412, 183));
        QCOMPARE(d->windowTitle(), QStringLiteral("Preferências"));
        QCOMPARE(d->GroupBox1->title(), QStringLiteral(" Personagem "));
        QCOMPARE(d->GroupBox2->title(), QStringLiteral(" Baralho "));
        QCOMPARE(d->btnOK->text(), QStringLiteral("&Ok"));
        QCOMPARE(d->btnCancelar->text(), QStringLiteral("&Cancelar"));
        // Captions at their places, never cut.
        for (QLabel *l : {d->Label1, d->Label2}) {
            // Measured with the font the label really has, so the check holds whatever font the
            // system supplies.
            QVERIFY(l->width() >= l->fontMetrics().horizontalAdvance(l->text()));
            QVERIFY(l->height() >= l->fontMetrics().height());
        }
        QCOMPARE(d->Label1->pos(), QPoint(3, 3));
        QCOMPARE(d->Label1->text(), QStringLiteral("Apelido"));
        QCOMPARE(d->Label2->pos(), QPoint(2, 42));
        QCOMPARE(d->Label2->text(), QStringLiteral("Música"));
        for (QPushButton *b : {d->btnOK, d->btnCancelar}) {
            QCOMPARE(b->iconSize(), QSize(18, 18));
            const QIcon i = b->icon();
            // The disabled icon has to look different from the normal one at the size the button
            // uses, otherwise a disabled button would not be recognised by its picture.
            QVERIFY(i.pixmap(18, QIcon::Normal).toImage() != i.pixmap(18, QIcon::Disabled).toImage());
            // Enter in a dialog presses its default button. Neither button may be one, which is
            // what enterNaoSalva relies on.
            QVERIFY(!b->isDefault());
        }
        // These limits match the board's pictures, where position n shows element n - 1: portraits
        // 1 to 8 use Perso[0] to Perso[7], card backs 1 to 4 use Baralho[0] to Baralho[3].
        QCOMPARE(d->UDFoto->min(), 1);
        QCOMPARE(d->UDFoto->max(), 8);
        QCOMPARE(d->UDBaralho->min(), 1);
        QCOMPARE(d->UDBaralho->max(), 4);
        QVERIFY(!d->cbMusica->isEditable());
        abre();
        QCOMPARE(d->cbMusica->view()->sizeHintForRow(0), 16);
    }

    void ordemDeTabulacao()
    {
        cria();
        const QList<QWidget *> esperada{d->txtApelido, d->cbMusica, d->chkAbrePorta, d->chkSoProtegido, d->UDFoto, d->UDBaralho, d->btnOK, d->btnCancelar};
        QWidget *w = d->txtApelido;
        for (int i = 1; i < esperada.size(); ++i) {
            do
                w = w->nextInFocusChain();
            while (!(w->focusPolicy() & Qt::TabFocus));
            QCOMPARE(w, esperada[i]);
        }
    }

    void apelidoDeDozeLetras()
    {
        cria();
        abre();
        d->txtApelido->clear();
        // Fifteen letters are typed and the first twelve stay: "QuinzeLetras" is 6 + 6. Typing and
        // inserting are tried separately because one arrives key by key and the other as a whole
        // text that has to be cut.
        QTest::keyClicks(d->txtApelido, QStringLiteral("QuinzeLetrasABC"));
        QCOMPARE(d->txtApelido->text(), QStringLiteral("QuinzeLetras"));
        d->txtApelido->clear();
        d->txtApelido->insert(QStringLiteral("ColadoComQuinze"));   // what a paste does
        QCOMPARE(d->txtApelido->text(), QStringLiteral("ColadoComQui"));
    }

    void abertura_data()
    {
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<QStringList>("musicas");
        QTest::addColumn<QString>("selecionada");
        const QStringList duas{QStringLiteral("Baiao.mid"), QStringLiteral("Xote.mid")};
        // The file is in Latin-1, where ó is the single byte F3, while the expected text is
        // Unicode. This row fails if the settings are read in another encoding.
        QTest::newRow("aleatorio") << QByteArray("[Truco]\r\nMusica=<Aleat\xF3rio>\r\n") << duas << "<Aleatório>";
        QTest::newRow("arquivo listado") << QByteArray("[Truco]\r\nMusica=Xote.mid\r\n") << duas << "Xote.mid";
        // File names are matched with their case: xote.MID does not select Xote.mid, and the
        // choice falls back to <Nenhuma>, just as for a file that is gone.
        QTest::newRow("outra caixa") << QByteArray("[Truco]\r\nMusica=xote.MID\r\n") << duas << "<Nenhuma>";
        QTest::newRow("arquivo apagado") << QByteArray("[Truco]\r\nMusica=Frevo.mid\r\n") << duas << "<Nenhuma>";
        QTest::newRow("sem pasta de musicas") << QByteArray("[Truco]\r\nMusica=Xote.mid\r\n") << QStringList()
                                              << "<Nenhuma>";
    }
    void abertura()
    {
        QFETCH(QByteArray, ini);
        QFETCH(QStringList, musicas);
        QFETCH(QString, selecionada);
        // The extra keys are simply appended, so each `ini` of the table has to end inside [Truco]
        // and with a line break. Otherwise they would land in another section or run into the
        // Musica line.
        cria(ini + "Personagem=7\r\nBaralho=3\r\nApelido=Zezinho\r\n", musicas);
        abre();
        QStringList itens;
        for (int i = 0; i < d->cbMusica->count(); ++i)
            itens.append(d->cbMusica->itemText(i));
        // The two fixed choices come first and the files after them, so the first file has index
        // 2. gravaNaOrdemEAplica counts on that.
        QCOMPARE(itens, QStringList({QStringLiteral("<Nenhuma>"), QStringLiteral("<Aleatório>")}) + musicas);
        QCOMPARE(d->cbMusica->currentText(), selecionada);
        QCOMPARE(d->txtApelido->text(), QStringLiteral("Zezinho"));
        QCOMPARE(d->UDFoto->position(), 7);
        QCOMPARE(d->UDBaralho->position(), 3);
        // d->Personagem and d->Baralho are the previews in the dialog, f->Perso and f->Baralho the
        // board's picture arrays. Position 7 has to show Perso[6] and position 3 Baralho[2].
        QCOMPARE(figura(d->Personagem), figura(f->Perso[6]));
        QCOMPARE(figura(d->Baralho), figura(f->Baralho[2]));
    }

    void arquivoApagadoGravaNenhuma()
    {
        cria("[Truco]\r\nMusica=Frevo.mid\r\n", {QStringLiteral("Xote.mid")});
        abre();
        // What gets saved is the choice shown in the list. Frevo.mid is not there, so pressing OK
        // without touching anything replaces its name in the file with <Nenhuma>.
        d->btnOK->click();
        QVERIFY(!d->isVisible());
        QVERIFY(leArquivo(arquivoIni()).contains("Musica=<Nenhuma>\r\n"));
    }

    // `foto` picks the portrait arrows, otherwise the card back arrows are used. `inicio` is read
    // from the file and `fim` is the position after one press.
    void setasNasPontas_data()
    {
        QTest::addColumn<bool>("foto");
        QTest::addColumn<int>("inicio");
        QTest::addColumn<bool>("sobe");
        QTest::addColumn<int>("fim");
        QTest::newRow("retrato sobe de 7") << true << 7 << true << 8;
        QTest::newRow("retrato para em 8") << true << 8 << true << 8;
        QTest::newRow("retrato para em 1") << true << 1 << false << 1;
        QTest::newRow("verso sobe de 3") << false << 3 << true << 4;
        QTest::newRow("verso para em 4") << false << 4 << true << 4;
        QTest::newRow("verso para em 1") << false << 1 << false << 1;
        QTest::newRow("verso desce de 2") << false << 2 << false << 1;
    }
    void setasNasPontas()
    {
        QFETCH(bool, foto);
        QFETCH(int, inicio);
        QFETCH(bool, sobe);
        QFETCH(int, fim);
        // The control not under test stays at 1: the row "verso sobe de 3" writes Personagem=1 and
        // Baralho=3.
        const QByteArray ini =
            QStringLiteral("[Truco]\r\nPersonagem=%1\r\nBaralho=%2\r\n").arg(foto ? inicio : 1).arg(foto ? 1 : inicio).toLatin1();
        cria(ini);
        abre();
        TUpDown *u = foto ? d->UDFoto : d->UDBaralho;
        TImage *previa = foto ? d->Personagem : d->Baralho;
        const auto fonte = [&](int n) { return figura(foto ? f->Perso[n - 1] : f->Baralho[n - 1]); };
        QCOMPARE(figura(previa), fonte(inicio));
        QSignalSpy cliques(u, &TUpDown::Click);
        u->pressiona(sobe ? TUpDown::Botao::Proximo : TUpDown::Botao::Anterior);
        QCOMPARE(u->position(), fim);
        // A press against a limit changes nothing and must not emit Click either, so rows with fim
        // equal to inicio expect no signal and the others exactly one.
        QCOMPARE(cliques.size(), fim == inicio ? 0 : 1);
        QCOMPARE(figura(previa), fonte(fim));
        // The keyboard presses the same arrows.
        QTest::keyClick(u, sobe ? Qt::Key_Up : Qt::Key_Down);
        // This is a second press in the same direction. Going up from 7, the first press gave 8
        // and the second is capped at min(9, 8) = 8; going down, the rows have already reached 1.
        QCOMPARE(u->position(), sobe ? std::min(fim + 1, u->max()) : 1);
        // Nothing reaches the file or the board before a save.
        QCOMPARE(leArquivo(arquivoIni()), ini);
        // The board's own portrait still shows the value read from the file. When the card back
        // arrows are tested that is portrait 1, Perso[0].
        QCOMPARE(figura(f->Cara1), figura(f->Perso[(foto ? inicio : 1) - 1]));
    }

    void cancelar_data()
    {
        QTest::addColumn<int>("como");
        QTest::newRow("botao") << 0;
        QTest::newRow("esc") << 1;
        QTest::newRow("caixa de fechar") << 2;
    }
    void cancelar()
    {
        QFETCH(int, como);
        const QByteArray ini("[Truco]\r\nApelido=Velho\r\nPersonagem=3\r\n");
        cria(ini, {QStringLiteral("Xote.mid")});
        abre();
        mudaTudo();
        // Esc is sent to the nickname field, where the user would be typing, so the key has to
        // pass from the field up to the dialog to close it.
        if (como == 0)
            d->btnCancelar->click();
        else if (como == 1)
            QTest::keyClick(d->txtApelido, Qt::Key_Escape);
        else
            d->close();
        QVERIFY(!d->isVisible());
        QCOMPARE(leArquivo(arquivoIni()), ini);
        QCOMPARE(f->lblJogador1->text(), QStringLiteral("Velho"));
        // The controls were left holding "Outro", portrait 4, card back 2 and music index 1.
        // Opening has to load the board's values over them; card back and music were not in the
        // file and come back as their defaults, 1 and index 0.
        abre();
        QCOMPARE(d->txtApelido->text(), QStringLiteral("Velho"));
        QCOMPARE(d->UDFoto->position(), 3);
        QCOMPARE(d->UDBaralho->position(), 1);
        QCOMPARE(d->cbMusica->currentIndex(), 0);
        QCOMPARE(figura(d->Personagem), figura(f->Perso[2]));
    }

    void enterNaoSalva()
    {
        cria();
        abre();
        // Return is tried in the text field and Enter on the focused OK button, the two places
        // where a dialog would usually accept it. Both must leave the dialog open and write
        // nothing.
        QTest::keyClick(d->txtApelido, Qt::Key_Return);
        d->btnOK->setFocus();
        QTest::keyClick(d->btnOK, Qt::Key_Enter);
        QVERIFY(d->isVisible());
        QVERIFY(!QFile::exists(arquivoIni()));
    }

    void apelidoVazio()
    {
        cria();
        abre();
        mudaTudo();
        d->txtApelido->clear();
        // click() does not move the focus. Placing it on OK beforehand makes the later
        // focusWidget() check prove that the refusal itself sent the user back to the nickname.
        d->btnOK->setFocus();
        d->btnOK->click();
        QCOMPARE(caixas->textos, QStringList{TfrmConfigura::ApelidoInvalido});
        QVERIFY(d->isVisible());
        QCOMPARE(d->focusWidget(), d->txtApelido);
        QVERIFY(!QFile::exists(arquivoIni()));
        // The other three changes are still in the dialog.
        QCOMPARE(d->UDFoto->position(), 2);
        QCOMPARE(d->UDBaralho->position(), 2);
        QCOMPARE(d->cbMusica->currentIndex(), 1);
        // The refused save must not have dropped anything: after the name is typed, a second OK
        // writes all four values. Portrait and card back are 2 from one arrow press each, and
        // <Aleatório> is written with the Latin-1 byte F3.
        QTest::keyClicks(d->txtApelido, QStringLiteral("Novo"));
        d->btnOK->click();
        QVERIFY(!d->isVisible());
        QCOMPARE(leArquivo(arquivoIni()),
                 QByteArray("[Truco]\r\nPersonagem=2\r\nBaralho=2\r\nApelido=Novo\r\nMusica=<Aleat\xF3rio>\r\n"));
    }

    void apelidoEmBrancoValeComoDigitado()
    {
        cria();
        abre();
        // Two spaces are not an empty nickname. They are accepted without a message and written
        // untrimmed, so the line ends in both spaces.
        d->txtApelido->setText(QStringLiteral("  "));
        d->btnOK->click();
        QVERIFY(caixas->textos.isEmpty());
        QVERIFY(leArquivo(arquivoIni()).contains("Apelido=  \r\n"));
    }

    void okSemMudancas()
    {
        // A missing card makes every run of the set-up beep once.
        const QByteArray ini("; nota\r\n[Outra]\r\nX=1\r\n[Truco]\r\nSom=0\r\nBaralho=2\r\n");
        cria(ini, {}, true);
        // The first beep comes from the set-up run inside cria(). The count of 2 after OK shows
        // that saving runs the set-up again even when no value was changed.
        QCOMPARE(pasta->bipes, 1);
        abre();
        d->btnOK->click();
        QVERIFY(!d->isVisible());
        QCOMPARE(pasta->bipes, 2);
        // Keys that exist keep their place and the missing ones are appended, so Baralho stays
        // ahead of Personagem here. The note, the other section and Som=0 come through untouched,
        // and the defaults are written out although the user changed nothing.
        QCOMPARE(leArquivo(arquivoIni()),
                 QByteArray("; nota\r\n[Outra]\r\nX=1\r\n[Truco]\r\nSom=0\r\nBaralho=2\r\n"
                            "Personagem=1\r\nApelido=Jogador1\r\nMusica=<Nenhuma>\r\n"));
    }

    void gravaNaOrdemEAplica()
    {
        cria({}, {QStringLiteral("Xote.mid")});
        // A marker text on the board: the set-up clears this label, so finding it empty at the end
        // shows that the set-up ran after the save.
        f->lblRodada1->setText(QStringLiteral("Fulano"));
        abre();
        d->txtApelido->setText(QStringLiteral("Maria"));
        d->cbMusica->setCurrentIndex(2);
        // Four presses take the portrait from 1 to 5, which is Perso[4] on the board. Music index
        // 2 is Xote.mid, the first entry after the two fixed ones.
        for (int i = 0; i < 4; ++i)
            d->UDFoto->pressiona(TUpDown::Botao::Proximo);
        d->UDBaralho->pressiona(TUpDown::Botao::Proximo);
        d->btnOK->click();
        QVERIFY(!d->isVisible());
        QCOMPARE(leArquivo(arquivoIni()),
                 QByteArray("[Truco]\r\nPersonagem=5\r\nBaralho=2\r\nApelido=Maria\r\nMusica=Xote.mid\r\n"));
        // The set-up read them back and applied them.
        EspiaPrincipal e{*f};
        QCOMPARE(e.apelido(), QStringLiteral("Maria"));
        QCOMPARE(e.musica(), QStringLiteral("Xote.mid"));
        QCOMPARE(f->lblJogador1->text(), QStringLiteral("Maria"));
        QCOMPARE(figura(f->Cara1), figura(f->Perso[4]));
        QCOMPARE(figura(f->suaCarta3), figura(f->Baralho[1]));
        QCOMPARE(f->lblRodada1->text(), QString());
        QVERIFY(e.ini());
    }

    // On when the key is missing; written only when the user changes it.
    void abrePortaNoRoteador()
    {
        cria();
        abre();
        QVERIFY(d->chkAbrePorta->isChecked());
        d->chkAbrePorta->setChecked(false);
        d->btnOK->click();
        // The changed key goes after the four regular values. okSemMudancas shows the other half
        // of the rule: an untouched box adds no AbrePorta line.
        QCOMPARE(leArquivo(arquivoIni()), QByteArray("[Truco]\r\nPersonagem=1\r\nBaralho=1\r\nApelido=Jogador1\r\n"
                                                     "Musica=<Nenhuma>\r\nAbrePorta=0\r\n"));
        abre();
        QVERIFY(!d->chkAbrePorta->isChecked());
        d->btnCancelar->click();
        // Any number but 0 is on, as for Som.
        prog.reset();
        // cria() starts over in a new folder, so the AbrePorta=0 saved above is gone and the 2 is
        // what the dialog reads.
        cria("[Truco]\r\nAbrePorta=2\r\n");
        abre();
        QVERIFY(d->chkAbrePorta->isChecked());
    }

    // Off when the key is missing; written only when changed; the session
    // takes it at once. Its words fit the narrow column, said on one line.
    void soProtegido()
    {
        cria();
        abre();
        QCheckBox *c = d->chkSoProtegido;
        QCOMPARE(c->accessibleName(), QStringLiteral("Jogar só protegido com cópias deste programa"));
        QCOMPARE(c->text().replace(QLatin1Char('\n'), QLatin1Char(' ')), c->accessibleName());
        QVERIFY(c->sizeHint().width() <= c->width() && c->sizeHint().height() <= c->height());
        QVERIFY(c->geometry().bottom() < d->btnCancelar->y() && c->geometry().right() < d->GroupBox2->x());
        QVERIFY(!c->isChecked());
        QVERIFY(!EspiaPrincipal{*f}.sessao().soProtegido());
        c->setChecked(true);
        d->btnOK->click();
        QCOMPARE(leArquivo(arquivoIni()), QByteArray("[Truco]\r\nPersonagem=1\r\nBaralho=1\r\nApelido=Jogador1\r\n"
                                                     "Musica=<Nenhuma>\r\nSoProtegido=1\r\n"));
        QVERIFY(EspiaPrincipal{*f}.sessao().soProtegido());
        abre();
        QVERIFY(c->isChecked());
        c->setChecked(false);
        d->btnOK->click();
        QVERIFY(leArquivo(arquivoIni()).endsWith("SoProtegido=0\r\n"));
        QVERIFY(!EspiaPrincipal{*f}.sessao().soProtegido());
    }

    void naoSalvaComAdversarioIdentificado()
    {
        cria();
        abre();
        mudaTudo();
        EspiaPrincipal e{*f};
        // identificado() hands back a reference into the board, so the assignment changes the
        // board's own state. It happens after opening, so the dialog has to check it when OK is
        // pressed and not just when it is shown.
        e.identificado() = true;   // the peer identified itself while the dialog was open
        f->lblRodada1->setText(QStringLiteral("Fulano"));
        d->btnOK->click();
        QCOMPARE(caixas->textos, QStringList{TfrmConfigura::PartidaEmAndamento});
        QVERIFY(d->isVisible());
        QVERIFY(!QFile::exists(arquivoIni()));
        QCOMPARE(f->lblRodada1->text(), QStringLiteral("Fulano"));   // the game was left alone
        // Once the connection has ended the same values can be saved.
        e.identificado() = false;
        // The refusal kept the dialog's contents, so nothing is typed again before this second OK.
        d->btnOK->click();
        QVERIFY(!d->isVisible());
        QVERIFY(leArquivo(arquivoIni()).contains("Apelido=Outro\r\n"));
        QCOMPARE(f->lblJogador1->text(), QStringLiteral("Outro"));
    }

    void gravacaoRecusada()
    {
        // Works as root too: the settings path is a folder.
        cria();
        // The folder is made after cria(), so the first set-up has already run without a settings
        // file and the obstacle is met by the save alone.
        QDir().mkpath(arquivoIni());
        abre();
        f->lblRodada1->setText(QStringLiteral("Fulano"));
        d->btnOK->click();
        QCOMPARE(caixas->textos, QStringList{QStringLiteral("Incapaz de gravar para Truco.ini")});
        QVERIFY(d->isVisible());
        // Saving comes before the set-up, and a failed write stops there. Had the set-up run, it
        // would have cleared this label, as gravaNaOrdemEAplica shows.
        QCOMPARE(f->lblRodada1->text(), QStringLiteral("Fulano"));   // no set-up ran
        QVERIFY(EspiaPrincipal{*f}.ini());
    }

    void menuAbreModal()
    {
        cria();
        bool visto = false;
        // trigger() does not return while the modal dialog is open, so the check is queued
        // beforehand and runs in the dialog's own event loop. Its click on Cancel is what lets
        // trigger() return; without it the test would hang. Capturing `visto` by reference works
        // because the test is still waiting inside trigger() at that moment.
        QTimer::singleShot(0, d, [&] {
            visto = QApplication::activeModalWidget() == d && d->isVisible();
            d->btnCancelar->click();
        });
        f->Preferencia->trigger();
        QVERIFY(visto);
        QVERIFY(!d->isVisible());
    }
};

// Creates the QApplication that widgets need and runs the slots. The .moc include has to follow
// the class, as a class with Q_OBJECT defined in a .cpp file gets its generated code that way.
QTEST_MAIN(TstConfigura)
#include "tst_configura.moc"
