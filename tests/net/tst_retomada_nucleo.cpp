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

    Cliente()
    {
        r.identificou(false);
        r.recebe(false, QStringLiteral("Extensoes;retoma"));
        r.recebe(false, QStringLiteral("Retoma;partida;0123456789abcdef;0123456789abcdef0123456789abcdef"));
    }
};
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
};

QTEST_GUILESS_MAIN(TstRetomadaNucleo)
#include "tst_retomada_nucleo.moc"
