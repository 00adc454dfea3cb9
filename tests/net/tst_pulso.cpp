// The heartbeat between two copies of ours: a quiet connection stays, a
// silent one is lost and rejoined, a peer of the original protocol hears
// none of it; and every socket has TCP keepalive on.
#include "apoio/espia.h"
#include "apoio/muda.h"
#include "apoio/partida.h"

#include <QPlainTextEdit>

#ifdef Q_OS_LINUX
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#endif

namespace {
const QByteArray FF("\xFF", 1);
const QString Espera = QStringLiteral("Conexão perdida. Aguardando o adversário...");
const QString Ok = QStringLiteral("Conectado... Ok!");
const QStringList Roteiro{"3copas", "4copas", "3espada", "4espada", "Kouro", "2ouro", "Qzap"};
constexpr int PulsoMs = 300, SilencioMs = 1500;

bool esperando(TfrmPrincipal *f)
{
    return f->SB->texto(0).startsWith(Espera);
}

void ajusta(Ambiente &a, bool privado)
{
    a.pulsoMs = PulsoMs;
    a.silencioMs = SilencioMs;
    a.rediscaMs = 200;
    a.privado = privado;
}

void linhas_data()
{
    QTest::addColumn<bool>("privado");
    QTest::newRow("linha privada") << true;
    QTest::newRow("em claro") << false;
}
} // namespace

class TstPulso : public QObject
{
    Q_OBJECT

private slots:
    // A path that drops everything and closes nothing: both copies give the
    // connection up within the silence limit, the client comes back, and the
    // hand goes on where it was.
    void silencio_data() { linhas_data(); }
    void silencio()
    {
        QFETCH(bool, privado);
        Partida p(QStringLiteral("Servo"), QStringLiteral("Cli"), 0, [&](Ambiente &a, bool) { ajusta(a, privado); });
        PonteMuda ponte;
        QVERIFY(conectaPela(p, ponte));
        QVERIFY(p.novaMao(Roteiro));
        const QString prompt = p.s->SB->texto(2);

        QElapsedTimer relogio;
        relogio.start();
        ponte.emudece();
        bool viuS = false, viuC = false;
        QVERIFY(espera([&] {
            viuS = viuS || esperando(p.s);
            viuC = viuC || esperando(p.c);
            return viuS && viuC;
        }, 20000));
        const qint64 notado = relogio.elapsed();
        qInfo("silence noticed by both after %lld ms", notado);
        QVERIFY(notado >= SilencioMs - PulsoMs);
        QVERIFY(espera([&] { return p.s->SB->texto(0) == Ok && p.c->SB->texto(0) == Ok; }, 20000));
        QVERIFY(ponte.conexoes() >= 2);
        QCOMPARE(p.s->SB->texto(2), prompt);
        QVERIFY(p.vaza(1, 1, 1) && p.vaza(2, 2, 2) && p.fim());
        QCOMPARE(p.s->lblPontos1->text(), QStringLiteral("01"));
        QCOMPARE(p.c->lblPontos2->text(), QStringLiteral("01"));
        QVERIFY(p.caixas->textos.isEmpty());
    }

    // Idle longer than the silence limit: keep-alives hold the connection,
    // are neither numbered nor kept, and the boards never see them.
    void ocioso_data() { linhas_data(); }
    void ocioso()
    {
        QFETCH(bool, privado);
        Partida p(QStringLiteral("Servo"), QStringLiteral("Cli"), 0, [&](Ambiente &a, bool) { ajusta(a, privado); });
        PonteMuda ponte;
        QVERIFY(conectaPela(p, ponte));
        QVERIFY(p.novaMao(Roteiro));
        QTest::qWait(500);
        EspiaPrincipal es{*p.s}, ec{*p.c};
        const std::array<quint64, 4> contas{es.retomada().enviados(), es.retomada().recebidos(),
                                             ec.retomada().enviados(), ec.retomada().recebidos()};
        const QString memoS = p.s->Chat2->toPlainText(), memoC = p.c->Chat2->toPlainText();
        const qsizetype bytesC = ponte.doCliente.size(), bytesS = ponte.doServidor.size();

        QTest::qWait(3 * SilencioMs);
        QCOMPARE(p.s->SB->texto(0), Ok);
        QCOMPARE(p.c->SB->texto(0), Ok);
        QCOMPARE(ponte.conexoes(), 1);
        const QByteArray pulsosC = ponte.doCliente.mid(bytesC), pulsosS = ponte.doServidor.mid(bytesS);
        // At least one every silence limit, and not a flood.
        for (const QByteArray &b : {pulsosC, pulsosS}) {
            QVERIFY2(b.size() >= 3 * 7 && b.size() <= 3 * SilencioMs / PulsoMs * 2 * 28, b.toHex().constData());
            if (privado)
                QVERIFY(!b.contains("Pulso"));
            else
                QCOMPARE(b, QByteArray("Pulso;" + FF).repeated(b.size() / 7));
        }
        QCOMPARE((std::array<quint64, 4>{es.retomada().enviados(), es.retomada().recebidos(), ec.retomada().enviados(),
                                         ec.retomada().recebidos()}),
                 contas);
        QCOMPARE(p.s->Chat2->toPlainText(), memoS);
        QCOMPARE(p.c->Chat2->toPlainText(), memoC);
        QVERIFY(p.vaza(1, 1, 1) && p.vaza(2, 2, 2) && p.fim());
        QCOMPARE(p.c->lblPontos2->text(), QStringLiteral("01"));
    }

    // A peer that does not name the heartbeat gets no keep-alive and is
    // never given up for its silence.
    void semPulso_data()
    {
        QTest::addColumn<QByteArray>("anuncio");
        QTest::newRow("protocolo original") << QByteArray();
        QTest::newRow("copia sem pulso") << QByteArray("Extensoes;retoma" + FF);
    }
    void semPulso()
    {
        QFETCH(QByteArray, anuncio);
        FechaCaixas caixas;
        PastaTeste pasta;
        Ambiente a = pasta.ambiente();
        a.pulsoMs = PulsoMs;
        a.silencioMs = SilencioMs;
        Programa prog(a);
        TfrmPrincipal *f = prog.frmPrincipal;
        f->show();
        f->FormActivate();
        QTcpSocket peer;
        QVERIFY(peerIdentificado(f, peer));
        peer.write(anuncio);
        QByteArray vindo;
        (void)QTest::qWaitFor([&] {
            vindo += peer.readAll();
            return false;
        }, 3 * SilencioMs);
        QVERIFY2(!vindo.contains("Pulso"), vindo.constData());
        QCOMPARE(peer.state(), QAbstractSocket::ConnectedState);
        QCOMPARE(f->SB->texto(0), Ok);
        if (anuncio.isEmpty())
            QCOMPARE(vindo, QByteArray());
    }

    // Both ends of a connection between two copies, whatever they speak.
    void keepalive_data()
    {
        QTest::addColumn<bool>("extensoes");
        QTest::newRow("copias nossas") << true;
        QTest::newRow("protocolo original") << false;
    }
    void keepalive()
    {
#ifndef Q_OS_LINUX
        QSKIP("the options are read back on Linux");
#else
        QFETCH(bool, extensoes);
        Partida p(QStringLiteral("Servo"), QStringLiteral("Cli"), 0, [&](Ambiente &a, bool) { a.extensoes = extensoes; });
        QVERIFY(p.conecta());
        QTcpSocket *servidor = EspiaPrincipal{*p.s}.conexoes().value(0);
        QVERIFY(servidor);
        for (QTcpSocket *s : {servidor, p.c->Client}) {
            const int fd = int(s->socketDescriptor());
            const auto le = [fd](int nivel, int opcao) {
                int v = -1;
                socklen_t n = sizeof v;
                return getsockopt(fd, nivel, opcao, &v, &n) == 0 ? v : -1;
            };
            QCOMPARE(le(SOL_SOCKET, SO_KEEPALIVE), 1);
            QCOMPARE(le(IPPROTO_TCP, TCP_KEEPIDLE), 20);
            QCOMPARE(le(IPPROTO_TCP, TCP_KEEPINTVL), 5);
            QCOMPARE(le(IPPROTO_TCP, TCP_KEEPCNT), 6);
        }
#endif
    }
};

QTEST_MAIN(TstPulso)
#include "tst_pulso.moc"
