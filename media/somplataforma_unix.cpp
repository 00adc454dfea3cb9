#include "media/somplataforma.h"

namespace som {

// PipeWire desktops serve PulseAudio clients too.
QStringList driversDaPlataforma()
{
    return {QStringLiteral("pulseaudio"), QStringLiteral("pipewire"), QStringLiteral("alsa"),
            QStringLiteral("jack"), QStringLiteral("oss")};
}

// The small TimGM6mb first: default-GM may point at a soundfont of 120 MB.
QStringList soundfonts()
{
    return {QStringLiteral("/usr/share/sounds/sf2/TimGM6mb.sf2"), QStringLiteral("/usr/share/sounds/sf2/default-GM.sf2")};
}

} // namespace som
