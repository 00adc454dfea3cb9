#pragma once
// Whole matches to 12 between two players, in-process, seeded.

#include "game/sorteio.h"
#include "robo/mente.h"

#include <QString>
#include <functional>
#include <memory>

namespace robo {

// Draws from a seeded generator, so that a run can be repeated.
class SorteioSemente : public cartas::Sorteio
{
public:
    explicit SorteioSemente(std::uint64_t semente) : FGerador(semente) {}
    void semeia() override {}
    int sorteia() override { return FDistribuicao(FGerador); }

private:
    std::mt19937_64 FGerador;
    std::uniform_int_distribution<int> FDistribuicao{1, cartas::TotalCartas};
};

// Seat 0 leads the first hand, as the server does; then the lead alternates.
// Returns the seat that reached 12.
int jogaPartida(Jogador &j0, Jogador &j1, std::uint64_t semente);

using Fabrica = std::function<std::unique_ptr<Jogador>(std::uint64_t semente)>;

struct Placar
{
    int partidas = 0;
    int vitorias = 0;   // of the first player (or of seat 0 with mesmosAssentos)
    double taxa() const { return partidas ? double(vitorias) / partidas : 0.0; }
    // 95 % Wilson interval.
    double inferior() const;
    double superior() const;
};

// `a` against `b`; they swap seats every other match unless `mesmosAssentos`.
Placar torneio(const Fabrica &a, const Fabrica &b, int partidas, std::uint64_t semente, bool mesmosAssentos = false);

// The robot of the first release.
Fabrica fabricaRobo();
Fabrica fabricaNivel(NivelRobo nivel);
// The rule player, and the rule player raising right after taking the first
// trick or at its first chance in every hand.
Fabrica fabricaRegras();
Fabrica fabricaTrucaAposPrimeira();
Fabrica fabricaTrucaDeCara();
Fabrica fabricaAleatorio();
Fabrica fabricaGuloso();

} // namespace robo
