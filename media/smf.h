#pragma once
// Standard MIDI files (format 1) from note lists.

#include <QByteArray>
#include <QList>
#include <QString>

namespace smf {

struct Nota
{
    int inicio;      // ticks from the start
    int duracao;     // ticks
    int tecla;       // MIDI key, 60 = middle C
    int forca;       // velocity 1..127
};

struct Faixa
{
    QString nome;
    int canal;       // 0..15; 9 is percussion
    int programa;    // General MIDI program 0..127
    int volume = 100;
    int pan = 64;
    QList<Nota> notas;
};

struct Musica
{
    QString titulo;
    int tiquesPorSeminima = 480;
    int microsPorSeminima = 500000;
    QList<Faixa> faixas;
};

// Track 0 holds title and tempo; then one track per part.
QByteArray escreve(const Musica &m);

// Ticks up to the end of the last note.
int fim(const Musica &m);
double segundos(const Musica &m);

} // namespace smf
