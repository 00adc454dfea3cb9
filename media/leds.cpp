/*
 * Computes the LED animation as a function of phase and step, with no state of its own. pinta
 * lists what a tick changes, and avanca returns the state for the next tick, which the caller
 * stores and passes back. Phases 1 to 4 run a light down and up twice; phases 5 to 10 fill the
 * column from the middle and empty it again three times, then the cycle restarts.
 */
#include "media/leds.h"

namespace leds {
namespace {

using enum Figura;

// Does not check for room: the array holds five items, and enche, the largest user, adds exactly
// five.
void junta(Pintura &p, int led, Figura a)
{
    p.itens[p.total++] = {led, a};
}

// The running light lights 1-4 red, 5-8 yellow and 9-12 green.
void acendeCorrida(Pintura &p, qint32 s)
{
    if (s >= 1 && s <= 4)
        junta(p, s, VermelhoAceso);
    else if (s >= 5 && s <= 8)
        junta(p, s, AmareloAceso);
    else if (s >= 9 && s <= 12)
        junta(p, s, VerdeAceso);
}

// Darkens the LED just left, then lights the current one. Step 5 turns LED 4 dark yellow and LED 5
// bright yellow. Step 1 clears LED 12 instead, and step 0 paints nothing.
void desce(Pintura &p, qint32 s)
{
    if (s == 1)
        junta(p, 12, VerdeApagado);
    else if (s >= 2 && s <= 4)
        junta(p, s - 1, VermelhoApagado);
    else if (s >= 5 && s <= 8)
        junta(p, s - 1, AmareloApagado);
    else if (s >= 9 && s <= 12)
        junta(p, s - 1, VerdeApagado);
    acendeCorrida(p, s);
}

// Here the dark colours follow the lit bands, so LED 4 goes dark red, where desce leaves it dark
// yellow. At step 12 LED 12 is darkened and then lit, and the later assignment wins.
void sobe(Pintura &p, qint32 s)
{
    if (s >= 0 && s <= 3)
        junta(p, s + 1, VermelhoApagado);
    else if (s >= 4 && s <= 7)
        junta(p, s + 1, AmareloApagado);
    else if (s >= 8 && s <= 10)
        junta(p, s + 1, VerdeApagado);
    else if (s >= 11 && s <= 13)
        junta(p, 12, VerdeApagado);
    acendeCorrida(p, s);
}

void enche(Pintura &p, qint32 s)
{
    // Comes first so that step 3 can still light LED 1; step 4 adds nothing else and so only
    // darkens it.
    junta(p, 1, VermelhoApagado);
    switch (s) {
    case 1:
        junta(p, 6, AmareloAceso);
        junta(p, 7, AmareloAceso);
        junta(p, 5, AmareloAceso);
        junta(p, 8, VerdeAceso);
        break;
    case 2:
        junta(p, 9, VerdeAceso);
        junta(p, 4, AmareloAceso);
        junta(p, 10, VerdeAceso);
        junta(p, 3, VermelhoAceso);
        break;
    case 3:
        junta(p, 11, VerdeAceso);
        junta(p, 2, VermelhoAceso);
        junta(p, 12, VerdeAceso);
        junta(p, 1, VermelhoAceso);
        break;
    default:
        break;
    }
}

// Undoes enche from the ends towards the middle; step 4 paints nothing and serves as a pause.
void esvazia(Pintura &p, qint32 s)
{
    switch (s) {
    case 1:
        junta(p, 11, VerdeApagado);
        junta(p, 2, VermelhoApagado);
        junta(p, 12, VerdeApagado);
        junta(p, 1, VermelhoApagado);
        break;
    case 2:
        junta(p, 10, VerdeApagado);
        junta(p, 3, VermelhoApagado);
        junta(p, 9, VerdeApagado);
        junta(p, 4, AmareloApagado);
        break;
    case 3:
        junta(p, 6, AmareloApagado);
        junta(p, 7, AmareloApagado);
        junta(p, 5, AmareloApagado);
        junta(p, 8, VerdeApagado);
        break;
    default:
        break;
    }
}
} // namespace

Pintura pinta(qint32 fase, qint32 passo)
{
    Pintura p;
    switch (fase) {
    case 1: case 3: desce(p, passo); break;
    case 2: case 4: sobe(p, passo); break;
    case 5: case 7: case 9: enche(p, passo); break;
    case 6: case 8: case 10: esvazia(p, passo); break;
    default: break;
    }
    return p;
}

Avanco avanca(qint32 fase, qint32 passo)
{
    Avanco a{fase, passo, 0};
    switch (fase) {
    case 1: case 3:
        // The upward run starts at 13, one past the last LED, so its first tick shows the column
        // without a lit LED.
        if (++a.passo > 12) {
            ++a.fase;
            a.passo = 13;
        }
        break;
    case 2: case 4:
        if (--a.passo < 0) {
            ++a.fase;
            a.passo = 1;
            a.intervalo = IntervaloPiscadas;
        }
        break;
    case 5: case 7: case 9:
        if (++a.passo == 5) {
            a.passo = 1;
            ++a.fase;
        }
        break;
    case 6: case 8: case 10:
        if (++a.passo == 5) {
            a.passo = 1;
            // After phase 10 the cycle returns to phase 1 at step 0, an idle tick, and to the
            // interval of the running light.
            if (++a.fase == 11) {
                a.fase = 1;
                a.passo = 0;
                a.intervalo = IntervaloCorrida;
            }
        }
        break;
    // An unknown phase is returned unchanged, and pinta draws nothing for it, so the animation
    // stands still.
    default:
        break;
    }
    return a;
}

// The dark bands begin one LED earlier than the lit ones: LED 4 runs red but rests yellow.
Figura apagadoEmRepouso(int led)
{
    return led <= 3 ? VermelhoApagado : led <= 7 ? AmareloApagado : VerdeApagado;
}

} // namespace leds
