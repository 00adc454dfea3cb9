#pragma once
// Fixed deals under the fair deal.

#include "game/sorteio.h"

#include <array>

// Under the fair deal, the dealer's shuffle that gives the draws of `sorteio`
// when the other copy keeps the order (mesmaOrdem): places 0-2 the client's
// cards, 3-5 the server's, 6 the turned card, then the rest of the deck.
inline std::array<int, 40> embaralhamentoDoSorteio(cartas::Sorteio &sorteio)
{
    sorteio.semeia();
    const cartas::Distribuicao d = cartas::distribui(sorteio);
    std::array<int, 40> p{};
    const std::array<int, 7> ordem = {d[1], d[3], d[5], d[0], d[2], d[4], d[6]};
    std::array<bool, 41> usada{};
    int k = 0;
    for (int i : ordem) {
        p[k++] = i - 1;
        usada[i] = true;
    }
    for (int i = 1; i <= 40; ++i)
        if (!usada[i])
            p[k++] = i - 1;
    return p;
}
inline std::array<int, 40> mesmaOrdem()
{
    std::array<int, 40> p{};
    for (int i = 0; i < 40; ++i)
        p[i] = i;
    return p;
}
