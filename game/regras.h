#pragma once
// The rules of a hand as plain functions of plain values: tricks, the hand's
// outcome, its stake, the scores and the raise ladder. Both the board and any
// other player of the game decide with these.

#include <QString>
#include <array>
#include <cstdint>

namespace regras {

// Who took a trick or a hand, seen from one player. Nenhum: not decided yet.
enum class Lado : std::uint8_t { Nenhum, Proprio, Oponente, Amarro };

// The winner of a trick from the strengths of its two cards; equal strengths tie.
Lado vencedorVaza(std::uint8_t forcaPrimeira, Lado donoPrimeira, std::uint8_t forcaSegunda, Lado donoSegunda);

struct Desfecho
{
    Lado vaza = Lado::Nenhum;   // what the trick's row shows
    Lado mao = Lado::Nenhum;    // the hand's result; Nenhum while undecided
    bool amarrou = false;       // a single trick win now decides the hand
    // The tie rule gave the hand to the first trick's result: the turn does
    // not pass and the next trick is not opened.
    bool peloEmpate = false;
};

// Closes trick `rodada` (1..3) taken by `vencedor`, given the results of the
// earlier tricks (`vazas`, index 0 is trick 1) and whether a tie came first.
Desfecho fechaVaza(int rodada, Lado vencedor, const std::array<Lado, 3> &vazas, bool amarrou);

// Levels of the raise ladder.
enum class Nivel : std::uint8_t { Nenhum, Truco, Seis, Nove, Doze };

// The highest level reached; the flags always form a prefix of the ladder.
Nivel nivelAlcancado(bool truco, bool seis, bool nove, bool doze);
// The level above `n`; Nenhum above Doze.
Nivel proximoNivel(Nivel n);
// Points of a hand at a level: 1, 3, 6, 9, 12.
int pontosDoNivel(Nivel n);

// Stake of a hand: by the ladder, but 3 in a hand of eleven not ended by a run.
int valorMao(Nivel alcancado, bool correu, bool maoDeOnze);

// "Truco", "Seis", "Nove", "Doze"; empty for Nenhum.
QString nomeNivel(Nivel n);
// "Truco;" .. "Doze;" and "AceitoTruco;" .. "AceitoDoze;".
QString comandoAposta(Nivel n);
QString comandoAceite(Nivel n);

// Title of the answer dialog from the caption its raise button gets.
QString tituloResposta(const QString &proximaAposta);

// Scores: the number a caption holds, and the caption of a number.
inline constexpr int PontosPartida = 12;
int lePlacar(const QString &legenda);
QString placar(int pontos);
// Adds a stake to a score; a match never passes 12.
int somaPontos(int pontos, int valor);
// Either score reads "11": the hand is worth 3 and nobody raises.
bool maoDeOnze(const QString &placar1, const QString &placar2);

} // namespace regras
