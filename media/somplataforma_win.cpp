#include "media/somplataforma.h"

#include <QCoreApplication>

namespace som {

QStringList driversDaPlataforma()
{
    return {QStringLiteral("wasapi"), QStringLiteral("dsound"), QStringLiteral("waveout")};
}

QList<std::pair<QString, int>> bibliotecaFluidSynth()
{
    return {{QStringLiteral("libfluidsynth-3"), -1}};
}

// Windows has no shared soundfont folder: it ships beside the executable.
QStringList soundfonts()
{
    return {QCoreApplication::applicationDirPath() + QStringLiteral("/TimGM6mb.sf2")};
}

} // namespace som
