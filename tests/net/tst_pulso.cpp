// The heartbeat between two copies of ours: a quiet connection stays, a
// silent one is lost and rejoined, a peer of the original protocol hears
// none of it; and every socket has TCP keepalive on.
#include "apoio/espia.h"
#include "apoio/muda.h"
#include "apoio/partida.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>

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

// The commands in what crossed, keep-alives and receipts left out.
QByteArrayList comandos(const QByteArray &b)
{
    QByteArrayList l = b.split('\xFF');
    l.removeLast();
    l.removeIf([](const QByteArray &c) { return c.startsWith("Pulso;"); });
    return l;
}

// The count of the last receipt in what crossed; -1 when none came.
qint64 ultimoRecibo(const QByteArray &b)
{
    static const QRegularExpression recibo(QStringLiteral("Pulso;([0-9]+)\xFF"));
    qint64 n = -1;
    for (const QRegularExpressionMatch &m : recibo.globalMatch(QString::fromLatin1(b)))
        n = m.captured(1).toLongLong();
    return n;
}

bool tudoRecebido(TfrmPrincipal *f)
{
    const TRetomada &r = EspiaPrincipal{*f}.retomada();
    return r.enviados() > 0 && r.base() == r.enviados() && r.registro().isEmpty();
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

    // Receipts both ways: once a hand is played, neither copy keeps a command
    // the other has. A copy that does not name "recibo" gets none and sends
    // none; both then keep all they sent, as before.
    void recibos_data()
    {
        QTest::addColumn<bool>("privado");
        QTest::addColumn<int>("semRecibo");   // 0: both name it; 1: the server does not; 2: the client
        QTest::newRow("linha privada") << true << 0;
        QTest::newRow("em claro") << false << 0;
        QTest::newRow("servidor sem recibo") << false << 1;
        QTest::newRow("cliente sem recibo") << false << 2;
    }
    void recibos()
    {
        QFETCH(bool, privado);
        QFETCH(int, semRecibo);
        Partida p(QStringLiteral("Servo"), QStringLiteral("Cli"), 0, [&](Ambiente &a, bool) { ajusta(a, privado); });
        if (semRecibo)
            EspiaPrincipal{*(semRecibo == 1 ? p.s : p.c)}.retomada().defineOfereceRecibo(false);
        PonteMuda ponte;
        QVERIFY(conectaPela(p, ponte));
        QVERIFY(p.novaMao(Roteiro));
        QVERIFY(p.vaza(1, 1, 1) && p.vaza(2, 2, 2) && p.fim());
        EspiaPrincipal es{*p.s}, ec{*p.c};
        if (!semRecibo) {
            QVERIFY(espera([&] { return tudoRecebido(p.s) && tudoRecebido(p.c); }, 10000));
            if (!privado) {
                QCOMPARE(ultimoRecibo(ponte.doCliente), qint64(es.retomada().enviados()));
                QCOMPARE(ultimoRecibo(ponte.doServidor), qint64(ec.retomada().enviados()));
            }
            return;
        }
        // Beats from both after the hand: a receipt would have gone before them.
        const qsizetype c0 = ponte.doCliente.size(), s0 = ponte.doServidor.size();
        const QByteArray batida = QByteArray("Pulso;") + FF;
        QVERIFY(espera([&] {
            return ponte.doCliente.mid(c0).count(batida) >= 2 && ponte.doServidor.mid(s0).count(batida) >= 2;
        }, 10000));
        QCOMPARE(ultimoRecibo(ponte.doCliente), qint64(-1));
        QCOMPARE(ultimoRecibo(ponte.doServidor), qint64(-1));
        for (EspiaPrincipal *e : {&es, &ec}) {
            QCOMPARE(e->retomada().base(), quint64(0));
            QCOMPARE(quint64(e->retomada().registro().size()), e->retomada().enviados());
        }
    }

    // What one copy sent while the path dropped everything is all it still
    // keeps; the rejoin sends exactly that, right after the seat is granted,
    // and the hand goes on.
    void retomaComRecibos_data()
    {
        QTest::addColumn<bool>("servidorFala");
        QTest::addColumn<bool>("privado");
        QTest::newRow("servidor, em claro") << true << false;
        QTest::newRow("cliente, em claro") << false << false;
        QTest::newRow("servidor, linha privada") << true << true;
        QTest::newRow("cliente, linha privada") << false << true;
    }
    void retomaComRecibos()
    {
        QFETCH(bool, servidorFala);
        QFETCH(bool, privado);
        Partida p(QStringLiteral("Servo"), QStringLiteral("Cli"), 0, [&](Ambiente &a, bool) { ajusta(a, privado); });
        PonteMuda ponte;
        QVERIFY(conectaPela(p, ponte));
        QVERIFY(p.novaMao(Roteiro));
        QVERIFY(p.vaza(1, 1, 1));
        QVERIFY(espera([&] { return tudoRecebido(p.s) && tudoRecebido(p.c); }, 10000));
        TfrmPrincipal *fala = servidorFala ? p.s : p.c, *ouve = servidorFala ? p.c : p.s;
        const TRetomada &r = EspiaPrincipal{*fala}.retomada();
        const quint64 base = r.base();

        ponte.emudece();
        const qsizetype inicio = (servidorFala ? ponte.doServidor : ponte.doCliente).size();
        fala->txtChat->setText(QStringLiteral("recado"));
        QTest::keyClick(fala->txtChat, Qt::Key_Return);
        const QStringList resta = r.registro();
        QCOMPARE(r.base(), base);
        QCOMPARE(resta.size(), 1);
        QVERIFY(resta[0].contains(QStringLiteral("recado")));

        QVERIFY(espera([&] { return esperando(p.s) && esperando(p.c); }, 20000));
        QVERIFY(espera([&] { return p.s->SB->texto(0) == Ok && p.c->SB->texto(0) == Ok; }, 20000));
        QVERIFY(espera([&] { return ouve->Chat2->toPlainText().contains(QStringLiteral("recado")); }));
        QCOMPARE(ouve->Chat2->toPlainText().count(QStringLiteral("recado")), 1);
        if (!privado) {
            const QByteArrayList novos = comandos((servidorFala ? ponte.doServidor : ponte.doCliente).mid(inicio));
            const QByteArray concede = servidorFala ? "Retoma;aceita;" : "Retoma;volta;";
            qsizetype i = 0;
            while (i < novos.size() && !novos[i].startsWith(concede))
                ++i;
            QVERIFY2(i + 1 < novos.size(), novos.join('|').constData());
            QCOMPARE(QString::fromLatin1(novos[i + 1]), resta[0]);
        }
        QVERIFY(p.vaza(2, 2, 2) && p.fim());
        QCOMPARE(p.s->lblPontos1->text(), QStringLiteral("01"));
        QCOMPARE(p.c->lblPontos2->text(), QStringLiteral("01"));
        QVERIFY(p.caixas->textos.isEmpty());
    }

    // A raw peer of ours: receipts only when it names "recibo", with the
    // count of its match commands, at once after every 16 of them even when
    // the next beat is far off.
    void reciboAoPeer_data()
    {
        QTest::addColumn<QByteArray>("anuncio");
        QTest::addColumn<int>("comandos");
        QTest::addColumn<int>("pulsoMs");
        QTest::addColumn<qint64>("recibo");   // the last one; -1: none
        QTest::newRow("com recibo") << QByteArray("Extensoes;retoma,pulso,recibo") << 3 << PulsoMs << qint64(3);
        QTest::newRow("sem recibo") << QByteArray("Extensoes;retoma,pulso") << 3 << PulsoMs << qint64(-1);
        QTest::newRow("a cada 16") << QByteArray("Extensoes;retoma,pulso,recibo") << 17 << 60 * 1000 << qint64(16);
    }
    void reciboAoPeer()
    {
        QFETCH(QByteArray, anuncio);
        QFETCH(int, comandos);
        QFETCH(int, pulsoMs);
        QFETCH(qint64, recibo);
        FechaCaixas caixas;
        PastaTeste pasta;
        Ambiente a = pasta.ambiente();
        a.pulsoMs = pulsoMs;
        a.silencioMs = 5 * pulsoMs;
        Programa prog(a);
        TfrmPrincipal *f = prog.frmPrincipal;
        f->show();
        f->FormActivate();
        QTcpSocket peer;
        QVERIFY(peerIdentificado(f, peer));
        QByteArray chats;
        for (int i = 0; i < comandos; ++i)
            chats += "Chat1;oi" + QByteArray::number(i) + FF;
        peer.write(anuncio + FF + chats);
        QVERIFY(espera([&] { return f->Chat2->toPlainText().contains(QStringLiteral("oi%1").arg(comandos - 1)); }));
        QByteArray vindo;
        const QByteArray batida = QByteArray("Pulso;") + FF;
        QVERIFY(espera([&] {
            vindo += peer.readAll();
            return recibo >= 0 ? ultimoRecibo(vindo) == recibo : vindo.count(batida) >= 2;
        }, 10000));
        QCOMPARE(ultimoRecibo(vindo), recibo);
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
