#pragma once
// truco-robo: the computer opponent from the command line. A peer of a copy
// of the program (client, or server with --servidor), or a tournament.

#include <QtGlobal>

// The whole program; `porta` is where it serves or connects (0: as server,
// one the system picks, which it prints).
int rodaRobo(int argc, char **argv, quint16 porta = 8000);
