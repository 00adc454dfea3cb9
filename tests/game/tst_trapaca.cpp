// A scripted peer that cheats: at the right moment of a hand it sends a move
// the rules do not allow. The board takes no notice of it: neither the score
// nor the table changes, nothing goes back on the wire, and the hand goes on
// with the next honest move.
#include "apoio/espia.h"
#include "apoio/partida.h"

#include <QPlainTextEdit>

namespace {
const QByteArray FF("\xFF", 1);
const QByteArray Identificacao = QByteArray("TrucoBR01;") + FF;

// The board's dealt hand: the server's cards Azap 3espada 5zap, the client's
// 2copas 4ouro 6copas, turned 7espada (the queens are the manilhas).
const QStringList Deal = {"Azap", "2copas", "3espada", "4ouro", "5zap", "6copas", "7espada"};
// The same deal as the server sends it to a client board.
const QByteArray DealParaCliente = "Vortexa_91;Forever" + FF + "suaCarta1;2copas" + FF + "suaCarta2;4ouro" + FF
                                  + "suaCarta3;6copas" + FF + "opCarta1;Azap" + FF + "opCarta2;3espada" + FF
                                  + "opCarta3;5zap" + FF + "Tombo;7espada" + FF;

enum class Papel { Servidor, Cliente };
} // namespace
Q_DECLARE_METATYPE(Papel)

class TstTrapaca : public QObject
{
    Q_OBJECT

    std::unique_ptr<FechaCaixas> caixas;
    std::unique_ptr<PastaTeste> pasta;
    std::shared_ptr<SorteioRoteiro> sorteio;
    std::unique_ptr<Programa> prog;
    TfrmPrincipal *f = nullptr;
    std::unique_ptr<QTcpServer> servidorPeer;
    QTcpSocket *peer = nullptr;
    std::unique_ptr<QTcpSocket> peerCliente;
    QByteArray recebido;   // what the board sent and the script has not matched yet
    QString respostas;     // answers for the board's raise dialog, in order
    QTimer dialogos;

    // Everything a player sees of the board, and what the wire would carry.
    QStringList estado() const
    {
        QStringList e;
        for (QLabel *l : {f->lblPontos1, f->lblPontos2, f->lblRodada1, f->lblRodada2, f->lblRodada3, f->lblResultado,
                          f->lblCarta1, f->lblCarta2, f->lblTruco, f->lblSeis, f->lblNove, f->lblDoze, f->lblEncobre})
            e << l->objectName() + '=' + l->text() + '/' + l->accessibleName();
        for (TImage *c : {f->Carta1, f->Carta2, f->Carta3, f->Carta4, f->Carta5, f->Carta6, f->tombCarta, f->suaCarta1,
                          f->suaCarta2, f->suaCarta3, f->opCarta1, f->opCarta2, f->opCarta3})
            e << c->objectName() + '=' + c->accessibleName() + (c->isHidden() ? "/oculta" : "")
                     + (c->isEnabled() ? "/ligada" : "");
        for (QWidget *b : {static_cast<QWidget *>(f->btnTruco), static_cast<QWidget *>(f->btnCorrer),
                           static_cast<QWidget *>(f->btnEncobre), static_cast<QWidget *>(f->btnNovoJogo)})
            e << b->objectName() + (b->isEnabled() ? "/ligado" : "");
        e << f->SB->texto(0) << f->SB->texto(2);
        e << QStringLiteral("dialogos=%1%2").arg(prog->frmTruco->isVisible()).arg(prog->frmCorta->isVisible());
        EspiaPrincipal espia{*f};
        e << espia.minhasCartas()[1] + espia.minhasCartas()[2] + espia.minhasCartas()[3] + espia.tombo();
        return e;
    }

    bool espera(const std::function<bool()> &pronto, int ms = 3000)
    {
        return QTest::qWaitFor([&] {
            recebido += peer->readAll();
            return pronto();
        }, ms);
    }

    void envia(const QString &comando)
    {
        peer->write(comando.toLatin1() + FF);
        peer->flush();
    }

    // Runs a script: ">X" the peer sends X; "?X" waits until the board has sent X;
    // "c1".."c3" the board's player clicks a card; "T" Trucar; "N" Novo Jogo;
    // "s" waits for "Sua Vez..."; "RV", "RM", "RC" the next raise dialog is answered so; "P1=11" sets a score;
    // "!lblRodada1=Cli" waits for a caption ("@" is the board's own nickname).
    bool roda(const QString &roteiro)
    {
        for (const QString &passo : roteiro.split(' ', Qt::SkipEmptyParts)) {
            const QString resto = passo.mid(1);
            if (passo.startsWith('>')) {
                envia(resto);
            } else if (passo.startsWith('?')) {
                const QByteArray alvo = resto.toLatin1() + FF;
                if (!espera([&] { return recebido.contains(alvo); })) {
                    qWarning("%s not sent; sent: %s", alvo.constData(), recebido.constData());
                    return false;
                }
                recebido.remove(0, recebido.indexOf(alvo) + alvo.size());
            } else if (passo.size() == 2 && passo[0] == 'c') {
                TImage *carta = Partida::carta(f, passo[1].digitValue());
                if (!espera([&] { return carta->isEnabled(); }))
                    return false;
                QTest::mouseClick(carta, Qt::LeftButton);
            } else if (passo == "T") {
                if (!espera([&] { return f->btnTruco->isEnabled(); }))
                    return false;
                f->btnTruco->click();
            } else if (passo == "s") {
                if (!espera([&] { return f->SB->texto(2) == QStringLiteral("Sua Vez..."); }))
                    return false;
            } else if (passo == "N") {
                f->btnNovoJogo->click();
            } else if (passo.startsWith('R')) {
                respostas += resto;
            } else if (passo.startsWith('P')) {
                EspiaPrincipal{*f}.definePontos(resto.startsWith('1'), regras::lePlacar(passo.mid(3)));
            } else if (passo.startsWith('!')) {
                const QString nome = resto.section('=', 0, 0);
                QString texto = resto.section('=', 1);
                texto.replace('@', f->lblJogador1->text());
                QLabel *l = f->findChild<QLabel *>(nome);
                if (!l || !espera([&] { return l->text() == texto; })) {
                    qWarning("%s: %s", qPrintable(nome), l ? qPrintable(l->text()) : "?");
                    return false;
                }
            }
        }
        return true;
    }

    // A client board dialled the scripted peer and both are identified.
    bool clienteIdentificado()
    {
        servidorPeer = std::make_unique<QTcpServer>();
        if (!servidorPeer->listen(QHostAddress::LocalHost, 0))
            return false;
        apontaPara(f, servidorPeer->serverPort());
        f->txtServidor->setText(QStringLiteral("127.0.0.1"));
        f->btnConectar->click();
        if (!servidorPeer->waitForNewConnection(10000))
            return false;
        peer = servidorPeer->nextPendingConnection();
        peer->write(Identificacao);
        return roda("?TrucoBR01; >Apelido;Servo !lblJogador2=Servo");
    }

    // The board identified with the scripted peer, and the first hand dealt:
    // a server board asks its client to cut; a client board is asked to cut.
    bool abre(Papel papel)
    {
        if (papel == Papel::Servidor) {
            peerCliente = std::make_unique<QTcpSocket>();
            peer = peerCliente.get();
            if (!peerIdentificado(f, *peer))
                return false;
            sorteio->proximaMao(Deal);
            return roda(">Apelido;Cli !lblJogador2=Cli N ?CortaBaralho; >CortoBaralho; ?Tombo;7espada");
        }
        if (!clienteIdentificado() || !roda(">CortaBaralho; ?CortoBaralho;"))
            return false;
        peer->write(DealParaCliente);
        return espera([&] { return f->tombCarta->accessibleName() == QStringLiteral("Vira: sete de espadas"); });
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
        recebido.clear();
        respostas.clear();
        // The cut dialog is clicked whenever it opens; the raise dialog as the script says.
        dialogos.setInterval(5);
        connect(&dialogos, &QTimer::timeout, this, [this] {
            if (prog->frmCorta->isVisible())
                prog->frmCorta->Image1Click();
            TfrmTruco *t = prog->frmTruco;
            if (t->isVisible() && !respostas.isEmpty()) {
                const QChar r = respostas.front();
                respostas.remove(0, 1);
                (r == 'V' ? t->btnVem : r == 'M' ? t->btnMais : t->btnCorre)->click();
            }
        });
        dialogos.start();
    }
    void cleanup()
    {
        dialogos.stop();
        dialogos.disconnect();
        prog.reset();
        peerCliente.reset();
        servidorPeer.reset();
        peer = nullptr;
        pasta.reset();
        caixas.reset();
    }

    void ignoraTrapaca_data()
    {
        QTest::addColumn<Papel>("papel");
        QTest::addColumn<QString>("antes");    // brings the hand to the moment of the cheat
        QTest::addColumn<QString>("trapaca");  // one command
        QTest::addColumn<QString>("depois");   // the honest game that follows

        const Papel S = Papel::Servidor, C = Papel::Cliente;
        // Server board: it leads the first trick (the client cut).
        QTest::newRow("carta fora da vez") << S << "" << "JogaCarta1;2copas"
                                           << "c1 ?SuaVez; >JogaCarta1; !lblRodada1=Cli";
        QTest::newRow("segunda carta seguida") << S << "c1 ?SuaVez; >JogaCarta1; !lblRodada1=Cli >JogaCarta2; >SuaVez; s"
                                               << "JogaCarta3;" << "c2 !lblRodada2=@";
        QTest::newRow("carta ja jogada") << S << "c1 ?SuaVez; >JogaCarta1; !lblRodada1=Cli" << "JogaCarta1;"
                                         << ">JogaCarta2; >SuaVez; c2 !lblRodada2=@";
        QTest::newRow("carta que nao e a dada") << S << "c1 ?SuaVez;" << "JogaCarta1;6copas"
                                                << ">JogaCarta1;2copas !lblRodada1=Cli";
        QTest::newRow("encoberta na primeira vaza") << S << "c1 ?SuaVez;" << "EncobreCt1;"
                                                    << ">JogaCarta1; !lblRodada1=Cli";
        QTest::newRow("aceite sem aposta") << S << "" << "AceitoTruco;" << "c1 ?SuaVez; >JogaCarta1; !lblRodada1=Cli";
        QTest::newRow("aceite de outro nivel") << S << "T ?Truco;" << "AceitoSeis;"
                                               << ">AceitoTruco; c1 ?SuaVez; >JogaCarta1; !lblRodada1=Cli";
        QTest::newRow("doze como primeira aposta") << S << "c1 ?SuaVez;" << "Doze;" << ">JogaCarta1; !lblRodada1=Cli";
        QTest::newRow("aposta que pula um nivel") << S << "T ?Truco;" << "Nove;"
                                                  << ">AceitoTruco; c1 ?SuaVez; >JogaCarta1; !lblRodada1=Cli";
        QTest::newRow("aposta depois do doze") << S << "T ?Truco; RM >Seis; ?Nove; RV >Doze; ?AceitoDoze;" << "Truco;"
                                               << "c1 ?SuaVez; >JogaCarta1; !lblRodada1=Cli";
        QTest::newRow("aposta na mao de onze") << S << "P2=11 c1 ?SuaVez;" << "Truco;"
                                               << ">JogaCarta1; !lblRodada1=Cli";
        QTest::newRow("segunda aposta pelo botao")
            << S << "c1 ?SuaVez; RV >Truco; ?AceitoTruco; >JogaCarta1; !lblRodada1=Cli" << "Seis;"
            << ">JogaCarta2; >SuaVez; c2 !lblRodada2=@";
        QTest::newRow("ZeraPlacar no meio da mao") << S << "P1=05 c1 ?SuaVez;" << "ZeraPlacar;"
                                                   << ">JogaCarta1; !lblRodada1=Cli !lblPontos1=05";
        QTest::newRow("corte que ninguem pediu") << S << "c1 ?SuaVez;" << "CortoBaralho;"
                                                 << ">JogaCarta1; !lblRodada1=Cli";

        // Client board: it cut, so the server leads.
        QTest::newRow("cliente: carta nova no meio da mao") << C << "" << "suaCarta1;Kzap"
                                                          << ">JogaCarta1;Azap >SuaVez; c1 ?JogaCarta1;2copas !lblRodada1=@";
        QTest::newRow("cliente: vira no meio da mao") << C << "" << "Tombo;Kzap"
                                                    << ">JogaCarta1;Azap >SuaVez; c1 ?JogaCarta1;2copas !lblRodada1=@";
        QTest::newRow("cliente: pedido de corte no meio da mao") << C << "" << "CortaBaralho;"
                                                               << ">JogaCarta1;Azap >SuaVez; c1 !lblRodada1=@";
        QTest::newRow("cliente: corte do servidor depois do seu") << C << "" << "CortoBaralho;"
                                                                << ">JogaCarta1;Azap >SuaVez; c1 !lblRodada1=@";
        QTest::newRow("cliente: ZeraPlacar no meio da mao") << C << "P2=04" << "ZeraPlacar;"
                                                          << ">JogaCarta1;Azap >SuaVez; c1 !lblRodada1=@ !lblPontos2=04";
        QTest::newRow("cliente: carta fora da vez") << C << ">JogaCarta1;Azap >SuaVez; c1 !lblRodada1=@"
                                                  << "JogaCarta2;3espada" << "c2 ?JogaCarta2;4ouro >JogaCarta2; !lblRodada2=Servo";
    }

    void ignoraTrapaca()
    {
        QFETCH(Papel, papel);
        QFETCH(QString, antes);
        QFETCH(QString, trapaca);
        QFETCH(QString, depois);
        QVERIFY(abre(papel));
        QVERIFY(roda(antes));
        QTest::qWait(30);
        recebido += peer->readAll();
        const QByteArray jaRecebido = recebido;
        const QStringList antesDaTrapaca = estado();

        envia(trapaca);
        // Handled in order: once the chat line shows, so has the cheat been.
        envia(QStringLiteral("Chat1;depois"));
        QVERIFY(espera([&] { return f->Chat2->toPlainText().endsWith(QStringLiteral("depois")); }));
        QTest::qWait(30);
        QCOMPARE(estado(), antesDaTrapaca);
        recebido += peer->readAll();
        QCOMPARE(recebido, jaRecebido);   // nothing answered it

        QVERIFY(roda(depois));
        QCOMPARE(peer->state(), QAbstractSocket::ConnectedState);
        QVERIFY(caixas->textos.isEmpty());
    }

    // A turned card whose name is not one of the deck's is ignored alone: the
    // cards dealt before it stay, and the good turned card after it opens the hand.
    void viraForaDoBaralho_data()
    {
        QTest::addColumn<QByteArray>("viras");   // the bad turned cards, as the wire carries them
        QTest::newRow("letra a mais") << "Tombo;2copasX" + FF;
        QTest::newRow("minuscula") << "Tombo;kouro" + FF;
        QTest::newRow("curta") << "Tombo;Kour" + FF;
        QTest::newRow("vazia") << "Tombo;" + FF;
        QTest::newRow("encoberta") << "Tombo;Encobre" + FF;
        QTest::newRow("espaco no fim") << "Tombo;Kouro " + FF;
        QTest::newRow("quebra de linha") << "Tombo;Kouro\n" + FF;
        QTest::newRow("acento") << QByteArray("Tombo;Kour\xF3") + FF;
        QTest::newRow("duas seguidas") << "Tombo;2copasX" + FF + "Tombo;7copas;" + FF;
    }
    void viraForaDoBaralho()
    {
        QFETCH(QByteArray, viras);
        QVERIFY(clienteIdentificado());
        // The server cut: its deal, then the client leads.
        peer->write("suaCarta1;2copas" + FF + "suaCarta2;4ouro" + FF + "suaCarta3;6copas" + FF + "opCarta1;Azap" + FF
                    + "opCarta2;3espada" + FF + "opCarta3;5zap" + FF + viras + "Tombo;Kouro" + FF + "CortoBaralho;" + FF);
        QVERIFY(roda("s"));
        QCOMPARE(f->tombCarta->accessibleName(), QStringLiteral("Vira: rei de ouros"));
        QCOMPARE(f->suaCarta1->accessibleName(), QStringLiteral("Sua carta 1: dois de copas"));
        QCOMPARE(f->suaCarta2->accessibleName(), QStringLiteral("Sua carta 2: quatro de ouros"));
        QCOMPARE(f->suaCarta3->accessibleName(), QStringLiteral("Sua carta 3: seis de copas"));
        QVERIFY(roda("c1 ?JogaCarta1;2copas >JogaCarta1;Azap !lblRodada1=Servo"));
        QVERIFY(caixas->textos.isEmpty());
    }

    // A deal the client cannot use is dropped whole; the next good one is played.
    void distribuicaoInvalida_data()
    {
        QTest::addColumn<QByteArray>("deal");
        QTest::newRow("carta repetida") << QByteArray(DealParaCliente).replace("opCarta3;5zap", "opCarta3;2copas");
        QTest::newRow("vira numa das maos") << QByteArray(DealParaCliente).replace("Tombo;7espada", "Tombo;4ouro");
        QTest::newRow("carta repetida e depois so a vira")
            << QByteArray(DealParaCliente).replace("opCarta3;5zap", "opCarta3;2copas") + "Tombo;Kouro" + FF;
    }
    void distribuicaoInvalida()
    {
        QFETCH(QByteArray, deal);
        QVERIFY(clienteIdentificado());
        const QStringList antes = estado();
        peer->write(deal);
        envia(QStringLiteral("Chat1;depois"));
        QVERIFY(espera([&] { return f->Chat2->toPlainText().endsWith(QStringLiteral("depois")); }));
        QCOMPARE(estado(), antes);
        QVERIFY(!f->tombCarta->temPicture());

        peer->write(DealParaCliente + "CortoBaralho;" + FF);
        QVERIFY(espera([&] { return f->tombCarta->accessibleName() == QStringLiteral("Vira: sete de espadas"); }));
        QVERIFY(roda("c1 ?JogaCarta1;2copas >JogaCarta1; !lblRodada1=@"));
        QVERIFY(caixas->textos.isEmpty());
    }
};

QTEST_MAIN(TstTrapaca)
#include "tst_trapaca.moc"
