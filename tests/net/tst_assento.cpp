// A new connection with the match's id and secret takes the seat at once,
// while the server still believes in the old one; any other newcomer is
// closed alone and the match goes on untouched.
#include "apoio/espia.h"
#include "apoio/muda.h"
#include "apoio/partida.h"
#include "net/privada.h"
#include "robo/par.h"

#include <QPlainTextEdit>
#include <QSignalSpy>

namespace {
const QByteArray FF("\xFF", 1);
const QByteArray Identificacao = QByteArray("TrucoBR01;") + FF;
const QString Espera = QStringLiteral("Conexão perdida. Aguardando o adversário...");
const QString Ok = QStringLiteral("Conectado... Ok!");
const QStringList Roteiro{"3copas", "4copas", "3espada", "4espada", "Kouro", "2ouro", "Qzap"};

bool esperando(TfrmPrincipal *f)
{
    return f->SB->texto(0).startsWith(Espera);
}

// The rest of the hand on both copies, and the scores they agree on.
bool terminaMao(Partida &p)
{
    return p.vaza(1, 1, 1) && p.vaza(2, 2, 2) && p.fim() && p.s->lblPontos1->text() == QStringLiteral("01")
           && p.c->lblPontos2->text() == QStringLiteral("01");
}
} // namespace

class TstAssento : public QObject
{
    Q_OBJECT

private slots:
    // The path goes silent without closing anything: the client gives it up
    // after its short silence and dials again, from a new port; the server,
    // whose own silence limit is far off, hands the seat over at once.
    void tomaOAssento_data()
    {
        QTest::addColumn<bool>("privado");
        QTest::newRow("linha privada") << true;
        QTest::newRow("em claro") << false;
    }
    void tomaOAssento()
    {
        QFETCH(bool, privado);
        Partida p(QStringLiteral("Servo"), QStringLiteral("Cli"), 0, [&](Ambiente &a, bool servidor) {
            a.pulsoMs = 300;
            a.silencioMs = servidor ? 600000 : 1500;
            a.rediscaMs = 200;
            a.privado = privado;
        });
        PonteMuda ponte;
        QVERIFY(conectaPela(p, ponte));
        QVERIFY(p.novaMao(Roteiro));
        const QString prompt = p.s->SB->texto(2);
        const QPointer<QTcpSocket> velho = EspiaPrincipal{*p.s}.conexoes().value(0);
        QVERIFY(velho);

        ponte.emudece();
        bool viuS = false, viuC = false;
        QVERIFY(espera([&] {
            viuS = viuS || esperando(p.s);
            viuC = viuC || esperando(p.c);
            return viuC && p.c->SB->texto(0) == Ok && p.s->SB->texto(0) == Ok
                   && EspiaPrincipal{*p.s}.conexoes().value(0) != velho;
        }, 20000));
        // The server never lost the connection: the seat moved.
        QVERIFY(!viuS);
        QCOMPARE(ponte.conexoes(), 2);
        QVERIFY(espera([&] { return !velho && ponte.ladoServidor(0) == QAbstractSocket::UnconnectedState; }, 10000));
        QCOMPARE(p.s->SB->texto(2), prompt);
        if (privado) {
            const QString codigo = EspiaPrincipal{*p.s}.codigoPrivado();
            QVERIFY(!codigo.isEmpty());
            QCOMPARE(EspiaPrincipal{*p.c}.codigoPrivado(), codigo);
            QCOMPARE(p.s->lblProtecao->accessibleName(), QStringLiteral("Partida protegida, código ") + codigo);
            QVERIFY(!ponte.doCliente.contains("Retoma;volta;"));
        } else {
            QVERIFY(ponte.doCliente.contains("Retoma;volta;"));
        }
        QVERIFY(terminaMao(p));
        QVERIFY(p.caixas->textos.isEmpty());
    }

    // Newcomers that are not the peer coming back, while a hand is played:
    // each is closed, sees no seat granted, and the match goes on as it was.
    // One that does not announce itself at once is never written to.
    void intruso_data()
    {
        QTest::addColumn<QByteArray>("envio");   // after the identification; %ID% etc. filled in
        QTest::addColumn<bool>("metadeDaChave");
        QTest::addColumn<bool>("saudado");
        QTest::addColumn<QByteArray>("resposta");
        const QByteArray anuncio = "Extensoes;retoma,pulso" + FF;
        const QByteArray privado = "Extensoes;retoma,privado2,justo2,pulso" + FF;
        const QByteArray perfil = "Perso;1" + FF + "Apelido;Zeca" + FF;
        QTest::newRow("protocolo original calado") << QByteArray() << false << false << QByteArray();
        QTest::newRow("protocolo original") << perfil + "Chat1;oi" + FF << false << false << QByteArray();
        QTest::newRow("sem retomada") << "Extensoes;pulso" + FF + perfil << false << false << QByteArray();
        QTest::newRow("comando de partida") << anuncio + perfil + "Chat1;oi" + FF << false << true
                                            << QByteArray("Retoma;recusa");
        QTest::newRow("segredo errado") << anuncio + perfil + "Retoma;volta;%ID%;" + QByteArray(32, '0') + ";%N%" + FF
                                        << false << true << QByteArray("Retoma;recusa");
        QTest::newRow("partida errada") << anuncio + perfil + "Retoma;volta;" + QByteArray(16, '0') + ";%SEGREDO%;%N%" + FF
                                        << false << true << QByteArray("Retoma;recusa");
        QTest::newRow("comandos demais") << anuncio + perfil + "Retoma;volta;%ID%;%SEGREDO%;%MAIS%" + FF << false << true
                                         << QByteArray("Retoma;recusa");
        QTest::newRow("segredo em claro") << privado + perfil + "Retoma;volta;%ID%;%SEGREDO%;%N%" + FF << false << true
                                          << QByteArray();
        QTest::newRow("chave pela metade") << privado + perfil << true << true << QByteArray();
    }
    void intruso()
    {
        QFETCH(QByteArray, envio);
        QFETCH(bool, metadeDaChave);
        QFETCH(bool, saudado);
        QFETCH(QByteArray, resposta);
        Partida p;
        QVERIFY(p.conecta());
        QVERIFY(espera([&] { return !EspiaPrincipal{*p.c}.idPartida().isEmpty(); }, 5000));
        QVERIFY(p.novaMao(Roteiro));
        EspiaPrincipal es{*p.s}, ec{*p.c};
        // Those that stall are given up sooner.
        es.conexao().definePrazoLinha(1000);
        es.retomada().definePrazoAnuncio(500);
        const QPointer<QTcpSocket> velho = es.conexoes().value(0);
        const QString prompt = p.s->SB->texto(2), memo = p.s->Chat2->toPlainText();
        envio.replace("%ID%", ec.idPartida().toLatin1())
            .replace("%SEGREDO%", ec.segredoPartida().toLatin1())
            .replace("%N%", QByteArray::number(ec.retomada().recebidos()))
            .replace("%MAIS%", QByteArray::number(es.retomada().enviados() + 1));
        if (metadeDaChave) {
            TLinhaPrivada linha(false);
            for (const QByteArray &l : linha.comeca())
                envio += l + FF;
        }

        QTcpSocket intruso;
        intruso.connectToHost(QHostAddress::LocalHost, p.s->Servidor->serverPort());
        QVERIFY(intruso.waitForConnected(5000));
        intruso.write(Identificacao + envio);
        QByteArray vindo;
        bool caiu = false;
        QVERIFY(espera([&] {
            vindo += intruso.readAll();
            caiu = caiu || p.caiu();
            return intruso.state() == QAbstractSocket::UnconnectedState;
        }, 20000));
        vindo += intruso.readAll();
        if (saudado)
            QVERIFY2(vindo.startsWith(Identificacao), vindo.constData());
        else
            QCOMPARE(vindo, QByteArray());
        QVERIFY(!vindo.contains("Retoma;aceita"));
        if (!resposta.isEmpty())
            QVERIFY2(vindo.contains(resposta), vindo.constData());

        QVERIFY(!caiu);
        QCOMPARE(es.conexoes().value(0), velho.data());
        QCOMPARE(velho->state(), QAbstractSocket::ConnectedState);
        QCOMPARE(p.s->SB->texto(2), prompt);
        QCOMPARE(p.s->Chat2->toPlainText(), memo);
        QVERIFY(terminaMao(p));
        QVERIFY(p.caixas->textos.isEmpty());
    }

    // The robot serves: it hands the seat over as on a rejoin, and the
    // hands go on with the same score on both sides.
    void roboEntregaOAssento()
    {
        FechaCaixas caixas;
        PastaTeste pasta;
        robo::OpcoesPar o;
        o.semente = 5;
        o.esperaMs = 10;
        o.conversa = false;
        o.pulsoMs = 300;
        o.silencioMs = 600000;
        robo::ParRobo r(o);
        QSignalSpy fim(&r, &robo::ParRobo::terminou);
        QVERIFY(r.escuta(QHostAddress::LocalHost, 0));
        PonteMuda ponte;
        QVERIFY(ponte.abre(r.portaEscuta()));
        Ambiente a = pasta.ambiente(ponte.porta());
        a.pulsoMs = 300;
        a.silencioMs = 1500;
        a.rediscaMs = 200;
        Programa prog(a);
        TfrmPrincipal *c = prog.frmPrincipal;
        c->show();
        c->FormActivate();
        c->txtServidor->setText(QStringLiteral("127.0.0.1"));
        c->btnConectar->click();
        int maos = 0;
        connect(&r, &robo::ParRobo::maoEncerrada, this, [&] { ++maos; });
        QTimer pessoa;
        pessoa.setInterval(2);
        connect(&pessoa, &QTimer::timeout, this, [&] { jogaComoPessoa(prog); });
        pessoa.start();
        QVERIFY(espera([&] { return maos >= 1 && !EspiaPrincipal{*c}.idPartida().isEmpty(); }, 10000));

        ponte.emudece();
        bool viu = false;
        QVERIFY(espera([&] {
            viu = viu || esperando(c);
            return viu && c->SB->texto(0) == Ok && ponte.ladoServidor(0) == QAbstractSocket::UnconnectedState;
        }, 20000));
        QCOMPARE(ponte.conexoes(), 2);
        const int antes = maos;
        QVERIFY(espera([&] { return maos >= antes + 2; }, 20000));
        pessoa.stop();
        QVERIFY(fim.isEmpty());
        QVERIFY(espera([&] {
            return regras::lePlacar(c->lblPontos2->text()) == r.placar()[0]
                   && regras::lePlacar(c->lblPontos1->text()) == r.placar()[1];
        }, 5000));
        QVERIFY(caixas.textos.isEmpty());
    }

    // Between copies that speak only the original protocol there is no
    // match to take: a second client is closed at once, unspoken to.
    void semRetomadaFechaNaHora()
    {
        Partida p(QStringLiteral("Servo"), QStringLiteral("Cli"), 0, [](Ambiente &a, bool) { a.extensoes = false; });
        QVERIFY(p.conecta());
        QVERIFY(p.novaMao(Roteiro));
        QTcpSocket intruso;
        intruso.connectToHost(QHostAddress::LocalHost, p.s->Servidor->serverPort());
        QVERIFY(intruso.waitForConnected(5000));
        intruso.write(Identificacao);
        QVERIFY(espera([&] { return intruso.state() == QAbstractSocket::UnconnectedState; }, 10000));
        QCOMPARE(intruso.readAll(), QByteArray());
        QVERIFY(!p.caiu());
        QVERIFY(terminaMao(p));
    }
};

QTEST_MAIN(TstAssento)
#include "tst_assento.moc"
