#pragma once
// Where one running copy lives: its program folder and its port. The program
// always runs with ambienteDoPrograma(); tests build other ones.

#include "game/sorteio.h"

#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <memory>

struct Ambiente
{
    QString pastaPrograma;          // ends with '/': Cartas/ and Musicas/ are in it
    QString pastaPreferencias;      // ends with '/': where Truco.ini lives; empty: pastaPrograma
    quint16 porta = 8000;
    std::function<void()> bipe;     // the system beep
    // The draws of every deal.
    std::shared_ptr<cartas::Sorteio> sorteio = std::make_shared<cartas::SorteioRelogio>();
    QStringList driversAudio;       // where music plays, tried in order; none: it plays silently
    // A server asks the home router for its port and tells its IPv6 addresses.
    bool internet = false;
    // Seams: a copy that speaks only the plain protocol; the wait for a dropped peer (0: the usual).
    bool extensoes = true;
    bool privado = true;            // false: a copy of ours without the private line
    bool justo = true;              // false: a copy of ours without the fair deal
    // The fair deal's shuffle of this copy (a fixed deal); empty: at random.
    std::function<std::array<int, 40>()> embaralhamento;
    // Every fair-deal command of this copy on its way out (a copy that cheats); empty: as made.
    std::function<QString(const QString &)> adulteraJusto;
    int prazoRetomadaMs = 0;
    int rediscaMs = 0;
    int pulsoMs = 0;                // the heartbeat's beat and its silence limit (0: the usual)
    int silencioMs = 0;
    int retencaoMs = 0;             // the wait for the peer's announcement before what waits goes in clear (0: the usual)
    // Where the match is kept for a copy started again; empty: nowhere.
    QString arquivoPartida;

    QString arquivoPreferencias() const
    {
        return (pastaPreferencias.isEmpty() ? pastaPrograma : pastaPreferencias) + QStringLiteral("Truco.ini");
    }
};

// The folders of a copy whose executable is in pastaExecutavel (ending with
// '/'). A copy run from its own folder (the build, the user install) keeps
// everything beside itself. A system install has its cards and tunes in
// share/games/truco beside its games folder and cannot write there: its
// settings go to truco/ in the user's configuration folder (pastaConfiguracao),
// and a match kept for a copy started again to the user's state folder
// (pastaEstado, net/pastaestado.h); beside the settings otherwise.
struct Pastas
{
    QString programa;
    QString preferencias;
    QString estado;
};
Pastas pastasDoPrograma(const QString &pastaExecutavel, const QString &pastaConfiguracao,
                        const QString &pastaEstado = {});

Ambiente ambienteDoPrograma();
