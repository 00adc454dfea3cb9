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
    bool soProtegido = false;   // play only copies of ours that seal the line and deal fairly
};

// Reads Personagem, Baralho, Apelido, Musica, Som, AbrePorta and SoProtegido,
// in this order, with the defaults 1, 1, apelidoAtual, "<Nenhuma>", true, true
// and false.
Preferencias lePreferencias(const TIniFile &ini, const QString &apelidoAtual);

// Out-of-range values are fixed in memory only; the file is never corrected.
void corrigePreferencias(Preferencias &p);

// Writers of single keys: the portrait arrows, the music button, and the
// Preferences dialog's values, in the order the dialog saves them (the
// router choice and the protected-only choice only when they differ from `atuais`).
void gravaPersonagem(TIniFile &ini, int personagem);
void gravaSom(TIniFile &ini, bool som);
void gravaEdicao(TIniFile &ini, const Preferencias &p, const Preferencias &atuais);

// The computer opponent's level (NivelComputador): "Facil", "Medio" or
// "Dificil"; empty when never chosen. Written only when the user picks one.
QString leNivelComputador(const TIniFile &ini);
void gravaNivelComputador(TIniFile &ini, const QString &nivel);
