// truco-robo from the command line: two of them, server and client, play
// one match (--partidas 1) and both end it with the same final score.
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

namespace {
struct Fim
{
    QString placar;   // the last hand's "a x b", own score first
    QString motivo;   // the last line
};

Fim le(QProcess &p)
{
    const QStringList linhas = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    Fim f;
    static const QRegularExpression placar(QStringLiteral("— placar (\\d+) x (\\d+)$"));
    for (const QString &l : linhas)
        if (const auto m = placar.match(l); m.hasMatch())
            f.placar = m.captured(1) + QLatin1String(" x ") + m.captured(2);
    if (!linhas.isEmpty())
        f.motivo = linhas.last();
    return f;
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
        for (int s = 1; s <= 16; ++s)
            QTest::newRow(qPrintable(QStringLiteral("semente %1").arg(s))) << s;
    }
    void ultimoComandoChega()
    {
        QFETCH(int, semente);
        QProcess servidor, cliente;
        for (QProcess *p : {&servidor, &cliente})
            p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        const QStringList comum{QStringLiteral("--partidas"), QStringLiteral("1"), QStringLiteral("--espera"), QStringLiteral("0")};
        servidor.start(QStringLiteral(ROBO_PORTA), QStringList{QStringLiteral("0"), QStringLiteral("--servidor"),
                                                               QStringLiteral("--semente"), QString::number(semente)}
                                                       + comum);
        QVERIFY(servidor.waitForStarted(5000));
        static const QRegularExpression aguardando(QStringLiteral("^Aguardando conexão na porta (\\d+)\\.\\.\\.$"));
        QString primeira;
        while (!servidor.canReadLine() && servidor.waitForReadyRead(10000)) {
        }
        primeira = QString::fromUtf8(servidor.readLine()).trimmed();
        const auto m = aguardando.match(primeira);
        QVERIFY2(m.hasMatch(), qPrintable(primeira));
        cliente.start(QStringLiteral(ROBO_PORTA), QStringList{m.captured(1), QStringLiteral("127.0.0.1"), QStringLiteral("--semente"),
                                                              QString::number(semente + 1000)}
                                                      + comum);
        QVERIFY(cliente.waitForStarted(5000));
        for (QProcess *p : {&servidor, &cliente}) {
            QVERIFY(p->waitForFinished(30000));
            QCOMPARE(p->exitStatus(), QProcess::NormalExit);
            QCOMPARE(p->exitCode(), 0);
        }
        const Fim s = le(servidor), c = le(cliente);
        QCOMPARE(s.motivo, QStringLiteral("Partidas jogadas: 1."));
        QCOMPARE(c.motivo, QStringLiteral("Partidas jogadas: 1."));
        QVERIFY(!s.placar.isEmpty());
        QCOMPARE(invertido(c.placar), s.placar);
    }
};

QTEST_GUILESS_MAIN(TstRoboLinha)
#include "tst_robo_linha.moc"
