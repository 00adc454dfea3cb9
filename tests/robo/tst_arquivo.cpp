// The file that keeps a match, and copies started again from it: the file
// is whole or set aside, readable by its user only, and gone with the match;
// a robot destroyed mid-hand (its file as it was at that instant, as after a
// kill -9) and started again with the same options takes up its match, as
// client, as server, or both, and the match ends alike on both.
#include "net/arquivo.h"
#include "robo/par.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <memory>
#include <utility>

using robo::OpcoesPar;
using robo::ParRobo;

namespace {
QByteArray le(const QString &caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void escreve(const QString &caminho, const QByteArray &bytes)
{
    QFile f(caminho);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}
} // namespace

class TstArquivo : public QObject
{
    Q_OBJECT

private slots:
    void gravaELe();
    void danificado_data();
    void danificado();
    void reinicia_data();
    void reinicia();
    void prazoEsgotado();
};

// Written atomically over an older one, for the user only, read back whole.
void TstArquivo::gravaELe()
{
    QTemporaryDir pasta;
    const QString caminho = pasta.filePath(QStringLiteral("partida"));
    QVERIFY(arquivo::grava(caminho, QByteArray(5000, 'a')));
    QVERIFY(arquivo::grava(caminho, QByteArray("segunda")));
    QCOMPARE(QFile::permissions(caminho),
             QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser);
    QCOMPARE(QDir(pasta.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("partida")});
    const arquivo::Leitura l = arquivo::le(caminho);
    QCOMPARE(l.estado, arquivo::Estado::Valido);
    QCOMPARE(l.dados, QByteArray("segunda"));
    arquivo::apaga(caminho);
    QCOMPARE(arquivo::le(caminho).estado, arquivo::Estado::Nenhum);
}

void TstArquivo::danificado_data()
{
    QTest::addColumn<QByteArray>("conteudo");
    const QByteArray bom = arquivo::empacota(QByteArray("o estado da partida"));
    QByteArray trocado = bom;
    trocado[16] = char(trocado[16] ^ 1);
    QByteArray versao = bom;
    versao[9] = 2;
    QByteArray magica = bom;
    magica[0] = 'X';
    QTest::newRow("vazio") << QByteArray();
    QTest::newRow("cortado") << bom.chopped(1);
    QTest::newRow("so o cabecalho") << bom.first(14);
    QTest::newRow("byte trocado") << trocado;
    QTest::newRow("outra versao") << versao;
    QTest::newRow("outra magica") << magica;
    QTest::newRow("de outro programa") << QByteArray("[Geral]\nApelido=Zeca\n");
    QTest::newRow("byte a mais") << bom + 'x';
}

// Anything but the whole file is set aside, never read as a match.
void TstArquivo::danificado()
{
    QFETCH(QByteArray, conteudo);
    QCOMPARE(arquivo::desempacota(conteudo).estado, arquivo::Estado::Danificado);
    // A robot started on it plays a match of its own.
    QTemporaryDir pasta;
    OpcoesPar o;
    o.arquivo = pasta.filePath(QStringLiteral("partida"));
    escreve(o.arquivo, conteudo);
    ParRobo r(o);
    QCOMPARE(r.retomaGravada(), ParRobo::Gravada::Danificada);
    QVERIFY(!QFile::exists(o.arquivo));
    QVERIFY(!r.placar()[0] && !r.placar()[1]);
}

void TstArquivo::reinicia_data()
{
    QTest::addColumn<bool>("servidor");   // the server is started again
    QTest::addColumn<bool>("cliente");
    QTest::addColumn<int>("apos");        // after this many commands of the server's
    QTest::addColumn<bool>("justo");
    for (bool justo : {true, false}) {
        const char *j = justo ? "" : ", sem baralho justo";
        for (int apos : {4, 9, 13}) {
            QTest::addRow("cliente, comando %d%s", apos, j) << false << true << apos << justo;
            QTest::addRow("servidor, comando %d%s", apos, j) << true << false << apos << justo;
            QTest::addRow("os dois, comando %d%s", apos, j) << true << true << apos << justo;
        }
    }
}

void TstArquivo::reinicia()
{
    QFETCH(bool, servidor);
    QFETCH(bool, cliente);
    QFETCH(int, apos);
    QFETCH(bool, justo);
    QTemporaryDir pasta;
    OpcoesPar a, b;
    a.semente = quint64(apos);
    b.semente = quint64(apos) + 100;
    a.esperaMs = b.esperaMs = 0;
    a.partidas = b.partidas = 1;
    a.justo = b.justo = justo;
    a.conversa = b.conversa = false;
    a.rediscaMs = b.rediscaMs = 50;
    a.apelido = QStringLiteral("Zeca");
    b.apelido = QStringLiteral("Tião");
    a.arquivo = pasta.filePath(QStringLiteral("servidor.partida"));
    b.arquivo = pasta.filePath(QStringLiteral("cliente.partida"));
    int enviados = 0;
    bool morreu = false;
    QEventLoop laco;
    QStringList fins;
    std::unique_ptr<ParRobo> s, c;
    quint16 porta = 0;
    struct Visto
    {
        std::array<int, 2> placar{};
        int mao = 0;
    } antesS, antesC;
    bool agendado = false;

    const auto liga = [&](ParRobo &r) {
        connect(&r, &ParRobo::terminou, &laco, [&](const QString &motivo) {
            fins << motivo;
            if (fins.size() == 2)
                laco.quit();
        });
    };
    // Destroyed with their file as it was: nothing of theirs runs after it.
    const auto mata = [&] {
        morreu = true;
        const QByteArray ds = le(a.arquivo), dc = le(b.arquivo);
        QVERIFY(!ds.isEmpty() && !dc.isEmpty());
        antesS = {s->placar(), s->numeroMao()};
        antesC = {c->placar(), c->numeroMao()};
        if (servidor)
            s.reset();
        if (cliente)
            c.reset();
        escreve(a.arquivo, ds);
        escreve(b.arquivo, dc);
        if (servidor) {
            s = std::make_unique<ParRobo>(a);
            liga(*s);
            QCOMPARE(s->retomaGravada(), ParRobo::Gravada::Retomada);
            QCOMPARE(s->apelidoOponente(), b.apelido);
            QCOMPARE(s->placar(), antesS.placar);
            QCOMPARE(s->numeroMao(), antesS.mao);
            QVERIFY(s->escuta(QHostAddress::LocalHost, porta));
        }
        if (cliente) {
            c = std::make_unique<ParRobo>(b);
            liga(*c);
            QCOMPARE(c->retomaGravada(), ParRobo::Gravada::Retomada);
            QCOMPARE(c->placar(), antesC.placar);
            QCOMPARE(c->numeroMao(), antesC.mao);
            c->conecta(QHostAddress::LocalHost, porta);
        }
    };
    a.escuta = [&](const QString &) {
        // Once both have a match on record.
        if (++enviados >= apos && !morreu && QFile::exists(a.arquivo) && QFile::exists(b.arquivo))
            if (!std::exchange(agendado, true))
                QTimer::singleShot(0, &laco, mata);
    };
    s = std::make_unique<ParRobo>(a);
    c = std::make_unique<ParRobo>(b);
    liga(*s);
    liga(*c);
    QTimer::singleShot(60000, &laco, &QEventLoop::quit);
    QVERIFY(s->escuta(QHostAddress::LocalHost, 0));
    porta = s->portaEscuta();
    c->conecta(QHostAddress::LocalHost, porta);
    laco.exec();
    QVERIFY(morreu);
    QCOMPARE(fins, (QStringList{QStringLiteral("Partidas jogadas: 1."), QStringLiteral("Partidas jogadas: 1.")}));
    QCOMPARE(s->placar()[0], c->placar()[1]);
    QCOMPARE(s->placar()[1], c->placar()[0]);
    QCOMPARE(std::max(s->placar()[0], s->placar()[1]), 12);
    QCOMPARE(QDir(pasta.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
}

// A server gone for good: once the client's grace runs out its file is gone too.
void TstArquivo::prazoEsgotado()
{
    QTemporaryDir pasta;
    OpcoesPar a, b;
    a.esperaMs = b.esperaMs = 20;
    b.prazoRetomadaMs = 300;
    b.rediscaMs = 50;
    b.arquivo = pasta.filePath(QStringLiteral("cliente.partida"));
    auto s = std::make_unique<ParRobo>(a);
    ParRobo c(b);
    QString motivo;
    connect(&c, &ParRobo::terminou, this, [&](const QString &m) { motivo = m; });
    QVERIFY(s->escuta(QHostAddress::LocalHost, 0));
    c.conecta(QHostAddress::LocalHost, s->portaEscuta());
    QVERIFY(QTest::qWaitFor([&] { return QFile::exists(b.arquivo); }, 20000));
    s.reset();
    QVERIFY(QTest::qWaitFor([&] { return !motivo.isEmpty(); }, 20000));
    QCOMPARE(motivo, QStringLiteral("O adversário saiu."));
    QVERIFY(!QFile::exists(b.arquivo));
}

QTEST_GUILESS_MAIN(TstArquivo)
#include "tst_arquivo.moc"
