#pragma once
// The deck: card names, base strengths and the manilhas of a hand.

#include <QString>
#include <array>
#include <cstdint>

namespace cartas {

inline constexpr int TotalCartas = 40;         // indices 1..40 are real cards
inline constexpr int IndiceEncobre = 41;       // a card played face down
inline const QString NomeEncobre = QStringLiteral("Encobre");

using TabelaNomes = std::array<QString, 42>;   // index 0 unused
using TabelaValores = std::array<std::uint8_t, 42>;

// Name and base strength of the card at index 1..41.
QString nomeCarta(int indice);
std::uint8_t valorBase(int indice);

// Fills indices 1..41 of both tables; index 0 is left untouched.
void carregaTabela(TabelaNomes &nomes, TabelaValores &valores);

// The rank that follows the first character of `rank`; empty when that is no rank.
QString achaMaior(const QString &rank);

// First index 1..41 whose name equals `nome` (exato) or starts with the
// one-character `nome` (not exato); 0 when none does.
int localizaCarta(const TabelaNomes &nomes, const QString &nome, bool exato);

// Raises the four cards of the rank after the turned card's to 14, 13, 12, 11.
void atribuiManilhas(const TabelaNomes &nomes, TabelaValores &valores, const QString &tombo);

// The table's strengths with the manilhas of the turned card at `tombo` (1..40; other: none).
TabelaValores valoresComTombo(int tombo);

// Strength for the current hand; 0 for a name not in the table.
std::uint8_t forca(const TabelaNomes &nomes, const TabelaValores &valores, const QString &nome);

// The card as a player says it: "sete de copas", "ás de paus"; "carta virada
// para baixo" for a face-down card; empty for a name not in the table.
QString nomeFalado(const QString &nome);

// File name of a card picture inside the Cartas folder ("7copas.bmp").
QString arquivoCarta(const QString &nome);

} // namespace cartas
