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
};

// Reads Personagem, Baralho, Apelido, Musica and Som, in this order, with
// the defaults 1, 1, apelidoAtual, "<Nenhuma>" and true.
Preferencias lePreferencias(const TIniFile &ini, const QString &apelidoAtual);

// Out-of-range values are fixed in memory only; the file is never corrected.
void corrigePreferencias(Preferencias &p);

// Writers of single keys: the portrait arrows, the music button, and the
// Preferences dialog's four values, in the order the dialog saves them.
void gravaPersonagem(TIniFile &ini, int personagem);
void gravaSom(TIniFile &ini, bool som);
void gravaEdicao(TIniFile &ini, const Preferencias &p);
