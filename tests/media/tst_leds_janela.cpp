// The LED handlers on the board: the left column advances, the right one
// follows the same state, intervals change on both timers, idle ticks paint
// nothing, a step paints only what changed, and a modal dialog does not stop
// the show.
#include "apoio/espia.h"
#include "apoio/pasta.h"
#include "app/controles.h"
#include "app/programa.h"

#include <QDialog>
#include <QScreen>
#include <QTest>

namespace {
// Counts the paint events of the widgets it watches.
class ContaPinturas : public QObject
{
public:
    int total = 0;
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::Paint)
            ++total;
        return false;
    }
};

QList<qint64> chaves(const std::array<TImage *, 12> &coluna)
{
    QList<qint64> r;
    for (const TImage *i : coluna)
        r << i->picture().cacheKey();
    return r;
}
} // namespace

class TstLedsJanela : public QObject
{
    Q_OBJECT

    std::unique_ptr<PastaTeste> pasta;
    std::unique_ptr<Programa> prog;
    TfrmPrincipal *f = nullptr;

    void para()
    {
        f->tmAnima->stop();
        f->tmAnima2->stop();
    }

private slots:
    void init()
    {
        pasta = std::make_unique<PastaTeste>();
        prog = std::make_unique<Programa>(pasta->ambiente());
        f = prog->frmPrincipal;
    }
    void cleanup()
    {
        prog.reset();
        pasta.reset();
    }

    void timersComIntervaloPedido()
    {
        QVERIFY(f->tmAnima->isActive() && f->tmAnima2->isActive());
        QCOMPARE(f->tmAnima->Interval(), 5);
        QCOMPARE(f->tmAnima2->Interval(), 5);
        QCOMPARE(f->tmAnima->interval(), GranularidadeTimer);
        // A coarse timer may fire up to 5 % early: the steps would come faster
        // than the platform's tick.
        QCOMPARE(f->tmAnima->timerType(), Qt::PreciseTimer);
        QCOMPARE(f->tmAnima2->timerType(), Qt::PreciseTimer);
    }

    void primeiroTiqueNaoMudaNada()
    {
        para();
        EspiaPrincipal e{*f};
        const QList<qint64> antes = chaves(f->Led);
        f->tmAnimaTimer();
        QCOMPARE(chaves(f->Led), antes);
        QCOMPARE(e.ledFase(), 1);
        QCOMPARE(e.ledPasso(), 1);
    }

    void direitaPintaSemAvancar()
    {
        para();
        EspiaPrincipal e{*f};
        e.ledPasso() = 4;
        const QList<qint64> esquerda = chaves(f->Led);
        f->tmAnima2Timer();
        QCOMPARE(e.ledFase(), 1);
        QCOMPARE(e.ledPasso(), 4);
        QCOMPARE(chaves(f->Led), esquerda);
        QCOMPARE(f->LedD[3]->picture().cacheKey(), f->imLed1On->picture().cacheKey());
        QCOMPARE(f->LedD[2]->picture().cacheKey(), f->imLed1Off->picture().cacheKey());
    }

    // Right then left on each state: the two columns show the same pictures all along.
    void colunasIguaisNoMesmoEstado()
    {
        para();
        for (int t = 0; t < 2 * 77; ++t) {
            f->tmAnima2Timer();
            f->tmAnimaTimer();
            QCOMPARE(chaves(f->LedD), chaves(f->Led));
        }
        EspiaPrincipal e{*f};
        QCOMPARE(e.ledFase(), 1);
        QCOMPARE(e.ledPasso(), 0);
    }

    void intervaloMudaNosDois_data()
    {
        QTest::addColumn<int>("fase");
        QTest::addColumn<int>("passo");
        QTest::addColumn<int>("intervalo");
        QTest::newRow("end of phase 2") << 2 << 0 << 1;
        QTest::newRow("end of phase 4") << 4 << 0 << 1;
        QTest::newRow("end of phase 10") << 10 << 4 << 5;
    }
    void intervaloMudaNosDois()
    {
        QFETCH(int, fase);
        QFETCH(int, passo);
        QFETCH(int, intervalo);
        EspiaPrincipal e{*f};
        // Start from the other interval so that the change shows.
        f->tmAnima->setIntervalo(intervalo == 1 ? 5 : 1);
        f->tmAnima2->setIntervalo(intervalo == 1 ? 5 : 1);
        e.ledFase() = fase;
        e.ledPasso() = passo;
        f->tmAnimaTimer();
        QCOMPARE(f->tmAnima->Interval(), intervalo);
        QCOMPARE(f->tmAnima2->Interval(), intervalo);
        QVERIFY(f->tmAnima->isActive() && f->tmAnima2->isActive());
    }

    void tiqueSemMudancaNaoPinta()
    {
        para();
        f->show();
        QVERIFY(QTest::qWaitForWindowExposed(f));
        ContaPinturas conta;
        for (TImage *i : f->Led)
            i->installEventFilter(&conta);
        f->AreaCliente->installEventFilter(&conta);
        // Let the set-up's repaints pass first.
        conta.total = 1;
        for (int i = 0; i < 40 && conta.total > 0; ++i) {
            conta.total = 0;
            QTest::qWait(50);
        }
        QCOMPARE(conta.total, 0);
        EspiaPrincipal e{*f};
        f->tmAnimaTimer();   // phase 1, step 0: nothing to paint
        e.ledFase() = 6;
        e.ledPasso() = 4;
        f->tmAnimaTimer();   // the fourth clearing tick: nothing either
        e.ledFase() = 5;
        e.ledPasso() = 4;
        f->tmAnimaTimer();   // LED 1 := red-off, which it already shows
        QTest::qWait(50);
        QCOMPARE(conta.total, 0);
    }

    // A step paints the LEDs that changed straight to the window, before the
    // tick returns, and nothing else: no paint event of the board or of any
    // LED, no pixel outside the changed LEDs.
    void passoPintaSoOQueMudou_data()
    {
        QTest::addColumn<int>("fase");
        QTest::addColumn<int>("passo");
        QTest::addColumn<bool>("direita");
        QTest::addColumn<QList<int>>("mudam");
        QTest::newRow("running light, left") << 1 << 2 << false << QList<int>{1, 2};
        QTest::newRow("running light, right") << 3 << 9 << true << QList<int>{8, 9};
        QTest::newRow("filling, ends") << 5 << 3 << false << QList<int>{1, 2, 11, 12};
        QTest::newRow("clearing, middle") << 6 << 3 << true << QList<int>{5, 6, 7, 8};
    }
    void passoPintaSoOQueMudou()
    {
        QFETCH(int, fase);
        QFETCH(int, passo);
        QFETCH(bool, direita);
        QFETCH(QList<int>, mudam);
        para();
        f->show();
        QVERIFY(QTest::qWaitForWindowExposed(f));
        const std::array<TImage *, 12> &coluna = direita ? f->LedD : f->Led;
        EspiaPrincipal e{*f};
        // The state before: every LED of the column in the picture it must
        // change from, painted through the usual repaints.
        for (int led : mudam) {
            const QPixmap outra = led <= 4 ? f->ImLed2on->picture() : f->imLed1On->picture();
            coluna[led - 1]->setPicture(outra);
        }
        QTest::qWait(60);
        ContaPinturas conta;
        for (QWidget *w : f->AreaCliente->findChildren<QWidget *>())
            w->installEventFilter(&conta);
        f->AreaCliente->installEventFilter(&conta);
        const QImage antes = f->screen()->grabWindow(f->winId()).toImage();
        e.ledFase() = fase;
        e.ledPasso() = passo;
        direita ? f->tmAnima2Timer() : f->tmAnimaTimer();
        const QImage depois = f->screen()->grabWindow(f->winId()).toImage();
        QCOMPARE(conta.total, 0);
        QCOMPARE(depois.size(), antes.size());
        QRegion leds;
        for (int led : mudam)
            leds += QRect(coluna[led - 1]->mapTo(f, QPoint()), QSize(16, 16));
        QRegion mudou;
        for (int y = 0; y < antes.height(); ++y)
            for (int x = 0; x < antes.width(); ++x)
                if (antes.pixel(x, y) != depois.pixel(x, y))
                    mudou += QRect(x, y, 1, 1);
        QVERIFY(!mudou.isEmpty());
        QVERIFY2((mudou - leds).isEmpty(), "pixels outside the changed LEDs");
        for (int led : mudam)
            QVERIFY2(mudou.intersects(QRect(coluna[led - 1]->mapTo(f, QPoint()), QSize(16, 16))), qPrintable(QString::number(led)));
        // What a later repaint of the board shows is what was painted.
        QCOMPARE(f->grab().toImage().copy(leds.boundingRect()).convertToFormat(QImage::Format_RGB32),
                 depois.copy(leds.boundingRect()).convertToFormat(QImage::Format_RGB32));
    }

    void dialogoModalNaoPara()
    {
        EspiaPrincipal e{*f};
        QDialog d(f);
        QTimer::singleShot(6 * GranularidadeTimer, &d, &QDialog::accept);
        d.exec();
        QVERIFY2(e.ledFase() > 1 || e.ledPasso() > 2, qPrintable(QString::number(e.ledPasso())));
    }
};

QTEST_MAIN(TstLedsJanela)
#include "tst_leds_janela.moc"
