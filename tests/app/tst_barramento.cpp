// The session bus looked for beside the toolkit's start: a real bus is found
// as the D-Bus library finds it, no bus is found without starting one, and
// the environment the program hands its children is as it was. Each case
// runs in a copy of this test of its own, since Qt keeps the first answer.
#include "app/barramento.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusError>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

namespace {
const char *const ModoFilho = "--barramento";

// The copy's part: what start-up does, then what it left behind.
int filho(int argc, char **argv)
{
    {
        const AntecipaBarramento barramento;
        QCoreApplication app(argc, argv);
    }
    const QDBusConnection sessao = QDBusConnection::sessionBus();
    std::printf("conectado %d\n", sessao.isConnected() ? 1 : 0);
    std::printf("erro %s\n", qPrintable(sessao.lastError().name()));
    std::printf("endereco %s\n", qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS")
                                     ? qgetenv("DBUS_SESSION_BUS_ADDRESS").constData()
                                     : "(nenhum)");
    return 0;
}

struct Resposta
{
    bool conectado = false;
    QString erro, endereco;
};

// A private bus of the test's own, listening at `endereco`.
struct Barramento
{
    QProcess daemon;
    bool inicia(const QString &endereco)
    {
        daemon.start(QStringLiteral("dbus-daemon"), {QStringLiteral("--session"), QStringLiteral("--nofork"),
                                                     QStringLiteral("--print-address=1"), QStringLiteral("--address=") + endereco});
        return daemon.waitForStarted(5000) && daemon.waitForReadyRead(5000);
    }
    ~Barramento()
    {
        daemon.terminate();
        if (!daemon.waitForFinished(3000)) {
            daemon.kill();
            daemon.waitForFinished(3000);
        }
    }
};
} // namespace

class TstBarramento : public QObject
{
    Q_OBJECT

    Resposta roda(const QProcessEnvironment &env)
    {
        QProcess p;
        p.setProcessEnvironment(env);
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p.start(QCoreApplication::applicationFilePath(), {QLatin1String(ModoFilho)});
        Resposta r;
        if (!p.waitForFinished(20000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
            return r;
        for (const QByteArray &linha : p.readAllStandardOutput().split('\n')) {
            const QString l = QString::fromLocal8Bit(linha);
            if (l.startsWith(QLatin1String("conectado ")))
                r.conectado = l.endsWith(QLatin1Char('1'));
            else if (l.startsWith(QLatin1String("erro ")))
                r.erro = l.mid(5);
            else if (l.startsWith(QLatin1String("endereco ")))
                r.endereco = l.mid(9);
        }
        return r;
    }

    // No bus named, an empty runtime folder of its own; a display named,
    // since without one the D-Bus library does not try to start a bus.
    QProcessEnvironment semNada(const QTemporaryDir &run)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), run.path());
        env.insert(QStringLiteral("DISPLAY"), QStringLiteral(":4711"));
        return env;
    }

private slots:
    void semBarramentoNenhumEhIniciado()
    {
        if (!QStandardPaths::findExecutable(QStringLiteral("dbus-launch")).isEmpty())
            QSKIP("dbus-launch is installed: the D-Bus library may start a bus, as it would without the program");
        QTemporaryDir run;
        const Resposta r = roda(semNada(run));
        QVERIFY(!r.conectado);
        QVERIFY2(!r.erro.isEmpty(), "the copy did not answer");
        // Not the failure to spawn dbus-launch.
        QVERIFY2(!r.erro.contains(QLatin1String("Spawn")), qPrintable(r.erro));
        QCOMPARE(r.endereco, QStringLiteral("(nenhum)"));
    }

    void barramentoNomeadoFica_data()
    {
        QTest::addColumn<bool>("vivo");
        QTest::newRow("barramento que responde") << true;
        QTest::newRow("endereço que recusa") << false;
    }
    void barramentoNomeadoFica()
    {
        QFETCH(bool, vivo);
        if (vivo && QStandardPaths::findExecutable(QStringLiteral("dbus-daemon")).isEmpty())
            QSKIP("dbus-daemon not installed (./truco.sh test installs it)");
        QTemporaryDir run;
        const QString endereco = QStringLiteral("unix:path=") + run.filePath(QStringLiteral("outro"));
        Barramento b;
        if (vivo)
            QVERIFY(b.inicia(endereco));
        QProcessEnvironment env = semNada(run);
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), endereco);
        const Resposta r = roda(env);
        QCOMPARE(r.conectado, vivo);
        QCOMPARE(r.endereco, endereco);
    }

    // The user's bus in the runtime folder, found with no address named.
    void barramentoDoUsuarioEhAchado()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("dbus-daemon")).isEmpty())
            QSKIP("dbus-daemon not installed (./truco.sh test installs it)");
        QTemporaryDir run;
        Barramento b;
        QVERIFY(b.inicia(QStringLiteral("unix:path=") + run.filePath(QStringLiteral("bus"))));
        const Resposta r = roda(semNada(run));
        QVERIFY(r.conectado);
        QCOMPARE(r.endereco, QStringLiteral("(nenhum)"));
    }
};

int main(int argc, char **argv)
{
    if (argc > 1 && qstrcmp(argv[1], ModoFilho) == 0)
        return filho(argc, argv);
    QCoreApplication app(argc, argv);
    TstBarramento t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_barramento.moc"
