#pragma once
// Where one running copy lives: its program folder and its port. The program
// always runs with ambienteDoPrograma(); tests build other ones.

#include <QString>
#include <QStringList>
#include <functional>

struct Ambiente
{
    QString pastaPrograma;          // ends with '/'
    quint16 porta = 8000;
    std::function<void()> bipe;     // the system beep
    QStringList driversAudio;       // where music plays, tried in order; none: it plays silently
};

Ambiente ambienteDoPrograma();
