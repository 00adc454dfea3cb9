#pragma once
// The lines the received-chat memo keeps of a match: every hand's end, the
// hand of eleven, the match won and the tally of this connection. They name
// both players, so that both boards write the same words.

#include "game/partida.h"

#include <QString>
#include <array>

namespace momentos {

struct Nomes
{
    QString proprio;
    QString oponente;
    // Named first where nobody won: the dealer, the same on both copies.
    Equipe primeiroSemVencedor = equipeDe(Local);
};

// "Mão 5: Ana venceu no Seis. Ana 08 x 04 Beto"; a run and a tie said as such.
QString fimDaMao(const TPartida::Pontuacao &p, const Nomes &n);
// "Mão de onze: Ana joga valendo 3 pontos"; empty when no score is 11.
QString maoDeOnze(const std::array<int, Equipes> &placar, const Nomes &n);
// "Ana venceu a partida!"
QString partidaGanha(Equipe vencedora, const Nomes &n);
// "Partidas: Ana 2 x 1 Beto", the winner of the last match first.
QString partidas(Equipe vencedora, const std::array<int, Equipes> &ganhas, const Nomes &n);

} // namespace momentos
