// The about box: the drum of rows, the two carriers driven by the box, the
// opening and closing rules, the keys and the menu item.
#include "apoio/pasta.h"
#include "app/controles.h"
#include "app/frmprincipal.h"
#include "app/programa.h"
#include "assets/imagens.h"
#include "dialogs/contato.h"
#include "dialogs/creditos.h"
#include "dialogs/frmsobre.h"
#include "dialogs/labelemail.h"

#include <QPushButton>
#include <QTest>
#include <QTimer>

// Checks the about box of a program built anew for each test: the fixed layout of its twenty
// caption rows, and the two positions that carry credit lines up through them, one row per tick.
// EspiaSobre hands out references to the box's counters, so a test can read a position or line
// number and also set it before a tick. Most of the movement tests call the tick methods
// themselves and compare the rows that show text, which keeps the sequence independent of the
// clock. One test lets the real timers run.
struct EspiaSobre
{
    TfrmSobre &s;
    qint32 &posicao1() { return s.FPosicao1; }
    qint32 &posicao2() { return s.FPosicao2; }
    qint32 &linha1() { return s.FLinha1; }
    qint32 &linha2() { return s.FLinha2; }
};

class TstSobre : public QObject
{
    Q_OBJECT

    std::unique_ptr<PastaTeste> pasta;
    std::unique_ptr<Programa> prog;
    // Points to the box of the current prog; init() sets it again for each test, and nothing here
    // deletes it.
    TfrmSobre *d = nullptr;

    // Rows are numbered from 1 at the top to 20 at the bottom, while the array starts at 0.
    QLabel *fileira(int n) { return d->lblAnim[std::size_t(n - 1)]; }
    // Rows that show something, as row -> text.
    QMap<int, QString> visiveis()
    {
        // A row holding an empty caption is left out, so it looks the same as a row that was never
        // written.
        QMap<int, QString> r;
        for (int n = 1; n <= 20; ++n)
            if (!fileira(n)->text().isEmpty())
                r.insert(n, fileira(n)->text());
        return r;
    }
    // The timers stay idle: the test ticks by hand.
    void abreParado()
    {
        d->show();
        // The stops have to follow show(), because showing the box is what starts both timers.
        d->Timer1->stop();
        d->Timer2->stop();
    }

private slots:
    void init()
    {
        pasta = std::make_unique<PastaTeste>(false);
        prog = std::make_unique<Programa>(pasta->ambiente());
        d = prog->frmSobre;
    }
    void cleanup()
    {
        // The program goes before the folder whose environment it was built with.
        prog.reset();
        pasta.reset();
    }

    void fileiras_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<int>("topo");
        QTest::addColumn<int>("altura");
        QTest::addColumn<int>("fonte");
        QTest::addColumn<bool>("negrito");
        // Top, height and font size in pixels for each row. The rows grow towards the middle and
        // shrink again, like a drum seen from the front; indices 9 and 10, the bold ones, are rows
        // 10 and 11.
        const int t[20][3] = {{3, 8, 7},     {18, 12, 8},   {36, 14, 9},   {53, 15, 11},  {75, 18, 12},
                              {97, 19, 15},  {123, 22, 16}, {149, 22, 17}, {176, 22, 19}, {204, 22, 19},
                              {227, 22, 19}, {254, 22, 19}, {275, 22, 17}, {296, 22, 16}, {316, 19, 15},
                              {336, 18, 12}, {356, 15, 11}, {375, 14, 9},  {390, 12, 8},  {402, 8, 7}};
        for (int i = 0; i < 20; ++i)
            QTest::addRow("lblAnim%d", i + 1) << i + 1 << t[i][0] << t[i][1] << t[i][2] << (i == 9 || i == 10);
    }
    void fileiras()
    {
        QFETCH(int, n);
        QFETCH(int, topo);
        QFETCH(int, altura);
        QFETCH(int, fonte);
        QFETCH(bool, negrito);
        // Looking the label up by object name as well proves that names and array order agree:
        // lblAnim1 has to be element 0.
        QLabel *l = d->findChild<QLabel *>(QStringLiteral("lblAnim%1").arg(n));
        QCOMPARE(l, fileira(n));
        QCOMPARE(l->geometry(), QRect(2, topo, 400, altura));
        QCOMPARE(l->font().pixelSize(), fonte);
        QCOMPARE(l->font().bold(), negrito);
        QCOMPARE(l->font().family(), QStringLiteral("Liberation Serif"));
        QCOMPARE(l->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
        QCOMPARE(l->palette().color(QPalette::WindowText), QColor(Qt::white));
        QVERIFY(!l->autoFillBackground());
        QVERIFY(l->text().isEmpty());
        // The longest credit fits the row's width.
        QVERIFY(l->fontMetrics().horizontalAdvance(creditos::linha(10)) <= l->width());
    }

    void janela()
    {
        QCOMPARE(d->size(), QSize(405, 449));
        QCOMPARE(d->windowTitle(), QStringLiteral("Sobre..."));
        QCOMPARE(d->palette().color(QPalette::Window), QColor(Qt::black));
        QCOMPARE(d->Image2->geometry(), QRect(63, 422, 32, 20));
        QCOMPARE(d->lblEmail->geometry(), QRect(284, 416, 113, 13));
        QCOMPARE(d->lblEmail->text(), EmailContato);
        QCOMPARE(d->lblEmail->cor(), TLabelEmail::Branco);
        QCOMPARE(d->btnOK->geometry(), QRect(160, 420, 88, 26));
        QCOMPARE(d->btnOK->text(), QStringLiteral("OK"));
        QVERIFY(d->btnOK->isDefault());
        d->show();
        QVERIFY(QTest::qWaitForWindowExposed(d));
        // The label shows just the top left 32 x 20 pixels of the picture.
        const QImage topo = imagens::carrega(QStringLiteral("bandeira")).toImage().copy(0, 0, 32, 20);
        // QImage treats images of different formats as unequal, so the grab is converted before
        // the comparison.
        QCOMPARE(d->Image2->grab().toImage().convertToFormat(topo.format()), topo);
    }

    void criacao()
    {
        EspiaSobre e{*d};
        // Positions above 20 lie below the last row and show nothing. From 22 the first carrier
        // needs two ticks to reach row 20, from 28 the second needs eight.
        QCOMPARE(e.posicao1(), 22);
        QCOMPARE(e.posicao2(), 28);
        for (QTimer *t : {d->Timer1, d->Timer2}) {
            QVERIFY(!t->isActive());
            QCOMPARE(t->interval(), 60);
        }
    }

    void abrirEFechar()
    {
        EspiaSobre e{*d};
        // Leftovers of an earlier showing: a caption and two advanced line numbers, which show()
        // has to reset, and a position, which it has to keep.
        fileira(5)->setText(QStringLiteral("resto"));
        e.posicao1() = 12;
        e.linha1() = 9;
        e.linha2() = 14;
        d->show();
        QVERIFY(d->Timer1->isActive() && d->Timer2->isActive());
        QVERIFY(visiveis().isEmpty());
        QCOMPARE(e.linha1(), 1);
        QCOMPARE(e.linha2(), 2);
        QCOMPARE(e.posicao1(), 12);   // positions are not touched
        d->Timer1Timer();
        QCOMPARE(visiveis(), (QMap<int, QString>{{11, creditos::linha(1)}}));
        d->btnOK->click();
        QVERIFY(!d->isVisible());
        QVERIFY(!d->Timer1->isActive() && !d->Timer2->isActive());
        QCOMPARE(fileira(11)->text(), creditos::linha(1));   // rows keep their captions while closed
    }

    void primeirasLinhas()
    {
        // The ticks as the clock orders them up to 480 ms: eight of each timer.
        abreParado();
        // From 22 to 21, still below the last row; the next tick reaches row 20.
        d->Timer1Timer();
        QVERIFY(visiveis().isEmpty());
        d->Timer1Timer();
        QCOMPARE(visiveis(), (QMap<int, QString>{{20, QStringLiteral("-= [KoRVaX] Apresenta =-")}}));
        // Six more ticks take the first carrier from row 20 to row 14.
        for (int i = 0; i < 6; ++i)
            d->Timer1Timer();
        // Seven ticks bring the second carrier from 28 to 21, one short of the last row, so the
        // first carrier's line is still alone.
        for (int i = 0; i < 7; ++i)
            d->Timer2Timer();
        QCOMPARE(visiveis(), (QMap<int, QString>{{14, QStringLiteral("-= [KoRVaX] Apresenta =-")}}));
        d->Timer2Timer();
        QCOMPARE(visiveis(), (QMap<int, QString>{{14, QStringLiteral("-= [KoRVaX] Apresenta =-")},
                                                 {20, QStringLiteral("Vortexa 91 - Internet Version")}}));
    }

    void ritmoDoTimer()
    {
        EspiaSobre e{*d};
        abreParado();
        QMap<int, int> intervalos;   // row -> Timer1's interval after reaching it
        while (e.posicao1() != 1) {
            d->Timer1Timer();
            const int r = e.posicao1();
            if (r >= 1 && r <= 20) {
                // Comparing the whole map also proves that each step clears the row just left.
                QCOMPARE(visiveis(), (QMap<int, QString>{{r, creditos::linha(1)}}));
                intervalos[r] = d->Timer1->interval();
            }
        }
        // The line slows near the middle: 120 ms at rows 11 and 10, then 80 ms at rows 9 to 7.
        // This is not symmetrical, as rows 12 to 14 keep 60 ms. A row that was never reached would
        // read 0 and fail.
        for (int r = 1; r <= 20; ++r)
            QCOMPARE(intervalos.value(r), r == 10 || r == 11 ? 120 : r >= 7 && r <= 9 ? 80 : 60);
        d->Timer1Timer();
        QVERIFY(visiveis().isEmpty());
        QCOMPARE(e.posicao1(), 22);
        QCOMPARE(e.linha1(), 3);
        QCOMPARE(d->Timer1->interval(), 60);
    }

    void indice14Vazio()
    {
        EspiaSobre e{*d};
        abreParado();
        e.posicao2() = 21;
        e.linha2() = 14;
        d->Timer2Timer();
        QCOMPARE(e.posicao2(), 20);
        QVERIFY(visiveis().isEmpty());
    }

    void reabreNoTopo()
    {
        EspiaSobre e{*d};
        abreParado();
        while (e.posicao1() != 1)
            d->Timer1Timer();
        d->btnOK->click();
        abreParado();
        d->Timer1Timer();
        QCOMPARE(e.posicao1(), 22);
        QCOMPARE(e.linha1(), 3);   // line 1 is skipped once
    }

    void rolaSozinho()
    {
        d->show();
        QTRY_COMPARE_WITH_TIMEOUT(fileira(20)->text(), creditos::linha(1), 2000);
        QTRY_COMPARE_WITH_TIMEOUT(fileira(20)->text(), creditos::linha(2), 2000);
    }

    void teclas()
    {
        d->show();
        // A QDialog closes on Escape by default; this box has to stay open. Return presses the
        // default button, OK.
        QTest::keyClick(d, Qt::Key_Escape);
        QVERIFY(d->isVisible());
        QTest::keyClick(d, Qt::Key_Return);
        QVERIFY(!d->isVisible());
    }

    void menuAbreModal()
    {
        bool visto = false;
        // Queued before the menu item is triggered, because trigger() does not return while the
        // modal box is open. The lambda runs inside the box's event loop, and its click on OK lets
        // the test go on; visto records what it found.
        QTimer::singleShot(0, d, [&] {
            visto = QApplication::activeModalWidget() == d && d->Timer1->isActive();
            d->btnOK->click();
        });
        prog->frmPrincipal->Sobre1->trigger();
        QVERIFY(visto);
        QVERIFY(!d->Timer1->isActive());
    }
};

QTEST_MAIN(TstSobre)
#include "tst_sobre.moc"
