/*
 * Deals seven distinct cards by drawing indices from a Sorteio and rejecting repeats. distribui
 * does not seed, so semeia has to be called before it.
 */
#include "game/sorteio.h"

#include "game/cartas.h"

#include <chrono>

namespace cartas {

void SorteioRelogio::semeia()
{
    const auto agora = std::chrono::system_clock::now().time_since_epoch();
    // Two deals within one clock tick must still differ.
    const std::uint64_t semente = std::uint64_t(std::chrono::duration_cast<std::chrono::nanoseconds>(agora).count())
                                  ^ (++FDeals * 0x9E3779B97F4A7C15ull);
    FGerador.seed(semente);
    // Drops anything the distribution kept from draws made with the old seed.
    FDistribuicao.reset();
}

int SorteioRelogio::sorteia()
{
    return FDistribuicao(FGerador);
}

Distribuicao distribui(Sorteio &sorteio)
{
    // Indexed by the card itself, so entry 0 is unused.
    std::array<bool, TotalCartas + 1> disponivel;
    disponivel.fill(true);
    Distribuicao d{};
    for (int &carta : d) {
        int i;
        do
            i = sorteio.sorteia();
        while (i < 1 || i > TotalCartas || !disponivel[i]);
        disponivel[i] = false;
        carta = i;
    }
    return d;
}

} // namespace cartas
