#pragma once
// Where this platform's music goes and which soundfont renders it.

#include <QList>
#include <QStringList>
#include <utility>

namespace som {

// FluidSynth audio drivers to try, best first.
QStringList driversDaPlataforma();

// The FluidSynth library as QLibrary names it, with its version: the
// candidates in the order to try them.
QList<std::pair<QString, int>> bibliotecaFluidSynth();

// General MIDI soundfonts, in the order to try them.
QStringList soundfonts();

} // namespace som
