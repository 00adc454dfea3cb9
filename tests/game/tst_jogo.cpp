// Whole hands between two copies over 127.0.0.1: tricks and their ties,
// face-down play, scoring, the raise ladder, and dialogs that meet a chat
// line, a portrait or a dropped connection.
#include "apoio/espia.h"
#include "apoio/partida.h"

#include <QAccessible>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace {
// The cards of a deal that gives each trick the result asked for, both
// players putting down their card of slot k in trick k. S: the server's
// card wins, C: the client's, A: a tie. Queens are turned, so jacks are
// the manilhas and none is dealt.
QStringList maoPara(const QString &vazas)
{
    const char *naipes[] = {"copas", "espada", "ouro"};
    const char *empates[][2] = {{"7copas", "7espada"}, {"7ouro", "7zap"}, {"6copas", "6espada"}};
    QStringList cartas;
    for (int k = 0; k < 3; ++k) {
        const QChar r = k < vazas.size() ? vazas[k] : QLatin1Char('-');
        const QString naipe = QLatin1String(naipes[k]);
        if (r == QLatin1Char('S'))
            cartas << QStringLiteral("3") + naipe << QStringLiteral("4") + naipe;
        else if (r == QLatin1Char('C'))
            cartas << QStringLiteral("4") + naipe << QStringLiteral("3") + naipe;
        else if (r == QLatin1Char('A'))
            cartas << QLatin1String(empates[k][0]) << QLatin1String(empates[k][1]);
        else
            cartas << QStringLiteral("K") + naipe << QStringLiteral("2") + naipe;
    }
    return cartas << QStringLiteral("Qzap");
}

QString legenda(QChar r)
{
    return r == QLatin1Char('S') ? QStringLiteral("Servo") : r == QLatin1Char('C') ? QStringLiteral("Cli")
                                                                                    : QStringLiteral("Amarro");
}

QStringList vazas(TfrmPrincipal *f)
{
    return {f->lblRodada1->text(), f->lblRodada2->text(), f->lblRodada3->text(), f->lblResultado->text()};
}

// What a screen reader reads as the name of a control.
QString nome(QWidget *w)
{
    QAccessibleInterface *ai = QAccessible::queryAccessibleInterface(w);
    return ai ? ai->text(QAccessible::Name) : QString();
}

QStringList arvore(QAccessibleInterface *ai)
{
    QStringList r;
    if (!ai)
        return r;
    r << ai->text(QAccessible::Name) << ai->text(QAccessible::Description);
    for (int i = 0; i < ai->childCount(); ++i)
        r << arvore(ai->child(i));
    return r;
}

QString azuis(TfrmPrincipal *f)
{
    QString r;
    const std::pair<QLabel *, char> niveis[] = {{f->lblTruco, 'T'}, {f->lblSeis, 'S'}, {f->lblNove, 'N'}, {f->lblDoze, 'D'}};
    for (const auto &[l, c] : niveis)
        if (l->palette().color(QPalette::WindowText) == QColor(0, 0, 255))
            r += QLatin1Char(c);
    return r;
}
} // namespace

class TstJogo : public QObject
{
    Q_OBJECT

    std::unique_ptr<Partida> p;

private slots:
    void init()
    {
        p = std::make_unique<Partida>();
        QVERIFY(p->conecta());
        QTRY_COMPARE(p->c->lblJogador2->text(), QStringLiteral("Servo"));
        QTRY_COMPARE(p->s->lblJogador2->text(), QStringLiteral("Cli"));
    }
    void cleanup() { p.reset(); }

    // Every row of the outcome table, played through both windows.
    void desfechos_data()
    {
        QTest::addColumn<QString>("vazas");
        QTest::addColumn<QString>("mao");
        QTest::newRow("X X") << "SS" << "S";
        QTest::newRow("Y Y") << "CC" << "C";
        QTest::newRow("X Y X") << "SCS" << "S";
        QTest::newRow("X Y Y") << "SCC" << "C";
        QTest::newRow("X Y empate") << "SCA" << "S";
        QTest::newRow("Y X empate") << "CSA" << "C";
        QTest::newRow("X empate") << "SA" << "S";
        QTest::newRow("Y empate") << "CA" << "C";
        QTest::newRow("empate X") << "AS" << "S";
        QTest::newRow("empate Y") << "AC" << "C";
        QTest::newRow("empate empate X") << "AAS" << "S";
        QTest::newRow("empate empate Y") << "AAC" << "C";
        QTest::newRow("tres empates") << "AAA" << "A";
    }
    void desfechos()
    {
        QFETCH(QString, vazas);
        QFETCH(QString, mao);
        TfrmPrincipal *s = p->s, *c = p->c;
        QVERIFY(p->novaMao(maoPara(vazas)));
        QCOMPARE(p->vez(), s);   // the client cut the first hand: the server leads
        for (int r = 1; r <= vazas.size(); ++r) {
            QVERIFY(!s->btnEncobre->isEnabled() || r > 1);
            if (r > 1 && vazas[r - 2] == QLatin1Char('A')) {
                QTRY_VERIFY(p->vez());
                QCOMPARE(p->vez(), s);   // a tie: who led the tied trick leads again
            }
            QVERIFY2(p->vaza(r, r, r), qPrintable(QStringLiteral("vaza %1").arg(r)));
        }
        QVERIFY(p->fim());

        QStringList esperadas;
        for (int r = 0; r < 3; ++r)
            esperadas << (r < vazas.size() ? legenda(vazas[r]) : QString());
        esperadas << legenda(mao[0]);
        QCOMPARE(::vazas(s), esperadas);
        QCOMPARE(::vazas(c), esperadas);

        const QString ganhoS = mao == QLatin1String("S") ? QStringLiteral("01") : QStringLiteral("00");
        const QString ganhoC = mao == QLatin1String("C") ? QStringLiteral("01") : QStringLiteral("00");
        QCOMPARE(s->lblPontos1->text(), ganhoS);
        QCOMPARE(s->lblPontos2->text(), ganhoC);
        QCOMPARE(c->lblPontos1->text(), ganhoC);
        QCOMPARE(c->lblPontos2->text(), ganhoS);
        // Closing the hand locks both and frees the dealer's button only.
        QVERIFY(!s->btnEncobre->isEnabled() && !c->btnEncobre->isEnabled());
        QVERIFY(!c->btnNovoJogo->isEnabled());
        QVERIFY(s->UDFoto->isEnabled() && c->UDFoto->isEnabled());
        QVERIFY(s->SB->texto(2).isEmpty() && c->SB->texto(2).isEmpty());
    }

    void encobertas()
    {
        TfrmPrincipal *s = p->s, *c = p->c;
        // Trick 1 to the server; then a covered card loses even to a four,
        // and two covered cards tie, which gives the hand to trick 1.
        QVERIFY(p->novaMao({"3copas", "4copas", "Kespada", "4espada", "Kouro", "7ouro", "Qzap"}));
        QVERIFY(p->vaza(1, 1, 1));
        QTRY_VERIFY(c->btnEncobre->isEnabled());
        QVERIFY(s->btnEncobre->isEnabled());

        QCOMPARE(p->vez(), s);
        s->btnEncobre->click();
        QCOMPARE(s->lblEncobre->palette().color(QPalette::WindowText), QColor(0, 0, 255));
        QVERIFY(p->vaza(2, 2, 2));
        QCOMPARE(s->lblEncobre->palette().color(QPalette::WindowText), QColor(0, 0, 0));
        // The peer never learns the covered card.
        QCOMPARE(c->Carta3->accessibleName(), QStringLiteral("Mesa, terceira carta: carta virada para baixo"));
        QCOMPARE(c->Carta3->picture().toImage(), c->opCarta1->picture().toImage());
        QCOMPARE(s->Carta4->accessibleName(), QStringLiteral("Mesa, quarta carta: quatro de espadas"));

        QTRY_COMPARE(p->vez(), c);
        c->btnEncobre->click();
        QTest::mouseClick(c->suaCarta3, Qt::LeftButton);
        QTRY_VERIFY(s->suaCarta3->isEnabled());
        s->btnEncobre->click();
        QTest::mouseClick(s->suaCarta3, Qt::LeftButton);
        QVERIFY(p->fim());
        const QStringList esperadas = {"Servo", "Cli", "Amarro", "Servo"};
        QCOMPARE(vazas(s), esperadas);
        QCOMPARE(vazas(c), esperadas);
        QCOMPARE(s->lblPontos1->text(), QStringLiteral("01"));
        QCOMPARE(c->lblPontos2->text(), QStringLiteral("01"));
    }

    // The ladder. The server leads the first hand; `acao` is what it does
    // first, `respostas` the answers of the dialogs as they open, in turn on
    // the client and the server. Whatever is left is played out: the server
    // takes tricks 1 and 2.
    void escada_data()
    {
        QTest::addColumn<QString>("acao");
        QTest::addColumn<QString>("respostas");
        QTest::addColumn<bool>("onze");
        QTest::addColumn<QString>("pontosS");
        QTest::addColumn<QString>("pontosC");
        QTest::addColumn<QString>("azuis");
        QTest::addColumn<QStringList>("titulos");
        QTest::newRow("truco aceito") << "truco" << "V" << false << "03" << "00" << "T" << QStringList{"Truco !!/Seis"};
        QTest::newRow("truco corrido") << "truco" << "C" << false << "01" << "00" << "" << QStringList{"Truco !!/Seis"};
        QTest::newRow("seis aceito") << "truco" << "MV" << false << "06" << "00" << "TS"
                                     << QStringList{"Truco !!/Seis", "Seis !!/Nove"};
        QTest::newRow("correr do seis") << "truco" << "MC" << false << "00" << "03" << "T"
                                        << QStringList{"Truco !!/Seis", "Seis !!/Nove"};
        QTest::newRow("ate doze") << "truco" << "MMMV" << false << "12" << "00" << "TSND"
                                  << QStringList{"Truco !!/Seis", "Seis !!/Nove", "Nove !!/Doze", "Doze !!/Nenhum/desligado"};
        QTest::newRow("correr sem aposta") << "correr" << "" << false << "00" << "01" << "" << QStringList{};
        QTest::newRow("onze jogado") << "" << "" << true << "12" << "00" << "" << QStringList{};
        QTest::newRow("onze corrido") << "correr" << "" << true << "11" << "01" << "" << QStringList{};
    }
    void escada()
    {
        QFETCH(QString, acao);
        QFETCH(QString, respostas);
        QFETCH(bool, onze);
        QFETCH(QString, pontosS);
        QFETCH(QString, pontosC);
        QFETCH(QString, azuis);
        QFETCH(QStringList, titulos);
        TfrmPrincipal *s = p->s, *c = p->c;
        if (onze) {
            EspiaPrincipal{*s}.definePontos(true, 11);
            EspiaPrincipal{*c}.definePontos(false, 11);
        }
        p->respostas = respostas;
        QVERIFY(p->novaMao(maoPara(QStringLiteral("SS"))));
        QCOMPARE(p->vez(), s);
        QCOMPARE(s->btnTruco->isEnabled(), !onze);
        QVERIFY(s->btnCorrer->isEnabled());

        if (acao == QLatin1String("truco")) {
            s->btnTruco->click();
            QVERIFY(!s->suaCarta1->isEnabled());
            QCOMPARE(s->SB->texto(2), QStringLiteral("Trucando, Espere a Resposta..."));
            QTRY_VERIFY(p->respostas.isEmpty());
        } else if (acao == QLatin1String("correr")) {
            s->btnCorrer->click();
        }

        if (!QTest::qWaitFor([&] { return s->btnNovoJogo->isEnabled(); }, 300)) {
            // The ladder settled: the raiser has its turn back and plays on.
            QTRY_COMPARE(p->vez(), s);
            QCOMPARE(s->SB->texto(2), QStringLiteral("Sua Vez..."));
            QVERIFY(!s->btnTruco->isEnabled());
            QTest::mouseClick(s->suaCarta1, Qt::LeftButton);
            QTRY_COMPARE(p->vez(), c);
            // The other player may still raise on its turn, but never in a hand of eleven.
            QCOMPARE(c->btnTruco->isEnabled(), !onze);
            QVERIFY(c->btnCorrer->isEnabled());
            if (azuis == QLatin1String("TSND")) {
                // Nothing lies above Doze.
                c->btnTruco->click();
                QTest::qWait(50);
                QVERIFY(!p->progS->frmTruco->isVisible());
                QCOMPARE(c->SB->texto(2), QStringLiteral("Sua Vez..."));
            }
            QTest::mouseClick(c->suaCarta1, Qt::LeftButton);
            QTRY_VERIFY(!s->lblRodada1->text().isEmpty() && !c->lblRodada1->text().isEmpty());
            QVERIFY(p->vaza(2, 2, 2));
        }
        QVERIFY(p->fim());
        QCOMPARE(s->lblPontos1->text(), pontosS);
        QCOMPARE(s->lblPontos2->text(), pontosC);
        QCOMPARE(c->lblPontos1->text(), pontosC);
        QCOMPARE(c->lblPontos2->text(), pontosS);
        QCOMPARE(::azuis(s), azuis);
        QCOMPARE(::azuis(c), azuis);
        QCOMPARE(p->titulosVistos, titulos);
    }

    void placarZeraDepoisDeDoze()
    {
        TfrmPrincipal *s = p->s, *c = p->c;
        EspiaPrincipal{*s}.definePontos(true, 10);
        EspiaPrincipal{*c}.definePontos(false, 10);
        p->respostas = QStringLiteral("V");
        QVERIFY(p->novaMao(maoPara(QStringLiteral("SS"))));
        s->btnTruco->click();
        QTRY_COMPARE(p->vez(), s);
        QVERIFY(p->vaza(1, 1, 1));
        QVERIFY(p->vaza(2, 2, 2));
        QVERIFY(p->fim());
        QCOMPARE(s->lblPontos1->text(), QStringLiteral("12"));
        QCOMPARE(c->lblPontos2->text(), QStringLiteral("12"));

        // The next hand starts the match again; the server cuts this time.
        QVERIFY(p->novaMao(maoPara(QStringLiteral("CC"))));
        QCOMPARE(p->cortes, 2);
        QCOMPARE(p->vez(), c);
        for (TfrmPrincipal *f : {s, c}) {
            QCOMPARE(f->lblPontos1->text(), QStringLiteral("00"));
            QCOMPARE(f->lblPontos2->text(), QStringLiteral("00"));
            QCOMPARE(vazas(f), QStringList(4));
            QCOMPARE(azuis(f), QString());
        }
        QVERIFY(p->vaza(1, 1, 1));
        QVERIFY(p->vaza(2, 2, 2));
        QVERIFY(p->fim());
        QCOMPARE(c->lblPontos1->text(), QStringLiteral("01"));
        QCOMPARE(s->lblPontos2->text(), QStringLiteral("01"));
    }

    void dialogoDeRespostaSoFechaComResposta()
    {
        TfrmPrincipal *s = p->s, *c = p->c;
        TfrmTruco *t = p->progC->frmTruco;
        bool visto = false;
        p->aoAbrir = [&](QDialog *d) {
            if (d != t)
                return false;
            [&] {
            // Chat and portraits reach the player who is answering.
            s->txtChat->setText(QStringLiteral("e agora?"));
            QTest::keyClick(s->txtChat, Qt::Key_Return);
            s->EnviaComando(QStringLiteral("Perso;5"));
            QTRY_COMPARE(c->Chat2->toPlainText(), QStringLiteral("e agora?"));
            QTRY_COMPARE(c->Cara2->picture().toImage(), c->Perso[4]->picture().toImage());
            // Neither Esc nor the close box is an answer.
            QTest::keyClick(t, Qt::Key_Escape);
            QVERIFY(!t->close());
            QVERIFY(t->isVisible());
            visto = true;
            }();
            p->respostas = QStringLiteral("V");
            return true;
        };
        QVERIFY(p->novaMao(maoPara(QStringLiteral("SS"))));
        s->btnTruco->click();
        QTRY_VERIFY(visto);
        QTRY_VERIFY(!t->isVisible());
        QTRY_COMPARE(p->vez(), s);
        QCOMPARE(azuis(c), QStringLiteral("T"));
        QCOMPARE(azuis(s), QStringLiteral("T"));
    }

    void conexaoCaiComDialogoAberto_data()
    {
        QTest::addColumn<QString>("dialogo");
        QTest::newRow("corte no cliente") << "corte";
        QTest::newRow("resposta no cliente") << "resposta";
        QTest::newRow("corte no servidor") << "corteLocal";
    }
    void conexaoCaiComDialogoAberto()
    {
        QFETCH(QString, dialogo);
        TfrmPrincipal *s = p->s, *c = p->c;
        const bool local = dialogo == QLatin1String("corteLocal");
        QDialog *aberto = local ? static_cast<QDialog *>(p->progS->frmCorta)
                          : dialogo == QLatin1String("corte") ? static_cast<QDialog *>(p->progC->frmCorta)
                                                              : static_cast<QDialog *>(p->progC->frmTruco);
        TfrmPrincipal *fica = local ? s : c;
        bool fechou = false;
        p->aoAbrir = [&](QDialog *d) {
            if (d != aberto)
                return false;
            (local ? c : s)->btnDesconectar->click();
            fechou = QTest::qWaitFor([&] { return !aberto->isVisible(); }, 3000);
            return true;
        };
        if (local) {
            // The first hand is cut by the client; the second by the server.
            QVERIFY(p->novaMao(maoPara(QStringLiteral("SS"))));
            s->btnCorrer->click();
            QVERIFY(p->fim());
        }
        p->cortaSozinho = false;
        if (dialogo == QLatin1String("resposta")) {
            p->cortaSozinho = true;
            QVERIFY(p->novaMao(maoPara(QStringLiteral("SS"))));
            s->btnTruco->click();
        } else {
            QMetaObject::invokeMethod(s->btnNovoJogo, [s] { s->btnNovoJogo->click(); }, Qt::QueuedConnection);
        }
        QTRY_VERIFY(fechou);
        QTRY_VERIFY(fica->SB->texto(0) == QStringLiteral("Desconectado...")
                    || fica->SB->texto(0) == QStringLiteral("Aguardando Conexão..."));
        // The dialog's answer had no effect on the reset board: nothing dealt,
        // nothing scored, no stake reached.
        QTest::qWait(50);
        QCOMPARE(fica->lblPontos1->text(), QStringLiteral("00"));
        QCOMPARE(fica->lblPontos2->text(), QStringLiteral("00"));
        QCOMPARE(azuis(fica), QString());
        QVERIFY(fica->lblResultado->text().isEmpty() || local);
        QVERIFY(!fica->tombCarta->temPicture());
        QVERIFY(!fica->btnNovoJogo->isEnabled());
        QVERIFY(p->caixas->textos.isEmpty());
        // And a new connection plays afresh.
        p->cortaSozinho = true;
        QVERIFY(p->conecta());
        QVERIFY(p->novaMao(maoPara(QStringLiteral("SS"))));
    }

    void cartasDoAdversarioNaoRecebemClique()
    {
        TfrmPrincipal *s = p->s;
        QVERIFY(p->novaMao(maoPara(QStringLiteral("SS"))));
        QVERIFY(s->opCarta1->isEnabled());
        QTest::mouseClick(s->opCarta1, Qt::LeftButton);
        QVERIFY(!s->Carta1->temPicture());
        QVERIFY(s->opCarta1->isVisible());
    }

    // The board as a player and a screen reader see it.
    void mesaVista()
    {
        TfrmPrincipal *s = p->s, *c = p->c;
        // Locked buttons look locked, caption and all.
        const QColor ativa = s->btnTruco->palette().color(QPalette::Active, QPalette::ButtonText);
        const QColor inativa = s->btnTruco->palette().color(QPalette::Disabled, QPalette::ButtonText);
        QCOMPARE(ativa, QColor(Qt::black));
        QVERIFY(inativa != ativa);

        QVERIFY(p->novaMao({"7copas", "4copas", "3espada", "4espada", "Kouro", "2ouro", "5ouro"}));
        QTRY_COMPARE(nome(c->tombCarta), QStringLiteral("Vira: cinco de ouros"));
        QCOMPARE(nome(s->tombCarta), QStringLiteral("Vira: cinco de ouros"));
        QCOMPARE(nome(s->suaCarta1), QStringLiteral("Sua carta 1: sete de copas"));
        QCOMPARE(nome(c->suaCarta3), QStringLiteral("Sua carta 3: dois de ouros"));
        for (TfrmPrincipal *f : {s, c})
            for (TImage *op : {f->opCarta1, f->opCarta2, f->opCarta3})
                QCOMPARE(nome(op), QStringLiteral("Carta virada para baixo"));
        QVERIFY(p->vaza(1, 1, 1));
        for (TfrmPrincipal *f : {s, c}) {
            QCOMPARE(nome(f->Carta1), QStringLiteral("Mesa, primeira carta: sete de copas"));
            QCOMPARE(nome(f->Carta2), QStringLiteral("Mesa, segunda carta: quatro de copas"));
            QCOMPARE(nome(f->lblRodada1), QStringLiteral("Servo"));
        }

        // Each later trick lies over the earlier ones.
        QTRY_VERIFY(s->Carta3->isVisible());
        const QWidgetList filhos = [&] {
            QWidgetList l;
            for (QObject *o : s->AreaCliente->children())
                if (auto *w = qobject_cast<QWidget *>(o))
                    l << w;
            return l;
        }();
        QVERIFY(filhos.indexOf(s->Carta1) < filhos.indexOf(s->Carta3));
        QVERIFY(filhos.indexOf(s->Carta3) < filhos.indexOf(s->Carta5));
        QVERIFY(filhos.indexOf(s->Carta2) < filhos.indexOf(s->Carta4));
        QCOMPARE(s->AreaCliente->childAt(s->Carta3->geometry().center()), s->Carta3);

        // A face-down play: the stake board says it is armed, and the card
        // is named on both tables without its identity.
        QCOMPARE(p->vez(), s);
        s->btnEncobre->click();
        QCOMPARE(nome(s->lblEncobre), QStringLiteral("Encobre, marcado"));
        QTest::mouseClick(s->suaCarta2, Qt::LeftButton);
        QCOMPARE(nome(s->lblEncobre), QStringLiteral("Encobre"));
        QTRY_COMPARE(nome(c->Carta3), QStringLiteral("Mesa, terceira carta: carta virada para baixo"));
        QCOMPARE(nome(s->Carta3), QStringLiteral("Mesa, terceira carta: carta virada para baixo"));
        // The turn that reaches the client shows in its status bar's name.
        QTRY_COMPARE(nome(c->SB->painel(2)), QStringLiteral("Sua Vez..."));
        // No name anywhere on the client's board gives the hidden cards away.
        const QStringList nomes = arvore(QAccessible::queryAccessibleInterface(c));
        QVERIFY(nomes.contains(QStringLiteral("Sua carta 2: quatro de espadas")));
        for (const QString &n : nomes)
            QVERIFY2(!n.contains(QLatin1String("três de espadas")) && !n.contains(QLatin1String("rei de ouros")),
                     qPrintable(n));

        // The hidden labels of who played stay out of the accessibility tree.
        QAccessibleInterface *area = QAccessible::queryAccessibleInterface(s->AreaCliente);
        QVERIFY(area);
        for (int i = 0; i < area->childCount(); ++i) {
            QObject *o = area->child(i)->object();
            QVERIFY(o != s->lblCarta1 && o != s->lblCarta2);
        }
    }
};

QTEST_MAIN(TstJogo)
#include "tst_jogo.moc"
