// What a screen reader gets from the board, without a screen reader: the
// accessibility events the program raises (caught by an update handler),
// the notification that speaks each moment, the names of the dialogs and the
// tree the reader walks.
#include "apoio/partida.h"
#include "app/locutor.h"

#include <QAccessible>
#include <QApplication>
#include <QFrame>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>
#include <private/qguiapplication_p.h>

namespace {
// Server: 3copas Kespada Kouro; client: 4copas 4espada 7ouro; turned: Qzap.
const QStringList Mao = {"3copas", "4copas", "Kespada", "4espada", "Kouro", "7ouro", "Qzap"};

struct Evento
{
    QAccessible::Event tipo;
    QPointer<QObject> objeto;
    QAccessible::Role papel;
    QString nome;
};

QList<Evento> eventos;

void guardaEvento(QAccessibleEvent *e)
{
    QAccessibleInterface *ai = e->accessibleInterface();
    eventos.append({e->type(), e->object(), ai ? ai->role() : QAccessible::NoRole,
                    ai ? ai->text(QAccessible::Name) : QString()});
}

bool daJanela(const QObject *o, const TfrmPrincipal *f)
{
    for (; o; o = o->parent())
        if (o == f)
            return true;
    return false;
}

QStringList nomesNaArvore(QAccessibleInterface *ai)
{
    QStringList r{ai->text(QAccessible::Name)};
    for (int i = 0; i < ai->childCount(); ++i)
        if (QAccessibleInterface *filho = ai->child(i))
            r << nomesNaArvore(filho);
    return r;
}
} // namespace

class TstLeitor : public QObject
{
    Q_OBJECT

    std::unique_ptr<Partida> p;
    QStringList falasS, falasC;

    // Everything each copy has said so far, the waiting part included.
    void descarrega()
    {
        p->s->Locutor->descarrega();
        p->c->Locutor->descarrega();
    }

private slots:
    void init()
    {
        p = std::make_unique<Partida>();
        falasS.clear();
        falasC.clear();
        connect(p->s->Locutor, &TLocutor::falou, this, [this](const QString &t) { falasS << t; });
        connect(p->c->Locutor, &TLocutor::falou, this, [this](const QString &t) { falasC << t; });
        // Offscreen there is no screen reader: switch the platform's accessibility on.
        QPlatformAccessibility *plataforma = QGuiApplicationPrivate::platformIntegration()->accessibility();
        QVERIFY(plataforma);
        plataforma->setActive(true);
        eventos.clear();
        QAccessible::installUpdateHandler(guardaEvento);
        QVERIFY(p->conecta());
        QTRY_COMPARE(p->s->lblJogador2->text(), QStringLiteral("Cli"));
        QTRY_COMPARE(p->c->lblJogador2->text(), QStringLiteral("Servo"));
        // The private line comes up a round trip later, and says so: not in the middle of a test.
        QTRY_VERIFY(falasS.join(' ').contains(QStringLiteral("Partida protegida"))
                    && falasC.join(' ').contains(QStringLiteral("Partida protegida")));
    }
    void cleanup()
    {
        QAccessible::installUpdateHandler(nullptr);
        p.reset();
    }

    // A hand the server takes in two tricks, as each copy hears it.
    void momentosDeUmaMao()
    {
        QVERIFY(p->novaMao(Mao));
        QVERIFY(p->vaza(1, 1, 1));
        QVERIFY(p->vaza(2, 2, 2));
        QVERIFY(p->fim());
        descarrega();
        const QString c = falasC.join(QLatin1Char('\n')), s = falasS.join(QLatin1Char('\n'));
        const QStringList esperadoC = {
            "Conectado.",
            "Nova mão. Vira: dama de paus. Suas cartas: 1, quatro de copas; 2, quatro de espadas; 3, sete de ouros.",
            "Servo jogou o três de copas.", "Servo ganhou a 1ª rodada.", "Servo jogou o rei de espadas.",
            "Servo ganhou a 2ª rodada.", "Servo ganhou a mão: 1 ponto. Placar: você 00, Servo 01."};
        const QStringList esperadoS = {
            "Conectado.",
            "Nova mão. Vira: dama de paus. Suas cartas: 1, três de copas; 2, rei de espadas; 3, rei de ouros.",
            "Cli jogou o quatro de copas.", "Você ganhou a 1ª rodada.",
            "Cli jogou o quatro de espadas.", "Você ganhou a 2ª rodada.", "Você ganhou a mão: 1 ponto. Placar: você 01, Cli 00."};
        // The client played at once, before its turn could be said; the
        // server's turns came while it waited for the client's card.
        // In order, whatever went out together.
        for (const auto &[texto, esperado] : {std::pair{c, esperadoC}, std::pair{s, esperadoS}}) {
            qsizetype desde = 0;
            for (const QString &frase : esperado) {
                const qsizetype achou = texto.indexOf(frase, desde);
                QVERIFY2(achou >= 0, qPrintable(frase + QStringLiteral(" | ") + texto));
                desde = achou + frase.size();
            }
        }
        // Each announcement is a notification shown with that name: what Orca reads.
        for (TfrmPrincipal *f : {p->s, p->c}) {
            const auto &avisos = f->Locutor->avisos();
            QStringList mostradas;
            for (TAviso *aviso : avisos) {
                QAccessibleInterface *ai = QAccessible::queryAccessibleInterface(aviso);
                QCOMPARE(ai->role(), QAccessible::Notification);
                QVERIFY(aviso->isHidden() || QAccessible::queryAccessibleInterface(f->AreaCliente)->indexOfChild(ai) >= 0);
            }
            for (const Evento &e : eventos)
                if (std::find(avisos.begin(), avisos.end(), e.objeto.data()) != avisos.end() && e.tipo == QAccessible::ObjectShow) {
                    QCOMPARE(e.papel, QAccessible::Notification);
                    mostradas << e.nome;
                }
            QCOMPARE(mostradas, f == p->s ? falasS : falasC);
        }
        // The server's third card and the client's never came down.
        for (const Evento &e : eventos) {
            QVERIFY2(!(daJanela(e.objeto, p->c) && e.nome.contains(QStringLiteral("rei de ouros"))), qPrintable(e.nome));
            QVERIFY2(!(daJanela(e.objeto, p->s) && e.nome.contains(QStringLiteral("sete de ouros"))), qPrintable(e.nome));
        }
        QVERIFY(!nomesNaArvore(QAccessible::queryAccessibleInterface(p->c)).join(' ').contains(QStringLiteral("rei de ouros")));
        QVERIFY(!nomesNaArvore(QAccessible::queryAccessibleInterface(p->s)).join(' ').contains(QStringLiteral("sete de ouros")));
    }


    // Orca drops showing events, the notifications among them, when more than
    // 50 wait: a control raises NameChanged only with a new name, and the
    // turn lock switches the raise button once.
    void semEventosRepetidos()
    {
        QHash<QObject *, QString> nomes;
        // The first name raised again, if any.
        auto repetido = [&](const char *momento) {
            QString r;
            for (const Evento &e : eventos) {
                if (!e.objeto || e.tipo != QAccessible::NameChanged)
                    continue;
                if (r.isEmpty() && nomes.value(e.objeto) == e.nome && nomes.contains(e.objeto))
                    r = QStringLiteral("%1: %2 \"%3\" outra vez").arg(QLatin1String(momento), e.objeto->objectName(), e.nome);
                nomes[e.objeto] = e.nome;
            }
            eventos.clear();
            return r;
        };
        auto trava = [&](TfrmPrincipal *f, bool t) {
            eventos.clear();
            f->TravaJogo(t);
            int n = 0;
            for (const Evento &e : eventos)
                n += e.objeto == f->btnTruco && e.tipo == QAccessible::StateChanged;
            return n;
        };
        eventos.clear();
        QVERIFY(p->novaMao(Mao));
        descarrega();
        QString r = repetido("mão dada");
        QVERIFY2(r.isEmpty(), qPrintable(r));
        QVERIFY(p->vaza(1, 1, 1));
        r = repetido("1ª rodada");
        QVERIFY2(r.isEmpty(), qPrintable(r));
        QVERIFY(p->vaza(2, 2, 2));
        QVERIFY(p->fim());
        descarrega();
        r = repetido("fim da mão");
        QVERIFY2(r.isEmpty(), qPrintable(r));
        QVERIFY(p->novaMao(Mao));
        descarrega();
        r = repetido("mão seguinte");
        QVERIFY2(r.isEmpty(), qPrintable(r));
        // A hand of eleven keeps the raise button off: unlocking does not flash it on.
        EspiaPrincipal{*p->s}.definePontos(true, 11);
        QCOMPARE(trava(p->s, true), p->s->btnTruco->isEnabled() ? 1 : 0);
        QCOMPARE(trava(p->s, false), 0);
        QVERIFY(!p->s->btnTruco->isEnabled());
    }

    // What the player does and what comes next is said: the face-down switch
    // when turned, the own acceptance with the stake, who deals and cuts.
    void falasDaMao()
    {
        QVERIFY(p->novaMao(Mao));
        descarrega();
        // The first hand after start-up: the client cuts, the server leads.
        QVERIFY2(falasS.join(' ').contains(QStringLiteral("Cli corta o baralho.")), qPrintable(falasS.join(" | ")));
        QVERIFY(p->vaza(1, 1, 1));
        QCOMPARE(p->vez(), p->s);
        QTest::mouseClick(p->s->btnEncobre, Qt::LeftButton);
        descarrega();
        QVERIFY2(falasS.last().contains(QStringLiteral("Encobrir ligado: a próxima carta vai virada para baixo.")), qPrintable(falasS.last()));
        QTest::mouseClick(p->s->btnEncobre, Qt::LeftButton);
        descarrega();
        QVERIFY2(falasS.last().contains(QStringLiteral("Encobrir desligado.")), qPrintable(falasS.last()));
        QTest::mouseClick(p->s->btnEncobre, Qt::LeftButton);
        descarrega();
        // Playing the card disarms the switch without a word.
        falasS.clear();
        QVERIFY(p->vaza(2, 2, 2));
        QVERIFY(p->vaza(3, 3, 3));
        QVERIFY(p->fim());
        descarrega();
        QVERIFY2(!falasS.join(' ').contains(QStringLiteral("Encobrir")), qPrintable(falasS.join(" | ")));
        // The server cuts the next hand, and both copies say so.
        QVERIFY2(falasS.last().endsWith(QStringLiteral("Próxima mão: você dá as cartas e corta.")), qPrintable(falasS.last()));
        QVERIFY2(falasC.last().endsWith(QStringLiteral("Próxima mão: Servo dá as cartas e corta.")), qPrintable(falasC.last()));

        // The hand after: the client leads, so the client cuts the one after that.
        QVERIFY(p->novaMao(Mao));
        QCOMPARE(p->vez(), p->c);
        p->respostas = QStringLiteral("V");
        QTest::mouseClick(p->c->btnTruco, Qt::LeftButton);
        QVERIFY(p->aguarda([&] { return p->respostas.isEmpty() && !p->s->frmTruco->isVisible(); }));
        descarrega();
        QVERIFY2(falasS.last().contains(QStringLiteral("Você aceitou o Truco: a mão vale 3 pontos.")), qPrintable(falasS.last()));
        QVERIFY(espera([&] { descarrega(); return falasC.join(' ').contains(QStringLiteral("Servo aceitou o Truco")); }));
        QTest::mouseClick(p->c->suaCarta1, Qt::LeftButton);
        QVERIFY(p->aguarda([&] { return p->vez() == p->s; }));
        QTest::mouseClick(p->s->btnCorrer, Qt::LeftButton);
        QVERIFY(p->fim());
        descarrega();
        QVERIFY2(falasS.last().endsWith(QStringLiteral("Próxima mão: você dá as cartas e Cli corta.")), qPrintable(falasS.last()));
        QVERIFY2(falasC.last().endsWith(QStringLiteral("Próxima mão: Servo dá as cartas e você corta.")), qPrintable(falasC.last()));
    }

    // Raised, raised again with "Mais" and raised once more: the dialog that
    // reopens under the same focus is said aloud, a fresh one is not.
    void contraAposta()
    {
        QVERIFY(p->novaMao(Mao));
        p->respostas = QStringLiteral("MMV");
        QTest::mouseClick(p->s->btnTruco, Qt::LeftButton);
        QVERIFY(p->aguarda([&] { return p->respostas.isEmpty() && !p->c->frmTruco->isVisible() && !p->s->frmTruco->isVisible(); }));
        descarrega();
        QCOMPARE(p->titulosVistos.size(), 3);
        QVERIFY2(falasC.join(' ').contains(QStringLiteral("Servo pediu Nove !!")), qPrintable(falasC.join(" | ")));
        QVERIFY2(!falasC.join(' ').contains(QStringLiteral("Servo pediu Truco")), qPrintable(falasC.join(" | ")));
        QVERIFY2(!falasS.join(' ').contains(QStringLiteral("pediu")), qPrintable(falasS.join(" | ")));
        QVERIFY(espera([&] { descarrega(); return falasS.join(' ').contains(QStringLiteral("Cli aceitou o Nove: a mão vale 9 pontos.")); }));
    }

    // The server that goes back to waiting says who left, then that it waits.
    void adversarioSaiu()
    {
        QVERIFY(p->novaMao(Mao));
        descarrega();
        falasS.clear();
        p->c->btnDesconectarClick();
        QVERIFY(espera([&] { descarrega(); return falasS.join(' ').contains(QStringLiteral("Aguardando conexão.")); }));
        QVERIFY2(falasS.join(' ').contains(QStringLiteral("Cli saiu da partida. Aguardando conexão.")), qPrintable(falasS.join(" | ")));
        // The copy that left itself hears no one leave.
        QVERIFY(!falasC.join(' ').contains(QStringLiteral("saiu da partida")));
    }

    // Announcements in a row go to notifications in turn, so that each keeps its text a while.
    void avisosEmRodizio()
    {
        TLocutor *l = p->s->Locutor;
        QStringList nomes;
        for (int i = 0; i < TLocutor::Avisos + 1; ++i) {
            l->avisa(QStringLiteral("frase %1").arg(i));
            l->descarrega();
        }
        for (int i = 0; i < TLocutor::Avisos; ++i)
            nomes << l->avisos()[i]->accessibleName();
        // The last four, one on each.
        nomes.sort();
        QCOMPARE(nomes, (QStringList{"frase 1", "frase 2", "frase 3", "frase 4"}));
        // What one handler says goes out as one announcement.
        falasS.clear();
        l->avisa(QStringLiteral("Um."));
        l->avisa(QStringLiteral("Dois."));
        QTRY_COMPARE(falasS, QStringList{QStringLiteral("Um. Dois.")});
    }

    // The turn is said once it is the player's, and not when it has gone again.
    void vezDita()
    {
        QVERIFY(p->novaMao(Mao));
        descarrega();
        QVERIFY(falasS.last().endsWith(QStringLiteral("Sua vez.")));
        QVERIFY(!falasC.join(' ').contains(QStringLiteral("Sua vez.")));
        QTest::mouseClick(p->s->suaCarta1, Qt::LeftButton);
        QVERIFY(p->aguarda([&] { return p->c->suaCarta1->isEnabled(); }));
        descarrega();
        QVERIFY(falasC.join(' ').endsWith(QStringLiteral("Servo jogou o três de copas. Sua vez.")));
        // A turn gone again before it was said is not said.
        p->s->Locutor->descarrega();
        falasS.clear();
        p->s->SB->setTexto(2, QStringLiteral("Sua Vez..."));
        p->s->SB->setTexto(2, QString());
        p->s->Locutor->descarrega();
        QVERIFY(falasS.isEmpty());
    }

    // A card played face down is said as such, on the table as in speech.
    void cartaEncoberta()
    {
        QVERIFY(p->novaMao(Mao));
        QVERIFY(p->vaza(1, 1, 1));
        QCOMPARE(p->vez(), p->s);
        QTest::mouseClick(p->s->btnEncobre, Qt::LeftButton);
        QVERIFY(p->vaza(2, 2, 2));
        descarrega();
        QVERIFY(falasC.join(QLatin1Char(' ')).contains(QStringLiteral("Servo jogou uma carta virada para baixo.")));
        QCOMPARE(p->c->Carta3->accessibleName(), QStringLiteral("Mesa, terceira carta: carta virada para baixo"));
        for (const Evento &e : eventos)
            QVERIFY2(!(daJanela(e.objeto, p->c) && e.nome.contains(QStringLiteral("rei de espadas"))), qPrintable(e.nome));
    }

    // The answer dialog says who raised to what; the answer is heard by the raiser.
    void apostaEResposta_data()
    {
        QTest::addColumn<QString>("resposta");
        QTest::addColumn<QString>("ouvido");
        QTest::newRow("aceita") << "V" << "Cli aceitou o Truco: a mão vale 3 pontos.";
        QTest::newRow("corre") << "C" << "Cli correu. Você ganhou a mão: 1 ponto. Placar: você 01, Cli 00.";
        QTest::newRow("pede mais") << "MV" << "Você aceitou";
    }
    void apostaEResposta()
    {
        QFETCH(QString, resposta);
        QFETCH(QString, ouvido);
        QVERIFY(p->novaMao(Mao));
        QString nomeDialogo;
        p->aoAbrir = [&](QDialog *d) {
            nomeDialogo = d->accessibleName();
            return true;
        };
        p->respostas = resposta;
        QTest::mouseClick(p->s->btnTruco, Qt::LeftButton);
        QVERIFY(p->aguarda([&] { return p->respostas.isEmpty() && !p->c->frmTruco->isVisible() && !p->s->frmTruco->isVisible(); }));
        QVERIFY(espera([] { return false; }, 100) || true);
        descarrega();
        QCOMPARE(nomeDialogo, QStringLiteral("Servo pediu Truco !!"));
        if (resposta == QLatin1String("MV")) {
            // The client raised to Seis: the server's dialog says so, and the client hears the server accept.
            QCOMPARE(p->s->frmTruco->accessibleName(), QStringLiteral("Cli pediu Seis !!"));
            QVERIFY(espera([&] { return falasC.join(' ').contains(QStringLiteral("Servo aceitou o Seis: a mão vale 6 pontos.")); }));
        } else {
            QVERIFY2(espera([&] { descarrega(); return falasS.join(' ').contains(ouvido); }), qPrintable(falasS.join(" | ")));
        }
    }

    // The second trick's cards are in the reader's view as soon as they are
    // on the table, and were never reported invisible while hidden.
    void cartasDaSegundaRodada()
    {
        QVERIFY(p->novaMao(Mao));
        QAccessibleInterface *area = QAccessible::queryAccessibleInterface(p->c->AreaCliente);
        QAccessibleInterface *terceira = QAccessible::queryAccessibleInterface(p->c->Carta3);
        QVERIFY(p->c->Carta3->isHidden());
        QCOMPARE(area->indexOfChild(terceira), -1);
        QVERIFY(!terceira->state().invisible);
        QVERIFY(p->vaza(1, 1, 1));
        QTest::mouseClick(p->s->suaCarta2, Qt::LeftButton);
        QVERIFY(p->aguarda([&] { return p->c->Carta3->accessibleName().endsWith(QStringLiteral("rei de espadas")); }));
        QVERIFY(area->indexOfChild(terceira) >= 0);
        QVERIFY(!terceira->state().invisible);
        QCOMPARE(terceira->text(QAccessible::Name), QStringLiteral("Mesa, terceira carta: rei de espadas"));
    }

    void dialogoDeCorte()
    {
        QCOMPARE(p->s->frmCorta->accessibleName(), QStringLiteral("Cortar o baralho: Enter ou Espaço corta"));
    }

    // A chat line from the peer is spoken as "name: text" and leaves the focus where it was.
    void chatNaoTomaOFoco()
    {
        QVERIFY(p->novaMao(Mao));
        p->s->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(p->s));
        p->s->AreaCliente->setFocus();
        QWidget *foco = QApplication::focusWidget();
        QCOMPARE(foco, p->s->AreaCliente);
        eventos.clear();
        p->c->txtChat->setText(QStringLiteral("boa sorte"));
        QVERIFY(p->c->txtChatKeyPress(QChar(13)));
        QVERIFY(espera([&] { descarrega(); return falasS.join(' ').contains(QStringLiteral("Cli: boa sorte")); }));
        QCOMPARE(QApplication::focusWidget(), foco);
        // Orca moves its focus to text that arrives in a direct child of the
        // object it has in focus: the memo is not one of the board's.
        for (QPlainTextEdit *memo : {p->s->Chat1, p->s->Chat2}) {
            QAccessibleInterface *pai = QAccessible::queryAccessibleInterface(memo)->parent();
            QVERIFY(pai && pai->object() != p->s->AreaCliente);
            QCOMPARE(pai->text(QAccessible::Name), memo->accessibleName());
        }
        for (const Evento &e : eventos)
            QVERIFY2(e.tipo != QAccessible::Focus || !daJanela(e.objeto, p->s), qPrintable(e.nome));
    }

    // A score label whose plain interface was made while a reader listened,
    // marked while the bridge had switched accessibility off for a moment,
    // still says whose score it is.
    void placarMarcadoComAcessibilidadeDesligada()
    {
        QPlatformAccessibility *plataforma = QGuiApplicationPrivate::platformIntegration()->accessibility();
        QLabel placar(QStringLiteral("05"), p->s);
        QCOMPARE(QAccessible::queryAccessibleInterface(&placar)->text(QAccessible::Name), QStringLiteral("05"));
        plataforma->setActive(false);
        marcaPlacar(&placar, true);
        plataforma->setActive(true);
        QCOMPARE(QAccessible::queryAccessibleInterface(&placar)->text(QAccessible::Name), QStringLiteral("Seus pontos: 05"));
    }

    // The reader's view: each score says whose it is; no LED, line, separator or logo.
    void arvoreSemDecoracao()
    {
        QAccessibleInterface *meus = QAccessible::queryAccessibleInterface(p->s->lblPontos1);
        QAccessibleInterface *dele = QAccessible::queryAccessibleInterface(p->s->lblPontos2);
        QCOMPARE(meus->role(), QAccessible::StaticText);
        QCOMPARE(meus->text(QAccessible::Name), QStringLiteral("Seus pontos: 00"));
        QCOMPARE(dele->text(QAccessible::Name), QStringLiteral("Pontos de Cli: 00"));
        p->s->lblPontos2->setText(QStringLiteral("08"));
        QCOMPARE(dele->text(QAccessible::Name), QStringLiteral("Pontos de Cli: 08"));

        const QStringList nomes = nomesNaArvore(QAccessible::queryAccessibleInterface(p->s));
        for (const QString &n : nomes) {
            QVERIFY2(!n.startsWith(QStringLiteral("LED")), qPrintable(n));
            QVERIFY2(n != QStringLiteral("Linha") && n != QStringLiteral("Separador") && n != QStringLiteral("Pontos:"),
                     qPrintable(n));
            QVERIFY2(!n.startsWith(QStringLiteral("Créditos")), qPrintable(n));
        }
        QVERIFY(nomes.contains(QStringLiteral("Seus pontos: 00")));
        QVERIFY(nomes.contains(QStringLiteral("Novo Jogo")));
        QVERIFY(nomes.contains(QStringLiteral("Mesa, primeira carta")));
    }
};

QTEST_MAIN(TstLeitor)
#include "tst_leitor.moc"
