#pragma once
// How the computer decides: determinized Monte Carlo. Each decision samples
// the opponent's unseen cards from the cards it has not seen, plays every
// sample out to the end of the hand (both sides playing their best cards
// with the deal laid open, by the rule functions of the core) and weighs the
// outcomes by what they are worth towards the match.

#include "robo/mao.h"

#include <cstdint>
#include <random>
#include <vector>

namespace robo {

// Every action the rules allow the viewing player now.
std::vector<Acao> acoesLegais(const Visao &v);

// The robot's choice: a pure function of the view and the seed.
Acao decideRobo(const Visao &v, std::uint64_t semente, int amostras = 100);

// The probability of winning a match from scores `meus` x `dele`, under a
// plain model of the hands to come.
double chanceDaPartida(int meus, int dele);

// A player of the tournament or the peer: decides from its view only.
class Jogador
{
public:
    virtual ~Jogador() = default;
    virtual Acao decide(const Visao &v) = 0;
};

class JogadorRobo : public Jogador
{
public:
    explicit JogadorRobo(std::uint64_t semente) : FGerador(semente) {}
    Acao decide(const Visao &v) override { return decideRobo(v, FGerador()); }

private:
    std::mt19937_64 FGerador;
};

// Any legal action, uniformly.
class JogadorAleatorio : public Jogador
{
public:
    explicit JogadorAleatorio(std::uint64_t semente) : FGerador(semente) {}
    Acao decide(const Visao &v) override;

private:
    std::mt19937_64 FGerador;
};

// Plays its strongest card, raises whenever it holds a manilha, always
// accepts, never runs.
class JogadorGuloso : public Jogador
{
public:
    Acao decide(const Visao &v) override;
};

} // namespace robo
