// Start-up: the splash, the six windows, the hand-over of the splash picture,
// two copies side by side, and the real program starting and running, or
// saying why it cannot.
#include "apoio/pasta.h"
#include "apoio/xvfb.h"
#include "app/controles.h"
#include "app/frmprincipal.h"
#include "app/frmsplash.h"
#include "app/programa.h"
#include "dialogs/frmcomojogar.h"
#include "dialogs/frmconfigura.h"
#include "dialogs/frmsobre.h"
#include "game/frmcorta.h"
#include "game/frmtruco.h"

#include <QProcess>
#include <QProgressBar>
#include <QSignalSpy>
#include <QTest>

class TstInicio : public QObject
{
    Q_OBJECT

private slots:
    void seisJanelas()
    {
        PastaTeste pasta;
        Programa p(pasta.ambiente());
        // The same total that the first row of barraDoSplash_data walks through.
        QCOMPARE(p.posicaoFinalSplash, 70000);
        // The splash is gone before the main window shows.
        for (QWidget *w : QApplication::topLevelWidgets())
            QVERIFY(w->objectName() != QLatin1String("frmSplash"));
        const std::pair<QWidget *, const char *> janelas[] = {
            {p.frmPrincipal, "Vortexa91 - by [KoRVaX] ( Versão 0.01a )"},
            {p.frmComoJogar, "Como Se Joga..."},
            {p.frmConfigura, "Preferências"},
            {p.frmSobre, "Sobre..."},
            {p.frmCorta, "Cortar o Baralho"},
            {p.frmTruco, "Truco !!"},
        };
        for (const auto &[janela, titulo] : janelas) {
            QVERIFY(janela);
            QCOMPARE(janela->windowTitle(), QString::fromUtf8(titulo));
            // Building Programa only creates the windows; none may be on screen yet.
            QVERIFY(!janela->isVisible());
        }
        // The main window must point at the very windows Programa holds, not at others of the same
        // kind.
        QCOMPARE(p.frmPrincipal->frmConfigura, p.frmConfigura);
        QCOMPARE(p.frmPrincipal->frmTruco, p.frmTruco);
        QCOMPARE(p.frmComoJogar->Image3->geometry(), QRect(7, 2, 327, 173));
        QVERIFY(p.frmComoJogar->Image3->temPicture());
        // Picture and frame are both 327 by 173, so it is shown without scaling.
        QCOMPARE(p.frmComoJogar->Image3->picture().size(), QSize(327, 173));
    }

    // The bar only moves forward, shows every pixel the position has reached,
    // and a step past the maximum leaves it full.
    void barraDoSplash_data()
    {
        QTest::addColumn<int>("maximo");
        QTest::addColumn<QList<int>>("passos");
        QTest::addColumn<int>("fim");
        QList<int> arranque(1000, 1);
        // 1000 steps of 1 and 6 of 9000 reach 55000; the 15001 single steps after them add up to
        // 70001, one past the maximum, so the position must stop at 70000.
        arranque << QList<int>(6, 9000) << QList<int>(70000 - 55000 + 1, 1);
        QTest::newRow("arranque do jogo") << 70000 << arranque << 70000;
        // 60 + 60 is 120, which has to be held at 100.
        QTest::newRow("passo que passa do máximo") << 100 << QList<int>{60, 60} << 100;
        // Twelve single steps for a maximum of 10: the last two must change nothing.
        QTest::newRow("um a um, mais pixels que passos") << 10 << QList<int>(12, 1) << 10;
        // 3000 steps of 7 make 21000, so the exact value is also checked where no maximum holds
        // it.
        QTest::newRow("sem chegar ao fim") << 70000 << QList<int>(3000, 7) << 21000;
    }
    void barraDoSplash()
    {
        QFETCH(int, maximo);
        QFETCH(QList<int>, passos);
        QFETCH(int, fim);
        TfrmSplash splash;
        QProgressBar *pb = splash.PB;
        pb->setMaximum(maximo);
        // Created after setMaximum, so it records just what the steps do to the bar.
        QSignalSpy valores(pb, &QProgressBar::valueChanged);
        // Filled pixels at position v, rounded down, multiplied in 64 bits so the product cannot
        // overflow. On a bar 350 pixels wide with maximum 70000, a pixel is worth 200, so
        // positions 200 to 399 look the same.
        const auto largura = [&](int v) { return qint64(v) * pb->width() / maximo; };
        int anterior = 0;
        for (int q : passos) {
            splash.passo(q);
            QVERIFY(splash.posicao() >= anterior);
            anterior = splash.posicao();
            // Compared in pixels, not values: the bar may lag behind the position as long as no
            // pixel is missing. Only after the last step must the two be equal.
            QCOMPARE(largura(pb->value()), largura(splash.posicao()));
        }
        QCOMPARE(splash.posicao(), fim);
        QCOMPARE(pb->value(), fim);
        int ultimo = 0;
        for (const QList<QVariant> &v : valores) {
            // Strictly greater: a repeated value would fail as well as one going back.
            QVERIFY(v.at(0).toInt() > ultimo);
            ultimo = v.at(0).toInt();
        }
    }

    // Shown and painted before the other windows are created, once: a
    // second full paint would only send the same pixels again.
    void splashPintadoUmaVez()
    {
        // Counts the paint events sent to the splash window itself; those of its child widgets do
        // not pass through this filter. It is declared before the splash, so it outlives the
        // object it watches.
        struct Conta : QObject
        {
            int pinturas = 0;
            bool eventFilter(QObject *, QEvent *e) override
            {
                pinturas += e->type() == QEvent::Paint;
                // False lets the event go on to the splash, which still paints itself.
                return false;
            }
        } conta;
        TfrmSplash splash;
        splash.installEventFilter(&conta);
        splash.mostraPintado();
        QVERIFY(splash.isVisible());
        // No event loop has run in this test, so the paint must have happened before mostraPintado
        // returned.
        QCOMPARE(conta.pinturas, 1);
    }

    // Both copies live in one process, so state kept in globals would show here: making one a
    // server must leave the other a client.
    void duasCopiasIndependentes()
    {
        PastaTeste pa, pb;
        Programa a(pa.ambiente()), b(pb.ambiente());
        QVERIFY(a.frmPrincipal != b.frmPrincipal);
        QVERIFY(a.frmConfigura->parent() == a.frmPrincipal);
        QVERIFY(b.frmConfigura->parent() == b.frmPrincipal);
        a.frmPrincipal->Servidor1Click();
        QCOMPARE(a.frmPrincipal->SB->texto(1), QStringLiteral("Servidor"));
        QCOMPARE(b.frmPrincipal->SB->texto(1), QStringLiteral("Cliente"));
    }

    void programaRealIniciaEContinua()
    {
        QProcess truco;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The offscreen platform needs no display, so this case also runs on a machine without
        // one.
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        truco.setProcessEnvironment(env);
        truco.start(QStringLiteral(TRUCO_EXECUTAVEL), {});
        QVERIFY2(truco.waitForStarted(5000), qPrintable(truco.errorString()));
        // Still running after start-up: it only ends when its window closes.
        QVERIFY(!truco.waitForFinished(2500));
        // waitForFinished also returns false for a process that had already ended, so the state is
        // checked too.
        QCOMPARE(truco.state(), QProcess::Running);
        truco.terminate();
        // Asked to end first, then killed if it does not, so that no copy is left running after
        // the test.
        if (!truco.waitForFinished(3000)) {
            truco.kill();
            truco.waitForFinished(3000);
        }
    }

    // An X server with no other client resets when its last client leaves
    // (with -terminate it ends instead): the display check must not be that
    // client before Qt has connected.
    void telaSemOutroCliente_data()
    {
        QTest::addColumn<QStringList>("opcoes");
        // Here a display check that came and went as the only client would take the server with
        // it, which the check on x.processo below catches. In the other row the server survives
        // its reset, and the failure shows as a program that ended or a window that never came.
        QTest::newRow("servidor que termina") << QStringList{QStringLiteral("-terminate")};
        QTest::newRow("servidor que reinicia") << QStringList{};
    }
    void telaSemOutroCliente()
    {
        QFETCH(QStringList, opcoes);
        // Xvfb is the server and xdotool is what janelaVisivel asks about the window; the case
        // needs both.
        if (!ServidorX::instalado() || QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
            QSKIP("Xvfb or xdotool not installed (./truco.sh test installs them)");
        // Declared before the program's process, so the server is destroyed after it.
        ServidorX x;
        QVERIFY(x.inicia(opcoes));
        QProcess truco;
        // What the program writes to its error output appears in the test's own, to explain a
        // failure.
        truco.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        iniciaNaTela(truco, x, QStringLiteral(TRUCO_EXECUTAVEL));
        // False both when the program ends and when no window shows in time. The result is kept so
        // that the checks below can tell the two apart, the program's end first.
        const bool vista = janelaDoJogoAparece(truco, x);
        QVERIFY2(truco.state() == QProcess::Running, "the program ended");
        QVERIFY2(vista, "no window shown");
        QCOMPARE(x.processo.state(), QProcess::Running);
        truco.terminate();
        if (!truco.waitForFinished(5000)) {
            truco.kill();
            truco.waitForFinished(5000);
        }
    }

    // With no display the program says so in one line of its own and fails.
    void semTelaDizPorQue_data()
    {
        // Three meanings in one column: empty leaves DISPLAY unset, "-platform" asks for xcb on
        // the command line with DISPLAY still unset, and anything else is the value of DISPLAY.
        QTest::addColumn<QString>("tela");
        QTest::newRow("sem DISPLAY") << QString();
        QTest::newRow("servidor que nao existe") << QStringLiteral(":4711");
        QTest::newRow("xcb pedido sem DISPLAY") << QStringLiteral("-platform");
    }
    void semTelaDizPorQue()
    {
        QFETCH(QString, tela);
        QProcess truco;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Every row starts with none of the three, so the session the tests run in cannot lend the
        // program a screen.
        for (const char *v : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
            env.remove(QLatin1String(v));
        QStringList argumentos;
        if (tela == QLatin1String("-platform"))
            argumentos << QStringLiteral("-platform") << QStringLiteral("xcb");
        else if (!tela.isEmpty())
            env.insert(QStringLiteral("DISPLAY"), tela);
        truco.setProcessEnvironment(env);
        truco.start(QStringLiteral(TRUCO_EXECUTAVEL), argumentos);
        QVERIFY(truco.waitForFinished(5000));
        // Qt aborts the process when it cannot start a platform plugin; a normal exit with a
        // non-zero code shows that the program gave up by itself.
        QCOMPARE(truco.exitStatus(), QProcess::NormalExit);
        QVERIFY(truco.exitCode() != 0);
        const QStringList linhas = QString::fromUtf8(truco.readAllStandardError()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // Exactly one line, so messages from Qt beside it fail too. The check also returns before
        // linhas[0] is read from an empty list.
        QCOMPARE(linhas.size(), 1);
        QVERIFY2(linhas[0].startsWith(QStringLiteral("Não foi possível abrir a tela: ")), qPrintable(linhas[0]));
    }
};

QTEST_MAIN(TstInicio)
#include "tst_inicio.moc"
