// The light show over whole cycles: ticks per phase, steps painted, what the
// column shows after each tick, interval changes; and the timer granularity.
#include "media/leds.h"
#include "media/temporizador.h"

#include <QTest>

using leds::Figura;

namespace {
// A column as letters, LED 1 first: R/r red lit/dark, A/a yellow, V/v green.
QString mostra(const std::array<Figura, 12> &coluna)
{
    // The string keeps the column's order, so letter n is LED n. A switch without a default lets
    // the compiler warn when a new Figura gets no letter here.
    QString s;
    for (Figura a : coluna) {
        switch (a) {
        case Figura::VermelhoAceso: s += QLatin1Char('R'); break;
        case Figura::VermelhoApagado: s += QLatin1Char('r'); break;
        case Figura::AmareloAceso: s += QLatin1Char('A'); break;
        case Figura::AmareloApagado: s += QLatin1Char('a'); break;
        case Figura::VerdeAceso: s += QLatin1Char('V'); break;
        case Figura::VerdeApagado: s += QLatin1Char('v'); break;
        }
    }
    return s;
}

// One tick of the show. fase and passo are the state the tick painted from, before its advance,
// while intervalo belongs to that advance.
struct Tique
{
    qint32 fase, passo;
    QString coluna;       // after the tick's paint
    int intervalo;        // requested by its advance, 0 for none
    // Counts assignments, not visible changes: setting an LED to the picture it already shows
    // counts too.
    int atribuicoes;
};

// Runs the left column's handler rule for `n` ticks from the start state.
QList<Tique> roda(int n)
{
    // LEDs are numbered from 1 and the array from 0, hence i + 1 here and a.led - 1 in the loop
    // below. The rest colours are LEDs 1 to 3 red, 4 to 7 yellow and 8 to 12 green.
    std::array<Figura, 12> coluna;
    for (int i = 0; i < 12; ++i)
        coluna[i] = leds::apagadoEmRepouso(i + 1);
    qint32 fase = 1, passo = 0;
    QList<Tique> r;
    for (int t = 0; t < n; ++t) {
        // The paint must come before the advance: both take the same fase and passo, and the new
        // state is first painted by the next tick. A paint lists only some LEDs, so coluna carries
        // the others over from tick to tick.
        const leds::Pintura p = leds::pinta(fase, passo);
        for (const leds::Atribuicao &a : p)
            coluna[a.led - 1] = a.figura;
        const leds::Avanco av = leds::avanca(fase, passo);
        r.append({fase, passo, mostra(coluna), av.intervalo, p.total});
        fase = av.fase;
        passo = av.passo;
    }
    return r;
}
} // namespace

class TstLeds : public QObject
{
    Q_OBJECT

private slots:
    void fase_data()
    {
        QTest::addColumn<int>("fase");
        QTest::addColumn<QList<int>>("passos");
        QTest::addColumn<QStringList>("colunas");
        QTest::addColumn<int>("intervalo");

        // Step s lights LED s and puts the one before it back to its dark colour. LED 4 lights red
        // and LED 8 yellow on the way, yet both go dark again in their rest colours: step 4 shows
        // R in fourth place, step 5 shows a.
        const QStringList descida = {
            "Rrraaaavvvvv", "rRraaaavvvvv", "rrRaaaavvvvv", "rrrRaaavvvvv", "rrraAaavvvvv", "rrraaAavvvvv",
            "rrraaaAvvvvv", "rrraaaaAvvvv", "rrraaaavVvvv", "rrraaaavvVvv", "rrraaaavvvVv", "rrraaaavvvvV"};
        // Running up darkens LED 4 red and LED 8 yellow, as the light lit them.
        const QStringList subida = {
            "rrraaaavvvvv", "rrraaaavvvvV", "rrraaaavvvVv", "rrraaaavvVvv", "rrraaaavVvvv", "rrraaaaAvvvv",
            "rrraaaAavvvv", "rrraaAaavvvv", "rrraAaaavvvv", "rrrRaaaavvvv", "rrRraaaavvvv", "rRrraaaavvvv",
            "Rrrraaaavvvv", "rrrraaaavvvv"};
        // Differs from descida because phase 2 left LED 4 dark red and LED 8 dark yellow. LED 4
        // gets its rest colour back at step 5 and LED 8 at step 9, so the last four columns equal
        // those of descida.
        const QStringList fase3 = {
            "Rrrraaaavvvv", "rRrraaaavvvv", "rrRraaaavvvv", "rrrRaaaavvvv", "rrraAaaavvvv", "rrraaAaavvvv",
            "rrraaaAavvvv", "rrraaaaAvvvv", "rrraaaavVvvv", "rrraaaavvVvv", "rrraaaavvvVv", "rrraaaavvvvV"};
        QList<int> de13a0, de1a12;
        for (int s = 13; s >= 0; --s)
            de13a0 << s;
        for (int s = 1; s <= 12; ++s)
            de1a12 << s;
        // Phase 1 alone has a step 0, a tick that leaves the column at rest. It makes 13 ticks
        // against the 12 of phase 3.
        QTest::newRow("1: light runs down") << 1 << (QList<int>{0} + de1a12)
                                            << (QStringList{"rrraaaavvvvv"} + descida) << 0;
        QTest::newRow("2: light runs up") << 2 << de13a0 << subida << 1;
        QTest::newRow("3: down again") << 3 << de1a12 << fase3 << 0;
        QTest::newRow("4: up again") << 4 << de13a0 << subida << 1;
        // Flashes: LED 4 lights yellow and LED 8 green.
        const QStringList enche5 = {"rrrrAAAVvvvv", "rrRAAAAVVVvv", "RRRAAAAVVVVV", "rRRAAAAVVVVV"};
        // A fill lights LEDs 5 to 8, then 3, 4, 9 and 10, then 1, 2, 11 and 12, and its fourth
        // tick darkens LED 1 again. Phase 5 has its own list only for its first column, where LED
        // 4 is still the dark red that phase 4 left; later fills follow a clear, which leaves it
        // dark yellow.
        const QStringList enche = {"rrraAAAVvvvv", "rrRAAAAVVVvv", "RRRAAAAVVVVV", "rRRAAAAVVVVV"};
        const QStringList esvazia = {"rrRAAAAVVVvv", "rrraAAAVvvvv", "rrraaaavvvvv", "rrraaaavvvvv"};
        const QList<int> um_a_quatro = {1, 2, 3, 4};
        QTest::newRow("5: fill") << 5 << um_a_quatro << enche5 << 0;
        QTest::newRow("6: clear") << 6 << um_a_quatro << esvazia << 0;
        QTest::newRow("7: fill") << 7 << um_a_quatro << enche << 0;
        QTest::newRow("8: clear") << 8 << um_a_quatro << esvazia << 0;
        QTest::newRow("9: fill") << 9 << um_a_quatro << enche << 0;
        QTest::newRow("10: clear, back to 5 ms") << 10 << um_a_quatro << esvazia << 5;
    }
    void fase()
    {
        QFETCH(int, fase);
        QFETCH(QList<int>, passos);
        QFETCH(QStringList, colunas);
        QFETCH(int, intervalo);
        QList<int> vistos;
        QStringList mostradas;
        QList<int> intervalos;
        // The phase is cut out of a whole run from the start state, since its columns depend on
        // what earlier phases left behind.
        for (const Tique &t : roda(77)) {
            if (t.fase != fase)
                continue;
            vistos << t.passo;
            mostradas << t.coluna;
            intervalos << t.intervalo;
            // The columns above change four LEDs at most in one tick, as when a fill reaches LEDs
            // 1, 2, 11 and 12. The bound of five leaves room for an assignment that shows no
            // change.
            QVERIFY(t.atribuicoes <= 5);
        }
        QCOMPARE(vistos, passos);
        QCOMPARE(mostradas, colunas);
        // Only the phase's last tick changes the interval.
        QList<int> esperados(passos.size(), 0);
        esperados.last() = intervalo;
        QCOMPARE(intervalos, esperados);
    }

    // The length is the sum of the rows above: 13 + 14 + 12 + 14 for the running light and 6 * 4
    // for the flashes, 77 in all. Index 76 is the last tick of the first cycle and 77 the first of
    // the second.
    void cicloDe77Tiques()
    {
        const QList<Tique> dois = roda(2 * 77);
        QCOMPARE(dois[77].fase, 1);
        QCOMPARE(dois[77].passo, 0);
        // The cycle must end on the rest column, or the second round would start from other
        // colours than the first.
        QCOMPARE(dois[76].coluna, QStringLiteral("rrraaaavvvvv"));
        for (int i = 0; i < 77; ++i)
            QCOMPARE(dois[i + 77].coluna, dois[i].coluna);
    }

    // Phases run from 1 to 10. Outside them a tick paints nothing, asks for no interval and leaves
    // the state as it was.
    void estadoImpossivelNaoMuda_data()
    {
        QTest::addColumn<int>("fase");
        QTest::addColumn<int>("passo");
        QTest::newRow("fase 0") << 0 << 3;
        QTest::newRow("fase 11") << 11 << 1;
        QTest::newRow("fase -1") << -1 << 0;
    }
    void estadoImpossivelNaoMuda()
    {
        QFETCH(int, fase);
        QFETCH(int, passo);
        QCOMPARE(leds::pinta(fase, passo).total, 0);
        const leds::Avanco a = leds::avanca(fase, passo);
        QCOMPARE(a.fase, fase);
        QCOMPARE(a.passo, passo);
        QCOMPARE(a.intervalo, 0);
    }

    void granularidade_data()
    {
        QTest::addColumn<int>("pedido");
        QTest::addColumn<int>("real");
        // Requests round up to whole multiples of GranularidadeTimer, with one multiple as the
        // least, so 0 ms also gives one step. One millisecond over a step already costs two.
        QTest::newRow("1 ms") << 1 << GranularidadeTimer;
        QTest::newRow("5 ms") << 5 << GranularidadeTimer;
        QTest::newRow("0 ms") << 0 << GranularidadeTimer;
        QTest::newRow("one step") << GranularidadeTimer << GranularidadeTimer;
        QTest::newRow("just over") << GranularidadeTimer + 1 << 2 * GranularidadeTimer;
        QTest::newRow("whole steps") << 15 * GranularidadeTimer << 15 * GranularidadeTimer;
    }
    // The frame check works in whole milliseconds: 16 * 60 is 960 and fails, 17 * 60 is 1020 and
    // passes.
    void granularidade()
    {
        QFETCH(int, pedido);
        QFETCH(int, real);
        QCOMPARE(intervaloReal(pedido), real);
        // Each step stays on a 60 Hz screen for a frame at least.
        QVERIFY(real * 60 > 1000);
    }
};

// The rules work on plain values and need no pixmap or window, so an application without a GUI is
// enough.
QTEST_GUILESS_MAIN(TstLeds)
#include "tst_leds.moc"
