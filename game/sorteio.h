#pragma once
// Drawing the cards of a hand.

#include <array>
#include <cstdint>
#include <random>

namespace cartas {

// Source of the draws: every draw an index 1..40, uniformly.
class Sorteio
{
public:
    virtual ~Sorteio() = default;
    // Called once before every deal.
    virtual void semeia() = 0;
    virtual int sorteia() = 0;
};

// Reseeded from the system clock at every deal.
class SorteioRelogio : public Sorteio
{
public:
    void semeia() override;
    int sorteia() override;

private:
    std::mt19937_64 FGerador;
    std::uniform_int_distribution<int> FDistribuicao{1, 40};
    std::uint64_t FDeals = 0;
};

// Indices of one deal, in drawing order: own 1, opponent 1, own 2,
// opponent 2, own 3, opponent 3, then the turned card. A draw that hits a
// card already taken is drawn again, so the seven always differ.
using Distribuicao = std::array<int, 7>;
Distribuicao distribui(Sorteio &sorteio);

} // namespace cartas
