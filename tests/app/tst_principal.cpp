// The board as created: layout, creation handler, portraits, turn lock,
// stake labels and closing.
#include "apoio/espia.h"
#include "apoio/pasta.h"
#include "app/controles.h"
#include "app/locutor.h"
#include "app/programa.h"

#include <QAccessible>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

class TstPrincipal : public QObject
{
    Q_OBJECT

    std::unique_ptr<PastaTeste> pasta;
    // Declared after pasta so that it is destroyed first even without cleanup(): members go in
    // reverse order, and the program must not outlive its folder.
    std::unique_ptr<Programa> programa;
    TfrmPrincipal *f = nullptr;

    template <class T = QWidget>
    T *controle(const char *nome)
    {
        T *w = f->findChild<T *>(QLatin1String(nome));
        if (!w)
            qWarning("control %s missing", nome);
        return w;
    }

private slots:
    void init()
    {
        pasta = std::make_unique<PastaTeste>();
        programa = std::make_unique<Programa>(pasta->ambiente());
        // Borrowed from programa and valid only until cleanup(); taken again for each row because
        // the window is a new one.
        f = programa->frmPrincipal;
    }
    void cleanup()
    {
        // Program first, folder second: the window may still use its files while it closes down.
        programa.reset();
        pasta.reset();
    }

    // Positions are relative to each control's parent, not to the window: Cara2 at 1,1 lies inside
    // its panel. The exception is the chat memos, whose position is measured on the board.
    void layout_data()
    {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QRect>("geometria");
        QTest::addColumn<QString>("texto");
        // The control's name serves both as the row's name and as the lookup key, so a failure
        // names the control. The text defaults to empty, which for a label, button or edit line
        // means that it must be empty.
        auto r = [](const char *n, int x, int y, int w, int h, const char *t = "") {
            QTest::newRow(n) << QString::fromLatin1(n) << QRect(x, y, w, h) << QString::fromUtf8(t);
        };
        r("CoolBar1", 0, 0, 800, 26);
        r("Panel9", 0, 26, 800, 24);
        r("txtServidor", 46, 2, 137, 21, "127.0.0.1");
        r("txtChat", 249, 2, 547, 21);
        r("opCarta1", 203, 66, 71, 96);
        r("opCarta2", 287, 66, 71, 96);
        r("opCarta3", 372, 66, 71, 96);
        r("Panel4", 446, 51, 121, 167);
        r("Panel5", 20, 4, 80, 122);
        r("Cara2", 1, 1, 78, 120);
        r("lblJogador2", 1, 1, 115, 13, "Carta");
        r("Chat2", 567, 51, 217, 127);
        r("suaCarta1", 371, 386, 71, 96);
        r("suaCarta2", 455, 386, 71, 96);
        r("suaCarta3", 541, 386, 71, 96);
        r("btnTruco", 370, 487, 73, 22, "&Trucar");
        r("btnCorrer", 455, 487, 73, 22, "&Correr");
        r("btnEncobre", 541, 487, 73, 22, "&Encobrir");
        r("Panel1", 246, 346, 121, 167);
        r("Cara1", 1, 1, 78, 120);
        r("UDFoto", 102, 4, 16, 121);
        r("lblJogador1", 2, 1, 113, 13, "Carta");
        r("Chat1", 28, 386, 217, 127);
        r("tombCarta", 140, 183, 71, 96);
        r("Carta1", 295, 211, 71, 96);
        r("Carta2", 370, 211, 71, 96);
        r("Carta3", 306, 227, 71, 96);
        r("Carta6", 395, 245, 71, 96);
        r("lblCarta2", 371, 198, 67, 13, "Carta");
        r("Panel7", 23, 70, 134, 89);
        r("Panel8", 0, 0, 133, 17);
        r("Panel10", 621, 396, 85, 74);
        r("lblEncobre", 4, 3, 79, 13, "Encobre");
        r("lblTruco", 1, 20, 81, 13, "Truco");
        r("lblDoze", 2, 57, 81, 13, "Doze");
        r("Image2", 578, 244, 191, 41);
        r("Led1", 3, 309, 16, 16);
        r("Led12", 3, 496, 16, 16);
        r("LedD1", 780, 310, 16, 16);
        r("LedD12", 780, 497, 16, 16);
        r("SB", 0, 515, 800, 19);
    }
    void layout()
    {
        QFETCH(QString, nome);
        QFETCH(QRect, geometria);
        QFETCH(QString, texto);
        // 534 is the board's own height, the status bar's top at 515 plus its 19 pixels. The menu
        // bar takes its height from the same window, so it is added on top; otherwise the bottom
        // strip would sit too high.
        f->resize(800, 534 + f->menuBar()->sizeHint().height());
        QCoreApplication::processEvents();
        QWidget *w = f->findChild<QWidget *>(nome);
        QVERIFY2(w, qPrintable(nome));
        // The chat memos lie in frames of their own, at the same place on the board.
        if (qobject_cast<QPlainTextEdit *>(w))
            QCOMPARE(QRect(w->mapTo(f->AreaCliente, QPoint()), w->size()), geometria);
        else
            QCOMPARE(w->geometry(), geometria);
        // Only labels, buttons and edit lines have their text compared; for other controls the
        // text column is not looked at.
        if (auto *l = qobject_cast<QLabel *>(w))
            QCOMPARE(l->text(), texto);
        else if (auto *b = qobject_cast<QAbstractButton *>(w))
            QCOMPARE(b->text(), texto);
        else if (auto *e = qobject_cast<QLineEdit *>(w))
            QCOMPARE(e->text(), texto);
    }

    void fontes_data()
    {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("familia");
        QTest::addColumn<int>("pixels");
        QTest::addColumn<bool>("negrito");
        auto r = [](const char *n, const char *fam, int px, bool b) {
            QTest::newRow(n) << QString::fromLatin1(n) << QString::fromLatin1(fam) << px << b;
        };
        r("Label1", "Liberation Sans", 11, false);
        r("lblJogador1", "Liberation Sans", 11, true);
        r("Label7", "Liberation Mono", 16, true);
        r("lblPontos2", "Liberation Mono", 21, true);
        r("Chat1", "Liberation Sans", 9, false);
        r("lblRodada1", "Liberation Sans", 11, true);
        r("btnTruco", "Liberation Sans", 11, false);
    }
    void fontes()
    {
        QFETCH(QString, nome);
        QFETCH(QString, familia);
        QFETCH(int, pixels);
        QFETCH(bool, negrito);
        QWidget *w = f->findChild<QWidget *>(nome);
        QVERIFY(w);
        // pixelSize() is -1 for a font set in points, so this also holds the fonts to pixel sizes,
        // which do not change with the screen's resolution.
        QCOMPARE(w->font().pixelSize(), pixels);
        QCOMPARE(w->font().bold(), negrito);
        // QFontInfo gives the family really in use, whereas font().family() would only repeat the
        // one asked for. A machine without the Liberation fonts fails here.
        QCOMPARE(QFontInfo(w->font()).family(), familia);
    }

    void cores()
    {
        QCOMPARE(f->AreaCliente->palette().color(QPalette::Window), QColor(0, 128, 0));
        QCOMPARE(f->lblJogador2->palette().color(QPalette::WindowText), QColor(255, 255, 0));
        QCOMPARE(f->lblJogador2->palette().color(QPalette::Window), QColor(0, 0, 255));
        QCOMPARE(f->Label3->palette().color(QPalette::WindowText), QColor(128, 0, 0));
        QCOMPARE(f->lblRodada1->palette().color(QPalette::WindowText), QColor(0, 0, 255));
        // isHidden() and not isVisible(): the window has not been shown, so isVisible() would be
        // false for every control and prove nothing.
        QVERIFY(f->lblCarta1->isHidden() && f->lblCarta2->isHidden());
        QCOMPARE(f->suaCarta1->cursor().shape(), Qt::PointingHandCursor);
        QVERIFY(f->Chat1->isReadOnly() && f->Chat2->isReadOnly());
    }

    void janelaMaximizadaOuFixa()
    {
        f->mostraMaximizada();
        QVERIFY(f->isMaximized());
        // The window system may apply the new size later, so this check and the next poll instead
        // of reading it once.
        QTRY_VERIFY(f->width() >= 800);
        // The strips follow the window's width; the board stays at the top left.
        QTRY_COMPARE(f->CoolBar1->width(), f->AreaCliente->width());
        // QRect::bottom() is top plus height minus one, hence the -1 for a status bar that touches
        // the lower edge.
        QCOMPARE(f->SB->geometry().bottom(), f->AreaCliente->height() - 1);
        QCOMPARE(f->opCarta1->pos(), QPoint(203, 66));
        f->showNormal();
        const QSize layout(800, 534 + f->menuBar()->sizeHint().height());
        // Equal minimum and maximum sizes are what make the restored window fixed; maximizing has
        // to lift that limit and showNormal() has to bring it back.
        QCOMPARE(f->minimumSize(), layout);
        QCOMPARE(f->maximumSize(), layout);
    }

    void cadaControleTemNomeAcessivel()
    {
        const QList<QWidget *> filhos = f->AreaCliente->findChildren<QWidget *>();
        // Guards against an empty or nearly empty search, with which the loop below would pass
        // without checking anything.
        QVERIFY(filhos.size() > 100);
        for (QWidget *w : filhos) {
            // Controls without a name and those Qt creates inside its own widgets, with names in
            // qt_, are not the program's to describe.
            if (w->objectName().isEmpty() || w->objectName().startsWith(QLatin1String("qt_")))
                continue;
            // The announcer's notification is named by what it says.
            if (std::find(f->Locutor->avisos().begin(), f->Locutor->avisos().end(), w) != f->Locutor->avisos().end())
                continue;
            // Labels the game rewrites are announced by their current text;
            // the scores say whose they are.
            auto *l = qobject_cast<QLabel *>(w);
            // These labels leave accessibleName empty on purpose: a fixed name would hide the
            // changing text from a screen reader. The case writes "07" and asks the accessibility
            // interface for the name, which must end in it; a score may put its owner's name in
            // front.
            if (l && l->accessibleName().isEmpty() && (!l->accessibleDescription().isEmpty() || l->objectName().startsWith(QLatin1String("lblPontos")))) {
                l->setText(QStringLiteral("07"));
                QAccessibleInterface *ai = QAccessible::queryAccessibleInterface(l);
                QVERIFY(ai);
                QVERIFY2(ai->text(QAccessible::Name).endsWith(QStringLiteral("07")), qPrintable(l->objectName()));
                continue;
            }
            QVERIFY2(!w->accessibleName().isEmpty(), qPrintable(w->objectName()));
        }
        QAccessibleInterface *carta = QAccessible::queryAccessibleInterface(f->suaCarta1);
        QCOMPARE(carta->role(), QAccessible::Graphic);
        QCOMPARE(carta->text(QAccessible::Name), QStringLiteral("Sua carta 1"));
        QAccessibleInterface *setas = QAccessible::queryAccessibleInterface(f->UDFoto);
        QCOMPARE(setas->role(), QAccessible::SpinBox);
        // The value is read through the accessibility interface, so the arrows must report their
        // live position and not only their role.
        f->UDFoto->setPosition(4);
        QCOMPARE(setas->valueInterface()->currentValue().toInt(), 4);
        // Pictures of cards never name the card.
        QCOMPARE(f->opCarta1->accessibleName(), QStringLiteral("Carta virada para baixo"));
        QCOMPARE(f->suaCarta2->accessibleName(), QStringLiteral("Sua carta 2"));
    }

    // Tab runs from the board through the cards, the turned card, the play buttons, the chat
    // line, the server address and the two chats; the board has it first.
    void ordemDoFoco()
    {
        const QList<QWidget *> esperada = {f->AreaCliente, f->suaCarta1, f->suaCarta2, f->suaCarta3, f->tombCarta, f->btnTruco,
                                           f->btnCorrer, f->btnEncobre, f->txtChat, f->txtServidor, f->Chat1, f->Chat2};
        QList<QWidget *> ordem;
        QWidget *w = f->AreaCliente;
        // The focus chain is a ring that also holds controls Tab skips, so only those with the Tab
        // policy are kept. The walk ends on returning to the board, or once 13 entries are
        // gathered against the 12 expected, which is already enough to fail the comparison.
        do {
            if (w->focusPolicy() & Qt::TabFocus)
                ordem << w;
            w = w->nextInFocusChain();
        } while (w != f->AreaCliente && ordem.size() <= esperada.size());
        QCOMPARE(ordem, esperada);
        // The window has not been shown, so this is the control that will receive the focus when
        // it first becomes active.
        QCOMPARE(f->focusWidget(), f->AreaCliente);
    }

    // A card that takes the focus and gives it back to the board repaints
    // itself (and the board beneath it), not the board with every control on it.
    void focoNaoRepintaAMesa()
    {
        f->show();
        f->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f));
        f->suaCarta1->show();
        // A hidden or disabled control cannot take the focus, so the card is shown and unlocked
        // before the focus is moved around.
        f->suaCarta1->setEnabled(true);
        f->AreaCliente->setFocus();
        QMap<QObject *, QRegion> pinturas;
        // Adds up, for each watched control, the region of every paint event it gets. It returns
        // false so that the painting still happens, and it keeps a reference to pinturas, which is
        // declared earlier and so outlives it. Qt drops the filters when this object is destroyed.
        struct Conta : QObject
        {
            QMap<QObject *, QRegion> &n;
            explicit Conta(QMap<QObject *, QRegion> &m) : n(m) {}
            bool eventFilter(QObject *o, QEvent *e) override
            {
                if (e->type() == QEvent::Paint)
                    n[o] += static_cast<QPaintEvent *>(e)->region();
                return false;
            }
        } conta(pinturas);
        const QList<QWidget *> vigiados = {f->AreaCliente, f->suaCarta1, f->Label1, f->lblProtecao, f->btnTruco, f->Chat1};
        for (QWidget *w : vigiados)
            w->installEventFilter(&conta);
        // Let the set-up's repaints pass first.
        for (int i = 0; i < 40; ++i) {
            // Each round starts from an empty map and waits 50 ms; the first round without a paint
            // ends the wait. After 40 rounds, about two seconds, the check below fails rather than
            // blaming the focus for late repaints.
            pinturas.clear();
            QTest::qWait(50);
            if (pinturas.isEmpty())
                break;
        }
        QVERIFY(pinturas.isEmpty());
        // The board holds the focus at the start, so card, board, card makes each of the three
        // steps a real change of focus.
        for (QWidget *foco : {static_cast<QWidget *>(f->suaCarta1), f->AreaCliente, static_cast<QWidget *>(f->suaCarta1)}) {
            foco->setFocus(Qt::MouseFocusReason);
            QCOMPARE(f->focusWidget(), foco);
            QTest::qWait(30);
        }
        QVERIFY(!pinturas.value(f->suaCarta1).isEmpty());   // it shows where the focus is
        QVERIFY(QRegion(f->suaCarta1->geometry()).contains(pinturas.value(f->AreaCliente).boundingRect()));
        // The remaining watched controls must not get a single paint event: one would mean that
        // the whole board was invalidated by the change of focus.
        for (QWidget *w : vigiados)
            if (w != f->suaCarta1 && w != f->AreaCliente)
                QVERIFY2(!pinturas.contains(w), qPrintable(w->objectName()));
    }

    void menus()
    {
        QCOMPARE(f->windowTitle(), QStringLiteral("Vortexa91 - by [KoRVaX] ( Versão 0.01a )"));
        QCOMPARE(f->Arquivo1->title(), QStringLiteral("&Arquivo"));
        QCOMPARE(f->Opes1->title(), QStringLiteral("&Opções"));
        QCOMPARE(f->Ajuda1->title(), QStringLiteral("&Ajuda"));
        QCOMPARE(f->Conectar1->shortcut(), QKeySequence(Qt::Key_F2));
        QCOMPARE(f->Desconectar1->shortcut(), QKeySequence(Qt::Key_F4));
        QCOMPARE(f->Servidor1->shortcut(), QKeySequence(Qt::Key_F5));
        QCOMPARE(f->Servidor1->text(), QStringLiteral("Servidor?"));
        QVERIFY(!f->Servidor1->isChecked());
        QCOMPARE(f->Fechar1->text(), QStringLiteral("&Fechar"));
        QCOMPARE(f->Preferencia->text(), QStringLiteral("&Preferências"));
        QCOMPARE(f->ComoJogar1->text(), QStringLiteral("&Instruções"));
        QCOMPARE(f->Sobre1->text(), QStringLiteral("&Sobre"));
        QVERIFY(f->N1->isSeparator() && f->N2->isSeparator());
        QCOMPARE(f->btnConectar->toolTip(), QStringLiteral("Conectar ao Servidor"));
        QCOMPARE(f->btnNovoJogo->toolTip(), QStringLiteral("Nova Jogada (tecla N)"));
        QCOMPARE(f->txtChat->toolTip(), QStringLiteral("Sua Mensagem (Chat)"));
    }

    void formCreate()
    {
        EspiaPrincipal e{*f};
        QCOMPARE(f->SB->texto(0), QStringLiteral("Vortexa 91 - by [KoRVaX]"));
        QCOMPARE(f->SB->texto(1), QStringLiteral("Cliente"));
        QCOMPARE(f->SB->texto(2), QString());
        QCOMPARE(f->SB->texto(3), QStringLiteral("by [KoRVaX]"));
        QVERIFY(!f->btnDesconectar->isEnabled());
        QVERIFY(!f->btnNovoJogo->isEnabled());
        QVERIFY(f->btnConectar->isEnabled());
        QVERIFY(!f->btnEncobre->isEnabled());
        QVERIFY(!e.identificado());
        QCOMPARE(e.ledFase(), 1);
        QCOMPARE(e.ledPasso(), 0);
        QCOMPARE(f->lblPontos1->text(), QStringLiteral("00"));
        QCOMPARE(f->lblPontos2->text(), QStringLiteral("00"));
        // The unlit picture depends on the stretch: lights 1 to 3 use the first, 4 to 7 the second
        // and 8 to 12 the third. Both columns follow the same split, and light n is element n - 1.
        for (int n = 1; n <= 12; ++n) {
            const TImage *apagado = n <= 3 ? f->imLed1Off : n <= 7 ? f->imLed2off : f->imLed3off;
            QCOMPARE(f->Led[n - 1]->picture().toImage(), apagado->picture().toImage());
            QCOMPARE(f->LedD[n - 1]->picture().toImage(), apagado->picture().toImage());
        }
        QCOMPARE(f->imLed1On->picture().toImage(), f->imAnima.imagem(0).toImage());
        QCOMPARE(f->ImLed2on->picture().toImage(), f->imAnima.imagem(4).toImage());
        QCOMPARE(f->imLed3off->picture().toImage(), f->imAnima.imagem(3).toImage());
        // The animation timers run from creation on; they do not wait for a connection or a game.
        QVERIFY(f->tmAnima->isActive() && f->tmAnima2->isActive());
        // Design-time portraits: the own box shows portrait 6, the opponent's portrait 1.
        QCOMPARE(f->Cara1->picture().toImage(), f->Perso[5]->picture().toImage());
        QCOMPARE(f->Cara2->picture().toImage(), f->Perso[0]->picture().toImage());
        QVERIFY(f->Client->state() == QAbstractSocket::UnconnectedState);
        QVERIFY(!f->Servidor->isListening());
    }

    // The second value picks the box: 1 is Cara1, the player's own, and 2 is Cara2, the
    // opponent's. At creation they show portraits 6 and 1, so a row that expects 6 and 1 says that
    // the call changed nothing. Valid portraits run from 1 to 8.
    void mostraFoto_data()
    {
        QTest::addColumn<uint>("numero");
        QTest::addColumn<int>("quem");
        QTest::addColumn<int>("cara1");   // portrait expected in Cara1, 1-based
        QTest::addColumn<int>("cara2");
        QTest::newRow("terceiro no adversario") << 3u << 2 << 6 << 3;
        QTest::newRow("oitavo no proprio") << 8u << 1 << 8 << 1;
        QTest::newRow("primeiro no proprio") << 1u << 1 << 1 << 1;
        QTest::newRow("nove nao existe") << 9u << 1 << 6 << 1;
        QTest::newRow("zero nao existe") << 0u << 2 << 6 << 1;
        // Read as a signed int this number would be -1 and slip past a test for the upper bound
        // alone, then index before the start of the portraits.
        QTest::newRow("enorme") << 0xFFFFFFFFu << 2 << 6 << 1;
        QTest::newRow("quem invalido") << 4u << 3 << 6 << 1;
        QTest::newRow("quem zero") << 4u << 0 << 6 << 1;
    }
    void mostraFoto()
    {
        QFETCH(uint, numero);
        QFETCH(int, quem);
        QFETCH(int, cara1);
        QFETCH(int, cara2);
        f->MostraFoto(numero, quem);
        QCOMPARE(f->Cara1->picture().toImage(), f->Perso[cara1 - 1]->picture().toImage());
        QCOMPARE(f->Cara2->picture().toImage(), f->Perso[cara2 - 1]->picture().toImage());
    }

    void travaJogo_data()
    {
        QTest::addColumn<bool>("jaTrucou");
        QTest::addColumn<QString>("pontos1");
        QTest::addColumn<QString>("pontos2");
        QTest::addColumn<bool>("trucoLivre");
        QTest::newRow("normal") << false << "00" << "00" << true;
        QTest::newRow("ja trucou") << true << "03" << "05" << false;
        QTest::newRow("onze proprio") << false << "11" << "04" << false;
        QTest::newRow("onze adversario") << false << "02" << "11" << false;
        QTest::newRow("dez nao trava") << false << "10" << "10" << true;
    }
    void travaJogo()
    {
        QFETCH(bool, jaTrucou);
        QFETCH(QString, pontos1);
        QFETCH(QString, pontos2);
        QFETCH(bool, trucoLivre);
        EspiaPrincipal e{*f};
        e.jaTrucou() = jaTrucou;
        e.definePontos(true, regras::lePlacar(pontos1));
        e.definePontos(false, regras::lePlacar(pontos2));
        const QList<QWidget *> outros = {f->opCarta1, f->opCarta2, f->opCarta3, f->suaCarta1, f->suaCarta2,
                                         f->suaCarta3, f->Carta1, f->Carta2, f->tombCarta, f->btnCorrer};
        f->SB->setTexto(2, QStringLiteral("antes"));
        f->TravaJogo(true);
        for (QWidget *w : outros)
            QVERIFY2(!w->isEnabled(), qPrintable(w->objectName()));
        QVERIFY(!f->btnTruco->isEnabled());
        QCOMPARE(f->SB->texto(2), QStringLiteral("antes"));   // locking keeps the prompt

        for (int vez = 0; vez < 2; ++vez) {
            f->TravaJogo(false);
            QCOMPARE(f->SB->texto(2), QStringLiteral("Sua Vez..."));
            for (QWidget *w : outros)
                QVERIFY2(w->isEnabled(), qPrintable(w->objectName()));
            QCOMPARE(f->btnTruco->isEnabled(), trucoLivre);
        }
        QVERIFY(!f->btnEncobre->isEnabled());   // not part of the lock
    }

    void ledTruco_data()
    {
        QTest::addColumn<regras::Nivel>("nivel");
        QTest::addColumn<QList<bool>>("acesas");
        QTest::newRow("nenhum") << regras::Nivel::Nenhum << QList<bool>{false, false, false, false};
        QTest::newRow("so truco") << regras::Nivel::Truco << QList<bool>{true, false, false, false};
        QTest::newRow("truco e seis") << regras::Nivel::Seis << QList<bool>{true, true, false, false};
        QTest::newRow("todos") << regras::Nivel::Doze << QList<bool>{true, true, true, true};
    }
    void ledTruco()
    {
        QFETCH(regras::Nivel, nivel);
        QFETCH(QList<bool>, acesas);
        EspiaPrincipal e{*f};
        e.nivel() = nivel;
        f->LedTruco();
        const QLabel *labels[] = {f->lblTruco, f->lblSeis, f->lblNove, f->lblDoze};
        for (int i = 0; i < 4; ++i)
            QCOMPARE(labels[i]->palette().color(QPalette::WindowText), acesas[i] ? QColor(0, 0, 255) : QColor(0, 0, 0));
        // Repainting after the level drops turns the labels black again.
        e.nivel() = regras::Nivel::Nenhum;
        f->LedTruco();
        for (const QLabel *l : labels)
            QCOMPARE(l->palette().color(QPalette::WindowText), QColor(0, 0, 0));
    }

    // Before the set-up the table is already as the set-up leaves it: the
    // first two slots empty, the others hidden.
    void mesaAoCriar()
    {
        // isHidden() tells whether a slot was hidden itself, which works although the window is
        // not on screen.
        QVERIFY(!f->Carta1->isHidden() && !f->Carta2->isHidden());
        for (TImage *c : {f->Carta3, f->Carta4, f->Carta5, f->Carta6})
            QVERIFY(c->isHidden());
        for (TImage *c : {f->Carta1, f->Carta2, f->Carta3, f->Carta4, f->Carta5, f->Carta6})
            QVERIFY(!c->temPicture());
    }

    void carregaCartas()
    {
        EspiaPrincipal e{*f};
        // Every slot gets a picture and is shown, one hand card is hidden and the prompt is
        // filled, so that each thing CarregaCartas() must undo is really there to be undone.
        for (TImage *c : {f->Carta1, f->Carta2, f->Carta3, f->Carta4, f->Carta5, f->Carta6}) {
            c->setPicture(f->Baralho[1]->picture());
            c->show();
        }
        f->tombCarta->setPicture(f->Baralho[2]->picture());
        f->suaCarta1->hide();
        f->SB->setTexto(2, QStringLiteral("Sua Vez..."));
        f->CarregaCartas();
        // The turned card must be set before AtribuiManilhas(), which works from it. With a K
        // turned, the next rank is A, as AchaMaior() confirms below, so the aces rise: Azap to 14
        // and Aouro to 11.
        e.tombo() = QStringLiteral("Kouro");
        f->AtribuiManilhas();
        QCOMPARE(int(e.valores()[f->LocalizaCarta(QStringLiteral("Azap"), true)]), 14);
        QCOMPARE(int(e.valores()[f->LocalizaCarta(QStringLiteral("Aouro"), true)]), 11);

        // The second load must rebuild the values from scratch; if it kept the raised ones, the
        // aces would still count as manilhas in a hand with another turned card.
        f->CarregaCartas();
        QCOMPARE(int(e.valores()[1]), 8);   // the last hand's manilhas are gone
        QCOMPARE(int(e.valores()[0]), 0);
        QCOMPARE(f->LocalizaCarta(QStringLiteral("Q"), false), 29);
        QCOMPARE(f->AchaMaior(QStringLiteral("K")), QStringLiteral("A"));
        QVERIFY(!f->suaCarta1->isHidden());
        for (TImage *c : {f->Carta1, f->Carta2, f->Carta3, f->Carta4, f->Carta5, f->Carta6})
            QVERIFY(!c->temPicture());
        QVERIFY(!f->Carta1->isHidden() && !f->Carta2->isHidden());
        for (TImage *c : {f->Carta3, f->Carta4, f->Carta5, f->Carta6})
            QVERIFY(c->isHidden());
        QVERIFY(f->tombCarta->temPicture());   // left alone
        QCOMPARE(f->SB->texto(2), QString());
    }

    void fecharDesativaSocketsEFecha()
    {
        f->show();
        // A real listener on a port the system picks, so the case depends on no fixed number. It
        // never has to accept: the system completes the connection while it waits in the queue.
        QTcpServer ouvinte;
        QVERIFY(ouvinte.listen(QHostAddress::LocalHost));
        f->Client->connectToHost(QHostAddress::LocalHost, ouvinte.serverPort());
        QVERIFY(f->Client->waitForConnected(3000));
        QVERIFY(f->Servidor->listen(QHostAddress::LocalHost));
        // Set up before the trigger, because a spy records only what is emitted after it is
        // created.
        QSignalSpy fechada(f, &TfrmPrincipal::fechada);
        f->Fechar1->trigger();
        // Checked straight after the trigger with no event loop in between, so closing has to drop
        // the connection and the listener at once and not leave them to a later event.
        QCOMPARE(f->Client->state(), QAbstractSocket::UnconnectedState);
        QVERIFY(!f->Servidor->isListening());
        QVERIFY(!f->isVisible());
        QCOMPARE(fechada.count(), 1);
        EspiaPrincipal e{*f};
        QVERIFY(!e.ini());
    }

    void botaoFecharTambemLibera()
    {
        f->show();
        f->FormActivate();
        EspiaPrincipal e{*f};
        QVERIFY(e.ini());
        // close() takes the same road as the title bar's button, without the menu action. The
        // settings object that FormActivate() opened must be released on this way out too.
        f->close();
        QVERIFY(!e.ini());
    }
};

// The generated .moc is included below because the Q_OBJECT class is defined in this source and
// not in a header; without it the test slots would have no meta-object code to link with.
QTEST_MAIN(TstPrincipal)
#include "tst_principal.moc"
