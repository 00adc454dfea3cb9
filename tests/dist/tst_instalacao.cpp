// The user install into a temporary prefix: the tree it writes, what the
// desktop's validators say of the menu entry and the metainfo, and the
// installed game starting from its link and playing from its own folder.
// Then the install script into a home folder with spaces that a user and a
// damaged install list have made hostile.
#include "apoio/caixas.h"
#include "app/controles.h"
#include "app/frmprincipal.h"
#include "app/programa.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QFileInfo>
#include <QImageReader>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

namespace {
// Runs the CMake install and the install script as child processes and judges them by exit code,
// output and what they leave on disk. initTestCase() installs once into a temporary prefix, and
// the tests up to jogoInstaladoAchaAsCartas() read that shared tree. The later ones each make a
// temporary home, pass it to the script through HOME and start from their own files. They compare
// folders through arvoreDe(), which turns a tree into a sorted list, and file contents through
// conteudo().
const QString Id = QStringLiteral("io.github.trucobr.Truco");

// Runs a program to its end and returns its standard output and error merged, read as UTF-8.
// *codigo receives the exit code, or -1 when the program could not start, crashed or took more
// than two minutes, so callers can treat any value but 0 as failure. codigo must not be null.
QString roda(const QString &programa, const QStringList &argumentos, int *codigo,
            const QProcessEnvironment &env = QProcessEnvironment::systemEnvironment())
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.setProcessEnvironment(env);
    p.start(programa, argumentos);
    if (!p.waitForFinished(120000)) {
        p.kill();
        // The second wait lets the killed process end before the QProcess is destroyed.
        p.waitForFinished();
        *codigo = -1;
    } else {
        *codigo = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    }
    return QString::fromUtf8(p.readAll());
}

// dist/instala.sh with HOME set to casa.
QString instalaSh(const QString &casa, const QStringList &argumentos, int *codigo)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // HOME changes just in the copy of the environment given to the child; the test's own process
    // keeps its value.
    env.insert(QStringLiteral("HOME"), casa);
    // The arguments go to bash as a list, with no shell splitting them first, so a home with
    // spaces arrives whole.
    return roda(QStringLiteral("bash"), QStringList{QStringLiteral(TRUCO_FONTE "/dist/instala.sh")} + argumentos, codigo, env);
}

QString instala(const QString &casa, int *codigo)
{
    return instalaSh(casa, {QStringLiteral("instalar"), QStringLiteral(TRUCO_BUILD)}, codigo);
}

// Every path under pasta, folders marked with a final '/', links with "->".
QStringList arvoreDe(const QString &pasta)
{
    QStringList caminhos;
    // Hidden is needed to see .local, and System to list links whose target is gone. Links to
    // folders are listed but not entered, as FollowSymlinks is not set.
    QDirIterator it(pasta, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo f(it.next());
        // Cutting just the length of pasta leaves the leading '/': for the folder /t, the file
        // /t/bin/x becomes /bin/x. The expected lists are written in that form, so pasta must come
        // without a final '/'.
        QString c = f.filePath().mid(pasta.size());
        // Links are tested first because isDir() follows them, and a link to a folder would
        // otherwise be listed as a folder.
        if (f.isSymLink())
            c += QStringLiteral(" -> ") + f.symLinkTarget();
        else if (f.isDir())
            c += QLatin1Char('/');
        caminhos << c;
    }
    // The iterator promises no order; sorting makes two lists comparable. File contents are not
    // part of the list, so the tests compare those separately.
    caminhos.sort();
    return caminhos;
}

void escreve(const QString &caminho, const QByteArray &conteudo)
{
    // Creates the missing parent folders, so a test can name a deep path in an empty home.
    QDir().mkpath(QFileInfo(caminho).path());
    QFile f(caminho);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(conteudo);
}

QByteArray conteudo(const QString &caminho)
{
    QFile f(caminho);
    // The marker tells a missing file from an empty one, which would both give an empty array
    // otherwise.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<ausente>");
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
        // --prefix overrides the prefix chosen when the build was configured. If this step fails,
        // Qt Test runs none of the test functions, so they can rely on a finished install.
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
        // Both sides are resolved to their canonical path, so the comparison holds even when the
        // temporary folder is itself reached through a link.
        QCOMPARE(link.canonicalFilePath(), jogo.canonicalFilePath());
        QCOMPARE(QDir(caminho(QStringLiteral("lib/truco/Cartas"))).entryList({QStringLiteral("*.bmp")}, QDir::Files).size(),
                 cartas::TotalCartas);
        QCOMPARE(QDir(caminho(QStringLiteral("lib/truco/Musicas"))).entryList({QStringLiteral("*.Mid")}, QDir::Files).size(), 3);
        // Nothing is installed that the settings file could collide with.
        QVERIFY(!QFileInfo::exists(caminho(QStringLiteral("lib/truco/Truco.ini"))));
        for (int lado : {32, 64, 128}) {
            // arg() replaces both %1 marks with the same number, giving 32x32 for 32. The size
            // comes from the picture itself, so a picture in the wrong folder fails.
            QImageReader icone(caminho(QStringLiteral("share/icons/hicolor/%1x%1/apps/truco.png").arg(lado)));
            QCOMPARE(icone.size(), QSize(lado, lado));
        }
        QVERIFY(QFileInfo::exists(caminho(QStringLiteral("share/icons/hicolor/scalable/apps/truco.svg"))));

        QFile arquivo(caminho(QStringLiteral("share/applications/%1.desktop").arg(Id)));
        QVERIFY(arquivo.open(QIODevice::ReadOnly));
        // A flat reading of the entry: each line is cut at its first '=', so a value may contain
        // more of them, and lines without a key are skipped. Group headers are not tracked, and a
        // key that appears twice keeps its last value.
        QHash<QString, QString> entrada;
        for (const QString &linha : QString::fromUtf8(arquivo.readAll()).split(QLatin1Char('\n')))
            if (const qsizetype igual = linha.indexOf(QLatin1Char('=')); igual > 0)
                entrada.insert(linha.left(igual), linha.mid(igual + 1));
        // The absolute path of the game rather than of the link in bin.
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
        // --no-net keeps the validator from checking the addresses in the file over the network.
        QTest::newRow("appstreamcli")
            << "appstreamcli"
            << QStringList{"validate", "--no-net", caminho(QStringLiteral("share/metainfo/%1.metainfo.xml").arg(Id))};
    }
    void validadores()
    {
        QFETCH(QString, programa);
        QFETCH(QStringList, argumentos);
        const QString executavel = QStandardPaths::findExecutable(programa);
        // With CI set in the environment a missing validator is a failure, so the check cannot
        // drop out unnoticed there; elsewhere the row is skipped.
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
        // Lets the game start on a machine without a display.
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        truco.setProcessEnvironment(env);
        truco.start(caminho(QStringLiteral("bin/truco")), {});
        QVERIFY2(truco.waitForStarted(5000), qPrintable(truco.errorString()));
        // Still running after 1.5 seconds is the success here: a game that failed at startup would
        // have ended by then.
        QVERIFY(!truco.waitForFinished(1500));
        // Asks the game to close and kills it if it has not done so within three seconds, so no
        // process outlives the test.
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
        // The program object lives in the test's own process; just its folder is the installed
        // one, so the cards have to come from there.
        a.pastaPrograma = caminho(QStringLiteral("lib/truco/"));
        Programa p(a);
        p.frmPrincipal->FormActivate();
        // Gives events queued during activation time to run before the results are read.
        QTest::qWait(20);
        QVERIFY2(caixas.textos.isEmpty(), qPrintable(caixas.textos.join(QLatin1Char('\n'))));
        QVERIFY(p.frmPrincipal->btnConectar->isEnabled());
        QCOMPARE(p.frmPrincipal->SB->texto(2), QString());
    }

    // Something of the user's lies where the install would write: nothing is
    // written, and the message names it.
    void instalarRecusaOQueNaoEDele_data()
    {
        QTest::addColumn<QString>("caminho");
        QTest::addColumn<bool>("link");
        // The three rows block the install in different ways: a file in place of the link, a file
        // in place of a folder that has to hold others, and a link in place of a folder.
        QTest::newRow("arquivo onde vai o link") << "bin/truco" << false;
        QTest::newRow("arquivo onde vai uma pasta") << "share/icons" << false;
        QTest::newRow("link no caminho") << "lib" << true;
    }
    void instalarRecusaOQueNaoEDele()
    {
        QFETCH(QString, caminho);
        QFETCH(bool, link);
        QTemporaryDir tmp;
        const QString casa = tmp.filePath(QStringLiteral("casa com espaço"));
        const QString alvo = casa + QStringLiteral("/.local/") + caminho;
        const QString fora = tmp.filePath(QStringLiteral("fora"));
        // A real folder, so the link leads somewhere and an install that followed it would succeed
        // in writing there.
        QVERIFY(QDir().mkpath(fora));
        if (link) {
            QVERIFY(QDir().mkpath(QFileInfo(alvo).path()));
            QVERIFY(QFile::link(fora, alvo));
        } else {
            escreve(alvo, "meu\n");
        }
        // Taken over the whole temporary folder and not just the home, so anything written through
        // the link into fora shows up too.
        const QStringList antes = arvoreDe(tmp.path());

        int codigo = 0;
        const QString saida = instala(casa, &codigo);
        // A nonzero code alone would also fit a script that never ran, which gives -1; the two
        // checks on the message show that it refused for the expected reason.
        QVERIFY2(codigo != 0, qPrintable(saida));
        QVERIFY2(saida.contains(alvo), qPrintable(saida));
        QVERIFY2(saida.contains(QStringLiteral("./truco.sh instalar")), qPrintable(saida));
        // Not even an empty folder may be left behind by the refused install.
        QCOMPARE(arvoreDe(tmp.path()), antes);
        if (!link)
            QCOMPARE(conteudo(alvo), QByteArray("meu\n"));
    }

    // Install, reinstall, remove: a home with spaces ends as it began, the
    // user's own files and folders included; the settings stay until asked.
    void instalarEDesinstalar()
    {
        QTemporaryDir tmp;
        const QString casa = tmp.filePath(QStringLiteral("casa com espaço"));
        const QString local = casa + QStringLiteral("/.local/");
        // The user's file makes share a folder that existed before the install, so removal must
        // keep it while taking away the installer's files beside it.
        escreve(local + QStringLiteral("share/meu.txt"), "meu\n");
        const QStringList antes = arvoreDe(tmp.path());

        int codigo = 0;
        QString saida = instala(casa, &codigo);
        QVERIFY2(codigo == 0, qPrintable(saida));
        const QFileInfo jogo(local + QStringLiteral("lib/truco/truco"));
        QVERIFY(jogo.isExecutable());
        QCOMPARE(QFileInfo(local + QStringLiteral("bin/truco")).canonicalFilePath(), jogo.canonicalFilePath());
        // Stripped: far smaller than the build's copy with its debug information.
        QVERIFY2(jogo.size() < QFileInfo(QStringLiteral(TRUCO_EXECUTAVEL)).size() / 2
                     || QFileInfo(QStringLiteral(TRUCO_EXECUTAVEL)).size() < 4 * 1024 * 1024,
                 qPrintable(QString::number(jogo.size())));
        const QByteArray entrada = conteudo(local + QStringLiteral("share/applications/%1.desktop").arg(Id));
        // The home contains a space, so the desktop entry format needs the path in quotes. The
        // comparison is made in UTF-8 bytes because the path also holds a ç.
        QVERIFY2(entrada.contains("\nExec=\"" + jogo.absoluteFilePath().toUtf8() + "\"\n"), entrada.constData());

        // The second install meets the files of the first and has to accept them, unlike the
        // foreign ones in the test above.
        saida = instala(casa, &codigo);
        QVERIFY2(codigo == 0, qPrintable(saida));

        // Put there after the last install, so the removal that follows finds settings in the
        // game's folder.
        escreve(local + QStringLiteral("lib/truco/Truco.ini"), "[Truco]\r\nApelido=Zé\r\n");
        saida = instalaSh(casa, {QStringLiteral("desinstalar")}, &codigo);
        QVERIFY2(codigo == 0, qPrintable(saida));
        // What the first removal leaves: the original tree, the settings, the two folders that
        // hold them and the install list. The second removal, with --preferencias, has to take
        // these away as well.
        QStringList comPreferencias = antes;
        comPreferencias << QStringLiteral("/casa com espaço/.local/lib/") << QStringLiteral("/casa com espaço/.local/lib/truco/")
                        << QStringLiteral("/casa com espaço/.local/lib/truco/Truco.ini")
                        << QStringLiteral("/casa com espaço/.local/lib/truco/instalacao.txt");
        // The new paths were appended at the end, while arvoreDe() returns a sorted list.
        comPreferencias.sort();
        QCOMPARE(arvoreDe(tmp.path()), comPreferencias);
        QVERIFY2(saida.contains(QStringLiteral("Truco.ini")), qPrintable(saida));

        saida = instalaSh(casa, {QStringLiteral("desinstalar"), QStringLiteral("--preferencias")}, &codigo);
        QVERIFY2(codigo == 0, qPrintable(saida));
        QCOMPARE(arvoreDe(tmp.path()), antes);
    }

    // Lines of a damaged list that lead outside the prefix are ignored; a
    // file changed since the install stays.
    void desinstalarSoOQueEDele()
    {
        QTemporaryDir tmp;
        const QString casa = tmp.filePath(QStringLiteral("casa com espaço"));
        const QString local = casa + QStringLiteral("/.local");
        int codigo = 0;
        QString saida = instala(casa, &codigo);
        QVERIFY2(codigo == 0, qPrintable(saida));

        const QString vitima = casa + QStringLiteral("/vitima.txt");
        escreve(vitima, "da pessoa\n");
        // The sum is the right one for the file's content, so a check of the content alone would
        // let the removal go ahead; the path has to be what stops it.
        const QByteArray soma = QCryptographicHash::hash("da pessoa\n", QCryptographicHash::Sha256).toHex();
        // Left empty, since removing a folder that holds files could fail for that reason alone
        // and prove nothing about the list.
        const QString vazia = casa + QStringLiteral("/vazia");
        QVERIFY(QDir().mkpath(vazia));
        const QString metainfo = local + QStringLiteral("/share/metainfo/%1.metainfo.xml").arg(Id);
        // Changes an installed file after its sum was recorded, so it no longer matches its line
        // in the list.
        escreve(metainfo, "<!-- editado -->\n");
        {
            // The inner block closes the file, and so flushes the added lines, before the script
            // reads it.
            QFile lista(local + QStringLiteral("/lib/truco/instalacao.txt"));
            QVERIFY(lista.open(QIODevice::Append));
            // The first three paths begin with the prefix and climb out of it: from
            // .local/lib/truco, three steps up lead to the home, where vitima.txt lies. The last
            // one is outside from the start.
            for (const QString &c : {local + QStringLiteral("/../vitima.txt"),
                                     local + QStringLiteral("/lib/truco/../../../vitima.txt"),
                                     local + QStringLiteral("/./../vitima.txt"),
                                     vitima})
                lista.write("arquivo\t" + soma + "\t" + c.toUtf8() + "\n");
            // A path by itself, without the kind and sum columns that the other lines have.
            lista.write(local.toUtf8() + "/../vitima.txt\n");
            // Folder lines carry '-' in place of a sum. The same folder follows as a plain path,
            // and that last line ends without a newline, as in a file cut short.
            lista.write("pasta\t-\t" + local.toUtf8() + "/../vazia\n");
            lista.write("pasta\t-\t" + vazia.toUtf8());
        }
        saida = instalaSh(casa, {QStringLiteral("desinstalar")}, &codigo);
        QVERIFY2(codigo == 0, qPrintable(saida));
        QCOMPARE(conteudo(vitima), QByteArray("da pessoa\n"));
        QVERIFY(QFileInfo(vazia).isDir());
        QCOMPARE(conteudo(metainfo), QByteArray("<!-- editado -->\n"));
        // The output has to name the file that was kept.
        QVERIFY2(saida.contains(metainfo), qPrintable(saida));
        // Of the install, just the edited file and the folders above it remain. lib/truco is gone
        // together with its list, as this home has no settings to keep.
        QCOMPARE(arvoreDe(casa),
                 (QStringList{QStringLiteral("/.local/"), QStringLiteral("/.local/share/"),
                              QStringLiteral("/.local/share/metainfo/"),
                              QStringLiteral("/.local/share/metainfo/%1.metainfo.xml").arg(Id),
                              QStringLiteral("/vazia/"), QStringLiteral("/vitima.txt")}));
    }
};

QTEST_MAIN(TstInstalacao)
#include "tst_instalacao.moc"
