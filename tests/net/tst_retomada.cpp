// A dropped match between two copies of ours: who may take the seat back,
// what is ignored on the way, when the wait ends in the usual reset, and a
// drop beneath an open dialog.
#include "apoio/espia.h"
#include "apoio/partida.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <qpa/qwindowsysteminterface.h>

namespace {
// Ends each command the tests write to a raw socket, and closes the commands they look for in what
// comes back.
const QByteArray FF("\xFF", 1);
const QString Espera = QStringLiteral("Conexão perdida. Aguardando o adversário...");
const QString Ok = QStringLiteral("Conectado... Ok!");
const QStringList Roteiro{"3copas", "4copas", "3espada", "4espada", "Kouro", "2ouro", "Qzap"};

// Matches by prefix, so text following the notice in the panel does not matter.
bool esperando(TfrmPrincipal *f)
{
    return f->SB->texto(0).startsWith(Espera);
}

// A snapshot of the table as one list: both trick labels, both scores, then one string per card
// with its visibility, name and enabled state. A visible but disabled card gives "1", its name,
// "0". Two snapshots compare with ==, so a board that a drop or a refused peer changed in one of
// these shows up as a difference.
QStringList mesa(TfrmPrincipal *f)
{
    QStringList l{f->lblRodada1->text(), f->lblRodada2->text(), f->lblPontos1->text(), f->lblPontos2->text()};
    for (TImage *c : {f->suaCarta1, f->suaCarta2, f->suaCarta3, f->tombCarta})
        l << QString::number(c->isVisible()) + c->accessibleName() + QString::number(c->isEnabled());
    return l;
}

// Two copies of ours in a hand; the client dials again only when told to.
struct Mesa
{
    // Ten minutes between attempts is far longer than a test runs, so the client cannot take the
    // seat back by itself while a raw peer is being tried at it.
    Partida p{QStringLiteral("Servo"), QStringLiteral("Cli"), 0, [](Ambiente &a, bool) { a.rediscaMs = 600000; }};

    // The match's id reaches the client some time after the connection is up, so it is awaited
    // before the hand is dealt. Dropping before it came would test the plain reset, not the wait.
    bool abre()
    {
        return p.conecta() && espera([&] { return !EspiaPrincipal{*p.c}.idPartida().isEmpty(); })
               && p.novaMao(Roteiro);
    }
    // The connection breaks under both copies.
    bool derruba()
    {
        // abort() closes the socket at once and discards what was still to be written. Both copies
        // must then show the wait by themselves, which needs the event loop that espera keeps
        // running.
        p.c->Client->abort();
        return espera([&] { return esperando(p.s) && esperando(p.c); });
    }
};

// A raw peer at the server's kept seat: identified, announced.
bool chegaAoAssento(TfrmPrincipal *s, QTcpSocket &peer)
{
    // Ten characters and the terminator, hence the length of 11.
    const QByteArray identificacao("TrucoBR01;\xFF", 11);
    peer.connectToHost(QHostAddress::LocalHost, s->Servidor->serverPort());
    // The server speaks first. The comparison is for equality, so extra bytes before or after the
    // identification fail here too.
    if (!peer.waitForConnected(3000) || recebeAte(peer, identificacao) != identificacao)
        return false;
    // The peer echoes the identification and announces the extension in the same write, with
    // nothing between them: a command in between would make the announcement come too late.
    peer.write(identificacao + "Extensoes;retoma" + FF);
    return recebeAte(peer, Anuncio).contains(Anuncio);
}
} // namespace

class TstRetomada : public QObject
{
    Q_OBJECT

private slots:
    // Only the match's id and secret, with a count the server could have
    // sent, take the seat; anything else is refused and the seat stays free.
    void credenciaisErradas_data()
    {
        // Which of the three fields of the request is spoiled; the other two stay right, so a
        // refusal can only come from that one.
        QTest::addColumn<int>("erro");
        QTest::newRow("segredo") << 0;
        QTest::newRow("id") << 1;
        QTest::newRow("mais do que foi enviado") << 2;
    }
    // Drops the match, lets a raw peer ask for the seat with one wrong field, and checks that the
    // server refuses it, closes its connection and goes on waiting with the table untouched. Then
    // the real client rejoins and the hand is played to its end, which shows that the failed
    // request cost the match nothing.
    void credenciaisErradas()
    {
        QFETCH(int, erro);
        Mesa m;
        QVERIFY(m.abre());
        // Taken before the drop, as the reference for both later comparisons.
        const QStringList antes = mesa(m.p.s);
        const QString prompt = m.p.s->SB->texto(2);
        QVERIFY(m.derruba());
        EspiaPrincipal e{*m.p.c};
        QString id = e.idPartida(), segredo = e.segredoPartida();
        quint64 n = e.retomada().recebidos();
        // One digit is swapped for another, so the length and the form stay valid and the request
        // is refused for its value, not ignored as malformed.
        if (erro == 0)
            segredo[0] = segredo[0] == QLatin1Char('0') ? QLatin1Char('1') : QLatin1Char('0');
        else if (erro == 1)
            id[3] = id[3] == QLatin1Char('0') ? QLatin1Char('1') : QLatin1Char('0');
        else
            n = EspiaPrincipal{*m.p.s}.retomada().enviados() + 1;

        QTcpSocket peer;
        QVERIFY(chegaAoAssento(m.p.s, peer));
        peer.write(QStringLiteral("Retoma;volta;%1;%2;%3").arg(id, segredo).arg(n).toLatin1() + FF);
        const QByteArray recusa = QByteArray("Retoma;recusa") + FF;
        QVERIFY(recebeAte(peer, recusa).contains(recusa));
        // After the refusal the server hangs up; qWaitFor runs the events that both ends need,
        // since they live in this same process.
        QVERIFY(QTest::qWaitFor([&] { return peer.state() == QAbstractSocket::UnconnectedState; }, 3000));
        QVERIFY(espera([&] { return esperando(m.p.s); }));
        QCOMPARE(mesa(m.p.s), antes);

        // The seat is still there for the right copy, whose user dials again.
        m.p.c->btnConectar->click();
        QVERIFY(espera([&] { return m.p.s->SB->texto(0) == Ok && m.p.c->SB->texto(0) == Ok; }));
        // During the wait this panel shows the countdown, so the earlier prompt has to be put back
        // by the rejoin.
        QCOMPARE(m.p.s->SB->texto(2), prompt);
        QCOMPARE(mesa(m.p.s), antes);
        QVERIFY(m.p.vaza(1, 1, 1) && m.p.vaza(2, 2, 2) && m.p.fim());
        // The same point is read from both sides: the server's own score and the client's score
        // for its opponent.
        QCOMPARE(m.p.s->lblPontos1->text(), QStringLiteral("01"));
        QCOMPARE(m.p.c->lblPontos2->text(), QStringLiteral("01"));
        QVERIFY(m.p.caixas->textos.isEmpty());
    }

    // What a peer announces: only a well-formed list, once, right after the
    // identification, names the rejoin; a peer that does not gets the design's
    // reset as soon as it drops.
    void anuncios_data()
    {
        // Sent in this order right after the identification, each with its own terminator.
        QTest::addColumn<QByteArrayList>("comandos");
        QTest::addColumn<bool>("partida");   // the server gives the match an id
        QTest::addColumn<bool>("retoma");    // and a drop keeps it
        QTest::newRow("retoma") << QByteArrayList{"Extensoes;retoma"} << true << true;
        QTest::newRow("com outra") << QByteArrayList{"Extensoes;futuro,retoma"} << true << true;
        QTest::newRow("nenhum: protocolo simples") << QByteArrayList{} << false << false;
        QTest::newRow("sem retoma") << QByteArrayList{"Extensoes;futuro"} << false << false;
        QTest::newRow("maiusculas") << QByteArrayList{"Extensoes;RETOMA"} << false << false;
        QTest::newRow("malformado") << QByteArrayList{"Extensoes;retoma;"} << false << false;
        QTest::newRow("vazio") << QByteArrayList{"Extensoes;"} << false << false;
        // It does name retoma, but the 317 bytes make the whole list invalid.
        QTest::newRow("longo demais") << QByteArrayList{"Extensoes;retoma," + QByteArray(300, 'a')} << false << false;
        // The first announcement settles the matter, so the second cannot add retoma.
        QTest::newRow("repetido") << QByteArrayList{"Extensoes;futuro", "Extensoes;retoma"} << false << false;
        // A match command first closes the time for announcing.
        QTest::newRow("depois de um comando") << QByteArrayList{"Chat1;oi", "Extensoes;retoma"} << false << false;
        // A seat asked for where none is kept: refused, and nothing is kept.
        QTest::newRow("pedido sem partida")
            << QByteArrayList{"Extensoes;retoma", "Retoma;volta;0123456789abcdef;0123456789abcdef0123456789abcdef;0"}
            << true << false;
    }
    // A raw peer identifies itself to a server copy and sends the row's commands. The test first
    // looks at what the server answered, then starts a hand and drops the connection to see
    // whether the match is kept or reset.
    void anuncios()
    {
        QFETCH(QByteArrayList, comandos);
        QFETCH(bool, partida);
        QFETCH(bool, retoma);
        FechaCaixas caixas;
        PastaTeste pasta;
        Programa prog(pasta.ambiente());
        TfrmPrincipal *f = prog.frmPrincipal;
        f->show();
        f->FormActivate();
        QTcpSocket peer;
        QVERIFY(peerIdentificado(f, peer));
        for (const QByteArray &c : comandos)
            peer.write(c + FF);
        // Commands are handled in the order they arrive, so once this mark is in the chat all of
        // the row's commands have been dealt with.
        peer.write(QByteArray("Chat1;marca") + FF);
        QVERIFY(espera([&] { return f->Chat2->toPlainText().contains(QStringLiteral("marca")); }));
        // The same trick the other way: what the server sent before this line is already in vindo,
        // so a missing "Retoma;partida;" means it was not sent, not that it was late.
        f->txtChat->setText(QStringLiteral("depois"));
        QTest::keyClick(f->txtChat, Qt::Key_Return);
        const QByteArray vindo = recebeAte(peer, QByteArray("Chat1;depois") + FF);
        QCOMPARE(vindo.contains("Retoma;partida;"), partida);
        if (!partida)
            QVERIFY(!vindo.contains("Retoma;"));
        // Holds for the last row alone. The size is tested first, so index 1 exists when it is
        // read.
        if (comandos.size() == 2 && comandos[1].startsWith("Retoma;volta;"))
            QVERIFY(vindo.contains("Retoma;recusa"));

        // A hand under way, then the drop.
        QTest::mouseClick(f->btnNovoJogo, Qt::LeftButton);
        // The disabled button tells that the hand has begun; a drop before that would not test a
        // match under way.
        QVERIFY(espera([&] { return !f->btnNovoJogo->isEnabled(); }));
        peer.abort();
        if (retoma) {
            QVERIFY(espera([&] { return esperando(f); }));
            QCOMPARE(f->SB->texto(0), Espera);
            // The clock starts at two minutes and may tick once before the panel is read.
            QVERIFY(f->SB->texto(2).contains(QStringLiteral("(2:00)")) || f->SB->texto(2).contains(QStringLiteral("(1:59)")));
        } else {
            QVERIFY(espera([&] { return f->SB->texto(0) == QStringLiteral("Aguardando Conexão..."); }));
        }
    }

    // Requests for the seat that are malformed, repeated or come after a
    // match command are ignored; the good one gets the seat once.
    void pedidos_data()
    {
        // Commands sent ahead of the good request, and whether that request still gets the seat.
        QTest::addColumn<QByteArrayList>("antes");
        QTest::addColumn<bool>("aceita");
        QTest::newRow("curto") << QByteArrayList{"Retoma;volta;abc"} << true;
        QTest::newRow("zero a esquerda") << QByteArrayList{"Retoma;volta;ID;SEGREDO;0N"} << true;
        QTest::newRow("campo a mais") << QByteArrayList{"Retoma;volta;ID;SEGREDO;N;x"} << true;
        QTest::newRow("longo") << QByteArrayList{"Retoma;volta;" + QByteArray(5000, 'a')} << true;
        // This is the server's answer to a request; coming from a client it must have no effect.
        QTest::newRow("aceite do cliente") << QByteArrayList{"Retoma;aceita;0"} << true;
        QTest::newRow("depois de um comando") << QByteArrayList{"Chat1;oi"} << false;
    }
    void pedidos()
    {
        QFETCH(QByteArrayList, antes);
        QFETCH(bool, aceita);
        Mesa m;
        QVERIFY(m.abre());
        QVERIFY(m.derruba());
        EspiaPrincipal e{*m.p.c};
        const QByteArray id = e.idPartida().toLatin1(), segredo = e.segredoPartida().toLatin1();
        const QByteArray n = QByteArray::number(e.retomada().recebidos());
        // The rows are built before any match exists, so ID, SEGREDO and an N right after a
        // semicolon stand for values known only now.
        const auto preenche = [&](QByteArray c) { return c.replace("SEGREDO", segredo).replace("ID", id).replace(";N", ";" + n); };
        QTcpSocket peer;
        QVERIFY(chegaAoAssento(m.p.s, peer));
        for (const QByteArray &c : antes)
            peer.write(preenche(c) + FF);
        const QByteArray bom = "Retoma;volta;" + id + ';' + segredo + ';' + n + FF;
        // Two copies of the good request in one write: the second arrives when the seat is already
        // taken and must get no second answer.
        peer.write(bom + bom);
        // When no answer is expected the full time is spent waiting, so it is kept short.
        const QByteArray vindo = recebeAte(peer, "Retoma;aceita;", aceita ? 3000 : 500);
        QCOMPARE(vindo.contains("Retoma;aceita;"), aceita);
        if (!aceita) {
            QVERIFY(esperando(m.p.s));
            return;
        }
        QVERIFY(espera([&] { return m.p.s->SB->texto(0) == Ok; }));
        // Leaves time for a wrong second acceptance to arrive before they are counted over both
        // reads.
        QTest::qWait(200);
        QCOMPARE((vindo + peer.readAll()).count("Retoma;aceita;"), 1);
        QVERIFY(!vindo.contains("Retoma;recusa"));
    }

    // Nobody back in time, or a peer that leaves on purpose: the usual reset.
    void prazoEsgota()
    {
        // The client does not redial within the test and the wait lasts a second and a half, so
        // the deadline is what ends it.
        Partida p(QStringLiteral("Servo"), QStringLiteral("Cli"), 0, [](Ambiente &a, bool) {
            a.rediscaMs = 600000;
            a.prazoRetomadaMs = 1500;
        });
        QVERIFY(p.conecta());
        QVERIFY(espera([&] { return !EspiaPrincipal{*p.c}.idPartida().isEmpty(); }));
        QVERIFY(p.novaMao(Roteiro));
        p.c->Client->abort();
        QVERIFY(espera([&] { return esperando(p.s) && esperando(p.c); }));
        // With so short a deadline the countdown has a single digit of seconds, as in (0:01).
        QVERIFY(p.s->SB->texto(2).startsWith(Espera + QStringLiteral(" (0:0")));
        // The two sides end differently: the server goes back to listening, the client stays
        // disconnected.
        QVERIFY(espera([&] { return p.s->SB->texto(0) == QStringLiteral("Aguardando Conexão...")
                                    && p.c->SB->texto(0) == QStringLiteral("Desconectado..."); }, 5000));
        for (TfrmPrincipal *f : {p.s, p.c}) {
            QCOMPARE(f->lblPontos1->text(), QStringLiteral("00"));
            QVERIFY(!f->suaCarta1->isEnabled() && f->btnConectar->isEnabled() && f->Preferencia->isEnabled());
        }
        // Time is up for the client too: it dials no more.
        QTest::qWait(300);
        QCOMPARE(p.c->Client->state(), QAbstractSocket::UnconnectedState);
    }

    // Either copy speaking only the plain protocol: a drop resets both at once.
    void comCopiaSimples_data()
    {
        QTest::addColumn<bool>("servidorSimples");
        QTest::newRow("servidor") << true;
        QTest::newRow("cliente") << false;
    }
    void comCopiaSimples()
    {
        QFETCH(bool, servidorSimples);
        // Turns the extensions off in one copy only. With servidorSimples true, the server gets
        // true != true, false, and the client false != true, true.
        Partida p(QStringLiteral("Servo"), QStringLiteral("Cli"), 0,
                  [&](Ambiente &a, bool servidor) { a.extensoes = servidor != servidorSimples; });
        QVERIFY(p.conecta());
        QVERIFY(p.novaMao(Roteiro));
        // An id sent by mistake would need a moment to arrive; without the pause the next check
        // could pass too early.
        QTest::qWait(100);
        QVERIFY(EspiaPrincipal{*p.s}.idPartida().isEmpty() && EspiaPrincipal{*p.c}.idPartida().isEmpty());
        p.c->Client->abort();
        // One second is far below the two-minute wait, so passing shows that no wait took place.
        QVERIFY(espera([&] { return p.s->SB->texto(0) == QStringLiteral("Aguardando Conexão...")
                                    && p.c->SB->texto(0) == QStringLiteral("Desconectado..."); }, 1000));
        QCOMPARE(p.s->lblPontos1->text(), QStringLiteral("00"));
        QVERIFY(!p.c->suaCarta1->isEnabled());
    }

    void deliberado_data()
    {
        QTest::addColumn<int>("como");
        QTest::newRow("servidor desconecta") << 0;
        QTest::newRow("cliente desconecta") << 1;
        QTest::newRow("cliente fecha o programa") << 2;
    }
    // Leaving through the program's own controls, unlike abort(), must not start the wait on the
    // other side, although both copies have agreed on the rejoin.
    void deliberado()
    {
        QFETCH(int, como);
        Mesa m;
        QVERIFY(m.abre());
        if (como == 0)
            m.p.s->btnDesconectar->click();
        else if (como == 1)
            m.p.c->btnDesconectar->click();
        else
            m.p.c->Fechar1->trigger();
        // Only the copy that stayed is examined, and its final text depends on its role.
        TfrmPrincipal *outro = como == 0 ? m.p.c : m.p.s;
        const QString esperado = como == 0 ? QStringLiteral("Desconectado...") : QStringLiteral("Aguardando Conexão...");
        QVERIFY2(espera([&] { return outro->SB->texto(0) == esperado; }, 1000), qPrintable(outro->SB->texto(0)));
        QCOMPARE(outro->lblPontos1->text(), QStringLiteral("00"));
    }

    // A cut or answer dialog open when the connection drops stays open
    // through the wait and the rejoin; its answer then plays on.
    void dialogoAberto_data()
    {
        QTest::addColumn<bool>("corte");
        QTest::newRow("corte do cliente") << true;
        QTest::newRow("resposta") << false;
    }
    void dialogoAberto()
    {
        QFETCH(bool, corte);
        Partida p(QStringLiteral("Servo"), QStringLiteral("Cli"), 0, [](Ambiente &a, bool) { a.rediscaMs = 30; });
        QVERIFY(p.conecta());
        QVERIFY(espera([&] { return !EspiaPrincipal{*p.c}.idPartida().isEmpty(); }));
        int passo = 0;
        p.cortaSozinho = !corte;
        p.aoAbrir = [&](QDialog *d) {
            if (corte ? d != p.progC->frmCorta : d != p.progS->frmTruco && d != p.progC->frmTruco)
                return false;
            if (passo == 0) {
                p.c->Client->abort();
                passo = 1;
            } else if (passo == 1 && esperando(p.s) && esperando(p.c) && d->isVisible()) {
                // While the connection is lost the dialog blocks nothing.
                passo = QApplication::activeModalWidget() == nullptr ? 2 : -1;
            } else if (passo == 2 && p.s->SB->texto(0) == Ok && p.c->SB->texto(0) == Ok && d->isVisible()) {
                // Back: it is modal again.
                passo = QApplication::activeModalWidget() == d ? 3 : -2;
                p.cortaSozinho = true;
                p.respostas = QStringLiteral("V");
                return true;
            }
            return false;
        };
        EspiaPrincipal{*p.s}.corteLocal() = !corte;
        p.sorteio->proximaMao(Roteiro);
        QTest::mouseClick(p.s->btnNovoJogo, Qt::LeftButton);
        QVERIFY(espera([&] { return p.vez() != nullptr; }, 5000));
        if (!corte) {
            p.vez()->btnTruco->click();
            QVERIFY(espera([&] { return passo == 3 && p.vez() != nullptr; }, 5000));
        }
        QCOMPARE(passo, 3);
        QVERIFY(p.vaza(1, 1, 1) && p.vaza(2, 2, 2) && p.fim());
        QCOMPARE(p.s->lblPontos1->text(), corte ? QStringLiteral("01") : QStringLiteral("03"));
        QCOMPARE(p.c->lblPontos2->text(), p.s->lblPontos1->text());
        QVERIFY(p.caixas->textos.isEmpty());
    }

    // While the connection is lost, the board is reached past the open
    // dialog: F4, Desconectar and the window's close box, as the window
    // system delivers them (so a modal dialog would swallow them).
    void saidaComDialogoAberto_data()
    {
        QTest::addColumn<bool>("corte");
        QTest::addColumn<int>("acao");
        for (bool corte : {true, false}) {
            const char *dialogo = corte ? "corte" : "resposta";
            QTest::addRow("%s, F4", dialogo) << corte << 0;
            QTest::addRow("%s, Desconectar", dialogo) << corte << 1;
            QTest::addRow("%s, fechar a janela", dialogo) << corte << 2;
            QTest::addRow("%s, menu Arquivo", dialogo) << corte << 3;
        }
    }
    void saidaComDialogoAberto()
    {
        QFETCH(bool, corte);
        QFETCH(int, acao);
        Mesa m;
        Partida &p = m.p;
        QVERIFY(p.conecta());
        QVERIFY(espera([&] { return !EspiaPrincipal{*p.c}.idPartida().isEmpty(); }));
        int passo = 0;
        TfrmPrincipal *f = nullptr;
        bool dialogoFechou = false;
        std::unique_ptr<QSignalSpy> fechada;
        p.cortaSozinho = !corte;
        p.aoAbrir = [&](QDialog *d) {
            if (corte ? d != p.progC->frmCorta : d != p.progS->frmTruco && d != p.progC->frmTruco)
                return false;
            if (passo == 0) {
                p.c->Client->abort();
                passo = 1;
                return false;
            }
            if (!(esperando(p.s) && esperando(p.c) && d->isVisible()))
                return false;
            f = qobject_cast<TfrmPrincipal *>(d->parentWidget());
            fechada = std::make_unique<QSignalSpy>(f, &TfrmPrincipal::fechada);
            if (acao == 0) {
                d->activateWindow();
                if (QTest::qWaitForWindowActive(d))
                    QTest::keyClick(d->windowHandle(), Qt::Key_F4);
            } else if (acao == 1) {
                QTest::mouseClick(f->windowHandle(), Qt::LeftButton, {},
                                  f->btnDesconectar->mapTo(f, f->btnDesconectar->rect().center()));
            } else if (acao == 2) {
                QWindowSystemInterface::handleCloseEvent<QWindowSystemInterface::SynchronousDelivery>(f->windowHandle());
            } else {
                QMenuBar *barra = f->menuBar();
                QTest::mouseClick(f->windowHandle(), Qt::LeftButton, {},
                                  barra->mapTo(f, barra->actionGeometry(f->Arquivo1->menuAction()).center()));
                if (QTest::qWaitFor([&] { return f->Arquivo1->isVisible(); }, 3000))
                    QTest::mouseClick(f->Arquivo1->windowHandle(), Qt::LeftButton, {},
                                      f->Arquivo1->actionGeometry(f->Desconectar1).center());
            }
            dialogoFechou = !d->isVisible();
            passo = 2;
            // Whatever is still open goes, so the test's own wait is not held beneath it.
            p.cortaSozinho = true;
            p.respostas = QStringLiteral("V");
            return true;
        };
        EspiaPrincipal{*p.s}.corteLocal() = !corte;
        p.sorteio->proximaMao(Roteiro);
        QTest::mouseClick(p.s->btnNovoJogo, Qt::LeftButton);
        if (!corte) {
            QVERIFY(espera([&] { return p.vez() != nullptr; }, 5000));
            p.vez()->btnTruco->click();
        }
        QVERIFY(espera([&] { return passo == 2; }, 8000));
        if (acao == 2) {
            QCOMPARE(fechada->count(), 1);
            QVERIFY(!f->isVisible());
        } else {
            QVERIFY(dialogoFechou);
            QCOMPARE(f->SB->texto(0), QStringLiteral("Desconectado..."));
            QVERIFY(!f->btnDesconectar->isEnabled() && f->btnConectar->isEnabled());
            QCOMPARE(f->lblPontos1->text(), QStringLiteral("00"));
            // The match is over for this copy: its dialogs block again.
            QCOMPARE(QApplication::activeModalWidget(), nullptr);
            QVERIFY(f->isVisible());
        }
        QVERIFY(p.caixas->textos.isEmpty());
    }

    // A dialog opened during the wait lets the board be reached as well, and
    // blocks again once this copy's match is over.
    void dialogoNaEspera_data()
    {
        QTest::addColumn<QString>("acao");
        QTest::newRow("Como Jogar") << "ComoJogar1";
        QTest::newRow("Sobre") << "Sobre1";
    }
    void dialogoNaEspera()
    {
        QFETCH(QString, acao);
        Mesa m;
        QVERIFY(m.abre());
        QVERIFY(m.derruba());
        TfrmPrincipal *c = m.p.c;
        QPointer<QWidget> aberto;
        bool soltou = false, prendeu = false, pronto = false;
        QTimer vigia;
        vigia.setInterval(5);
        connect(&vigia, &QTimer::timeout, this, [&] {
            QWidget *d = QApplication::activeModalWidget();
            if (!aberto) {
                // Let go once the dialog is on screen: no modal window is left.
                for (QWidget *j : QApplication::topLevelWidgets())
                    if (j->isVisible() && j->isModal() && j->parentWidget() == c && !d)
                        aberto = j;
                if (!aberto)
                    return;
                soltou = true;
                aberto->activateWindow();
                if (QTest::qWaitForWindowActive(aberto))
                    QTest::keyClick(aberto->windowHandle(), Qt::Key_F4);
                prendeu = QApplication::activeModalWidget() == aberto;
                pronto = true;
                vigia.stop();
                qobject_cast<QDialog *>(aberto.data())->reject();
            }
        });
        vigia.start();
        QMetaObject::invokeMethod(c->findChild<QAction *>(acao), &QAction::trigger, Qt::QueuedConnection);
        QVERIFY(espera([&] { return pronto; }, 5000));
        QVERIFY(soltou && prendeu);
        QCOMPARE(c->SB->texto(0), QStringLiteral("Desconectado..."));
        QVERIFY(!c->btnDesconectar->isEnabled());
    }
};

QTEST_MAIN(TstRetomada)
#include "tst_retomada.moc"
