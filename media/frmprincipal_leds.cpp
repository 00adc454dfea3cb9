// The LED columns at the edges of the board.
#include "app/frmprincipal.h"

#include "app/controles.h"
#include "media/leds.h"
#include "media/temporizador.h"

namespace {
const TImage *imagemDe(const TfrmPrincipal &f, leds::Figura a)
{
    switch (a) {
    case leds::Figura::VermelhoAceso: return f.imLed1On;
    case leds::Figura::VermelhoApagado: return f.imLed1Off;
    case leds::Figura::AmareloAceso: return f.ImLed2on;
    case leds::Figura::AmareloApagado: return f.imLed2off;
    case leds::Figura::VerdeAceso: return f.imLed3on;
    case leds::Figura::VerdeApagado: return f.imLed3off;
    }
    return f.imLed1Off;
}
} // namespace

// Later assignments to one LED win; an LED that already shows its final
// picture is left alone, so a tick that changes nothing repaints nothing.
// The LEDs that changed are painted and sent to the screen at once, one
// column at a time.
void TfrmPrincipal::pintaColuna(const std::array<TImage *, 12> &coluna)
{
    std::array<const TImage *, leds::TotalLeds> final{};
    for (const leds::Atribuicao &a : leds::pinta(FLed.fase, FLed.passo))
        final[a.led - 1] = imagemDe(*this, a.figura);
    std::array<TImage *, leds::TotalLeds> mudaram;
    std::size_t total = 0;
    for (int i = 0; i < leds::TotalLeds; ++i) {
        if (final[i] && coluna[i]->picture().cacheKey() != final[i]->picture().cacheKey()) {
            coluna[i]->trocaPicture(final[i]->picture());
            mudaram[total++] = coluna[i];
        }
    }
    pintaJa(std::span(mudaram.data(), total));
}

void TfrmPrincipal::tmAnimaTimer()
{
    pintaColuna(Led);
    const leds::Avanco a = leds::avanca(FLed.fase, FLed.passo);
    FLed.fase = a.fase;
    FLed.passo = a.passo;
    if (a.intervalo != 0) {
        tmAnima->setIntervalo(a.intervalo);
        tmAnima2->setIntervalo(a.intervalo);
    }
}

void TfrmPrincipal::tmAnima2Timer()
{
    pintaColuna(LedD);
}
