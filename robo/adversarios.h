#pragma once
// Opponents of the tournament that decide by fixed rules, as a sound player
// of the table would, and two that follow a pattern to see whether the
// robot can be exploited.

#include "robo/mente.h"

namespace robo {

// Plays the cheapest card that takes the trick and keeps its manilhas,
// raises with strong hands and bluffs now and then, accepts and runs by the
// strength of its hand and the score.
class JogadorRegras : public Jogador
{
public:
    explicit JogadorRegras(std::uint64_t semente) : FGerador(semente) {}
    Acao decide(const Visao &v) override;
    void fimDaMao(const Visao &, bool) override { FBlefe = -1; }

    // The chance of taking the hand from the own cards and the tricks, roughly.
    static double forca(const Visao &v);

protected:
    std::mt19937_64 FGerador;

private:
    int FBlefe = -1;   // this hand's bluff decision: -1 not drawn yet
};

// The rule player that raises at a fixed moment of every hand.
class JogadorPadrao : public JogadorRegras
{
public:
    enum class Quando : std::uint8_t {
        AposPrimeira,   // right after taking the first trick
        DeCara,         // at its first chance
    };
    JogadorPadrao(Quando quando, std::uint64_t semente) : JogadorRegras(semente), FQuando(quando) {}
    Acao decide(const Visao &v) override;

private:
    Quando FQuando;
};

} // namespace robo
