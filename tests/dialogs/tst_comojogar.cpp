// The how-to-play window: layout, the rules text, the keys, the menu item.
#include "apoio/pasta.h"
#include "app/controles.h"
#include "app/frmprincipal.h"
#include "app/programa.h"
#include "assets/imagens.h"
#include "dialogs/contato.h"
#include "dialogs/frmcomojogar.h"
#include "dialogs/labelemail.h"
#include "dialogs/instrucoes.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

class TstComoJogar : public QObject
{
    Q_OBJECT

    std::unique_ptr<PastaTeste> pasta;
    // Owns the window that d points to, so d is valid only from init to cleanup. Declared after
    // pasta, it is also destroyed before it.
    std::unique_ptr<Programa> prog;
    TfrmComoJogar *d = nullptr;

    // A failed QVERIFY returns from this helper alone: the test is marked as failed, but its
    // caller goes on.
    void abre()
    {
        d->show();
        QVERIFY(QTest::qWaitForWindowExposed(d));
    }

private slots:
    // Runs before each test and each data row, so every one starts with a new program and a window
    // not yet opened by an earlier test.
    void init()
    {
        pasta = std::make_unique<PastaTeste>(false);
        prog = std::make_unique<Programa>(pasta->ambiente());
        d = prog->frmComoJogar;
    }
    void cleanup()
    {
        // The program was built on the folder's environment, so it goes first.
        prog.reset();
        pasta.reset();
    }

    void layout_data()
    {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QRect>("geometria");
        QTest::newRow("Image3") << "Image3" << QRect(7, 2, 327, 173);
        QTest::newRow("Image1") << "Image1" << QRect(48, 179, 32, 20);
        QTest::newRow("Image2") << "Image2" << QRect(269, 179, 32, 20);
        QTest::newRow("txtDados") << "txtDados" << QRect(2, 202, 337, 212);
        QTest::newRow("lblEmail") << "lblEmail" << QRect(222, 415, 113, 13);
        QTest::newRow("btnOK") << "btnOK" << QRect(119, 419, 88, 26);
    }
    void layout()
    {
        QFETCH(QString, nome);
        QFETCH(QRect, geometria);
        auto *w = d->findChild<QWidget *>(nome);
        QVERIFY(w);
        // A geometry is relative to the parent; the expected rectangles mean window coordinates
        // only if the parent is the window itself.
        QCOMPARE(w->parentWidget(), d);
        QCOMPARE(w->geometry(), geometria);
    }

    void janelaETextos()
    {
        QCOMPARE(d->size(), QSize(342, 449));
        QCOMPARE(d->windowTitle(), QStringLiteral("Como Se Joga..."));
        QCOMPARE(d->palette().color(QPalette::Window), QColor(0, 128, 0));
        QCOMPARE(d->Label2->text(), QStringLiteral("Vortexa 91  - Totalmente Brasileiro"));
        QCOMPARE(d->Label2->pos(), QPoint(92, 183));
        // The width depends on the font, so it is bounded instead of fixed: wide enough not to
        // clip the text, yet ending before the right flag. From x = 92 to the flag at 269 that
        // leaves at most 177 pixels.
        QVERIFY(d->Label2->width() >= d->Label2->fontMetrics().horizontalAdvance(d->Label2->text()));
        QVERIFY(d->Label2->geometry().right() < d->Image2->x());
        QCOMPARE(d->Label2->palette().color(QPalette::WindowText), QColor(Qt::black));
        QCOMPARE(d->lblEmail->text(), EmailContato);
        QVERIFY(d->lblEmail->width() >= d->lblEmail->fontMetrics().horizontalAdvance(EmailContato));
        QCOMPARE(d->lblEmail->cor(), TLabelEmail::Branco);
        QCOMPARE(d->btnOK->text(), QStringLiteral("OK"));
        QVERIFY(d->btnOK->isDefault());
        QCOMPARE(d->btnOK->iconSize(), QSize(18, 18));
    }

    void bandeirasSemEscala()
    {
        abre();
        // The picture is 32 x 32 and the boxes are 32 x 20, so the top rows must appear pixel for
        // pixel; squeezing the whole picture into the box would change them.
        const QImage topo = imagens::carrega(QStringLiteral("bandeira")).toImage().copy(0, 0, 32, 20);
        for (TImage *i : {d->Image1, d->Image2})
            QCOMPARE(i->grab().toImage().convertToFormat(topo.format()), topo);
    }

    void textoDasRegras()
    {
        abre();
        QCOMPARE(d->txtDados->toPlainText(), instrucoes::texto());
        QCOMPARE(d->txtDados->font().family(), QStringLiteral("Liberation Mono"));
        QCOMPARE(d->txtDados->font().pixelSize(), 11);
        QCOMPARE(d->txtDados->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        QCOMPARE(d->txtDados->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        // At this font no line is wider than the box.
        const int largura = d->txtDados->viewport()->width() - 2 * int(d->txtDados->document()->documentMargin());
        // The margin was taken off twice, for left and right. With the horizontal bar always off,
        // a wider line could not be read by scrolling sideways.
        for (const QString &linha : instrucoes::texto().split(QLatin1Char('\n')))
            QVERIFY2(d->txtDados->fontMetrics().horizontalAdvance(linha) <= largura, qPrintable(linha));
    }

    void textoSoParaLerECopiar()
    {
        abre();
        d->txtDados->setFocus();
        // Typing and Delete must leave the text as it was, while selecting all and copying must
        // still work.
        QTest::keyClicks(d->txtDados, QStringLiteral("xyz"));
        QTest::keyClick(d->txtDados, Qt::Key_Delete);
        QCOMPARE(d->txtDados->toPlainText(), instrucoes::texto());
        QTest::keyClick(d->txtDados, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(d->txtDados, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), instrucoes::texto());
    }

    void teclas()
    {
        abre();
        QCOMPARE(d->focusWidget(), d->btnOK);   // first opening
        QTest::keyClick(d->btnOK, Qt::Key_Tab);
        QCOMPARE(d->focusWidget(), d->txtDados);
        // Tab has to leave the text box instead of being typed into it.
        QTest::keyClick(d->txtDados, Qt::Key_Tab);
        QCOMPARE(d->focusWidget(), d->btnOK);
        QTest::keyClick(d->btnOK, Qt::Key_Escape);
        // Escape does not close this window, unlike a plain QDialog.
        QVERIFY(d->isVisible());
        // The text box takes Enter itself.
        d->txtDados->setFocus();
        // The button stops being the default while the text box has the focus, so Return there
        // leaves the window open; with the focus back on the button, Return closes it.
        QVERIFY(!d->btnOK->isDefault());
        QTest::keyClick(d->txtDados, Qt::Key_Return);
        QVERIFY(d->isVisible());
        d->btnOK->setFocus();
        QVERIFY(d->btnOK->isDefault());
        QTest::keyClick(d->btnOK, Qt::Key_Return);
        QVERIFY(!d->isVisible());
    }

    void rolagemFicaEntreAberturas()
    {
        abre();
        QScrollBar *barra = d->txtDados->verticalScrollBar();
        barra->setValue(barra->maximum());
        // Without a range to scroll, the last comparison would be 0 with 0 and prove nothing.
        QVERIFY(barra->value() > 0);
        d->btnOK->click();
        // The same window object is shown again, so the bar must still be where it was left.
        abre();
        QCOMPARE(barra->value(), barra->maximum());
    }

    void menuAbreModal()
    {
        bool visto = false;
        // Queued before the menu item is triggered, because a modal window keeps trigger from
        // returning until it closes. The timer fires inside that window's event loop, notes
        // whether it is the active modal one and clicks OK, which lets the test go on.
        QTimer::singleShot(0, d, [&] {
            visto = QApplication::activeModalWidget() == d;
            d->btnOK->click();
        });
        prog->frmPrincipal->ComoJogar1->trigger();
        QVERIFY(visto);
        QVERIFY(!d->isVisible());
    }
};

QTEST_MAIN(TstComoJogar)
#include "tst_comojogar.moc"
