// The hidden file list: which names of a folder a mask lists, and in what order.
#include "media/listaarquivos.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TstListaArquivos : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;

private slots:
    void initTestCase()
    {
        // The names mix letter cases and include one without any dot, one that is just the ending,
        // and one with .mid in the middle, so that each mask has something to leave out.
        for (const char *n : {"b.mid", "A.MID", "c.Mid", "leia.txt", "semponto", "x.mid.txt", "mid"}) {
            QFile f(dir.filePath(QLatin1String(n)));
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        // A folder whose name fits most of the masks; no row expects it, as the list holds files
        // only.
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("pasta.mid")));
    }

    void mascara_data()
    {
        QTest::addColumn<QString>("mascara");
        QTest::addColumn<QStringList>("itens");
        // Letter case counts neither for the match nor for the order: A.MID comes before b.mid.
        QTest::newRow("uma terminação, sem caixa") << QStringLiteral("*.Mid")
                                                  << QStringList{"A.MID", "b.mid", "c.Mid"};
        QTest::newRow("terminação sem ponto") << QStringLiteral("*mid")
                                             << QStringList{"A.MID", "b.mid", "c.Mid", "mid"};
        QTest::newRow("tudo") << QStringLiteral("*")
                              << QStringList{"A.MID", "b.mid", "c.Mid", "leia.txt", "mid", "semponto", "x.mid.txt"};
        QTest::newRow("curinga no meio") << QStringLiteral("*.m?d") << QStringList{"A.MID", "b.mid", "c.Mid"};
        // The dot is literal, so mid and semponto drop out, though the plain * lists them.
        QTest::newRow("com ponto") << QStringLiteral("*.*")
                                   << QStringList{"A.MID", "b.mid", "c.Mid", "leia.txt", "x.mid.txt"};
        QTest::newRow("nome exato") << QStringLiteral("leia.txt") << QStringList{"leia.txt"};
    }
    void mascara()
    {
        QFETCH(QString, mascara);
        QFETCH(QStringList, itens);
        TFileListBox lista;
        lista.setMask(mascara);
        // The mask is set first here, and the folder is given with a closing slash.
        lista.setDirectory(dir.path() + QLatin1Char('/'));
        QCOMPARE(lista.Items(), itens);
    }
};

QTEST_MAIN(TstListaArquivos)
#include "tst_listaarquivos.moc"
