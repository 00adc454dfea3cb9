// The user install into a temporary prefix: the tree it writes, what the
// desktop's validators say of the menu entry and the metainfo, and the
// installed game starting from its link and playing from its own folder.
#include "apoio/caixas.h"
#include "app/controles.h"
#include "app/frmprincipal.h"
#include "app/programa.h"

#include <QFileInfo>
#include <QImageReader>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

namespace {
const QString Id = QStringLiteral("io.github.trucobr.Truco");

QString roda(const QString &programa, const QStringList &argumentos, int *codigo)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(programa, argumentos);
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished();
        *codigo = -1;
    } else {
        *codigo = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    }
    return QString::fromUtf8(p.readAll());
}
} // namespace

class TstInstalacao : public QObject
{
    Q_OBJECT

    QTemporaryDir prefixo;
    QString caminho(const QString &relativo) const { return prefixo.filePath(relativo); }

private slots:
    void initTestCase()
    {
        int codigo = 0;
        const QString saida = roda(QStringLiteral(TRUCO_CMAKE),
                                   {QStringLiteral("--install"), QStringLiteral(TRUCO_BUILD), QStringLiteral("--prefix"),
                                    prefixo.path()},
                                   &codigo);
        QVERIFY2(codigo == 0, qPrintable(saida));
    }

    void arvore()
    {
        const QFileInfo jogo(caminho(QStringLiteral("lib/truco/truco")));
        QVERIFY(jogo.isFile() && jogo.isExecutable());
        const QFileInfo link(caminho(QStringLiteral("bin/truco")));
        QVERIFY(link.isSymLink());
        QCOMPARE(link.canonicalFilePath(), jogo.canonicalFilePath());
        QCOMPARE(QDir(caminho(QStringLiteral("lib/truco/Cartas"))).entryList({QStringLiteral("*.bmp")}, QDir::Files).size(),
                 cartas::TotalCartas);
        QCOMPARE(QDir(caminho(QStringLiteral("lib/truco/Musicas"))).entryList({QStringLiteral("*.Mid")}, QDir::Files).size(), 3);
        // Nothing is installed that the settings file could collide with.
        QVERIFY(!QFileInfo::exists(caminho(QStringLiteral("lib/truco/Truco.ini"))));
        for (int lado : {32, 64, 128}) {
            QImageReader icone(caminho(QStringLiteral("share/icons/hicolor/%1x%1/apps/truco.png").arg(lado)));
            QCOMPARE(icone.size(), QSize(lado, lado));
        }
        QVERIFY(QFileInfo::exists(caminho(QStringLiteral("share/icons/hicolor/scalable/apps/truco.svg"))));

        QFile arquivo(caminho(QStringLiteral("share/applications/%1.desktop").arg(Id)));
        QVERIFY(arquivo.open(QIODevice::ReadOnly));
        QHash<QString, QString> entrada;
        for (const QString &linha : QString::fromUtf8(arquivo.readAll()).split(QLatin1Char('\n')))
            if (const qsizetype igual = linha.indexOf(QLatin1Char('=')); igual > 0)
                entrada.insert(linha.left(igual), linha.mid(igual + 1));
        QCOMPARE(entrada.value(QStringLiteral("Exec")), jogo.absoluteFilePath());
        QCOMPARE(entrada.value(QStringLiteral("Icon")), QStringLiteral("truco"));
        QCOMPARE(entrada.value(QStringLiteral("Categories")), QStringLiteral("Game;CardGame;"));
        for (const char *chave : {"Name", "Name[pt_BR]", "Comment", "Comment[pt_BR]"})
            QVERIFY2(!entrada.value(QLatin1String(chave)).isEmpty(), chave);
        QVERIFY(QFileInfo::exists(caminho(QStringLiteral("share/metainfo/%1.metainfo.xml").arg(Id))));
    }

    void validadores_data()
    {
        QTest::addColumn<QString>("programa");
        QTest::addColumn<QStringList>("argumentos");
        QTest::newRow("desktop-file-validate")
            << "desktop-file-validate" << QStringList{caminho(QStringLiteral("share/applications/%1.desktop").arg(Id))};
        QTest::newRow("appstreamcli")
            << "appstreamcli"
            << QStringList{"validate", "--no-net", caminho(QStringLiteral("share/metainfo/%1.metainfo.xml").arg(Id))};
    }
    void validadores()
    {
        QFETCH(QString, programa);
        QFETCH(QStringList, argumentos);
        const QString executavel = QStandardPaths::findExecutable(programa);
        if (executavel.isEmpty()) {
            // ./truco.sh test installs them; a hand-made build may lack them.
            if (qEnvironmentVariableIsSet("CI"))
                QFAIL(qPrintable(programa + QStringLiteral(" missing")));
            QSKIP("validator not installed");
        }
        int codigo = 0;
        const QString saida = roda(executavel, argumentos, &codigo);
        qInfo("%s: %s", qPrintable(programa), qPrintable(saida.trimmed()));
        QVERIFY2(codigo == 0, qPrintable(saida));
    }

    void jogoInstaladoComeca()
    {
        QProcess truco;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        truco.setProcessEnvironment(env);
        truco.start(caminho(QStringLiteral("bin/truco")), {});
        QVERIFY2(truco.waitForStarted(5000), qPrintable(truco.errorString()));
        QVERIFY(!truco.waitForFinished(1500));
        truco.terminate();
        if (!truco.waitForFinished(3000)) {
            truco.kill();
            truco.waitForFinished(3000);
        }
    }

    // A copy living in the installed folder finds its whole deck and deals from it.
    void jogoInstaladoAchaAsCartas()
    {
        FechaCaixas caixas;
        Ambiente a;
        a.pastaPrograma = caminho(QStringLiteral("lib/truco/"));
        Programa p(a);
        p.frmPrincipal->FormActivate();
        QTest::qWait(20);
        QVERIFY2(caixas.textos.isEmpty(), qPrintable(caixas.textos.join(QLatin1Char('\n'))));
        QVERIFY(p.frmPrincipal->btnConectar->isEnabled());
        QCOMPARE(p.frmPrincipal->SB->texto(2), QString());
    }
};

QTEST_MAIN(TstInstalacao)
#include "tst_instalacao.moc"
