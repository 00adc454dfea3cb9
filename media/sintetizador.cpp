/*
 * Plays a MIDI file through FluidSynth, or renders it to a wav file, using a library loaded on
 * first need. Constructing a Sintese creates settings and synth, loads a soundfont, probes the
 * file and then prepares the real player. After that, abreSaida attaches an audio driver before
 * toca, while renderiza draws the samples itself. FluidSynth's logged errors are gathered per
 * thread by Captura and become the text of the exceptions thrown.
 */
#include "media/sintetizador.h"

#include "media/somplataforma.h"

#include <QFile>
#include <QFileInfo>
#include <QLibrary>
#include <fluidsynth.h>
#include <mutex>
#include <optional>
#include <type_traits>

namespace som {
namespace {

// Every function of FluidSynth the program calls, named once.
#define TRUCO_FUNCOES_FLUIDSYNTH(F) \
    F(delete_fluid_audio_driver) \
    F(delete_fluid_file_renderer) \
    F(delete_fluid_player) \
    F(delete_fluid_settings) \
    F(delete_fluid_synth) \
    F(fluid_file_renderer_process_block) \
    F(fluid_player_add) \
    F(fluid_player_get_status) \
    F(fluid_player_join) \
    F(fluid_player_play) \
    F(fluid_player_stop) \
    F(fluid_set_log_function) \
    F(fluid_settings_foreach_option) \
    F(fluid_settings_getint) \
    F(fluid_settings_getnum) \
    F(fluid_settings_setstr) \
    F(fluid_synth_all_sounds_off) \
    F(fluid_synth_sfload) \
    F(fluid_synth_system_reset) \
    F(fluid_synth_write_s16) \
    F(new_fluid_audio_driver) \
    F(new_fluid_file_renderer) \
    F(new_fluid_player) \
    F(new_fluid_settings) \
    F(new_fluid_synth)

// FluidSynth and the sound libraries it needs take a while to load: they are
// loaded the first time music is opened, not when the program starts.
struct FluidSynth
{
// Each field takes its pointer type from the header's declaration, so calls through the table are
// checked like direct ones.
#define TRUCO_CAMPO(nome) decltype(&::nome) nome;
    TRUCO_FUNCOES_FLUIDSYNTH(TRUCO_CAMPO)
#undef TRUCO_CAMPO
};

// The static is initialised once, even with several threads calling. A failed load is remembered
// too: later calls throw again without another try.
const FluidSynth &fs()
{
    static const std::optional<FluidSynth> carregada = []() -> std::optional<FluidSynth> {
        static QLibrary biblioteca;
        bool ok = false;
        // The candidates are tried in order and the first that loads is kept.
        for (const auto &[nome, versao] : bibliotecaFluidSynth()) {
            biblioteca.setFileNameAndVersion(nome, versao);
            if ((ok = biblioteca.load()))
                break;
        }
        if (!ok)
            return std::nullopt;
        FluidSynth b;
        const auto liga = [&ok](auto &funcao, const char *nome) {
            funcao = reinterpret_cast<std::remove_reference_t<decltype(funcao)>>(biblioteca.resolve(nome));
            // One missing function rejects the whole library, so no caller has to test a pointer.
            ok = ok && funcao;
        };
#define TRUCO_LIGA(nome) liga(b.nome, #nome);
        TRUCO_FUNCOES_FLUIDSYNTH(TRUCO_LIGA)
#undef TRUCO_LIGA
        return ok ? std::optional<FluidSynth>(b) : std::nullopt;
    }();
    if (!carregada)
        throw EMCIDeviceError(QStringLiteral("Não foi possível carregar o FluidSynth.").toStdString());
    return *carregada;
}

// FluidSynth reports failures through its log. The program shows them and
// never logs: errors raised on this thread during a call are kept for the
// message box, everything else is dropped.
thread_local QStringList *tErros = nullptr;

// Runs on whichever thread logs. tErros is per thread, so a message from an audio thread never
// lands in a list belonging to the caller.
void registra(int nivel, const char *mensagem, void *)
{
    if (tErros && (nivel == FLUID_PANIC || nivel == FLUID_ERR))
        tErros->append(QString::fromLocal8Bit(mensagem));
}

void instalaRegistro()
{
    static std::once_flag feito;
    // If fs() throws here the flag stays unset, and the next Sintese tries again.
    std::call_once(feito, [] {
        for (int nivel = FLUID_PANIC; nivel < LAST_LOG_LEVEL; ++nivel)
            fs().fluid_set_log_function(nivel, registra, nullptr);
    });
}

// Collects the errors logged on this thread during its lifetime. The previous list is put back at
// the end, so captures can nest, but they must end in reverse order of creation.
class Captura
{
public:
    Captura() : FAnterior(tErros) { tErros = &FErros; }
    ~Captura() { tErros = FAnterior; }
    bool temErro() const { return !FErros.isEmpty(); }
    template <class Erro = EMCIDeviceError>
    [[noreturn]] void lanca(const QString &padrao) const
    {
        // The last message is used, and the given text only when FluidSynth logged nothing.
        throw Erro((FErros.isEmpty() ? padrao : FErros.last()).toStdString());
    }
    [[noreturn]] void lancaTudo(const QString &padrao) const
    {
        throw EMCIDeviceError((FErros.isEmpty() ? padrao : FErros.join(QLatin1Char('\n'))).toStdString());
    }

private:
    QStringList FErros;
    QStringList *FAnterior;
};

// The result must outlive the call that uses its constData(); a temporary in the argument list
// lasts long enough.
QByteArray caminho(const QString &arquivo)
{
    return QFile::encodeName(arquivo);
}

// Callback for fluid_settings_foreach_option; dados must point to a QStringList.
void juntaOpcao(void *dados, const char *, const char *opcao)
{
    static_cast<QStringList *>(dados)->append(QString::fromLatin1(opcao));
}

constexpr int AmostrasSonda = 64;
} // namespace

// A constructor that throws does not run the destructor, so each failure path after the first
// allocation calls libera() before throwing.
Sintese::Sintese(const QString &arquivo, const QStringList &soundfonts)
{
    instalaRegistro();
    {
        Captura captura;
        FSettings = fs().new_fluid_settings();
        if (FSettings)
            FSynth = fs().new_fluid_synth(FSettings);
        // Without settings no synth is attempted, so this one test covers both failures.
        if (!FSynth) {
            libera();
            captura.lanca(QStringLiteral("Não foi possível iniciar o sintetizador."));
        }
    }
    carregaSoundfont(soundfonts);
    confere(arquivo);
    Captura captura;
    FPlayer = fs().new_fluid_player(FSynth);
    if (!FPlayer || fs().fluid_player_add(FPlayer, caminho(arquivo).constData()) != FLUID_OK) {
        libera();
        captura.lanca(QStringLiteral("Não foi possível abrir ") + arquivo);
    }
}

// The first one that loads; an absent one is still handed to FluidSynth
// when there is no other, for its own message.
void Sintese::carregaSoundfont(const QStringList &soundfonts)
{
    Captura captura;
    QStringList tentativas;
    for (const QString &sf : soundfonts)
        if (QFileInfo(sf).isFile())
            tentativas.append(sf);
    if (tentativas.isEmpty() && !soundfonts.isEmpty())
        tentativas.append(soundfonts.first());
    // Messages from soundfonts that failed are dropped if a later one loads; otherwise the last of
    // them is reported.
    for (const QString &sf : tentativas)
        if (fs().fluid_synth_sfload(FSynth, caminho(sf).constData(), 1) != FLUID_FAILED)
            return;
    libera();
    captura.lanca(QStringLiteral("Nenhum banco de sons General MIDI encontrado."));
}

// The player reads a file only when it first runs: a throwaway one runs for
// a few samples, so that a damaged file fails here and not in silence.
void Sintese::confere(const QString &arquivo)
{
    Captura captura;
    fluid_player_t *sonda = fs().new_fluid_player(FSynth);
    if (sonda) {
        fs().fluid_player_add(sonda, caminho(arquivo).constData());
        fs().fluid_player_play(sonda);
        // Interleaved stereo: left starts at offset 0 and right at 1, both advancing by 2, so 64
        // frames need 128 values.
        qint16 amostras[2 * AmostrasSonda];
        fs().fluid_synth_write_s16(FSynth, AmostrasSonda, amostras, 0, 2, amostras, 1, 2);
        fs().fluid_player_stop(sonda);
        fs().delete_fluid_player(sonda);
        // Clears whatever the probe set in the synth, which the real player shares.
        fs().fluid_synth_system_reset(FSynth);
    }
    // A bad file shows up only in the log, since the results of the player calls above are not
    // tested.
    if (!sonda || captura.temErro()) {
        libera();
        captura.lancaTudo(QStringLiteral("Não foi possível abrir ") + arquivo);
    }
}

Sintese::~Sintese()
{
    libera();
}

// FluidSynth's order: the player stopped, then driver, player, synth, settings.
void Sintese::libera()
{
    if (FPlayer) {
        fs().fluid_player_stop(FPlayer);
        // Waits for the player to finish before anything it uses is deleted.
        fs().fluid_player_join(FPlayer);
    }
    if (FDriver)
        fs().delete_fluid_audio_driver(FDriver);
    if (FPlayer)
        fs().delete_fluid_player(FPlayer);
    if (FSynth)
        fs().delete_fluid_synth(FSynth);
    if (FSettings)
        fs().delete_fluid_settings(FSettings);
    // Cleared so that a second call finds nothing to free.
    FDriver = nullptr;
    FPlayer = nullptr;
    FSynth = nullptr;
    FSettings = nullptr;
}

void Sintese::abreSaida(const QStringList &drivers)
{
    Captura captura;
    QStringList existentes;
    fs().fluid_settings_foreach_option(FSettings, "audio.driver", &existentes, juntaOpcao);
    // Drivers this build lacks are skipped; with none left FluidSynth names those it has.
    QStringList tentativas;
    for (const QString &d : drivers)
        if (existentes.contains(d))
            tentativas.append(d);
    // An empty match falls back to the full list, so that the attempt itself produces FluidSynth's
    // message.
    if (tentativas.isEmpty())
        tentativas = drivers;
    for (const QString &d : tentativas) {
        // The driver's name is read from the settings on creation, so it has to be set first.
        fs().fluid_settings_setstr(FSettings, "audio.driver", d.toLatin1().constData());
        FDriver = fs().new_fluid_audio_driver(FSettings, FSynth);
        if (FDriver)
            return;
    }
    // A separate exception type lets callers treat a machine without sound differently from a
    // broken file. Nothing is freed here, because the object is complete and its destructor will
    // do it.
    captura.lanca<ESemSaidaDeAudio>(QStringLiteral("Nenhuma saída de áudio disponível."));
}

void Sintese::toca()
{
    fs().fluid_player_play(FPlayer);
}

void Sintese::para()
{
    fs().fluid_player_stop(FPlayer);
    // Stopping the player sends no more events, but notes already sounding would ring on; -1
    // silences all channels.
    fs().fluid_synth_all_sounds_off(FSynth, -1);
}

bool Sintese::tocando() const
{
    return fs().fluid_player_get_status(FPlayer) == FLUID_PLAYER_PLAYING;
}

// Writes at most the given seconds, and less if the music ends first. The file settings must
// precede the renderer, which reads them when created.
void Sintese::renderiza(const QString &wav, double segundos)
{
    Captura captura;
    const QByteArray nome = caminho(wav);
    fs().fluid_settings_setstr(FSettings, "audio.file.name", nome.constData());
    fs().fluid_settings_setstr(FSettings, "audio.file.type", "wav");
    fs().fluid_settings_setstr(FSettings, "audio.file.format", "s16");
    fluid_file_renderer_t *renderizador = fs().new_fluid_file_renderer(FSynth);
    if (!renderizador)
        captura.lanca(QStringLiteral("Não foi possível gravar ") + wav);
    // These values stand if a setting cannot be read.
    int periodo = 64;
    double taxa = 44100;
    fs().fluid_settings_getint(FSettings, "audio.period-size", &periodo);
    fs().fluid_settings_getnum(FSettings, "synth.sample-rate", &taxa);
    // Rounded down to whole blocks: 2 seconds at 44100 with a period of 64 gives 1378.
    const long blocos = long(segundos * taxa / periodo);
    fs().fluid_player_play(FPlayer);
    for (long b = 0; b < blocos && tocando(); ++b) {
        if (fs().fluid_file_renderer_process_block(renderizador) != FLUID_OK)
            break;
    }
    fs().fluid_player_stop(FPlayer);
    // Deleting the renderer also closes the wav file.
    fs().delete_fluid_file_renderer(renderizador);
}

} // namespace som
