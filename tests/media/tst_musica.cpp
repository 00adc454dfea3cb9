// What a start of music plays, against a temporary music folder.
#include "media/musica.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

class TstMusica : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;
    // Ends in a slash, so that pasta + name is the full path escolhe is expected to return.
    QString pasta;
    const QStringList tres = {QStringLiteral("a.mid"), QStringLiteral("B.MID"), QStringLiteral("c.Mid")};

private slots:
    void initTestCase()
    {
        pasta = dir.path() + QStringLiteral("/Musicas/");
        QDir().mkpath(pasta);
        // A file that carries a bracketed name must not be played for it.
        for (const QString &n : tres + QStringList{musica::Nenhuma, musica::Aleatorio}) {
            QFile f(pasta + n);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // The tag that opens a standard MIDI file, with nothing after it: these files are
            // there to be chosen, not played.
            f.write("MThd");
        }
        // Exists under a music file's name, so a test for mere existence would accept it.
        QDir().mkpath(pasta + QStringLiteral("pasta.mid"));
        // Files a path in the choice could lead to.
        QDir().mkpath(pasta + QStringLiteral("sub"));
        // Both files really exist, so the rows that name them show a refusal and not just a
        // missing file.
        for (const QString &n : {dir.filePath(QStringLiteral("Fora.mid")), pasta + QStringLiteral("sub/Dentro.mid")}) {
            QFile f(n);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("MThd");
        }
    }

    void escolha_data()
    {
        QTest::addColumn<QString>("musica");
        QTest::addColumn<bool>("som");
        QTest::addColumn<QStringList>("lista");
        QTest::addColumn<QString>("esperado");   // bare name, empty: nothing plays
        QTest::newRow("file, sound on") << "B.MID" << true << tres << "B.MID";
        QTest::newRow("file, sound off") << "B.MID" << false << tres << "";
        QTest::newRow("deleted file") << "sumiu.mid" << true << tres << "";
        QTest::newRow("name of a folder") << "pasta.mid" << true << tres << "";
        QTest::newRow("empty choice") << "" << true << tres << "";
        QTest::newRow("nenhuma") << musica::Nenhuma << true << tres << "";
        QTest::newRow("aleatorio, sound off") << musica::Aleatorio << false << tres << "";
        // With no names there is nothing to draw from, and the result is empty.
        QTest::newRow("aleatorio, empty list") << musica::Aleatorio << true << QStringList() << "";
        QTest::newRow("aleatorio, one name") << musica::Aleatorio << true << QStringList{"c.Mid"} << "c.Mid";
        QTest::newRow("other letter case of a name") << "<nenhuma>" << true << tres << "";
        // Only names inside the music folder are played.
        QTest::newRow("parent folder") << "../Fora.mid" << true << tres << "";
        // This path leads back to a.mid, which plays under its bare name. It is refused for its
        // form, wherever it ends up.
        QTest::newRow("out and back in") << "../Musicas/a.mid" << true << tres << "";
        QTest::newRow("sub folder") << "sub/Dentro.mid" << true << tres << "";
        QTest::newRow("this folder") << "./a.mid" << true << tres << "";
        QTest::newRow("absolute path") << dir.filePath(QStringLiteral("Fora.mid")) << true << tres << "";
        QTest::newRow("parent itself") << ".." << true << tres << "";
    }
    void escolha()
    {
        QFETCH(QString, musica);
        QFETCH(bool, som);
        QFETCH(QStringList, lista);
        QFETCH(QString, esperado);
        // A fixed seed makes each run repeat the same draws. The one row that expects a random
        // choice to play has a single name, so its result does not hang on the seed.
        QRandomGenerator g(7);
        // A null and an empty QString compare equal, so this cannot tell which of the two came
        // back.
        QCOMPARE(musica::escolhe(pasta, musica, som, lista, g), esperado.isEmpty() ? QString() : pasta + esperado);
    }

    // If the draws are even, 60 of them miss one of three names with a chance of about 3 *
    // (2/3)^60, below one in a billion. The fixed seed makes the outcome the same on every run.
    void aleatorioTocaCadaUma()
    {
        QRandomGenerator g(1);
        QSet<QString> tocadas;
        for (int i = 0; i < 60; ++i) {
            const QString a = musica::escolhe(pasta, musica::Aleatorio, true, tres, g);
            // The mid call is QString's substring: it cuts the folder off and leaves the bare
            // name.
            QVERIFY(tres.contains(a.mid(pasta.size())));
            tocadas.insert(a);
        }
        QCOMPARE(tocadas.size(), 3);
    }
};

QTEST_GUILESS_MAIN(TstMusica)
#include "tst_musica.moc"
