#pragma once
// Where one running copy lives: its program folder and its port. The program
// always runs with ambienteDoPrograma(); tests build other ones.

#include "game/sorteio.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

struct Ambiente
{
    QString pastaPrograma;          // ends with '/'
    quint16 porta = 8000;
    std::function<void()> bipe;     // the system beep
    // The draws of every deal.
    std::shared_ptr<cartas::Sorteio> sorteio = std::make_shared<cartas::SorteioRelogio>();
    QStringList driversAudio;       // where music plays, tried in order; none: it plays silently
    // A server asks the home router for its port and tells its IPv6 addresses.
    bool internet = false;
};

Ambiente ambienteDoPrograma();
