// The rejoin's bookkeeping without sockets: the client's pauses between
// attempts, and counts from the peer that no match of ours could give.
#include "net/conexao.h"
#include "net/retomada.h"

#include <QSignalSpy>
#include <QTest>

namespace {
struct Nada : TReceptor
{
    void recebeComando(protocolo::Papel, const QByteArray &) override {}
    void falhou(const QString &) override {}
};

// A client that negotiated with a server of ours and got the match's id.
struct Cliente
{
    Nada receptor;
    TConexao conexao{receptor, [] { return protocolo::Papel::Cliente; }};
    TRetomada r{conexao};

    explicit Cliente(const QString &anuncio = QStringLiteral("Extensoes;retoma"))
    {
        r.identificou(false);
        r.recebe(false, anuncio);
        r.recebe(false, QStringLiteral("Retoma;partida;0123456789abcdef;0123456789abcdef0123456789abcdef"));
    }
    // Five plays out, none acknowledged yet.
    QStringList joga()
    {
        QStringList jogadas;
        for (int i = 1; i <= 5; ++i) {
            jogadas << QStringLiteral("JogaCarta%1;%1copas").arg(i);
            r.envia(jogadas.last());
        }
        return jogadas;
    }
};

const QString ComRecibo = QStringLiteral("Extensoes;retoma,pulso,recibo");
} // namespace

class TstRetomadaNucleo : public QObject
{
    Q_OBJECT

private slots:
    // A peer silent after its nickname speaks the original protocol, until
    // an announcement that still comes before any match command says otherwise;
    // a match command first settles it at once.
    void peerOriginal_data()
    {
        QTest::addColumn<bool>("jogaAntes");
        QTest::newRow("o prazo passa") << false;
        QTest::newRow("joga antes de anunciar") << true;
    }
    void peerOriginal()
    {
        QFETCH(bool, jogaAntes);
        Nada receptor;
        TConexao conexao{receptor, [] { return protocolo::Papel::Cliente; }};
        TRetomada r{conexao};
        r.definePrazoAnuncio(jogaAntes ? 60 * 1000 : 50);
        QSignalSpy anuncio(&r, &TRetomada::anuncioDoPeer);
        r.identificou(false);
        QVERIFY(r.recebe(false, QStringLiteral("Apelido;Velho")));
        QVERIFY(!r.peerOriginal());
        if (jogaAntes)
            QVERIFY(r.recebe(false, QStringLiteral("Chat1;oi")));
        QTRY_VERIFY(r.peerOriginal());
        QCOMPARE(anuncio.size(), 1);
        r.recebe(false, QStringLiteral("Extensoes;retoma"));
        QCOMPARE(r.peerOriginal(), jogaAntes);
        QCOMPARE(r.peerAnunciou(), !jogaAntes);
        QCOMPARE(anuncio.size(), jogaAntes ? 1 : 2);
        QVERIFY(!r.peerPrivado());
    }

    void pausasDe1a10Segundos()
    {
        Cliente c;
        QVERIFY(c.r.temPartida());
        QVERIFY(c.r.caiu(false));
        QList<int> pausas{c.r.proximaTentativaMs()};
        for (int i = 0; i < 5; ++i) {
            c.r.tentativaFalhou();
            pausas << c.r.proximaTentativaMs();
        }
        QCOMPARE(pausas, (QList<int>{1000, 2000, 4000, 8000, 10000, 10000}));
        QCOMPARE(c.r.restanteSegundos(), 120);
    }

    // A redial that got through and was closed before it asked for the seat
    // (a server still holding the old connection does that) is one more
    // failed attempt: the next comes after the longer pause.
    void rediscagemFechadaLogo()
    {
        Cliente c;
        c.r.defineRediscagem(20, 40);
        QSignalSpy rediscar(&c.r, &TRetomada::rediscar);
        QVERIFY(c.r.caiu(false));
        QVERIFY(rediscar.wait(5000));
        QVERIFY(c.r.caiu(false));
        QCOMPARE(c.r.proximaTentativaMs(), 40);
        QVERIFY(rediscar.wait(5000));
        QCOMPARE(rediscar.size(), 2);
    }

    // The server says it has more of our commands than we ever sent: the
    // match cannot be agreed on, and the wait ends in the reset.
    void contagemImpossivel()
    {
        Cliente c;
        c.r.envia(QStringLiteral("JogaCarta1;4copas"));
        QCOMPARE(c.r.enviados(), quint64(1));
        QVERIFY(c.r.caiu(false));
        c.r.identificou(false);
        QCOMPARE(c.r.estado(), TRetomada::Estado::Reatando);
        QSignalSpy desistiu(&c.r, &TRetomada::desistiu), retomou(&c.r, &TRetomada::retomou);
        c.r.recebe(false, QStringLiteral("Extensoes;retoma"));
        // Match commands before the seat is given are not for the board.
        QVERIFY(!c.r.recebe(false, QStringLiteral("Correu;")));
        c.r.recebe(false, QStringLiteral("Retoma;aceita;2"));
        QCOMPARE(desistiu.size(), 1);
        QCOMPARE(retomou.size(), 0);
        QVERIFY(!c.r.temPartida());
        QCOMPARE(c.r.estado(), TRetomada::Estado::Livre);
    }

    void contagemPossivel()
    {
        Cliente c;
        c.r.envia(QStringLiteral("JogaCarta1;4copas"));
        QVERIFY(c.r.caiu(false));
        c.r.identificou(false);
        QSignalSpy retomou(&c.r, &TRetomada::retomou);
        c.r.recebe(false, QStringLiteral("Extensoes;retoma"));
        c.r.recebe(false, QStringLiteral("Retoma;aceita;1"));
        QCOMPARE(retomou.size(), 1);
        // From here the peer's commands count again.
        QVERIFY(c.r.recebe(false, QStringLiteral("SuaVez;")));
        QCOMPARE(c.r.recebidos(), quint64(2));
        // A command of a failed read is counted as the peer counted it.
        c.r.descartado(QStringLiteral("Chat1;oi"));
        c.r.descartado(QStringLiteral("Apelido;Ze"));
        QCOMPARE(c.r.recebidos(), quint64(3));
    }

    // Receipts from the peer: what it has is dropped from the record; one that
    // is older, repeated, beyond what was sent or malformed changes nothing.
    // None is a match command; from a peer that did not name "recibo" (with
    // the heartbeat) "Pulso;n" is no receipt and reaches the board as before.
    void recibos_data()
    {
        QTest::addColumn<QString>("anuncio");
        QTest::addColumn<QStringList>("recibos");
        QTest::addColumn<int>("base");
        QTest::newRow("parte") << ComRecibo << QStringList{"Pulso;3"} << 3;
        QTest::newRow("tudo") << ComRecibo << QStringList{"Pulso;5"} << 5;
        QTest::newRow("crescentes") << ComRecibo << QStringList{"Pulso;1", "Pulso;4"} << 4;
        QTest::newRow("mais velho que o registro") << ComRecibo << QStringList{"Pulso;3", "Pulso;2"} << 3;
        QTest::newRow("repetido") << ComRecibo << QStringList{"Pulso;3", "Pulso;3"} << 3;
        QTest::newRow("zero") << ComRecibo << QStringList{"Pulso;0"} << 0;
        QTest::newRow("alem do enviado") << ComRecibo << QStringList{"Pulso;6", "Pulso;99999999999"} << 0;
        QTest::newRow("alem, depois um bom") << ComRecibo << QStringList{"Pulso;6", "Pulso;2"} << 2;
        QTest::newRow("malformados") << ComRecibo
                                     << QStringList{"Pulso;03", "Pulso;-1", "Pulso;3x", "Pulso; 3", "Pulso;3;", "Pulso;+3"}
                                     << 0;
        QTest::newRow("sem recibo") << QStringLiteral("Extensoes;retoma,pulso") << QStringList{"Pulso;3"} << 0;
        QTest::newRow("recibo sem pulso") << QStringLiteral("Extensoes;retoma,recibo") << QStringList{"Pulso;3"} << 0;
    }
    void recibos()
    {
        QFETCH(QString, anuncio);
        QFETCH(QStringList, recibos);
        QFETCH(int, base);
        Cliente c(anuncio);
        const bool negociado = anuncio == ComRecibo;
        QCOMPARE(c.r.recibo(), negociado);
        const QStringList jogadas = c.joga();
        for (const QString &recibo : recibos)
            QCOMPARE(c.r.recebe(false, recibo), !negociado);
        QCOMPARE(c.r.base(), quint64(base));
        QCOMPARE(c.r.registro(), jogadas.mid(base));
        QCOMPARE(c.r.enviados(), quint64(5));
        QCOMPARE(c.r.recebidos(), quint64(negociado ? 1 : 1 + recibos.size()));
    }

    // A seat granted back for fewer of our commands than the server
    // acknowledged: no match of ours gives it, the wait ends in the reset. The
    // count it grants is a receipt too.
    void retomaDepoisDoRecibo_data()
    {
        QTest::addColumn<int>("aceita");
        QTest::addColumn<int>("base");   // after the rejoin; -1: refused
        QTest::newRow("menos que o recebido") << 2 << -1;
        QTest::newRow("o recebido") << 3 << 3;
        QTest::newRow("mais que o recebido") << 4 << 4;
        QTest::newRow("tudo") << 5 << 5;
    }
    void retomaDepoisDoRecibo()
    {
        QFETCH(int, aceita);
        QFETCH(int, base);
        Cliente c(ComRecibo);
        const QStringList jogadas = c.joga();
        c.r.recebe(false, QStringLiteral("Pulso;3"));
        QVERIFY(c.r.caiu(false));
        c.r.identificou(false);
        QSignalSpy desistiu(&c.r, &TRetomada::desistiu), retomou(&c.r, &TRetomada::retomou);
        c.r.recebe(false, ComRecibo);
        c.r.recebe(false, QStringLiteral("Retoma;aceita;%1").arg(aceita));
        QCOMPARE(retomou.size(), base >= 0 ? 1 : 0);
        QCOMPARE(desistiu.size(), base >= 0 ? 0 : 1);
        QCOMPARE(c.r.temPartida(), base >= 0);
        if (base >= 0) {
            QCOMPARE(c.r.base(), quint64(base));
            QCOMPARE(c.r.registro(), jogadas.mid(base));
        }
    }
};

QTEST_GUILESS_MAIN(TstRetomadaNucleo)
#include "tst_retomada_nucleo.moc"
