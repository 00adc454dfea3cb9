// Two copies keep the same game: hundreds of hands of random legal play, and
// a connection that drops after every single command of a hand.
#include "apoio/arquivos.h"
#include "apoio/espia.h"
#include "apoio/partida.h"

#include <QLineEdit>
#include <QMap>
#include <QTcpServer>

namespace {
// The scripted hand, cut by the server when `servidorCorta`: the leader
// raises, the ladder climbs to Doze, then the server takes two tricks.
bool maoDaEscada(Partida &p, bool servidorCorta)
{
    // One letter answers each raise: M raises again and V accepts. After the opening Truco the
    // three M climb to Seis, Nove and Doze, and V takes the last. The string has to be in place
    // before the click below sets off the exchange.
    p.respostas = QStringLiteral("MMMV");
    EspiaPrincipal{*p.s}.corteLocal() = servidorCorta;
    // The deal is fixed so that each run sends the same hand, and a command number found in one
    // run means the same point in the next.
    p.sorteio->proximaMao({"3copas", "4copas", "3espada", "4espada", "Kouro", "2ouro", "Qzap"});
    if (!p.novaMao({}))
        return false;
    TfrmPrincipal *f = p.vez();
    if (!f)
        return false;
    f->btnTruco->click();
    // The ladder is answered by both sides in turn over the connection, so the hand goes on only
    // when some window has the turn again.
    if (!p.aguarda([&] { return p.vez() != nullptr; }))
        return false;
    // The chain stops at the first step that fails, so a cut in trick 1 returns false without
    // trying trick 2.
    return p.vaza(1, 1, 1) && p.vaza(2, 2, 2) && p.fim();
}

// Tricks and result as one list that can be compared between the copies as it stands: these labels
// read the same on both sides, while the scores are mirrored.
QStringList vazas(TfrmPrincipal *f)
{
    return {f->lblRodada1->text(), f->lblRodada2->text(), f->lblRodada3->text(), f->lblResultado->text()};
}

// The stake is shown by the text colour of these four labels, so equal colours mean both copies
// show the same level.
QList<QColor> apostas(TfrmPrincipal *f)
{
    QList<QColor> l;
    for (QLabel *x : {f->lblTruco, f->lblSeis, f->lblNove, f->lblDoze})
        l << x->palette().color(QPalette::WindowText);
    return l;
}

// Sits between the two copies and cuts the connection after the k-th
// command on the wire, counting both directions.
class Corte : public QObject
{
public:
    QTcpServer servidor;
    QTcpSocket paraServidor;
    // The pointer turns null by itself when the socket is deleted, which is what the checks in the
    // handlers below rely on.
    QPointer<QTcpSocket> doCliente;
    int comandos = 0;
    int cortarApos = -1;   // -1: never
    // The total over all connections. reinicia leaves it alone, so a caller notes the value before
    // a run and compares afterwards.
    int cortes = 0;
    bool peloCliente = true;
    quint16 portaServidor = 0;

    // Port 0 lets the system choose the listening port. The target may still be unknown at this
    // point: it is read from portaServidor at each new connection, so callers set it once the
    // server listens.
    bool inicia(quint16 porta, quint16 destino)
    {
        portaServidor = destino;
        connect(&servidor, &QTcpServer::newConnection, this, [this] {
            QTcpSocket *s = servidor.nextPendingConnection();
            // Only one client is relayed at a time. Another that arrives while the first is still
            // connected is refused.
            if (doCliente && doCliente->state() != QAbstractSocket::UnconnectedState) {
                s->abort();
                return;
            }
            // A client that dials again after the cut passes as the first did.
            paraServidor.abort();
            if (doCliente)
                doCliente->deleteLater();
            doCliente = s;
            paraServidor.connectToHost(QHostAddress::LocalHost, portaServidor);
            connect(s, &QTcpSocket::readyRead, this, [this, s] { passa(*s, paraServidor); });
            connect(s, &QTcpSocket::disconnected, this, [this] { paraServidor.disconnectFromHost(); });
        });
        // The socket towards the server is reused for every connection, so its handlers are
        // attached once here. The client's socket is new each time and gets its handlers on
        // arrival.
        connect(&paraServidor, &QTcpSocket::readyRead, this, [this] {
            if (doCliente)
                passa(paraServidor, *doCliente);
        });
        // When one leg closes, the other is closed too, so both copies notice the drop.
        connect(&paraServidor, &QTcpSocket::disconnected, this, [this] {
            if (doCliente)
                doCliente->disconnectFromHost();
        });
        return servidor.listen(QHostAddress::LocalHost, porta);
    }

    // Bytes pass one command at a time, so that the cut falls exactly after one.
    void passa(QTcpSocket &de, QTcpSocket &para)
    {
        // A read may hold several commands or a part of one. Each byte 0xFF ends a command; a rest
        // without it is passed on at once but not counted until its end arrives. "AB\xFFC" counts
        // one command and forwards "C" uncounted.
        QByteArray bytes = de.readAll();
        while (!bytes.isEmpty()) {
            const qsizetype fim = bytes.indexOf('\xFF');
            const QByteArray pedaco = fim < 0 ? std::exchange(bytes, QByteArray()) : bytes.first(fim + 1);
            if (fim >= 0)
                bytes.remove(0, fim + 1);
            para.write(pedaco);
            // The test is for equality, so the cut falls once and later commands pass even though
            // the count runs on; retomadas depends on that after a rejoin. With -1 it cannot
            // match, as the count is at least 1 here.
            if (fim >= 0 && ++comandos == cortarApos) {
                ++cortes;
                // abort throws away what is still in the write buffer, so the k-th command is
                // pushed out first. Otherwise the cut could fall before it instead of after it.
                para.flush();
                QTcpSocket &lado = peloCliente ? *doCliente : paraServidor;
                // The chosen side is dropped hard, while the other leg closes in order after
                // sending what it still holds. Commands behind the k-th in the same read are lost
                // with the return.
                lado.abort();
                (peloCliente ? paraServidor : *doCliente).disconnectFromHost();
                return;
            }
        }
    }

    // Ends the old pair and arms the next cut. The count starts again from 0, so the commands
    // exchanged while connecting are part of it.
    void reinicia(int apos, bool cliente)
    {
        if (doCliente) {
            doCliente->abort();
            doCliente->deleteLater();
            doCliente = nullptr;
        }
        paraServidor.abort();
        comandos = 0;
        cortarApos = apos;
        peloCliente = cliente;
    }
};
} // namespace

class TstReplica : public QObject
{
    Q_OBJECT

private slots:
    // Random legal play from a fixed seed; after every hand both copies show
    // the same tricks, the same result and the same scores.
    void maosAleatorias()
    {
        const int total = inteiroDoAmbiente("TRUCO_MAOS", 300);
        Partida p;
        QVERIFY(p.conecta());
        std::mt19937 sorte(20261222);
        const auto chance = [&](int em) { return int(sorte() % em) == 0; };
        p.escolheResposta = [&](TfrmTruco *t) {
            const int r = int(sorte() % 10);
            return r < 5 ? QLatin1Char('V') : (r < 8 && t->btnMais->isEnabled()) ? QLatin1Char('M') : QLatin1Char('C');
        };

        QMap<QString, int> finais;
        for (int mao = 1; mao <= total; ++mao) {
            const bool onze = regras::maoDeOnze(p.s->lblPontos1->text(), p.s->lblPontos2->text());
            if (!p.novaMao({})) {
                const auto estado = [&](TfrmPrincipal *x, Programa *pr) {
                    return QStringLiteral("[%1|%2|corte %3|resposta %4|cartas %5 %6|novo %7]")
                        .arg(x->SB->texto(0), x->SB->texto(2))
                        .arg(pr->frmCorta->isVisible())
                        .arg(pr->frmTruco->isVisible())
                        .arg(x->suaCarta1->isEnabled())
                        .arg(x->tombCarta->accessibleName())
                        .arg(x->btnNovoJogo->isEnabled());
                };
                QFAIL(qPrintable(QStringLiteral("mão %1 não começou: ").arg(mao) + estado(p.s, p.progS.get())
                                 + estado(p.c, p.progC.get())));
            }
            while (!p.s->btnNovoJogo->isEnabled()) {
                TfrmPrincipal *f = p.vez();
                if (!f) {
                    const auto estado = [&](TfrmPrincipal *x, Programa *pr) {
                        EspiaPrincipal e{*x};
                        return QStringLiteral("[%1|%2|trucando %3|corta %4 truco %5|vazas %6]")
                            .arg(x->SB->texto(0), x->SB->texto(2))
                            .arg(e.f.btnTruco->isEnabled())
                            .arg(pr->frmCorta->isVisible())
                            .arg(pr->frmTruco->isVisible())
                            .arg(vazas(x).join(QLatin1Char(',')));
                    };
                    QVERIFY2(espera([&] { return p.vez() || p.s->btnNovoJogo->isEnabled(); }),
                             qPrintable(QStringLiteral("mão %1 parada: ").arg(mao) + estado(p.s, p.progS.get())
                                        + estado(p.c, p.progC.get()) + p.respostas));
                    continue;
                }
                if (chance(15)) {
                    TfrmPrincipal *quem = chance(2) ? p.s : p.c;
                    quem->txtChat->setText(QStringLiteral("mão %1").arg(mao));
                    QTest::keyClick(quem->txtChat, Qt::Key_Return);
                }
                if (f->btnTruco->isEnabled() && chance(6)) {
                    f->btnTruco->click();
                } else if (chance(40)) {
                    f->btnCorrer->click();
                } else {
                    QList<TImage *> mao;
                    for (int slot = 1; slot <= 3; ++slot)
                        if (!Partida::carta(f, slot)->isHidden())
                            mao << Partida::carta(f, slot);
                    QVERIFY(!mao.isEmpty());
                    if (f->btnEncobre->isEnabled() && chance(4))
                        f->btnEncobre->click();
                    QTest::mouseClick(mao[int(sorte() % mao.size())], Qt::LeftButton);
                }
            }
            QVERIFY(p.fim());
            QVERIFY(espera([&] { return vazas(p.s) == vazas(p.c); }));
            QCOMPARE(vazas(p.s), vazas(p.c));
            QCOMPARE(p.s->lblPontos1->text(), p.c->lblPontos2->text());
            QCOMPARE(p.s->lblPontos2->text(), p.c->lblPontos1->text());
            QCOMPARE(apostas(p.s), apostas(p.c));

            EspiaPrincipal e{*p.s};
            QString fim = e.correu() ? QStringLiteral("corrida") : p.s->lblResultado->text() == QLatin1String("Amarro")
                                                                     ? QStringLiteral("tres empates")
                                                                     : !p.s->lblRodada3->text().isEmpty()
                                                                         ? QStringLiteral("na terceira")
                                                                         : QStringLiteral("na segunda");
            if (onze)
                fim += QStringLiteral(", mão de onze");
            ++finais[fim];
            const QString nivel = regras::nomeNivel(e.nivel());
            ++finais[QStringLiteral("aposta ") + (nivel.isEmpty() ? QStringLiteral("nenhuma") : nivel)];
            if (p.s->lblPontos1->text() == QLatin1String("12") || p.s->lblPontos2->text() == QLatin1String("12"))
                ++finais[QStringLiteral("partidas")];
        }
        QStringList relato;
        for (auto i = finais.cbegin(); i != finais.cend(); ++i)
            relato << QStringLiteral("%1: %2").arg(i.key()).arg(i.value());
        qInfo("%d mãos; %s", total, qPrintable(relato.join(QStringLiteral("; "))));
        QVERIFY(p.caixas->textos.isEmpty());
    }

    // A hand with the full ladder, cut after its k-th command for every k, by
    // either side, with a client that speaks only the plain protocol: the
    // survivors land in their idle rows at once and play on.
    void quedas()
    {
        Corte corte;
        QVERIFY(corte.inicia(0, 0));
        Partida p(QStringLiteral("Servo"), QStringLiteral("Cli"), corte.servidor.serverPort(),
                  [](Ambiente &a, bool servidor) {
                      a.extensoes = servidor;
                      // The plain client never announces: what the server holds for it goes soon.
                      a.retencaoMs = 50;
                  });
        p.paraSeCair = true;
        tornaServidor(p.s);

        const QString ok = QStringLiteral("Conectado... Ok!");
        const auto conecta = [&](int apos, bool cliente) {
            corte.reinicia(apos, cliente);
            // The connection before is gone on both sides first.
            espera([&] {
                return p.c->btnConectar->isEnabled() && p.c->Client->state() == QAbstractSocket::UnconnectedState
                       && EspiaPrincipal{*p.s}.conexoes().isEmpty();
            });
            if (!p.s->Servidor->isListening())
                p.s->btnConectar->click();
            corte.portaServidor = p.s->Servidor->serverPort();
            p.c->txtServidor->setText(QStringLiteral("127.0.0.1"));
            p.c->btnConectar->click();
            espera([&] { return (p.s->SB->texto(0) == ok && p.c->SB->texto(0) == ok) || corte.comandos == apos; });
            return !p.caiu();
        };
        const auto joga = [&](bool servidorCorta) { return maoDaEscada(p, servidorCorta); };

        int pontos = 0;
        for (bool servidorCorta : {false, true}) {
            // A clean run counts the commands of the hand.
            QVERIFY(conecta(-1, true));
            const int antes = corte.comandos;
            QVERIFY(joga(servidorCorta));
            QCOMPARE(p.s->lblPontos1->text(), QStringLiteral("12"));
            const int comandos = corte.comandos;
            QVERIFY(comandos - antes > 15);
            for (bool cliente : {true, false}) {
                for (int k = 1; k <= comandos; ++k) {
                    const QString onde = QStringLiteral("%1 após o comando %2 (%3 corta)")
                                             .arg(cliente ? "cliente" : "servidor")
                                             .arg(k)
                                             .arg(servidorCorta ? "servidor" : "cliente");
                    p.respostas.clear();
                    if (conecta(k, cliente))
                        (void)joga(servidorCorta);
                    QVERIFY2(espera([&] {
                                 return p.c->SB->texto(0) == QStringLiteral("Desconectado...")
                                        && p.s->SB->texto(0) == QStringLiteral("Aguardando Conexão...");
                             }),
                             qPrintable(onde + QStringLiteral(": ") + p.c->SB->texto(0) + QStringLiteral(" / ")
                                        + p.s->SB->texto(0)));
                    for (Programa *prog : {p.progS.get(), p.progC.get()})
                        QVERIFY2(!prog->frmCorta->isVisible() && !prog->frmTruco->isVisible(), qPrintable(onde));
                    for (TfrmPrincipal *f : {p.s, p.c}) {
                        QVERIFY2(f->btnConectar->isEnabled() && !f->btnDesconectar->isEnabled()
                                     && f->Servidor1->isEnabled() && f->Preferencia->isEnabled()
                                     && !f->btnNovoJogo->isEnabled(),
                                 qPrintable(onde));
                        QCOMPARE(f->lblPontos1->text(), QStringLiteral("00"));
                        QVERIFY(!f->suaCarta1->isEnabled() && !f->btnTruco->isEnabled());
                    }
                    ++pontos;
                }
            }
        }
        // And a whole hand plays on a new connection.
        QVERIFY(conecta(-1, true));
        QVERIFY(joga(false));
        QCOMPARE(p.s->lblPontos1->text(), QStringLiteral("12"));
        QCOMPARE(p.c->lblPontos2->text(), QStringLiteral("12"));
        qInfo("%d pontos de queda", pontos);
        QVERIFY(p.caixas->textos.isEmpty());
    }

    // The same hand and cuts between two copies of ours: each cut is followed
    // by a rejoin, and the hand ends as the undisturbed run ended.
    void retomadas()
    {
        Corte corte;
        QVERIFY(corte.inicia(0, 0));
        // In clear, so that the cut can fall right after each command.
        Partida p(QStringLiteral("Servo"), QStringLiteral("Cli"), corte.servidor.serverPort(), [](Ambiente &a, bool) {
            a.rediscaMs = 20;
            a.privado = false;
        });
        tornaServidor(p.s);
        const QString ok = QStringLiteral("Conectado... Ok!");
        // Unlike in quedas, both copies are disconnected by their buttons first and no cut is
        // armed yet. Each run thus starts from a new match, and the scores can be compared with
        // the undisturbed run.
        const auto conecta = [&] {
            for (TfrmPrincipal *f : {p.c, p.s})
                if (f->btnDesconectar->isEnabled())
                    f->btnDesconectar->click();
            corte.reinicia(-1, true);
            espera([&] {
                return p.c->btnConectar->isEnabled() && p.c->Client->state() == QAbstractSocket::UnconnectedState
                       && EspiaPrincipal{*p.s}.conexoes().isEmpty();
            });
            p.s->btnConectar->click();
            corte.portaServidor = p.s->Servidor->serverPort();
            p.c->txtServidor->setText(QStringLiteral("127.0.0.1"));
            p.c->btnConectar->click();
            // Identified and negotiated: the match id has arrived.
            return espera([&] {
                return p.s->SB->texto(0) == ok && p.c->SB->texto(0) == ok && !EspiaPrincipal{*p.c}.idPartida().isEmpty();
            });
        };
        const auto joga = [&](bool servidorCorta) { return maoDaEscada(p, servidorCorta); };
        // A snapshot of what a player sees: tricks, result, both scores, the status text, the
        // stake colours, and each card's visibility with its name. One list allows a single
        // comparison and prints readably on failure.
        const auto mesa = [&](TfrmPrincipal *f) {
            QStringList l = vazas(f);
            l << f->lblPontos1->text() << f->lblPontos2->text() << f->SB->texto(0);
            for (const QColor &c : apostas(f))
                l << c.name();
            for (TImage *c : {f->suaCarta1, f->suaCarta2, f->suaCarta3, f->tombCarta})
                l << QString::number(c->isVisible()) + c->accessibleName();
            return l;
        };

        int retomadas = 0;
        for (bool servidorCorta : {false, true}) {
            QVERIFY(conecta());
            // The count after connecting marks where the hand begins. Cuts start at antes + 1,
            // which relies on connecting taking the same number of commands each time.
            const int antes = corte.comandos;
            QVERIFY(joga(servidorCorta));
            const int comandos = corte.comandos;
            // The reference is taken anew for each value of servidorCorta, from a run without
            // cuts.
            const QStringList refS = mesa(p.s), refC = mesa(p.c);
            QCOMPARE(p.s->lblPontos1->text(), QStringLiteral("12"));
            for (bool cliente : {true, false}) {
                for (int k = antes + 1; k <= comandos; ++k) {
                    const QString onde = QStringLiteral("%1 após o comando %2 (%3 corta)")
                                             .arg(cliente ? "cliente" : "servidor")
                                             .arg(k)
                                             .arg(servidorCorta ? "servidor" : "cliente");
                    QVERIFY2(conecta(), qPrintable(onde));
                    const int cortes = corte.cortes;
                    // The cut is armed only after connecting, and k still counts from the start of
                    // that connection.
                    corte.cortarApos = k;
                    corte.peloCliente = cliente;
                    // Here the hand must play to its end in spite of the cut, so its result is
                    // checked.
                    QVERIFY2(joga(servidorCorta), qPrintable(onde + QStringLiteral(": ") + p.s->SB->texto(0)
                                                              + QStringLiteral(" / ") + p.c->SB->texto(0)));
                    // A repeat may use fewer commands than the clean run and not reach k. That is
                    // accepted, but it is not counted as a rejoin below.
                    QVERIFY2(espera([&] { return corte.cortes > cortes || corte.comandos < k; }), qPrintable(onde));
                    // Both tables are awaited, since the copy that lost the connection may still
                    // be catching up when the hand is over.
                    QVERIFY2(espera([&] { return mesa(p.s) == refS && mesa(p.c) == refC; }),
                             qPrintable(onde + QStringLiteral(": ") + mesa(p.s).join(QLatin1Char(','))
                                        + QStringLiteral(" / ") + mesa(p.c).join(QLatin1Char(','))));
                    if (corte.cortes > cortes)
                        ++retomadas;
                }
            }
        }
        qInfo("%d retomadas", retomadas);
        // Guards against a run in which the cuts hardly ever fell and the comparisons above proved
        // nothing.
        QVERIFY(retomadas > 40);
        QVERIFY(p.caixas->textos.isEmpty());
    }
};

// Windows and sockets need the application object and event loop that this main creates.
QTEST_MAIN(TstReplica)
#include "tst_replica.moc"
