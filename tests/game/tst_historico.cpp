// Two boards play scripted matches to 12: the received-chat memo of each
// keeps the same lines of the match's moments, in order and apart from chat;
// the match won shows on a banner; the table is empty when a new hand starts
// and after a disconnect.
#include "apoio/espia.h"
#include "apoio/historico.h"
#include "apoio/partida.h"
#include "app/locutor.h"

#include <QApplication>
#include <QLineEdit>
#include <QTextLayout>

namespace {
// Server: 3copas 3espada Kouro; client: 4copas 4espada 2ouro; turned: Qzap. The server takes tricks 1 and 2.
const QStringList Servidor = {"3copas", "4copas", "3espada", "4espada", "Kouro", "2ouro", "Qzap"};
// The same cards the other way round: the client takes them.
const QStringList Cliente = {"4copas", "3copas", "4espada", "3espada", "2ouro", "Kouro", "Qzap"};
// Three tricks of equal cards.
const QStringList Empates = {"3copas", "3ouro", "2copas", "2ouro", "Acopas", "Aouro", "4espada"};

// What of a hand is still on a board: empty when the table is clear.
QStringList restos(TfrmPrincipal *f)
{
    QStringList r;
    if (f->tombCarta->temPicture())
        r << QStringLiteral("vira");
    for (TImage *c : {f->Carta1, f->Carta2, f->Carta3, f->Carta4, f->Carta5, f->Carta6})
        if (c->temPicture())
            r << c->objectName();
    for (TImage *c : {f->suaCarta1, f->suaCarta2, f->suaCarta3})
        if (c->isHidden() || c->picture().toImage() != f->opCarta1->picture().toImage())
            r << c->objectName();
    for (TImage *c : {f->opCarta1, f->opCarta2, f->opCarta3})
        if (c->isHidden())
            r << c->objectName();
    for (QLabel *l : {f->lblRodada1, f->lblRodada2, f->lblRodada3, f->lblResultado})
        if (!l->text().isEmpty())
            r << l->objectName() + QLatin1Char('=') + l->text();
    for (QLabel *l : {f->lblEncobre, f->lblTruco, f->lblSeis, f->lblNove, f->lblDoze})
        if (l->palette().color(QPalette::WindowText) != QColor(Qt::black))
            r << l->objectName();
    if (f->Cartaz->isVisible())
        r << QStringLiteral("cartaz");
    return r;
}

// A moment's line is drawn in a style of its own; a chat line in none.
bool destacada(const QTextBlock &b)
{
    return !b.layout()->formats().isEmpty();
}
} // namespace

class TstHistorico : public QObject
{
    Q_OBJECT

    std::unique_ptr<Partida> p;
    QStringList falasS;

    // The hand's leader raises; `respostas` answers the dialogs that follow.
    bool truca(const QString &respostas)
    {
        TfrmPrincipal *f = p->vez();
        if (!f)
            return false;
        p->respostas = respostas;
        f->btnTruco->click();
        return p->aguarda([&] { return p->respostas.isEmpty() && p->vez() != nullptr; });
    }

    bool duasVazas() { return p->vaza(1, 1, 1) && p->vaza(2, 2, 2) && p->fim(); }

    // Both boards hold the same moments, these.
    void confere(const QStringList &esperados)
    {
        QVERIFY(p->aguarda([&] { return momentosAnotados(p->c->Chat2).size() == esperados.size(); }));
        QCOMPARE(momentosAnotados(p->s->Chat2), esperados);
        QCOMPARE(momentosAnotados(p->c->Chat2), esperados);
    }

private slots:
    void init()
    {
        p = std::make_unique<Partida>();
        falasS.clear();
        connect(p->s->Locutor, &TLocutor::falou, this, [this](const QString &t) { falasS << t; });
        QVERIFY(p->conecta());
    }
    void cleanup() { p.reset(); }

    // A match of six hands with every kind of end, then the next match.
    void partidaInteira()
    {
        QStringList m;
        QVERIFY(p->novaMao(Servidor));
        QVERIFY(duasVazas());
        m << "Mão 1: Servo venceu valendo 1 ponto. Servo 01 x 00 Cli";
        confere(m);

        // Chat that reads like a moment stays chat, in its place among them.
        QVERIFY(p->novaMao(Cliente));
        p->s->txtChat->setText(QStringLiteral("Mão 9: Servo venceu no Doze. Servo 12 x 00 Cli"));
        QTest::keyClick(p->s->txtChat, Qt::Key_Return);
        p->c->txtChat->setText(QStringLiteral("boa"));
        QTest::keyClick(p->c->txtChat, Qt::Key_Return);
        QVERIFY(truca("V"));
        QVERIFY(duasVazas());
        m << "Mão 2: Cli venceu no Truco. Cli 03 x 01 Servo";
        confere(m);

        QVERIFY(p->novaMao(Empates));
        QVERIFY(p->vaza(1, 1, 1) && p->vaza(2, 2, 2) && p->vaza(3, 3, 3) && p->fim());
        QCOMPARE(p->c->lblResultado->text(), QStringLiteral("Amarro"));
        m << "Mão 3: empate, ninguém pontua. Servo 01 x 03 Cli";
        confere(m);

        // The client leads; the server raises on its card and the client runs.
        QVERIFY(p->novaMao(Servidor));
        QCOMPARE(p->vez(), p->c);
        QTest::mouseClick(p->c->suaCarta1, Qt::LeftButton);
        QVERIFY(p->aguarda([&] { return p->vez() == p->s; }));
        p->respostas = QStringLiteral("C");
        p->s->btnTruco->click();
        QVERIFY(p->fim());
        m << "Mão 4: Cli correu do Truco e Servo leva 1 ponto. Servo 02 x 03 Cli";
        confere(m);

        QVERIFY(p->novaMao(Servidor));
        QVERIFY(truca("MMV"));
        QVERIFY(duasVazas());
        m << "Mão 5: Servo venceu no Nove. Servo 11 x 03 Cli";
        confere(m);

        // The hand of eleven is told when it is dealt, before a card is played.
        QVERIFY(p->novaMao(Servidor));
        m << "Mão de onze: Servo joga valendo 3 pontos";
        confere(m);
        QVERIFY(duasVazas());
        QCOMPARE(p->s->lblPontos1->text(), QStringLiteral("12"));
        m << "Mão 6: Servo venceu a mão de onze. Servo 12 x 03 Cli"
          << "Servo venceu a partida!"
          << "Partidas: Servo 1 x 0 Cli";
        confere(m);
        for (TfrmPrincipal *f : {p->s, p->c}) {
            QVERIFY(f->Cartaz->isVisible());
            QCOMPARE(f->Cartaz->titulo(), QStringLiteral("Servo venceu a partida!"));
            QCOMPARE(f->Cartaz->linha(), QStringLiteral("Partidas: Servo 1 x 0 Cli"));
            QVERIFY(f->Cartaz->testAttribute(Qt::WA_TransparentForMouseEvents));
        }
        QVERIFY(!QApplication::activeModalWidget());
        p->s->Locutor->descarrega();
        QVERIFY2(falasS.last().endsWith(QStringLiteral("Você venceu a partida! Partidas: você 1, Cli 0. "
                                                       "Próxima mão: você dá as cartas e Cli corta.")),
                 qPrintable(falasS.last()));

        // The next match: the client cuts, and neither board shows the last hand meanwhile.
        QStringList noCorte;
        p->cortaSozinho = false;
        p->aoAbrir = [&](QDialog *d) {
            if (d != p->progC->frmCorta)
                return false;
            noCorte = restos(p->c) + restos(p->s);
            QTest::mouseClick(p->progC->frmCorta->Image[19], Qt::LeftButton);
            return true;
        };
        p->sorteio->proximaMao(Cliente);
        QTest::mouseClick(p->s->btnNovoJogo, Qt::LeftButton);
        QVERIFY(p->aguarda([&] { return p->vez() != nullptr; }));
        QCOMPARE(noCorte, QStringList());
        p->cortaSozinho = true;
        QVERIFY(truca("MMMV"));
        QVERIFY(duasVazas());
        m << "Mão 1: Cli venceu no Doze. Cli 12 x 00 Servo"
          << "Cli venceu a partida!"
          << "Partidas: Cli 1 x 1 Servo";
        confere(m);

        // Chat kept its place: the server's line came in hand 2, before its end.
        const QStringList tudoC = p->c->Chat2->toPlainText().split(QLatin1Char('\n'));
        QCOMPARE(tudoC.mid(0, 3), (QStringList{m[0], "Mão 9: Servo venceu no Doze. Servo 12 x 00 Cli", m[1]}));
        QCOMPARE(chatRecebido(p->c->Chat2), QStringList{"Mão 9: Servo venceu no Doze. Servo 12 x 00 Cli"});
        QCOMPARE(chatRecebido(p->s->Chat2), QStringList{"> boa"});
        for (TfrmPrincipal *f : {p->s, p->c})
            for (QTextBlock b = f->Chat2->document()->begin(); b.isValid(); b = b.next())
                QCOMPARE(destacada(b), THistorico::ehMomento(b.userState()));
        QVERIFY(p->caixas->textos.isEmpty());
    }

    // The server cuts a new match: the client clears at the reset, before any card comes.
    void corteDoServidor()
    {
        EspiaPrincipal{*p->s}.corteLocal() = true;
        QVERIFY(p->novaMao(Servidor));
        QVERIFY(truca("MMMV"));
        QVERIFY(duasVazas());
        QCOMPARE(p->s->lblPontos1->text(), QStringLiteral("12"));

        QStringList noCorte;
        p->cortaSozinho = false;
        p->aoAbrir = [&](QDialog *d) {
            if (d != p->progS->frmCorta)
                return false;
            espera([&] { return p->c->lblPontos2->text() == QLatin1String("00"); });
            noCorte = restos(p->s) + restos(p->c);
            QTest::mouseClick(p->progS->frmCorta->Image[19], Qt::LeftButton);
            return true;
        };
        EspiaPrincipal{*p->s}.corteLocal() = true;
        p->sorteio->proximaMao(Servidor);
        QTest::mouseClick(p->s->btnNovoJogo, Qt::LeftButton);
        QVERIFY(p->aguarda([&] { return p->vez() != nullptr; }));
        QCOMPARE(noCorte, QStringList());
    }

    // A disconnect clears the trick board; the tally starts again with the next connection.
    void novaConexao()
    {
        QVERIFY(p->novaMao(Servidor));
        QVERIFY(truca("MMMV"));
        QVERIFY(duasVazas());
        confere({"Mão 1: Servo venceu no Doze. Servo 12 x 00 Cli", "Servo venceu a partida!", "Partidas: Servo 1 x 0 Cli"});

        // A hand half played: a trick taken, then a run.
        QVERIFY(p->novaMao(Servidor));
        QVERIFY(p->vaza(1, 1, 1));
        TfrmPrincipal *f = p->vez();
        QVERIFY(f);
        f->btnCorrer->click();
        QVERIFY(p->fim());
        QVERIFY(!p->s->lblResultado->text().isEmpty());

        p->c->btnDesconectar->click();
        QVERIFY(espera([&] { return p->s->SB->texto(0) == QStringLiteral("Aguardando Conexão..."); }));
        QCOMPARE(restos(p->s), QStringList());
        QCOMPARE(restos(p->c), QStringList());

        QVERIFY(conectaCliente(p->s, p->c));
        QVERIFY(p->novaMao(Cliente));
        QVERIFY(truca("MMMV"));
        QVERIFY(duasVazas());
        const QStringList s = momentosAnotados(p->s->Chat2);
        QCOMPARE(s.mid(s.size() - 3), (QStringList{"Mão 1: Cli venceu no Doze. Cli 12 x 00 Servo",
                                                   "Cli venceu a partida!", "Partidas: Cli 1 x 0 Servo"}));
        QVERIFY(p->aguarda([&] { return momentosAnotados(p->c->Chat2) == s; }));
    }

    // The banner goes by itself, and at the next deal at the latest.
    void cartazSome()
    {
        TCartaz *c = p->s->Cartaz;
        c->mostra(QStringLiteral("Servo venceu a partida!"), QStringLiteral("Partidas: Servo 1 x 0 Cli"), 50);
        QVERIFY(c->isVisible());
        QVERIFY(c->focusPolicy() == Qt::NoFocus);
        QVERIFY(espera([&] { return !c->isVisible(); }, 2000));
        c->mostra(QStringLiteral("Servo venceu a partida!"), QStringLiteral("Partidas: Servo 1 x 0 Cli"));
        QVERIFY(p->novaMao(Servidor));
        QVERIFY(!c->isVisible());
    }
};

QTEST_MAIN(TstHistorico)
#include "tst_historico.moc"
