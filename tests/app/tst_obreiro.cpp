// A start-up worker that uses Qt before the application object exists leaves
// the thread that started it as Qt's main thread. Each case runs in a fresh
// copy of this test, since Qt settles its main thread once per process.
#include "app/obreiro.h"

#include <QCoreApplication>
#include <QObject>
#include <QProcess>
#include <QTest>
#include <QThread>

#include <cstdio>
#include <future>

namespace {
const char *const ModoFilho = "--obreiro";
bool avisou = false;

void guardaAviso(QtMsgType, const QMessageLogContext &, const QString &msg)
{
    if (msg.contains(QLatin1String("main() thread")))
        avisou = true;
}

int filho(int argc, char **argv)
{
    qInstallMessageHandler(guardaAviso);
    // The worker uses Qt before this thread does, and lives on while the
    // application object is built, as the bus look-up does at start-up.
    std::promise<void> usou, construida;
    std::thread obreiro = obreiroEmOutroNucleo([&] {
        const QObject objeto;
        usou.set_value();
        construida.get_future().wait();
    });
    usou.get_future().wait();
    {
        QCoreApplication app(argc, argv);
        construida.set_value();
        obreiro.join();
        std::printf("principal %d\n", !avisou && QCoreApplication::instance()->thread() == QThread::currentThread() ? 1 : 0);
    }
    return 0;
}
} // namespace

class TstObreiro : public QObject
{
    Q_OBJECT

private slots:
    void quemChamaFicaPrincipal()
    {
        QProcess p;
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p.start(QCoreApplication::applicationFilePath(), {QLatin1String(ModoFilho)});
        QVERIFY(p.waitForFinished(20000));
        QCOMPARE(p.exitCode(), 0);
        QCOMPARE(p.readAllStandardOutput().trimmed(), QByteArray("principal 1"));
    }
};

int main(int argc, char **argv)
{
    if (argc > 1 && qstrcmp(argv[1], ModoFilho) == 0)
        return filho(argc, argv);
    QCoreApplication app(argc, argv);
    TstObreiro t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_obreiro.moc"
