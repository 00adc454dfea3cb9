// Boards started again from the file that keeps their match: the board asks
// whether to go back, redials or listens, and once the match is rejoined it
// shows what it showed before (cards in hand and on the table, scores, the
// ladder, the turn); the hand then ends alike on both. A damaged file is
// set aside with a line in the memo.
#include "apoio/espia.h"
#include "apoio/partida.h"
#include "net/arquivo.h"

#include <QAbstractButton>
#include <QPlainTextEdit>

namespace {
const QStringList Roteiro{"3copas", "4copas", "3espada", "4espada", "Kouro", "2ouro", "Qzap"};
const QString Ok = QStringLiteral("Conectado... Ok!");

// What a player sees of the board, read the way a screen reader reads it.
QStringList vista(TfrmPrincipal *f)
{
    QStringList v;
    for (QLabel *l : {f->lblPontos1, f->lblPontos2, f->lblJogador1, f->lblJogador2, f->lblCarta1, f->lblCarta2,
                      f->lblRodada1, f->lblRodada2, f->lblRodada3, f->lblResultado, f->lblTruco, f->lblSeis,
                      f->lblNove, f->lblDoze, f->lblEncobre})
        v << l->text() + QLatin1Char('|') + l->accessibleName();
    for (TImage *i : {f->suaCarta1, f->suaCarta2, f->suaCarta3, f->opCarta1, f->opCarta2, f->opCarta3, f->tombCarta,
                      f->Carta1, f->Carta2, f->Carta3, f->Carta4, f->Carta5, f->Carta6})
        v << i->objectName() + QLatin1Char('|') + i->accessibleName() + (i->isVisible() ? "|vista" : "|oculta")
                 + (i->isEnabled() ? "|livre" : "|travada");
    for (QWidget *w : std::initializer_list<QWidget *>{f->btnTruco, f->btnCorrer, f->btnEncobre})
        v << w->objectName() + (w->isEnabled() ? "|livre" : "|travado");
    v << f->SB->texto(0) << f->SB->texto(1) << f->SB->texto(2);
    return v;
}

// Says yes to the board's question, and only to it.
struct DizSim : QObject
{
    QStringList perguntas;
    QTimer timer;
    QList<QPointer<QMessageBox>> vistas;
    DizSim()
    {
        connect(&timer, &QTimer::timeout, this, [this] {
            for (QWidget *w : QApplication::topLevelWidgets()) {
                auto *m = qobject_cast<QMessageBox *>(w);
                if (!m || !m->isVisible() || vistas.contains(m))
                    continue;
                vistas << m;
                perguntas << m->text();
                QMetaObject::invokeMethod(m, [m] { m->button(QMessageBox::Yes)->click(); }, Qt::QueuedConnection);
            }
        });
        timer.start(5);
    }
};
} // namespace

class TstArquivoTabuleiro : public QObject
{
    Q_OBJECT

private slots:
    void reinicia_data()
    {
        QTest::addColumn<bool>("servidor");
        QTest::addColumn<bool>("cliente");
        QTest::addColumn<bool>("justo");
        for (bool justo : {true, false}) {
            const char *j = justo ? "" : ", sem baralho justo";
            QTest::addRow("cliente%s", j) << false << true << justo;
            QTest::addRow("servidor%s", j) << true << false << justo;
            QTest::addRow("os dois%s", j) << true << true << justo;
        }
    }

    void reinicia()
    {
        QFETCH(bool, servidor);
        QFETCH(bool, cliente);
        QFETCH(bool, justo);
        Ambiente ambS, ambC;
        QTemporaryDir estado;
        Partida p(QStringLiteral("Servo"), QStringLiteral("Zeca"), 0, [&](Ambiente &a, bool s) {
            a.justo = justo;
            a.rediscaMs = 50;
            a.arquivoPartida = estado.filePath(s ? QStringLiteral("s.partida") : QStringLiteral("c.partida"));
            (s ? ambS : ambC) = a;
        });
        QVERIFY(p.conecta());
        QVERIFY(p.novaMao(Roteiro));
        QVERIFY(p.vaza(1, 1, 1));
        // The server took the first trick: it raises, the client accepts, and one card goes down.
        p.respostas = QStringLiteral("V");
        QCOMPARE(p.vez(), p.s);
        p.s->btnTruco->click();
        QVERIFY(p.aguarda([&] { return p.vez() == p.s && p.c->lblTruco->accessibleName().endsWith("marcado"); }));
        QTest::mouseClick(p.s->suaCarta2, Qt::LeftButton);
        QVERIFY(p.aguarda([&] { return p.vez() == p.c && !p.c->Carta3->accessibleName().isEmpty(); }));
        const QStringList antesS = vista(p.s), antesC = vista(p.c);

        // Gone at once, their files as they were.
        const QByteArray arquivoS = QFile(ambS.arquivoPartida).exists() ? le(ambS.arquivoPartida) : QByteArray();
        const QByteArray arquivoC = QFile(ambC.arquivoPartida).exists() ? le(ambC.arquivoPartida) : QByteArray();
        QVERIFY(!arquivoS.isEmpty() && !arquivoC.isEmpty());
        ambS.porta = p.s->Servidor->serverPort();
        p.caixas.reset();
        p.vigia.stop();
        if (servidor)
            p.progS.reset();
        if (cliente)
            p.progC.reset();
        escreve(ambS.arquivoPartida, arquivoS);
        escreve(ambC.arquivoPartida, arquivoC);
        DizSim sim;
        for (bool s : {true, false}) {
            if (!(s ? servidor : cliente))
                continue;
            std::unique_ptr<Programa> &prog = s ? p.progS : p.progC;
            prog = std::make_unique<Programa>(s ? ambS : ambC);
            (s ? p.s : p.c) = prog->frmPrincipal;
            prog->frmPrincipal->show();
        }
        p.vigia.start();
        for (TfrmPrincipal *f : {p.s, p.c})
            if (f == p.progS->frmPrincipal ? servidor : cliente)
                f->FormActivate();
        QVERIFY2(sim.perguntas.size() == int(servidor) + int(cliente), qPrintable(sim.perguntas.join(" / ")));
        if (cliente)
            QCOMPARE(sim.perguntas.last(), QStringLiteral("Voltar à partida com Servo?"));
        if (servidor)
            QCOMPARE(sim.perguntas.first(), QStringLiteral("Voltar à partida com Zeca?"));
        QVERIFY2(p.aguarda([&] { return p.s->SB->texto(0) == Ok && p.c->SB->texto(0) == Ok; }, 4000),
                 qPrintable(p.s->SB->texto(0) + " / " + p.c->SB->texto(0) + " / " + p.c->SB->texto(2) + p.c->Chat2->toPlainText()));
        p.caixas = std::make_unique<FechaCaixas>();
        // What a file behind on received commands missed comes again with the rejoin.
        p.aguarda([&] { return vista(p.s) == antesS && vista(p.c) == antesC; }, 10000);
        QCOMPARE(vista(p.s), antesS);
        QCOMPARE(vista(p.c), antesC);

        // The hand goes on: the client's card takes nothing, the server's third closes it.
        QTest::mouseClick(p.c->suaCarta2, Qt::LeftButton);
        QVERIFY(p.fim());
        QCOMPARE(p.s->lblPontos1->text(), QStringLiteral("03"));
        QCOMPARE(p.c->lblPontos2->text(), QStringLiteral("03"));
        QVERIFY(p.caixas->textos.isEmpty());
    }

    // A file that is not a whole match of ours: a line in the memo, no question, no file.
    void danificado()
    {
        PastaTeste pasta;
        FechaCaixas caixas;
        Ambiente a = pasta.ambiente();
        a.arquivoPartida = pasta.caminho(QStringLiteral("Truco.partida"));
        escreve(a.arquivoPartida, arquivo::empacota(QByteArray("nada de uma partida")).chopped(3));
        Programa prog(a);
        prog.frmPrincipal->FormActivate();
        QCOMPARE(caixas.textos, QStringList());
        QVERIFY(prog.frmPrincipal->Chat2->toPlainText().contains(arquivo::avisoDanificado()));
        QVERIFY(!QFile::exists(a.arquivoPartida));
    }

private:
    static QByteArray le(const QString &caminho)
    {
        QFile f(caminho);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static void escreve(const QString &caminho, const QByteArray &bytes)
    {
        QFile f(caminho);
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            f.write(bytes);
    }
};

QTEST_MAIN(TstArquivoTabuleiro)
#include "tst_arquivo_tabuleiro.moc"
