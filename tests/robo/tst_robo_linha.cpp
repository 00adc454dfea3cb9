// truco-robo from the command line: two of them, server and client, play
// one match (--partidas 1), both end it with the same final score and
// neither writes anything to stderr.
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTcpServer>
#include <QTcpSocket>
#include <QRegularExpression>
#include <QTest>

namespace {
struct Fim
{
    QString placar;   // the last hand's "a x b", own score first
    QString motivo;   // the last line
    QStringList chat; // the peer's lines, in order
};

Fim le(QProcess &p)
{
    const QStringList linhas = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    Fim f;
    static const QRegularExpression placar(QStringLiteral("— placar (\\d+) x (\\d+)$"));
    for (const QString &l : linhas) {
        if (const auto m = placar.match(l); m.hasMatch())
            f.placar = m.captured(1) + QLatin1String(" x ") + m.captured(2);
        if (l.startsWith(QLatin1String("Chat: ")))
            f.chat << l.mid(6).remove(QRegularExpression(QStringLiteral("^> ")));
    }
    if (!linhas.isEmpty())
        f.motivo = linhas.last();
    return f;
}

const QStringList Comum{QStringLiteral("--partidas"), QStringLiteral("1"), QStringLiteral("--espera"), QStringLiteral("0")};

// A robot serving on a port the system picks; the port, or empty.
QString sobeServidor(QProcess &servidor, int semente)
{
    servidor.start(QStringLiteral(ROBO_PORTA), QStringList{QStringLiteral("0"), QStringLiteral("--servidor"),
                                                           QStringLiteral("--semente"), QString::number(semente)}
                                                   + Comum);
    if (!servidor.waitForStarted(5000))
        return {};
    while (!servidor.canReadLine() && servidor.waitForReadyRead(10000)) {
    }
    static const QRegularExpression aguardando(QStringLiteral("^Aguardando conexão na porta (\\d+)\\.\\.\\.$"));
    return aguardando.match(QString::fromUtf8(servidor.readLine()).trimmed()).captured(1);
}

QString invertido(const QString &placar)
{
    const QStringList p = placar.split(QStringLiteral(" x "));
    return p.size() == 2 ? p[1] + QLatin1String(" x ") + p[0] : placar;
}
} // namespace

class TstRoboLinha : public QObject
{
    Q_OBJECT

private slots:
    // Whichever robot plays the match's last card leaves right after it: the
    // command must still reach the other one.
    void ultimoComandoChega_data()
    {
        QTest::addColumn<int>("semente");
        QTest::addColumn<QString>("endereco");
        for (int s = 1; s <= 16; ++s)
            QTest::newRow(qPrintable(QStringLiteral("semente %1").arg(s))) << s << QStringLiteral("127.0.0.1");
        // The server listens on IPv4 and IPv6; the client takes the board's forms.
        QTest::newRow("IPv6") << 17 << QStringLiteral("::1");
        QTest::newRow("IPv6 entre colchetes") << 18 << QStringLiteral("[::1]");
        QTest::newRow("nome") << 19 << QStringLiteral("localhost");
    }
    void ultimoComandoChega()
    {
        QFETCH(int, semente);
        QFETCH(QString, endereco);
        QProcess servidor, cliente;
        const QString porta = sobeServidor(servidor, semente);
        QVERIFY(!porta.isEmpty());
        // The client plays each level in turn.
        const char *const niveis[] = {"fácil", "médio", "difícil"};
        cliente.start(QStringLiteral(ROBO_PORTA), QStringList{porta, endereco, QStringLiteral("--semente"),
                                                              QString::number(semente + 1000), QStringLiteral("--nivel"),
                                                              QString::fromUtf8(niveis[semente % 3])}
                                                      + Comum);
        QVERIFY(cliente.waitForStarted(5000));
        for (QProcess *p : {&servidor, &cliente}) {
            QVERIFY(p->waitForFinished(30000));
            QCOMPARE(p->exitStatus(), QProcess::NormalExit);
            QCOMPARE(p->exitCode(), 0);
        }
        // Nothing went wrong, so nothing is said on the terminal.
        QCOMPARE(QString::fromUtf8(servidor.readAllStandardError()), QString());
        QCOMPARE(QString::fromUtf8(cliente.readAllStandardError()), QString());
        const Fim s = le(servidor), c = le(cliente);
        QCOMPARE(s.motivo, QStringLiteral("Partidas jogadas: 1."));
        QCOMPARE(c.motivo, QStringLiteral("Partidas jogadas: 1."));
        QVERIFY(!s.placar.isEmpty());
        QCOMPARE(invertido(c.placar), s.placar);
        // The robots talk, and never say the same line twice in a row.
        QVERIFY(!s.chat.isEmpty() || !c.chat.isEmpty());
        for (const Fim *f : {&s, &c}) {
            for (int i = 1; i < f->chat.size(); ++i)
                QVERIFY2(f->chat[i] != f->chat[i - 1], qPrintable(f->chat[i]));
        }
    }

    // The client killed mid-match (SIGKILL, by its PID) and started again with
    // the same command line goes back to its match without asking; the match
    // ends alike on both, and leaves no file.
    void mortoVolta()
    {
        QTemporaryDir pasta;
        QProcess servidor, cliente;
        const QString porta = sobeServidor(servidor, 5);
        QVERIFY(!porta.isEmpty());
        const QStringList args = QStringList{porta, QStringLiteral("127.0.0.1"), QStringLiteral("--semente"),
                                             QStringLiteral("6"), QStringLiteral("--partidas"), QStringLiteral("1"),
                                             QStringLiteral("--espera"), QStringLiteral("20")};
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("ROBO_PASTA"), pasta.path() + QLatin1Char('/'));
        cliente.setProcessEnvironment(env);
        cliente.start(QStringLiteral(ROBO_PORTA), args);
        QVERIFY(cliente.waitForStarted(5000));
        // Killed as soon as it has a match on record.
        const auto gravada = [&] { return !QDir(pasta.path()).entryList(QDir::Files).isEmpty(); };
        QVERIFY(QTest::qWaitFor([&] { return gravada() || cliente.state() == QProcess::NotRunning; }, 30000));
        QVERIFY(gravada());
        cliente.kill();
        QVERIFY(cliente.waitForFinished(5000));
        QProcess denovo;
        denovo.setProcessEnvironment(env);
        denovo.start(QStringLiteral(ROBO_PORTA), args);
        QVERIFY(denovo.waitForStarted(5000));
        for (QProcess *p : {&servidor, &denovo}) {
            QVERIFY(p->waitForFinished(60000));
            QCOMPARE(p->exitCode(), 0);
        }
        const QString saida = QString::fromUtf8(denovo.readAllStandardOutput());
        QVERIFY2(saida.startsWith(QStringLiteral("Voltando à partida com Computador_...\n")), qPrintable(saida));
        const Fim s = le(servidor);
        Fim c;
        const QStringList linhas = saida.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        static const QRegularExpression placar(QStringLiteral("— placar (\\d+) x (\\d+)$"));
        for (const QString &l : linhas)
            if (const auto m = placar.match(l); m.hasMatch())
                c.placar = m.captured(1) + QLatin1String(" x ") + m.captured(2);
        QCOMPARE(s.motivo, QStringLiteral("Partidas jogadas: 1."));
        QCOMPARE(linhas.last(), QStringLiteral("Partidas jogadas: 1."));
        QCOMPARE(invertido(c.placar), s.placar);
        QCOMPARE(QDir(pasta.path()).entryList(QDir::Files), QStringList());
    }

    // --nivel picks the level, in the tournament too; an unknown one is refused.
    void nivel_data()
    {
        QTest::addColumn<QString>("nivel");
        QTest::addColumn<int>("codigo");
        QTest::addColumn<QString>("cabecalho");
        QTest::newRow("difícil") << QStringLiteral("difícil") << 0 << QStringLiteral("Difícil");
        QTest::newRow("sem acento") << QStringLiteral("facil") << 0 << QStringLiteral("Fácil");
        QTest::newRow("maiúsculas") << QStringLiteral("MÉDIO") << 0 << QStringLiteral("Médio");
        QTest::newRow("desconhecido") << QStringLiteral("impossível") << 2 << QString();
    }
    void nivel()
    {
        QFETCH(QString, nivel);
        QFETCH(int, codigo);
        QFETCH(QString, cabecalho);
        QProcess p;
        p.start(QStringLiteral(ROBO_PORTA),
                QStringList{QStringLiteral("0"), QStringLiteral("--torneio"), QStringLiteral("4"), QStringLiteral("--nivel"), nivel});
        QVERIFY(p.waitForFinished(20000));
        QCOMPARE(p.exitCode(), codigo);
        const QString saida = QString::fromUtf8(p.readAllStandardOutput());
        if (codigo) {
            QVERIFY(QString::fromUtf8(p.readAllStandardError()).startsWith(QStringLiteral("Uso:")));
            return;
        }
        // One level's table, nine opponents.
        int cabecalhos = 0;
        for (const QString &n : {QStringLiteral("Fácil"), QStringLiteral("Médio"), QStringLiteral("Difícil")})
            cabecalhos += saida.contains(QLatin1Char('\n') + n + QStringLiteral("  "));
        QCOMPARE(cabecalhos, 1);
        QVERIFY(saida.contains(QLatin1Char('\n') + cabecalho));
        QCOMPARE(saida.count(QStringLiteral("/4 ")), 9);
    }

    // --so-protegido: a server of the original protocol is refused, with the
    // board's message, and gets nothing after the announcement; without it
    // the robot plays it in clear.
    void soProtegido_data()
    {
        QTest::addColumn<bool>("so");
        QTest::newRow("com --so-protegido") << true;
        QTest::newRow("sem") << false;
    }
    void soProtegido()
    {
        QFETCH(bool, so);
        QTcpServer ouvinte;
        QVERIFY(ouvinte.listen(QHostAddress::LocalHost, 0));
        QProcess cliente;
        QStringList args{QString::number(ouvinte.serverPort()), QStringLiteral("127.0.0.1"), QStringLiteral("--espera"),
                         QStringLiteral("0")};
        if (so)
            args << QStringLiteral("--so-protegido");
        cliente.start(QStringLiteral(ROBO_PORTA), args);
        QVERIFY(ouvinte.waitForNewConnection(10000));
        QTcpSocket *s = ouvinte.nextPendingConnection();
        s->write("TrucoBR01;\xFF");
        QByteArray lido;
        const auto ate = [&](const QByteArray &fim) {
            return QTest::qWaitFor([&] {
                lido += s->readAll();
                return lido.contains(fim);
            }, 10000);
        };
        QVERIFY(ate("Extensoes;retoma,privado2,justo2,pulso,recibo\xFF"));
        lido = lido.mid(lido.indexOf("Extensoes;"));
        lido = lido.mid(lido.indexOf('\xFF') + 1);
        s->write("Perso;3\xFF" "Apelido;Velho\xFF" "CortaBaralho;\xFF");
        if (!so) {
            QVERIFY(ate("CortoBaralho;\xFF"));
            cliente.kill();
            QVERIFY(cliente.waitForFinished(5000));
            return;
        }
        QVERIFY(cliente.waitForFinished(10000));
        QCOMPARE(cliente.exitCode(), 0);
        QVERIFY(le(cliente).motivo.startsWith(QStringLiteral("O adversário não é uma cópia deste programa")));
        QVERIFY(QTest::qWaitFor([&] {
            lido += s->readAll();
            return s->state() == QAbstractSocket::UnconnectedState;
        }, 10000));
        QCOMPARE(lido + s->readAll(), QByteArray());
    }

    void enderecoInvalido_data()
    {
        QTest::addColumn<QString>("endereco");
        for (const char *t : {"300.1.1.1", "8000", "a b", "::zz"})
            QTest::newRow(t) << QString::fromLatin1(t);
    }
    void enderecoInvalido()
    {
        QFETCH(QString, endereco);
        QProcess cliente;
        cliente.start(QStringLiteral(ROBO_PORTA), QStringList{QStringLiteral("1"), endereco});
        QVERIFY(cliente.waitForFinished(5000));
        QCOMPARE(cliente.exitCode(), 2);
        QVERIFY(QString::fromUtf8(cliente.readAllStandardError()).startsWith(QStringLiteral("Digite um IP válido.")));
    }
};

QTEST_GUILESS_MAIN(TstRoboLinha)
#include "tst_robo_linha.moc"
