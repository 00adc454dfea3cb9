/*
 * Plays seeded matches between two players and counts the wins over many of them. Worker threads
 * take match numbers from a shared counter, build fresh players from the two factories and run
 * each match hand by hand, carrying the points over. The tally then gives the win rate and its
 * interval, and the functions at the end supply factories for the different opponents.
 */
#include "robo/torneio.h"

#include "robo/adversarios.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

namespace robo {

int jogaPartida(Jogador &j0, Jogador &j1, std::uint64_t semente)
{
    SorteioSemente sorteio(semente);
    std::array<int, 2> pontos{};
    std::array<Jogador *, 2> jogadores{&j0, &j1};
    for (int mao = 0; mao < 1000; ++mao) {
        Mao m(cartas::distribui(sorteio), mao % 2, pontos);
        while (!m.acabou()) {
            const int quem = m.quemAge();
            // A refused action is replaced by the first legal one, so a bad decision can't stall
            // the hand.
            if (!m.aplica(quem, jogadores[quem]->decide(m.visaoDe(quem))))
                m.aplica(quem, acoesLegais(m.visaoDe(quem)).front());
        }
        for (int lado = 0; lado < 2; ++lado)
            jogadores[lado]->fimDaMao(m.visaoDe(lado), m.correu());
        pontos = m.pontos();
        if (pontos[0] >= regras::PontosPartida)
            return 0;
        if (pontos[1] >= regras::PontosPartida)
            return 1;
    }
    // After 1000 hands with no winner the higher score wins, and a tie goes to seat 0.
    return pontos[0] >= pontos[1] ? 0 : 1;
}

double Placar::inferior() const
{
    if (!partidas)
        return 0;
    // With 50 wins in 100 matches the lower bound is about 0.404 and the upper one 0.596.
    const double z = 1.96, n = partidas, p = taxa();
    return (p + z * z / (2 * n) - z * std::sqrt(p * (1 - p) / n + z * z / (4 * n * n))) / (1 + z * z / n);
}

double Placar::superior() const
{
    if (!partidas)
        return 0;
    const double z = 1.96, n = partidas, p = taxa();
    return (p + z * z / (2 * n) + z * std::sqrt(p * (1 - p) / n + z * z / (4 * n * n))) / (1 + z * z / n);
}

// Both factories are called from several threads at once, so they must allow that.
Placar torneio(const Fabrica &a, const Fabrica &b, int partidas, std::uint64_t semente, bool mesmosAssentos)
{
    std::atomic<int> proxima{0}, vitorias{0};
    const auto trabalha = [&] {
        for (int i = proxima++; i < partidas; i = proxima++) {
            // Every match has its own seeds, whichever thread plays it.
            const std::uint64_t s = semente * 1000003u + std::uint64_t(i) * 7919u;
            auto pa = a(s + 1), pb = b(s + 2);
            const bool troca = !mesmosAssentos && i % 2 == 1;
            const int v = troca ? jogaPartida(*pb, *pa, s) : jogaPartida(*pa, *pb, s);
            // With seats swapped, `a` sits in seat 1: v = 1 makes the left side false while troca
            // is true, which counts as a win for `a`.
            if ((v == 0) != troca)
                ++vitorias;
        }
    };
    // hardware_concurrency may return 0 when the number is unknown, hence the lower limit of 1.
    const int n = std::clamp(int(std::thread::hardware_concurrency()), 1, 16);
    std::vector<std::thread> fios;
    for (int i = 0; i < n; ++i)
        fios.emplace_back(trabalha);
    for (auto &f : fios)
        f.join();
    return {partidas, vitorias.load()};
}

Fabrica fabricaRobo()
{
    return [](std::uint64_t s) { return std::make_unique<JogadorRobo>(s); };
}

Fabrica fabricaNivel(NivelRobo nivel)
{
    return [nivel](std::uint64_t s) { return std::make_unique<JogadorNivel>(nivel, s); };
}

Fabrica fabricaRegras()
{
    return [](std::uint64_t s) { return std::make_unique<JogadorRegras>(s); };
}

Fabrica fabricaTrucaAposPrimeira()
{
    return [](std::uint64_t s) { return std::make_unique<JogadorPadrao>(JogadorPadrao::Quando::AposPrimeira, s); };
}

Fabrica fabricaTrucaDeCara()
{
    return [](std::uint64_t s) { return std::make_unique<JogadorPadrao>(JogadorPadrao::Quando::DeCara, s); };
}

Fabrica fabricaAleatorio()
{
    return [](std::uint64_t s) { return std::make_unique<JogadorAleatorio>(s); };
}

Fabrica fabricaGuloso()
{
    return [](std::uint64_t) { return std::make_unique<JogadorGuloso>(); };
}

} // namespace robo
