#pragma once
// One hand of Truco with every card known, driven by the rule functions of
// the core: the compact copy the tournament and the search replay, where
// speed counts. The network peer keeps the board's match object instead; a
// player decides only from a Visao, which leaves out what it cannot see.

#include "game/cartas.h"
#include "game/partida.h"
#include "game/regras.h"

#include <array>
#include <cstdint>

namespace robo {

using regras::Lado;
using regras::Nivel;

struct CartaNaMesa
{
    int carta = 0;          // index 1..40; 0 in a view: the opponent's card played face down
    bool encoberta = false;
    bool propria = false;   // in a view: put down by the viewing player
    int jogador = 0;        // in a hand: the seat, 0 or 1
};

// Everything one player may know at a decision.
struct Visao
{
    std::array<int, 3> minhas{};        // own cards by slot; 0 once played
    int tombo = 0;
    cartas::TabelaValores valores{};     // strengths in this hand (manilhas set)
    std::array<CartaNaMesa, 6> mesa{};   // cards put down so far, in order
    int nMesa = 0;
    int naVaza = 0;                      // cards of the current trick already down (0 or 1)
    std::array<Lado, 3> vazas{};         // own perspective
    bool amarrou = false;
    int rodada = 1;
    int meusPontos = 0, pontosDele = 0;
    Nivel nivel = Nivel::Nenhum;         // settled level
    Nivel aposta = Nivel::Nenhum;        // a raise waiting for this player's answer
    bool jaTrucou = false;               // own raise button used in this hand
    bool maoDeOnze = false;
    bool minhaVez = false;               // this player is to put down the next card
    int cartasDele = 3;                  // cards the opponent still holds
};

enum class Tipo : std::uint8_t { Carta, Trucar, Correr, Aceitar, Aumentar };

struct Acao
{
    Tipo tipo = Tipo::Carta;
    int slot = 0;            // 0..2 for Carta
    bool encoberta = false;
    bool operator==(const Acao &) const = default;
};

class Mao
{
public:
    // `cartas` in drawing order (seat 0 card 1, seat 1 card 1, ..., turned card);
    // `lider` leads the first trick.
    Mao(const std::array<int, 7> &cartas, int lider, std::array<int, 2> pontos);

    // Seat that must act now (play, raise or answer); -1 once the hand is over.
    int quemAge() const;
    bool valida(int jogador, const Acao &a) const;
    // Applies a legal action; false (and no change) for an illegal one.
    bool aplica(int jogador, const Acao &a);

    Visao visaoDe(int jogador) const;

    bool acabou() const { return FAcabou; }
    // Seat that took the hand; -1 for none (all tricks tied).
    int vencedor() const { return FVencedor; }
    int valor() const { return FValor; }          // points the winner gains
    std::array<int, 2> pontos() const { return FPontos; }
    bool correu() const { return FCorreu; }
    int carta(int jogador, int slot) const { return FCartas[jogador][slot]; }
    bool jogou(int jogador, int slot) const { return FJogou[jogador][slot]; }
    Nivel nivel() const { return FNivel; }
    Nivel aposta() const { return FAposta; }
    int vez() const { return FVez; }
    // Raise to answer after `jogador` raised with the button or counter-raised.
    Nivel proximaAposta() const;

    // Who took the last trick closed (seat, -1 tie), for the peer's turn message.
    int vencedorUltimaVaza() const { return FUltimaVaza; }
    int naVaza() const { return FNaVaza; }

private:
    void jogaCarta(int jogador, int slot, bool encoberta);
    void encerra(int vencedor);

    std::array<std::array<int, 3>, 2> FCartas{};
    std::array<std::array<bool, 3>, 2> FJogou{};
    int FTombo = 0;
    cartas::TabelaValores FValores{};
    std::array<CartaNaMesa, 6> FMesa{};
    int FNMesa = 0;
    int FNaVaza = 0;
    std::array<Lado, 3> FVazas{};   // seat 0's perspective
    bool FAmarrou = false;
    int FRodada = 1;
    int FVez = 0;
    Nivel FNivel = Nivel::Nenhum;
    Nivel FAposta = Nivel::Nenhum;
    int FResponde = -1;
    std::array<bool, 2> FJaTrucou{};
    std::array<int, 2> FPontos{};
    bool FOnze = false;
    bool FAcabou = false;
    bool FCorreu = false;
    int FVencedor = -1;
    int FValor = 0;
    int FUltimaVaza = -1;
};

// What this copy's player may know of the match it keeps: the same view a
// Mao gives of the same hand.
Visao visaoDe(const TPartida &p);

// The strengths of a hand with turned card `tombo`.
cartas::TabelaValores valoresDaMao(int tombo);

} // namespace robo
