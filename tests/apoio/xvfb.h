#pragma once
// An X server of one's own (Xvfb) for the real program, and what can be seen
// of it without becoming one more of its clients.

#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>
#include <algorithm>

// Clients connected to display `n` now, from the kernel's table of local
// sockets: asking the server would be a client that comes and goes, and on a
// server with no other client its leaving resets the server.
inline int clientesDoX(int n)
{
    QFile tabela(QStringLiteral("/proc/net/unix"));
    if (!tabela.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray caminho = "/tmp/.X11-unix/X" + QByteArray::number(n);
    int total = 0;
    for (const QByteArray &linha : tabela.readAll().split('\n')) {
        // Num RefCount Protocol Flags Type St Inode Path; St 03: connected.
        const QList<QByteArray> c = linha.simplified().split(' ');
        if (c.size() >= 8 && c[5] == "03" && (c[7] == caminho || c[7] == '@' + caminho))
            ++total;
    }
    return total;
}

struct ServidorX
{
    QProcess processo;
    int numero = -1;
    // The screen as a file (-fbdir), black until something is drawn (-br).
    QTemporaryDir quadro;

    static bool instalado() { return !QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty(); }

    // A free display number picked at random, so that other servers on the
    // machine, and other tests at the same time, are left alone.
    bool inicia(const QStringList &opcoes = {})
    {
        for (int tentativa = 0; tentativa < 30; ++tentativa) {
            const int n = 400 + int(QRandomGenerator::global()->bounded(1500));
            if (QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(n)) || QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n)))
                continue;
            processo.setStandardErrorFile(QProcess::nullDevice());
            // -displayfd: the number comes back once the server takes connections.
            processo.start(QStringLiteral("Xvfb"), QStringList{QStringLiteral(":%1").arg(n), QStringLiteral("-displayfd"),
                                                               QStringLiteral("1"), QStringLiteral("-screen"), QStringLiteral("0"),
                                                               QStringLiteral("1024x768x24"), QStringLiteral("-nolisten"),
                                                               QStringLiteral("tcp"), QStringLiteral("-br"),
                                                               QStringLiteral("-fbdir"), quadro.path()} + opcoes);
            if (!processo.waitForStarted(5000))
                return false;
            QByteArray saida;
            while (!saida.contains('\n') && processo.waitForReadyRead(10000))
                saida += processo.readAllStandardOutput();
            if (saida.trimmed() == QByteArray::number(n)) {
                numero = n;
                return true;
            }
            // Taken meanwhile: that server has gone already.
            encerra();
        }
        return false;
    }
    QString tela() const { return QStringLiteral(":%1").arg(numero); }

    // Whether any pixel of the screen is lit, read from the server's XWD file.
    bool algoDesenhado() const
    {
        QFile f(quadro.filePath(QStringLiteral("Xvfb_screen0")));
        if (!f.open(QIODevice::ReadOnly))
            return false;
        const QByteArray tudo = f.readAll();
        if (tudo.size() < 100)
            return false;
        const auto campo = [&](int i) { return qFromBigEndian<quint32>(tudo.constData() + 4 * i); };
        const qint64 inicio = qint64(campo(0)) + qint64(campo(19)) * 12;   // header, then the colour map
        if (inicio <= 0 || inicio >= tudo.size())
            return false;
        return std::any_of(tudo.cbegin() + inicio, tudo.cend(), [](char c) { return c != 0; });
    }

    void encerra()
    {
        if (processo.state() != QProcess::NotRunning) {
            processo.terminate();
            if (!processo.waitForFinished(10000)) {
                processo.kill();
                processo.waitForFinished(5000);
                // Killed, it leaves its socket and lock behind.
                if (numero >= 0) {
                    QFile::remove(QStringLiteral("/tmp/.X11-unix/X%1").arg(numero));
                    QFile::remove(QStringLiteral("/tmp/.X%1-lock").arg(numero));
                }
            }
        }
    }
    ~ServidorX() { encerra(); }
};

// The program's main window on `tela`, mapped; asked with xdotool only once
// another client holds the server and has drawn: a client still setting up
// its connection does not hold it, and the question's leaving would reset it.
inline bool janelaVisivel(const ServidorX &x, const QString &titulo)
{
    if (clientesDoX(x.numero) < 1 || !x.algoDesenhado())
        return false;
    QProcess busca;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), x.tela());
    busca.setProcessEnvironment(env);
    busca.start(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"), titulo});
    return busca.waitForFinished(5000) && busca.exitStatus() == QProcess::NormalExit && busca.exitCode() == 0
        && !busca.readAllStandardOutput().trimmed().isEmpty();
}

// Starts `programa` on `x`'s display alone: no other platform, no Wayland.
inline void iniciaNaTela(QProcess &p, const ServidorX &x, const QString &programa)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char *v : {"QT_QPA_PLATFORM", "WAYLAND_DISPLAY"})
        env.remove(QLatin1String(v));
    env.insert(QStringLiteral("DISPLAY"), x.tela());
    // With no session bus named, the toolkit's accessibility bridge has
    // libdbus fork a dbus-launch from the threaded program; the child
    // allocates before its exec, and under AddressSanitizer (whose allocator
    // is not fork-safe) it can block on a lock another thread held, the
    // bridge waiting for it for ever. A bus that refuses at once is what
    // "none" is here.
    if (!env.contains(QStringLiteral("DBUS_SESSION_BUS_ADDRESS")))
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("unix:path=/dev/null"));
    p.setProcessEnvironment(env);
    p.start(programa, {});
}

// Waits until the game's main window shows on `x`, or the program ends.
inline bool janelaDoJogoAparece(QProcess &p, const ServidorX &x)
{
    return p.waitForStarted(5000) && QTest::qWaitFor([&] {
        return p.state() != QProcess::Running || janelaVisivel(x, QStringLiteral("^Vortexa91 - by"));
    }, 30000) && p.state() == QProcess::Running;
}
