#pragma once
// FluidSynth with a General MIDI soundfont and one MIDI file: played through
// an audio driver, or rendered to a sound file faster than real time.

#include <QString>
#include <QStringList>
#include <stdexcept>

struct _fluid_hashtable_t;
struct _fluid_synth_t;
struct _fluid_player_t;
struct _fluid_audio_driver_t;

// The sequencer's failure; its text is the device's own message.
class EMCIDeviceError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// No audio output opened: the music has nowhere to play.
class ESemSaidaDeAudio : public EMCIDeviceError
{
public:
    using EMCIDeviceError::EMCIDeviceError;
};

namespace som {

class Sintese
{
public:
    // Loads the first soundfont of `soundfonts` that loads and checks that
    // FluidSynth reads `arquivo` as a MIDI file. Throws EMCIDeviceError.
    Sintese(const QString &arquivo, const QStringList &soundfonts);
    ~Sintese();
    Sintese(const Sintese &) = delete;
    Sintese &operator=(const Sintese &) = delete;

    // Starts the first of `drivers` that opens; throws ESemSaidaDeAudio with the last failure.
    void abreSaida(const QStringList &drivers);
    // Returns at once; the music plays on the driver's thread.
    void toca();
    // Silences at once.
    void para();
    bool tocando() const;

    // Writes the music as a 16-bit WAV file, at most `segundos` of it.
    // Only without an audio driver.
    void renderiza(const QString &wav, double segundos);

private:
    void carregaSoundfont(const QStringList &soundfonts);
    void confere(const QString &arquivo);
    void libera();

    _fluid_hashtable_t *FSettings = nullptr;
    _fluid_synth_t *FSynth = nullptr;
    _fluid_player_t *FPlayer = nullptr;
    _fluid_audio_driver_t *FDriver = nullptr;
};

} // namespace som
