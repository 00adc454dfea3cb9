// The about box's credits scroller, tick by tick: the rule of one carrier and
// the two carriers running together on a simulated clock.
#include "dialogs/creditos.h"

#include <QTest>
#include <array>
#include <optional>

using creditos::Carga;
using creditos::Carregador;

namespace {

// Both carriers with their timers, as the about box drives them; time is
// simulated, and a tie between the two timers goes to Timer1, started first.
struct Tambor
{
    // One line written to one row, with the simulated time in ms. The tests work mostly on this
    // history, since `fileiras` shows nothing but the present moment.
    struct Escrita
    {
        int tempo;
        Carregador quem;
        int fileira;
        int linha;
    };

    // The odd carrier starts at position 22 and the even one at 28. Rows 1 to 20 are visible, so
    // both begin below the window, six rows apart.
    Carga c1{creditos::InicioImpar, 1};
    Carga c2{creditos::InicioPar, 2};
    // Time from a carrier's last tick to its next. Closing and reopening leave it alone, so a line
    // stopped in a slow row resumes at that row's pace.
    int intervalo1 = 60, intervalo2 = 60;
    // Time of the next tick; empty means that the timer is stopped.
    std::optional<int> proximo1, proximo2;
    int agora = 0;
    // Twenty-one elements, so that rows 1 to 20 can be used directly as indexes; element 0 stays
    // unused, as row 0 means "no row".
    std::array<int, 21> fileiras{};   // the line each row shows, 0 for none
    QList<Escrita> escritas;
    QStringList erros;   // breaches of the spacing of the two carriers

    // Reopening clears the rows and sets the lines back to 1 and 2, but keeps both positions and
    // intervals. The first lines therefore appear from where the previous ones stopped, which the
    // two reabre tests check.
    void abre()
    {
        fileiras.fill(0);
        c1.linha = 1;
        c2.linha = 2;
        proximo1 = agora + intervalo1;
        proximo2 = agora + intervalo2;
    }
    void fecha() { proximo1.reset(), proximo2.reset(); }

    void tique(Carregador quem)
    {
        Carga &c = quem == Carregador::Impar ? c1 : c2;
        // Both carriers are given the odd one's position, because the even one restarts relative
        // to it. On a tie Timer1 has ticked first, so c1 already holds its new position when the
        // even carrier reads it.
        const creditos::Passo p = creditos::avanca(quem, c, c1.posicao);
        // Emptying comes before writing, as a line moving from row 20 to 19 leaves the old row
        // first. c1 carries odd lines and c2 even ones, so parity tells whose text is in a row; c
        // still holds the line from before the step here.
        if (p.apaga) {
            if (fileiras[p.apaga] != 0 && fileiras[p.apaga] % 2 != c.linha % 2)
                erros.append(QStringLiteral("%1 ms: row %2 of the other carrier emptied").arg(agora).arg(p.apaga));
            fileiras[p.apaga] = 0;
        }
        // c refers to c1 or c2, so this stores the step. The line written below is the one after
        // it.
        c = p.carga;
        if (p.escreve) {
            if (fileiras[p.escreve] != 0)
                erros.append(QStringLiteral("%1 ms: row %2 shared").arg(agora).arg(p.escreve));
            fileiras[p.escreve] = c.linha;
            escritas.append({agora, quem, p.escreve, c.linha});
        }
        (quem == Carregador::Impar ? intervalo1 : intervalo2) = p.intervalo;
        (quem == Carregador::Impar ? proximo1 : proximo2) = agora + p.intervalo;
    }

    // The breaches are reported when the Tambor goes out of scope, so each test that uses one
    // checks the spacing without asking for it, even when it returns early.
    ~Tambor() { QVERIFY2(erros.isEmpty(), qPrintable(erros.join(QLatin1Char('\n')))); }

    // Runs every tick due up to `ate` ms.
    void roda(int ate)
    {
        for (;;) {
            // A stopped timer counts as INT_MAX and is never the earlier one. With both stopped
            // the loop ends at once.
            const int t1 = proximo1.value_or(INT_MAX), t2 = proximo2.value_or(INT_MAX);
            const int t = std::min(t1, t2);
            if (t > ate)
                break;
            agora = t;
            // With both due at 60 ms, Timer1 ticks now and Timer2 in the next round of the loop,
            // still at 60 ms.
            tique(t1 <= t2 ? Carregador::Impar : Carregador::Par);
            // Each carrier shows one line at most, so a third filled row means that one was not
            // emptied.
            if (std::count_if(fileiras.begin(), fileiras.end(), [](int l) { return l; }) > 2)
                erros.append(QStringLiteral("%1 ms: more than two lines").arg(agora));
        }
        // The clock moves on to `ate` even if no tick was due, so a later abre() counts its first
        // ticks from there.
        agora = ate;
    }

    // Row of the line carried by `quem`, 0 when it is below the window or gone.
    int fileiraDe(Carregador quem) const
    {
        const Carga &c = quem == Carregador::Impar ? c1 : c2;
        return c.posicao >= 1 && c.posicao <= 20 ? c.posicao : 0;
    }

    // A line enters row 20 once per pass, so these entries give the order of the credits and the
    // time at which each one appears.
    QList<Escrita> noFundo() const
    {
        QList<Escrita> r;
        for (const Escrita &e : escritas)
            if (e.fileira == 20)
                r.append(e);
        return r;
    }
};

} // namespace

// QTest::addColumn and QFETCH need these types known to the meta-type system, and the macro has to
// stand outside any namespace.
Q_DECLARE_METATYPE(Carregador)
Q_DECLARE_METATYPE(Carga)

class TstCreditos : public QObject
{
    Q_OBJECT

private slots:
    void intervaloPorFileira_data()
    {
        QTest::addColumn<int>("posicao");
        QTest::addColumn<int>("ms");
        // The cases sit on both sides of each change of speed: 12 is still 60 ms, 11 and 10 take
        // 120, 9 to 7 take 80, and 6 is back at 60. Positions above 20 are below the window and
        // run at 60.
        for (int p : {28, 22, 21, 20, 14, 13, 12, 6, 1, 0})
            QTest::addRow("posicao %d", p) << p << 60;
        for (int p : {9, 8, 7})
            QTest::addRow("posicao %d", p) << p << 80;
        for (int p : {11, 10})
            QTest::addRow("posicao %d", p) << p << 120;
    }
    void intervaloPorFileira()
    {
        QFETCH(int, posicao);
        QFETCH(int, ms);
        QCOMPARE(creditos::intervalo(posicao), ms);
    }

    void umTique_data()
    {
        QTest::addColumn<Carregador>("quem");
        QTest::addColumn<Carga>("antes");
        QTest::addColumn<int>("posicaoImpar");
        QTest::addColumn<int>("apaga");
        QTest::addColumn<Carga>("depois");
        QTest::addColumn<int>("escreve");
        QTest::addColumn<int>("intervalo");
        const auto I = Carregador::Impar, P = Carregador::Par;
        // From 22 to 21 the line is still below the window, so nothing is emptied or written; 0
        // stands for "no row".
        QTest::newRow("abaixo da janela") << I << Carga{22, 1} << 22 << 0 << Carga{21, 1} << 0 << 60;
        QTest::newRow("entra no fundo") << I << Carga{21, 1} << 21 << 0 << Carga{20, 1} << 20 << 60;
        QTest::newRow("sobe uma fileira") << I << Carga{20, 1} << 20 << 20 << Carga{19, 1} << 19 << 60;
        // The interval belongs to the row just reached: going from 12 to 11 already gives 120, and
        // going from 7 to 6 gives 60.
        QTest::newRow("chega ao negrito") << I << Carga{12, 3} << 12 << 12 << Carga{11, 3} << 11 << 120;
        QTest::newRow("sai do lento") << I << Carga{7, 3} << 7 << 7 << Carga{6, 3} << 6 << 60;
        QTest::newRow("sai pelo topo") << I << Carga{1, 3} << 1 << 1 << Carga{22, 5} << 0 << 60;
        // Lines advance by two so that each carrier keeps its parity. 13 + 2 goes past 14 and
        // returns to 1; in the same way 14 returns to 2.
        QTest::newRow("impar volta ao 1") << I << Carga{1, 13} << 1 << 1 << Carga{22, 1} << 0 << 60;
        // The even carrier restarts six rows behind the odd one, wherever that is: 16 + 6 = 22
        // here, then 17 + 6 = 23 and 15 + 6 = 21 in the next two rows.
        QTest::newRow("par atras do impar") << P << Carga{1, 4} << 16 << 1 << Carga{22, 6} << 0 << 60;
        QTest::newRow("par volta ao 2") << P << Carga{1, 14} << 17 << 1 << Carga{23, 2} << 0 << 60;
        QTest::newRow("par ja na janela") << P << Carga{1, 6} << 15 << 1 << Carga{21, 8} << 0 << 60;
        // Away from the top the odd position has no effect: with 22 passed in, the step is still
        // from 28 to 27.
        QTest::newRow("par na largada") << P << Carga{28, 2} << 22 << 0 << Carga{27, 2} << 0 << 60;
    }
    void umTique()
    {
        QFETCH(Carregador, quem);
        QFETCH(Carga, antes);
        QFETCH(int, posicaoImpar);
        QFETCH(int, apaga);
        QFETCH(Carga, depois);
        QFETCH(int, escreve);
        QFETCH(int, intervalo);
        const creditos::Passo p = creditos::avanca(quem, antes, posicaoImpar);
        QCOMPARE(p.apaga, apaga);
        QCOMPARE(p.carga.posicao, depois.posicao);
        QCOMPARE(p.carga.linha, depois.linha);
        QCOMPARE(p.escreve, escreve);
        QCOMPARE(p.intervalo, intervalo);
    }

    void umaPassagem()
    {
        // Timer1 alone: 22 ticks, 1500 ms; slow only in rows 11 down to 7.
        Carga c{creditos::InicioImpar, 1};
        int tempo = 0, intervalo = 60, tiques = 0;
        QMap<int, int> permanencia;   // row -> ms the line stays in it
        // The pass begins and ends at the same position, so the test has to come after the first
        // step. The total is 17 positions at 60 ms, 3 at 80 and 2 at 120: 1020 + 240 + 240 = 1500.
        do {
            tempo += intervalo;
            ++tiques;
            const creditos::Passo p = creditos::avanca(Carregador::Impar, c, c.posicao);
            c = p.carga;
            intervalo = p.intervalo;
            if (p.escreve)
                permanencia[p.escreve] = intervalo;
        } while (c.posicao != creditos::InicioImpar);
        QCOMPARE(tiques, 22);
        QCOMPARE(tempo, 1500);
        QCOMPARE(c.linha, 3);
        for (int r = 1; r <= 20; ++r)
            QCOMPARE(permanencia.value(r), r == 10 || r == 11 ? 120 : r >= 7 && r <= 9 ? 80 : 60);
    }

    void primeiraAbertura()
    {
        Tambor t;
        t.abre();
        // The first tick takes the line from 22 to 21, still out of sight.
        t.roda(60);
        QCOMPARE(t.fileiras[20], 0);
        t.roda(120);
        QCOMPARE(t.fileiras[20], 1);   // line 1 enters at Timer1's second tick
        t.roda(479);
        QVERIFY(std::find(t.fileiras.begin(), t.fileiras.end(), 2) == t.fileiras.end());
        t.roda(480);
        QCOMPARE(t.fileiras[20], 2);   // line 2 in the same row 360 ms later
    }

    void parSeisFileirasAtras()
    {
        // Every row an even line reaches, it reaches 360 ms after the odd line
        // ahead of it, pass after pass.
        Tambor t;
        t.abre();
        t.roda(3 * 1500 + 360);
        QHash<int, int> quandoImpar;   // line * 100 + row -> time
        for (const auto &e : t.escritas)
            if (e.quem == Carregador::Impar)
                quandoImpar[e.linha * 100 + e.fileira] = e.tempo;
        int comparadas = 0;
        for (const auto &e : t.escritas) {
            if (e.quem != Carregador::Par)
                continue;
            const int impar = (e.linha - 1) * 100 + e.fileira;
            QVERIFY(quandoImpar.contains(impar));
            QCOMPARE(e.tempo - quandoImpar[impar], 360);
            ++comparadas;
        }
        // Makes sure that the loop really compared each of the 20 rows in all three passes.
        QCOMPARE(comparadas, 3 * 20);
    }

    void ordemDosCreditos()
    {
        // 1, 2, ... 13, an empty pass of index 14, then 1 and 2 again: the
        // credits repeat every 7 passes, 10.5 s.
        Tambor t;
        t.abre();
        t.roda(10620 + 360);
        QList<int> linhas, tempos;
        for (const auto &e : t.noFundo()) {
            linhas.append(e.linha);
            tempos.append(e.tempo);
        }
        // Index 14 is carried and written like the others; what makes its pass look empty is that
        // its text is empty.
        QCOMPARE(linhas, (QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 1, 2}));
        QCOMPARE(tempos.first(), 120);
        QCOMPARE(tempos[14], 120 + 10500);
        QCOMPARE(tempos[15], 480 + 10500);
        QCOMPARE(creditos::linha(14), QString());
    }

    void reabreComALinhaNoMeio()
    {
        Tambor t;
        t.abre();
        t.roda(1000);
        const int onde1 = t.fileiraDe(Carregador::Impar), onde2 = t.fileiraDe(Carregador::Par);
        QVERIFY(onde1 > 1 && onde1 < 20);
        QVERIFY(onde2 > 1 && onde2 < 20);
        t.fecha();
        t.roda(60000);   // a long time closed: nothing is caught up
        QCOMPARE(t.fileiraDe(Carregador::Impar), onde1);
        // The history also holds the first opening, so its length is kept to look at the new
        // writes alone.
        const qsizetype antes = t.escritas.size();
        t.abre();
        // The longest interval is 120 ms, so 400 ms give each carrier at least one tick.
        t.roda(t.agora + 400);
        const auto novas = t.escritas.mid(antes);
        const auto primeira = [&](Carregador quem) {
            for (const auto &e : novas)
                if (e.quem == quem)
                    return e;
            // If a carrier wrote nothing, this all-zero entry makes the comparisons below fail,
            // since the expected rows are at least 1.
            return Tambor::Escrita{};
        };
        QCOMPARE(primeira(Carregador::Impar).fileira, onde1 - 1);
        QCOMPARE(primeira(Carregador::Impar).linha, 1);
        QCOMPARE(primeira(Carregador::Par).fileira, onde2 - 1);
        QCOMPARE(primeira(Carregador::Par).linha, 2);
    }

    void reabreComALinhaNoTopo()
    {
        // Closed while Timer1's line is in row 1: the next opening's first tick
        // takes it out and restarts with line 3; line 1 is skipped once.
        Tambor t;
        t.abre();
        // Ticks are given by hand, which moves the odd carrier alone and leaves the clock where it
        // is.
        while (t.fileiraDe(Carregador::Impar) != 1)
            t.tique(Carregador::Impar);
        t.fecha();
        t.abre();
        // abre() put the line back to 1 but left the position at 1, so this tick finishes a pass
        // instead of showing the line: the position goes to 22 and the line from 1 to 3.
        t.tique(Carregador::Impar);
        QCOMPARE(t.c1, (Carga{creditos::InicioImpar, 3}));
        // Likewise line 2 for Timer2.
        while (t.fileiraDe(Carregador::Par) != 1)
            t.tique(Carregador::Par);
        t.fecha();
        t.abre();
        t.tique(Carregador::Par);
        // Just the line is compared here, because the even carrier's new position depends on where
        // the odd one stands.
        QCOMPARE(t.c2.linha, 4);
    }

    void linhasDosCreditos_data()
    {
        QTest::addColumn<int>("indice");
        QTest::addColumn<QString>("texto");
        QTest::newRow("1") << 1 << "-= [KoRVaX] Apresenta =-";
        QTest::newRow("2") << 2 << "Vortexa 91 - Internet Version";
        QTest::newRow("3") << 3 << "Desenvolvimento";
        QTest::newRow("5") << 5 << "e";
        QTest::newRow("6") << 6 << "Beta Testers";
        QTest::newRow("10") << 10 << "Software Totalmente Brasileiro!";
        QTest::newRow("11") << 11 << "Em Breve Mais Jogadores";
        QTest::newRow("12") << 12 << "-= [KoRVaX] 1999 =-";
    }
    void linhasDosCreditos()
    {
        QFETCH(int, indice);
        QFETCH(QString, texto);
        QCOMPARE(creditos::linha(indice), texto);
    }

    void linhasCurtas()
    {
        // The visible texts run from 1 to TotalLinhas without a gap. The empty index 14 lies
        // beyond that count, and index 0 is empty as well.
        for (int i = 1; i <= creditos::TotalLinhas; ++i) {
            QVERIFY2(!creditos::linha(i).isEmpty(), qPrintable(QString::number(i)));
            QVERIFY2(creditos::linha(i).size() <= 31, qPrintable(creditos::linha(i)));
        }
        QCOMPARE(creditos::linha(0), QString());
    }
};

// No application object is created: the credits logic has no widgets here, and Tambor's clock
// takes the place of real timers and an event loop.
QTEST_APPLESS_MAIN(TstCreditos)
#include "tst_creditos.moc"
