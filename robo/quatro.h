#pragma once
// The robot for any seat of the match of four, and a headless runner of
// whole matches of four robots. A robot decides only from what its seat
// sees (VisaoQuatro): its own cards, its partner's in a hand of eleven, the
// table, the signals it saw, the scores and the ladder.

#include "game/partidaquatro.h"
#include "robo/mente.h"

#include <array>
#include <cstdint>
#include <optional>
#include <random>
#include <vector>

namespace robo {

struct VisaoQuatro
{
    quatro::Assento eu = 0;
    // By seat and slot: the card this seat sees there, 0 when unseen or played.
    std::array<std::array<int, 3>, quatro::Assentos> vistas{};
    std::array<std::array<bool, 3>, quatro::Assentos> jogadas{};
    int tombo = 0;
    cartas::TabelaValores valores{};
    // The table: a covered card of another seat carries no card.
    std::vector<quatro::CartaPosta> mesa;
    int naVaza = 0;
    int rodada = 1;
    std::array<Lado, 3> vazas{};        // seen from the own pair
    bool amarrou = false;
    int nossos = 0, deles = 0;          // the pairs' scores
    Nivel nivel = Nivel::Nenhum;
    Nivel aposta = Nivel::Nenhum;       // a raise this seat may answer
    bool podeTrucar = false;
    bool minhaVez = false;
    quatro::Assento vez = quatro::Ninguem;   // who puts down the next card (the first one while the pair at eleven decides)
    bool decideOnze = false;        // this seat may give its pair's answer to the hand of eleven
    bool maoDeOnze = false, maoDeFerro = false;
    quatro::Configuracao::AposEmpate aposEmpate = quatro::Configuracao::AposEmpate::QuemAbriu;
    std::vector<quatro::SinalFeito> sinais;   // those this seat saw
};

VisaoQuatro visaoQuatro(const quatro::TPartidaQuatro &p, quatro::Assento quem);

// Whether the seat has anything to decide now.
bool temDecisao(const VisaoQuatro &v);
// The move of the robot at a level: a pure function of the view and the seed.
// For the hand of eleven, Aceitar plays it and Correr runs.
Acao decideQuatro(const VisaoQuatro &v, std::uint64_t semente, NivelRobo nivel);
// The sign a robot sends its partner at the start of a hand: its best card, truthfully.
std::optional<quatro::Sinal> sinalQuatro(const VisaoQuatro &v);
// The chance that the own pair takes the hand from here, by samples of the unseen cards.
double chanceDaMaoQuatro(const VisaoQuatro &v, std::uint64_t semente, int amostras);

// The seat that must act now in `p`; Ninguem between hands.
quatro::Assento quemAge(const quatro::TPartidaQuatro &p);
// Applies a robot's move to the match; the refusal when it is not allowed.
quatro::Recusa aplica(quatro::TPartidaQuatro &p, quatro::Assento quem, const Acao &a);

class JogadorQuatro
{
public:
    JogadorQuatro(NivelRobo nivel, std::uint64_t semente) : FNivel(nivel), FGerador(semente) {}
    Acao decide(const VisaoQuatro &v) { return decideQuatro(v, FGerador(), FNivel); }
    NivelRobo nivel() const { return FNivel; }

private:
    NivelRobo FNivel;
    std::mt19937_64 FGerador;
};

struct PartidaQuatro
{
    std::array<int, 2> placar{};
    int maos = 0;
    int recusas = 0;   // robot moves the match refused
};

// A whole match of four robots to 12, seeded; a signal is caught by each
// opponent with the chance the settings give.
PartidaQuatro jogaPartidaQuatro(const std::array<NivelRobo, quatro::Assentos> &niveis, std::uint64_t semente,
                                quatro::Configuracao c = {});

} // namespace robo
