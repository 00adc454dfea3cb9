// A hand as the bytes on the wire show it, against a raw peer: both cut
// orders, the reset of the match after a 12, and deal and card commands that
// cannot apply.
#include "apoio/espia.h"
#include "apoio/partida.h"

#include <QPlainTextEdit>

namespace {
const QByteArray FF("\xFF", 1);
const QByteArray Identificacao = QByteArray("TrucoBR01;") + FF;

QByteArray cmds(const QList<QByteArray> &lista)
{
    QByteArray r;
    for (const QByteArray &c : lista)
        r += c + FF;
    return r;
}
} // namespace

class TstFio : public QObject
{
    Q_OBJECT

    std::unique_ptr<FechaCaixas> caixas;
    std::unique_ptr<PastaTeste> pasta;
    std::shared_ptr<SorteioRoteiro> sorteio;
    std::unique_ptr<Programa> prog;
    TfrmPrincipal *f = nullptr;
    QTimer corta;

    // Everything that arrives within a short while after `esperado`.
    static QByteArray recebe(QTcpSocket &s, const QByteArray &esperado)
    {
        QByteArray tudo = recebeAte(s, esperado);
        QTest::qWait(50);
        return tudo + s.readAll();
    }

private slots:
    void init()
    {
        caixas = std::make_unique<FechaCaixas>();
        pasta = std::make_unique<PastaTeste>();
        sorteio = std::make_shared<SorteioRoteiro>();
        Ambiente a = pasta->ambiente();
        a.sorteio = sorteio;
        prog = std::make_unique<Programa>(a);
        f = prog->frmPrincipal;
        f->FormActivate();
        // The cut dialog is clicked whenever it opens.
        corta.setInterval(5);
        connect(&corta, &QTimer::timeout, this, [this] {
            if (prog->frmCorta->isVisible())
                prog->frmCorta->Image1Click();
        });
        corta.start();
    }
    void cleanup()
    {
        corta.stop();
        prog.reset();
        pasta.reset();
        caixas.reset();
    }

    void ordensDoCorteNoServidor()
    {
        QTcpSocket peer;
        QVERIFY(peerIdentificado(f, peer));
        peer.write(cmds({"Apelido;Cli"}));
        QTRY_COMPARE(f->lblJogador2->text(), QStringLiteral("Cli"));

        // First hand: the client cuts, the server leads.
        sorteio->proximaMao({"Azap", "2copas", "3espada", "4ouro", "5zap", "6copas", "7espada"});
        f->btnNovoJogo->click();
        QCOMPARE(f->SB->texto(2), QStringLiteral("Aguardando Corte no Baralho..."));
        QCOMPARE(recebe(peer, "CortaBaralho;" + FF), cmds({"CortaBaralho;"}));
        peer.write(cmds({"CortoBaralho;"}));
        const QByteArray deal1 = cmds({"Vortexa_91;Forever", "suaCarta1;2copas", "suaCarta2;4ouro", "suaCarta3;6copas",
                                       "opCarta1;Azap", "opCarta2;3espada", "opCarta3;5zap", "Tombo;7espada"});
        QCOMPARE(recebe(peer, "Tombo;7espada" + FF), deal1);
        QCOMPARE(f->SB->texto(2), QStringLiteral("Sua Vez..."));
        QVERIFY(f->suaCarta1->isEnabled());
        // A second cut that nobody asked for changes nothing.
        peer.write(cmds({"CortoBaralho;"}));
        QCOMPARE(recebe(peer, QByteArray()), QByteArray());

        // The server plays, the peer answers; a repeated card is ignored.
        QTest::mouseClick(f->suaCarta1, Qt::LeftButton);
        QCOMPARE(recebe(peer, "SuaVez;" + FF), cmds({"JogaCarta1;Azap", "SuaVez;"}));
        peer.write(cmds({"JogaCarta1;qualquer"}));
        QTRY_COMPARE(f->lblRodada1->text(), QStringLiteral("Cli"));   // 2 beats the ace
        QCOMPARE(f->Carta2->accessibleName(), QStringLiteral("Mesa, segunda carta: dois de copas"));
        QCOMPARE(recebe(peer, "SuaVez;" + FF), cmds({"SuaVez;"}));
        peer.write(cmds({"JogaCarta1;", "EncobreCt1;"}));
        QTest::qWait(50);
        QVERIFY(!f->Carta3->temPicture());

        // The peer runs: the hand is the server's and the next can start.
        peer.write(cmds({"Correu;"}));
        QTRY_COMPARE(f->lblPontos1->text(), QStringLiteral("01"));
        QVERIFY(f->btnNovoJogo->isEnabled());
        // A hand that is over takes no more cards, runs or turns.
        peer.write(cmds({"JogaCarta2;", "Correu;", "SuaVez;"}));
        QTest::qWait(50);
        QCOMPARE(f->lblPontos1->text(), QStringLiteral("01"));
        QVERIFY(!f->Carta3->temPicture());
        QVERIFY(!f->suaCarta2->isEnabled());

        // A 12 on the board: the next hand resets the match first; the server cuts.
        EspiaPrincipal{*f}.definePontos(true, 12);
        sorteio->proximaMao({"Kouro", "Jzap", "Qcopas", "7ouro", "6espada", "5copas", "4zap"});
        f->btnNovoJogo->click();
        const QByteArray deal2 = cmds({"ZeraPlacar;", "suaCarta1;Jzap", "suaCarta2;7ouro", "suaCarta3;5copas",
                                       "opCarta1;Kouro", "opCarta2;Qcopas", "opCarta3;6espada", "Tombo;4zap",
                                       "CortoBaralho;"});
        QCOMPARE(recebe(peer, "CortoBaralho;" + FF), deal2);
        QCOMPARE(f->lblPontos1->text(), QStringLiteral("00"));
        QCOMPARE(f->lblPontos2->text(), QStringLiteral("00"));
        QVERIFY(!f->suaCarta1->isEnabled());   // the client leads
        EspiaPrincipal e{*f};
        QCOMPARE(int(e.valores()[e.f.LocalizaCarta(QStringLiteral("5zap"), true)]), 14);
        QCOMPARE(int(e.valores()[e.f.LocalizaCarta(QStringLiteral("Azap"), true)]), 8);
        QVERIFY(caixas->textos.isEmpty());
    }

    // The loser of a trick tells the winner "SuaVez;", but the winner has
    // already taken the turn itself; when that message comes after the
    // winner's next card it must not hand the turn over again.
    void suaVezAtrasadaDeQuemLevouComAPrimeira_data()
    {
        QTest::addColumn<bool>("separada");
        QTest::newRow("in the read of the card") << false;
        QTest::newRow("after the next card") << true;
    }
    void suaVezAtrasadaDeQuemLevouComAPrimeira()
    {
        QFETCH(bool, separada);
        QTcpSocket peer;
        QVERIFY(peerIdentificado(f, peer));
        sorteio->proximaMao({"3espada", "4ouro", "Kouro", "5copas", "Azap", "6copas", "7espada"});
        f->btnNovoJogo->click();
        QCOMPARE(recebe(peer, "CortaBaralho;" + FF), cmds({"CortaBaralho;"}));
        peer.write(cmds({"CortoBaralho;"}));
        (void)recebe(peer, "Tombo;7espada" + FF);

        QTest::mouseClick(f->suaCarta1, Qt::LeftButton);
        QCOMPARE(recebe(peer, "SuaVez;" + FF), cmds({"JogaCarta1;3espada", "SuaVez;"}));
        // The three beats the four: the server leads the second trick.
        peer.write(separada ? cmds({"JogaCarta1;"}) : cmds({"JogaCarta1;", "SuaVez;"}));
        QTRY_VERIFY(f->suaCarta2->isEnabled());
        QTest::qWait(20);
        QTest::mouseClick(f->suaCarta2, Qt::LeftButton);
        QCOMPARE(recebe(peer, "SuaVez;" + FF), cmds({"JogaCarta2;Kouro", "SuaVez;"}));
        if (separada)
            peer.write(cmds({"SuaVez;"}));
        QTest::qWait(50);
        QVERIFY(!f->suaCarta3->isEnabled());

        // The peer answers: king over five, the hand is the server's.
        peer.write(cmds({"JogaCarta2;"}));
        QTRY_COMPARE(f->lblPontos1->text(), QStringLiteral("01"));
        QCOMPARE(recebe(peer, QByteArray()), QByteArray());
    }

    void cartasRecebidasNoCliente()
    {
        QTcpServer peer;
        QVERIFY(peer.listen(QHostAddress::LocalHost));
        apontaPara(f, peer.serverPort());
        f->btnConectar->click();
        QVERIFY(peer.waitForNewConnection(3000));
        QTcpSocket *s = peer.nextPendingConnection();
        QCOMPARE(recebeAte(*s, Identificacao), Identificacao);
        s->write(Identificacao + cmds({"Apelido;Servo", "CortaBaralho;"}));
        // The cut dialog opened and was clicked: the client answers.
        QVERIFY(recebeAte(*s, "CortoBaralho;" + FF).endsWith("CortoBaralho;" + FF));

        s->write(cmds({"Vortexa_91;Forever", "suaCarta1;7copas", "suaCarta2;Aouro", "suaCarta3;3zap",
                       "opCarta1;Kzap", "opCarta2;2espada", "opCarta3;6ouro", "Tombo;Qcopas"}));
        EspiaPrincipal e{*f};
        QTRY_COMPARE(f->tombCarta->accessibleName(), QStringLiteral("Vira: dama de copas"));
        QCOMPARE(f->suaCarta2->accessibleName(), QStringLiteral("Sua carta 2: ás de ouros"));
        QCOMPARE(e.cartasOponente()[3], QStringLiteral("6ouro"));
        QVERIFY(!f->suaCarta1->isEnabled());   // the server leads
        QVERIFY(!f->btnEncobre->isEnabled());

        // Names outside the deck are ignored whole.
        s->write(cmds({"suaCarta2;8copas", "opCarta1;", "suaCarta3;3zapx", "Tombo;Encobre", "Tombo;kouro"}));
        s->write(cmds({"Chat1;fim"}));
        QTRY_COMPARE(f->Chat2->toPlainText(), QStringLiteral("fim"));
        QCOMPARE(e.minhasCartas()[2], QStringLiteral("Aouro"));
        QCOMPARE(e.minhasCartas()[3], QStringLiteral("3zap"));
        QCOMPARE(e.cartasOponente()[1], QStringLiteral("Kzap"));
        QCOMPARE(e.tombo(), QStringLiteral("Qcopas"));
        QVERIFY(caixas->textos.isEmpty());

        // The server's card arrives, then the turn.
        s->write(cmds({"JogaCarta2;2espada", "SuaVez;"}));
        QTRY_VERIFY(f->suaCarta1->isEnabled());
        QCOMPARE(f->Carta1->accessibleName(), QStringLiteral("Mesa, primeira carta: dois de espadas"));
        QTest::mouseClick(f->suaCarta3, Qt::LeftButton);   // 3 beats 2
        QCOMPARE(recebeAte(*s, "JogaCarta3;3zap" + FF).right(16), "JogaCarta3;3zap" + FF);
        QCOMPARE(f->lblRodada1->text(), f->lblJogador1->text());
        QVERIFY(f->suaCarta1->isEnabled());   // the winner leads
        QVERIFY(f->btnEncobre->isEnabled());
    }
};

QTEST_MAIN(TstFio)
#include "tst_fio.moc"
