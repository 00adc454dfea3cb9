// Keyboard play between two copies over 127.0.0.1: each key against what its
// click does, keys that find their control locked, the answer dialog's keys,
// and text boxes that keep the keys as typing.
#include "apoio/espia.h"
#include "apoio/partida.h"

#include <QLineEdit>
#include <QPlainTextEdit>

namespace {
// Cards alternate between the two hands, server first, and the last one is turned up: the server
// holds 3copas, Kespada and Kouro, the client 4copas, 4espada and 7ouro. maoInteiraPeloTeclado
// counts on the server's 3 beating the client's 4 in the first trick.
const QStringList Mao = {"3copas", "4copas", "Kespada", "4espada", "Kouro", "7ouro", "Qzap"};

// What both boards show that a key could change.
QStringList estado(TfrmPrincipal *f)
{
    QStringList r{f->SB->texto(2), f->lblResultado->text(), f->lblPontos1->text(), f->lblEncobre->accessibleName(),
                  f->lblTruco->accessibleName()};
    // A played card is hidden from its hand, so visibility is enough here. The table cards below
    // go by accessible name, which also tells which card lies there and whether it is face down.
    for (TImage *i : {f->suaCarta1, f->suaCarta2, f->suaCarta3, f->opCarta1, f->opCarta2, f->opCarta3})
        r << QString::number(i->isVisible());
    for (TImage *i : {f->Carta1, f->Carta2, f->Carta3})
        r << i->accessibleName();
    return r;
}

// Slots run from 1 to 3, like the card keys, so a key's digit can be passed straight in.
QString falado(TfrmPrincipal *f, int slot)
{
    return cartas::nomeFalado(EspiaPrincipal{*f}.minhasCartas()[slot]);
}
} // namespace

// Each data row plays on its own pair of connected copies: init() builds them and deals, cleanup()
// drops them. What a copy does to its own board is mostly checked at once, while whatever has to
// cross the socket is waited for with the QTRY_ macros.
class TstTeclado : public QObject
{
    Q_OBJECT

    std::unique_ptr<Partida> p;

    // Both copies live in one process and only one window can be active, so the presser's window
    // is activated before each key. The key goes to the widget that has the focus there, or to the
    // board when none has.
    void pressiona(TfrmPrincipal *f, char c)
    {
        f->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f));
        QTest::keyClick(f->focusWidget() ? f->focusWidget() : f->AreaCliente, c);
    }

private slots:
    void init()
    {
        p = std::make_unique<Partida>();
        QVERIFY(p->conecta());
        // The nicknames arrive over the socket. They must be in place before the hand starts,
        // because later checks compare trick and hand winners with them.
        QTRY_COMPARE(p->s->lblJogador2->text(), QStringLiteral("Cli"));
        QTRY_COMPARE(p->c->lblJogador2->text(), QStringLiteral("Servo"));
        QVERIFY(p->novaMao(Mao));
        // The client cut this first hand, so the server leads; the "vez" and "fora" rows rest on
        // that.
        QCOMPARE(p->vez(), p->s);
    }
    void cleanup() { p.reset(); }

    // `quem` presses `tecla` in the first trick: on its turn ("vez"), after
    // the server has led ("resposta"), or while the other copy is on turn ("fora").
    void teclasComoCliques_data()
    {
        QTest::addColumn<QString>("quem");
        QTest::addColumn<QString>("quando");
        QTest::addColumn<char>("tecla");
        QTest::addColumn<QString>("efeito");
        QTest::newRow("1 do servidor") << "s" << "vez" << '1' << "carta";
        QTest::newRow("3 do cliente") << "c" << "resposta" << '3' << "carta";
        QTest::newRow("2 fora da vez") << "c" << "fora" << '2' << "nada";
        QTest::newRow("T do servidor") << "s" << "vez" << 't' << "truco";
        QTest::newRow("T maiusculo do cliente") << "c" << "resposta" << 'T' << "truco";
        QTest::newRow("T fora da vez") << "c" << "fora" << 't' << "nada";
        QTest::newRow("C do cliente") << "c" << "resposta" << 'c' << "correu";
        QTest::newRow("C do servidor") << "s" << "vez" << 'c' << "correu";
        // Once the server has led, the turn is the client's, so "resposta" puts the server off
        // turn.
        QTest::newRow("C fora da vez") << "s" << "resposta" << 'c' << "nada";
        // In this row and the next the server is on turn and still nothing may happen: cards
        // cannot be covered in the first trick, nor a new hand dealt during one.
        QTest::newRow("E na primeira rodada") << "s" << "vez" << 'e' << "nada";
        QTest::newRow("N com a mao em jogo") << "s" << "vez" << 'n' << "nada";
        QTest::newRow("4 nao e carta") << "s" << "vez" << '4' << "nada";
    }
    void teclasComoCliques()
    {
        QFETCH(QString, quem);
        QFETCH(QString, quando);
        QFETCH(char, tecla);
        QFETCH(QString, efeito);
        TfrmPrincipal *f = quem == QLatin1String("s") ? p->s : p->c, *outro = p->outro(f);
        // The server leads with its second card by mouse, so only the key under test comes from
        // the keyboard.
        if (quando == QLatin1String("resposta")) {
            QTest::mouseClick(p->s->suaCarta2, Qt::LeftButton);
            QTRY_COMPARE(p->vez(), p->c);
        }
        // One acceptance is kept ready for a raise dialog. A raise uses it up; if it is still
        // there afterwards, no raise was answered.
        p->respostas = QStringLiteral("V");
        const int jogada = quando == QLatin1String("resposta") ? 2 : 1;
        // The name is read before the key is pressed, while the card is still in the hand. For
        // keys other than 1 to 3 it stays empty and unused.
        const QString carta = tecla >= '1' && tecla <= '3' ? falado(f, tecla - '0') : QString();
        const QStringList antes = estado(f), antesOutro = estado(outro);

        pressiona(f, tecla);

        if (efeito == QLatin1String("nada")) {
            // There is no event to wait for when nothing should happen, so a stray move gets 50 ms
            // to reach the other board.
            QTest::qWait(50);
            QCOMPARE(estado(f), antes);
            QCOMPARE(estado(outro), antesOutro);
            QCOMPARE(p->respostas, QStringLiteral("V"));
        } else if (efeito == QLatin1String("carta")) {
            QVERIFY(!Partida::carta(f, tecla - '0')->isVisible());
            // The server's '1' as lead must show 3copas as "primeira" in Carta1; the client's '3'
            // as reply must show 7ouro as "segunda" in Carta2.
            const QString nome = QStringLiteral("Mesa, %1 carta: ").arg(jogada == 1 ? "primeira" : "segunda") + carta;
            TImage *mesa = jogada == 1 ? f->Carta1 : f->Carta2;
            QCOMPARE(mesa->accessibleName(), nome);
            QTRY_COMPARE((jogada == 1 ? outro->Carta1 : outro->Carta2)->accessibleName(), nome);
        } else if (efeito == QLatin1String("truco")) {
            // Checked before any wait, since waiting runs the event loop and lets the answer in.
            QCOMPARE(f->SB->texto(2), QStringLiteral("Trucando, Espere a Resposta..."));
            QTRY_VERIFY(p->respostas.isEmpty());
            QTRY_COMPARE(f->lblTruco->accessibleName(), QStringLiteral("Truco, marcado"));
            QTRY_COMPARE(outro->lblTruco->accessibleName(), QStringLiteral("Truco, marcado"));
            QTRY_COMPARE(p->vez(), f);
        } else if (efeito == QLatin1String("correu")) {
            QVERIFY(p->fim());
            // Running gives the hand to the other player: both boards name the other copy's own
            // nickname as winner, and its own score goes from 00 to 01.
            QCOMPARE(f->lblResultado->text(), outro->lblJogador1->text());
            QCOMPARE(outro->lblResultado->text(), outro->lblJogador1->text());
            QCOMPARE(outro->lblPontos1->text(), QStringLiteral("01"));
        }
    }

    // Face-down play, Space on a focused card, and a new hand, all by keys.
    void maoInteiraPeloTeclado()
    {
        TfrmPrincipal *s = p->s, *c = p->c;
        pressiona(s, '1');
        QTRY_COMPARE(p->vez(), c);
        pressiona(c, '1');
        QTRY_COMPARE(s->lblRodada1->text(), QStringLiteral("Servo"));
        QTRY_COMPARE(p->vez(), s);

        pressiona(s, 'e');
        QCOMPARE(s->lblEncobre->accessibleName(), QStringLiteral("Encobre, marcado"));
        pressiona(s, 'E');
        QCOMPARE(s->lblEncobre->accessibleName(), QStringLiteral("Encobre"));
        // The third press leaves covering switched on, so the card played next goes face down.
        pressiona(s, 'e');
        // A card with the focus plays on Space; the focus goes back to the board.
        s->suaCarta2->setFocus();
        pressiona(s, ' ');
        QVERIFY(!s->suaCarta2->isVisible());
        QCOMPARE(s->focusWidget(), s->AreaCliente);
        // Two cards lie on the table from the first trick, so the covered one is the third. It
        // loses the trick to the client's 4espada.
        QTRY_COMPARE(c->Carta3->accessibleName(), QStringLiteral("Mesa, terceira carta: carta virada para baixo"));
        QTRY_COMPARE(p->vez(), c);
        pressiona(c, '2');
        QTRY_COMPARE(s->lblRodada2->text(), QStringLiteral("Cli"));

        // The client cannot deal; the server deals once the hand is over.
        QTRY_COMPARE(p->vez(), c);
        pressiona(c, 'c');
        QVERIFY(p->fim());
        pressiona(c, 'n');
        QTest::qWait(50);
        // The server's button being still enabled shows that the client's N started no hand.
        QVERIFY(s->btnNovoJogo->isEnabled());
        // The cards must be queued before N is pressed, because the deal draws on them.
        p->sorteio->proximaMao(Mao);
        pressiona(s, 'n');
        QVERIFY(!s->btnNovoJogo->isEnabled());
        QTRY_COMPARE(p->vez(), c);   // the server cut this one: the client leads
        // One cut for the hand dealt in init() and one for this.
        QCOMPARE(p->cortes, 2);
    }

    void respostaPeloTeclado_data()
    {
        QTest::addColumn<char>("tecla");
        QTest::addColumn<QString>("azuis");
        QTest::addColumn<QString>("pontos");
        QTest::newRow("V aceita") << 'v' << "Truco, marcado" << "00";
        QTest::newRow("M pede seis") << 'm' << "Truco, marcado" << "00";
        QTest::newRow("C corre") << 'c' << "Truco" << "01";
        // A key that is no answer must leave the dialog open. The test then clicks btnVem, so this
        // row ends like the V row.
        QTest::newRow("X nao responde") << 'x' << "Truco, marcado" << "00";
    }
    void respostaPeloTeclado()
    {
        QFETCH(char, tecla);
        QFETCH(QString, azuis);
        QFETCH(QString, pontos);
        TfrmPrincipal *s = p->s, *c = p->c;
        TfrmTruco *t = p->progC->frmTruco;
        bool aberto = false;
        // The hook handles the client's raise dialog and returns false for others, so a raise back
        // to the server is answered from respostas. It captures locals by reference and is valid
        // only while this function runs.
        p->aoAbrir = [&](QDialog *d) {
            if (d != t)
                return false;
            QTest::keyClick(t, tecla);
            aberto = true;
            // The raise back is accepted; a key that is no answer leaves the dialog open.
            if (tecla == 'x') {
                if (!t->isVisible())
                    return true;
                t->btnVem->click();
            }
            p->respostas = QStringLiteral("V");
            return true;
        };
        pressiona(s, 't');
        // The opening has to be awaited first: before the raise arrives the dialog is not visible
        // either, and the next check would pass at once.
        QTRY_VERIFY(aberto);
        QTRY_VERIFY(!t->isVisible());
        // Only M brings up a second dialog, the server's, offering to accept six or raise to nine.
        // The dialog taken by the hook is not listed in titulosVistos.
        if (tecla == 'm')
            QTRY_COMPARE(p->titulosVistos, QStringList{QStringLiteral("Seis !!/Nove")});
        else
            QVERIFY(p->titulosVistos.isEmpty());
        QTRY_COMPARE(s->lblTruco->accessibleName(), azuis);
        QTRY_COMPARE(c->lblTruco->accessibleName(), azuis);
        QTRY_COMPARE(s->lblPontos1->text(), pontos);
        if (tecla == 'm')
            QTRY_COMPARE(c->lblSeis->accessibleName(), QStringLiteral("Seis, marcado"));
    }

    void caixasDeTextoGuardamAsTeclas_data()
    {
        QTest::addColumn<QString>("caixa");
        QTest::newRow("mensagem") << "txtChat";
        QTest::newRow("servidor") << "txtServidor";
    }
    void caixasDeTextoGuardamAsTeclas()
    {
        QFETCH(QString, caixa);
        TfrmPrincipal *s = p->s, *c = p->c;
        auto *texto = s->findChild<QLineEdit *>(caixa);
        QVERIFY(texto);
        texto->clear();
        s->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(s));
        texto->setFocus();
        const QStringList antes = estado(s), antesC = estado(c);
        // The text mixes card digits, letters that are shortcuts in both cases, and a space, so a
        // key taken by the board would show as a missing character or a changed board.
        QTest::keyClicks(texto, QStringLiteral("1Tce 3n2"));
        // Even a key that reaches the board while the box has the focus stays unused.
        QTest::keyClick(s->AreaCliente, '1');
        QTest::qWait(50);
        QCOMPARE(texto->text(), QStringLiteral("1Tce 3n2"));
        QCOMPARE(estado(s), antes);
        QCOMPARE(estado(c), antesC);
        // Typing alone sends nothing to the other copy.
        QVERIFY(c->Chat2->toPlainText().isEmpty());
        // Enter in a box is never taken for Enter on a card, focused or not.
        s->suaCarta1->setFocus();
        // The key is delivered straight to the box while the card holds the focus; the card must
        // stay in the hand.
        QTest::keyClick(texto, Qt::Key_Return);
        QTest::qWait(50);
        QVERIFY(s->suaCarta1->isVisible());
        QCOMPARE(estado(c), antesC);
    }

    void dicasNomeiamAsTeclas()
    {
        TfrmPrincipal *s = p->s;
        // Only the end of each tip is compared, so the wording before the key may change freely.
        const std::pair<QWidget *, const char *> dicas[] = {
            {s->btnTruco, "(tecla T)"}, {s->btnCorrer, "(tecla C)"}, {s->btnEncobre, "(tecla E)"},
            {s->btnNovoJogo, "(tecla N)"}, {s->suaCarta1, "(tecla 1)"}, {s->suaCarta3, "(tecla 3)"},
            {p->progS->frmTruco->btnVem, "(tecla V)"}, {p->progS->frmTruco->btnMais, "(tecla M)"},
            {p->progS->frmTruco->btnCorre, "(tecla C)"}};
        for (const auto &[w, d] : dicas)
            QVERIFY2(w->toolTip().endsWith(QLatin1String(d)), qPrintable(w->objectName()));
    }
};

QTEST_MAIN(TstTeclado)
#include "tst_teclado.moc"
