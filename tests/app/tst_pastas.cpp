// Where a copy finds its cards and tunes and keeps its settings: beside
// itself when run from its own folder; the system's data folder and the
// user's configuration folder when it is installed for the whole system.
#include "apoio/caixas.h"
#include "apoio/pasta.h"
#include "app/controles.h"
#include "app/frmprincipal.h"
#include "app/programa.h"

#include <QFileInfo>
#include <QTest>

class TstPastas : public QObject
{
    Q_OBJECT

private slots:
    void pastas_data()
    {
        QTest::addColumn<bool>("cartasAoLado");
        QTest::addColumn<bool>("cartasNoSistema");
        QTest::addColumn<QString>("programa");
        QTest::addColumn<QString>("preferencias");
        QTest::newRow("a própria pasta") << true << false << "games/" << "games/";
        QTest::newRow("a própria pasta vale mais") << true << true << "games/" << "games/";
        QTest::newRow("instalação do sistema") << false << true << "share/games/truco/" << "config/truco/";
        // The deck check then says the cards are missing, as before.
        QTest::newRow("cartas em lugar nenhum") << false << false << "games/" << "games/";
    }
    void pastas()
    {
        QFETCH(bool, cartasAoLado);
        QFETCH(bool, cartasNoSistema);
        QFETCH(QString, programa);
        QFETCH(QString, preferencias);
        QTemporaryDir tmp;
        const QString raiz = tmp.path() + QLatin1Char('/');
        QVERIFY(QDir().mkpath(raiz + QStringLiteral("games")));
        if (cartasAoLado)
            QVERIFY(QDir().mkpath(raiz + QStringLiteral("games/Cartas")));
        if (cartasNoSistema)
            QVERIFY(QDir().mkpath(raiz + QStringLiteral("share/games/truco/Cartas")));
        const Pastas p = pastasDoPrograma(raiz + QStringLiteral("games/"), raiz + QStringLiteral("config"),
                                          raiz + QStringLiteral("estado/truco/"));
        QCOMPARE(p.programa, raiz + programa);
        QCOMPARE(p.preferencias, raiz + preferencias);
        // The kept match lies beside the settings when they are beside the program.
        QCOMPARE(p.estado, p.preferencias == p.programa ? p.programa : raiz + QStringLiteral("estado/truco/"));
    }

    void pastaSemEscrita()
    {
        QTemporaryDir tmp;
        const QString jogo = tmp.filePath(QStringLiteral("jogo/"));
        QVERIFY(QDir().mkpath(jogo + QStringLiteral("Cartas")));
        QVERIFY(QFile::setPermissions(jogo, QFile::ReadOwner | QFile::ExeOwner));
        const bool escreve = QFileInfo(jogo).isWritable();
        const Pastas p = pastasDoPrograma(jogo, tmp.filePath(QStringLiteral("config")));
        QFile::setPermissions(jogo, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        if (escreve)
            QSKIP("this user (root) writes into a read-only folder");
        QCOMPARE(p.programa, jogo);
        QCOMPARE(p.preferencias, tmp.filePath(QStringLiteral("config/truco/")));
    }

    // The same change writes the same bytes, beside the program or in the
    // configuration folder, and nothing in the program folder in the latter.
    void mesmoArquivoNaPastaDeConfiguracao()
    {
        QByteArray conteudos[2];
        for (int i = 0; i < 2; ++i) {
            PastaTeste pasta;
            QTemporaryDir config;
            FechaCaixas caixas;
            Ambiente a = pasta.ambiente();
            if (i == 1)
                a.pastaPreferencias = config.path() + QLatin1Char('/');
            Programa p(a);
            p.frmPrincipal->FormActivate();
            QVERIFY2(caixas.textos.isEmpty(), qPrintable(caixas.textos.join(QLatin1Char('\n'))));
            p.frmPrincipal->UDFoto->pressiona(TUpDown::Botao::Proximo);
            QFile arquivo(a.arquivoPreferencias());
            QVERIFY2(arquivo.open(QIODevice::ReadOnly), qPrintable(arquivo.fileName()));
            conteudos[i] = arquivo.readAll();
            if (i == 1)
                QVERIFY(!QFileInfo::exists(pasta.caminho(QStringLiteral("Truco.ini"))));
        }
        QVERIFY(conteudos[0].contains("Personagem=2"));
        QCOMPARE(conteudos[1], conteudos[0]);
    }
};

QTEST_MAIN(TstPastas)
#include "tst_pastas.moc"
