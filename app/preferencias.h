#pragma once
// The five preferences of the [Truco] section of the settings file.

#include <QString>

class TIniFile;

inline constexpr auto SecaoTruco = "Truco";

struct Preferencias
{
    int personagem = 1;      // own portrait 1..8
    int baralho = 1;         // card back 1..4
    QString apelido;         // nickname
    QString musica;          // music choice
    bool som = true;         // music on
    bool abrePorta = true;   // ask the home router for the server's port
};

// Reads Personagem, Baralho, Apelido, Musica, Som and AbrePorta, in this
// order, with the defaults 1, 1, apelidoAtual, "<Nenhuma>", true and true.
Preferencias lePreferencias(const TIniFile &ini, const QString &apelidoAtual);

// Out-of-range values are fixed in memory only; the file is never corrected.
void corrigePreferencias(Preferencias &p);
