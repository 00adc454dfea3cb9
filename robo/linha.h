#pragma once
// truco-robo: the computer opponent from the command line. A peer of a copy
// of the program (client, or server with --servidor), or a tournament.

#include <QString>
#include <optional>

// The whole program; `porta` is where it serves or connects (0: as server,
// one the system picks, which it prints). `pastaEstado`: where a match is
// kept for a copy started again with the same arguments; none: the user's
// state folder; empty: nowhere.
int rodaRobo(int argc, char **argv, quint16 porta = 8000, const std::optional<QString> &pastaEstado = std::nullopt);
