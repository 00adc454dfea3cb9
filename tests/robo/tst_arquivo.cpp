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
#include <QRegularExpression>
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

// Takes every raise and never raises: a match of a dozen hands or more.
class Calmo : public robo::Jogador
{
public:
    robo::Acao decide(const robo::Visao &v) override
    {
        if (v.aposta != regras::Nivel::Nenhum)
            return {robo::Tipo::Aceitar};
        int i = 0;
        while (i < 2 && !v.minhas[i])
            ++i;
        return {robo::Tipo::Carta, i, false};
    }
};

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
    // 0: any command; else only a hand's deck of the fair deal, in a hand
    // that the server (1) or the client (2) cuts.
    QTest::addColumn<int>("corte");
    QTest::addColumn<bool>("justo");
    for (bool justo : {true, false}) {
        const char *j = justo ? "" : ", sem baralho justo";
        for (int apos : {4, 9, 13}) {
            QTest::addRow("cliente, comando %d%s", apos, j) << false << true << apos << 0 << justo;
            QTest::addRow("servidor, comando %d%s", apos, j) << true << false << apos << 0 << justo;
            QTest::addRow("os dois, comando %d%s", apos, j) << true << true << apos << 0 << justo;
        }
    }
    // Right after a hand's deck went out: the client answers it while the
    // server is gone, and holds that deck when the server comes back.
    for (int corte : {1, 2}) {
        const char *quem = corte == 1 ? "servidor" : "cliente";
        QTest::addRow("servidor, baralho da mão que o %s corta", quem) << true << false << 1 << corte << true;
        QTest::addRow("os dois, baralho da mão que o %s corta", quem) << true << true << 1 << corte << true;
    }
}

void TstArquivo::reinicia()
{
    QFETCH(bool, servidor);
    QFETCH(bool, cliente);
    QFETCH(int, apos);
    QFETCH(int, corte);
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
    if (corte)
        a.mente = b.mente = [](std::uint64_t) { return std::make_unique<Calmo>(); };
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
    // Once the hand's start is over: who cuts it is known then.
    const auto mataNoCorte = [&] {
        if (corte == 0 || s->sessao().partida().aguardandoCorte() == (corte == 2))
            mata();
        else
            agendado = false;
    };
    a.escuta = [&](const QString &comando) {
        static const QRegularExpression baralho(QStringLiteral("^Justo;[0-9]+;baralho;"));
        if (corte && !baralho.match(comando).hasMatch())
            return;
        // Once both have a match on record.
        if (++enviados >= apos && !morreu && QFile::exists(a.arquivo) && QFile::exists(b.arquivo))
            if (!std::exchange(agendado, true))
                QTimer::singleShot(0, &laco, mataNoCorte);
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
    QVERIFY2(morreu, qPrintable(fins.join(QLatin1Char('|'))));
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
