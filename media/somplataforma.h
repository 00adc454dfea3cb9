#pragma once
// Where this platform's music goes and which soundfont renders it.

#include <QStringList>

namespace som {

// FluidSynth audio drivers to try, best first.
QStringList driversDaPlataforma();

// General MIDI soundfonts, in the order to try them.
QStringList soundfonts();

} // namespace som
