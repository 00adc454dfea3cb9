#pragma once
// The light show of the two LED columns: what one tick paints for a state
// (phase, step) and how the left column's tick advances that state.

#include <QtGlobal>
#include <array>

namespace leds {

// The six LED looks, in the order of the hidden pictures imLed1On..imLed3off.
enum class Figura { VermelhoAceso, VermelhoApagado, AmareloAceso, AmareloApagado, VerdeAceso, VerdeApagado };

struct Atribuicao
{
    int led;           // 1 (top) to 12 (bottom)
    Figura figura;
    bool operator==(const Atribuicao &) const = default;
};

// A tick's assignments in the order they apply; never more than five.
struct Pintura
{
    std::array<Atribuicao, 5> itens{};
    int total = 0;
    const Atribuicao *begin() const { return itens.data(); }
    const Atribuicao *end() const { return itens.data() + total; }
};

struct Avanco
{
    qint32 fase;
    qint32 passo;
    int intervalo;     // the timers' new interval in ms, 0 when unchanged
};

inline constexpr int TotalLeds = 12;
inline constexpr int IntervaloCorrida = 5;
inline constexpr int IntervaloPiscadas = 1;

Pintura pinta(qint32 fase, qint32 passo);
Avanco avanca(qint32 fase, qint32 passo);

// The dark look of an LED at rest: 1-3 red, 4-7 yellow, 8-12 green.
Figura apagadoEmRepouso(int led);

} // namespace leds
