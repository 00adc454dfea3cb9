#include "media/somplataforma.h"

namespace som {

// PipeWire desktops serve PulseAudio clients too; ALSA last, as its failure
// is the one that names the sound card.
QStringList driversDaPlataforma()
{
    return {QStringLiteral("pulseaudio"), QStringLiteral("pipewire"), QStringLiteral("alsa")};
}

// The runtime package has the versioned name only; the development one adds the bare name.
QList<std::pair<QString, int>> bibliotecaFluidSynth()
{
    return {{QStringLiteral("fluidsynth"), 3}, {QStringLiteral("fluidsynth"), -1}};
}

// The small TimGM6mb first: default-GM may point at a soundfont of 120 MB.
QStringList soundfonts()
{
    return {QStringLiteral("/usr/share/sounds/sf2/TimGM6mb.sf2"), QStringLiteral("/usr/share/sounds/sf2/default-GM.sf2")};
}

} // namespace som
