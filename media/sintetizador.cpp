#include "media/sintetizador.h"

#include <QFile>
#include <QFileInfo>
#include <fluidsynth.h>
#include <mutex>

namespace som {
namespace {

// FluidSynth reports failures through its log. The program shows them and
// never logs: errors raised on this thread during a call are kept for the
// message box, everything else is dropped.
thread_local QStringList *tErros = nullptr;

void registra(int nivel, const char *mensagem, void *)
{
    if (tErros && (nivel == FLUID_PANIC || nivel == FLUID_ERR))
        tErros->append(QString::fromLocal8Bit(mensagem));
}

void instalaRegistro()
{
    static std::once_flag feito;
    std::call_once(feito, [] {
        for (int nivel = FLUID_PANIC; nivel < LAST_LOG_LEVEL; ++nivel)
            fluid_set_log_function(nivel, registra, nullptr);
    });
}

class Captura
{
public:
    Captura() : FAnterior(tErros) { tErros = &FErros; }
    ~Captura() { tErros = FAnterior; }
    bool temErro() const { return !FErros.isEmpty(); }
    [[noreturn]] void lanca(const QString &padrao) const
    {
        throw EMCIDeviceError((FErros.isEmpty() ? padrao : FErros.last()).toStdString());
    }
    [[noreturn]] void lancaTudo(const QString &padrao) const
    {
        throw EMCIDeviceError((FErros.isEmpty() ? padrao : FErros.join(QLatin1Char('\n'))).toStdString());
    }

private:
    QStringList FErros;
    QStringList *FAnterior;
};

QByteArray caminho(const QString &arquivo)
{
    return QFile::encodeName(arquivo);
}

void juntaOpcao(void *dados, const char *, const char *opcao)
{
    static_cast<QStringList *>(dados)->append(QString::fromLatin1(opcao));
}

constexpr int AmostrasSonda = 64;
} // namespace

Sintese::Sintese(const QString &arquivo, const QStringList &soundfonts)
{
    instalaRegistro();
    {
        Captura captura;
        FSettings = new_fluid_settings();
        if (FSettings)
            FSynth = new_fluid_synth(FSettings);
        if (!FSynth) {
            libera();
            captura.lanca(QStringLiteral("Não foi possível iniciar o sintetizador."));
        }
    }
    carregaSoundfont(soundfonts);
    confere(arquivo);
    Captura captura;
    FPlayer = new_fluid_player(FSynth);
    if (!FPlayer || fluid_player_add(FPlayer, caminho(arquivo).constData()) != FLUID_OK) {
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
    for (const QString &sf : tentativas)
        if (fluid_synth_sfload(FSynth, caminho(sf).constData(), 1) != FLUID_FAILED)
            return;
    libera();
    captura.lanca(QStringLiteral("Nenhum banco de sons General MIDI encontrado."));
}

// The player reads a file only when it first runs: a throwaway one runs for
// a few samples, so that a damaged file fails here and not in silence.
void Sintese::confere(const QString &arquivo)
{
    Captura captura;
    fluid_player_t *sonda = new_fluid_player(FSynth);
    if (sonda) {
        fluid_player_add(sonda, caminho(arquivo).constData());
        fluid_player_play(sonda);
        qint16 amostras[2 * AmostrasSonda];
        fluid_synth_write_s16(FSynth, AmostrasSonda, amostras, 0, 2, amostras, 1, 2);
        fluid_player_stop(sonda);
        delete_fluid_player(sonda);
        fluid_synth_system_reset(FSynth);
    }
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
        fluid_player_stop(FPlayer);
        fluid_player_join(FPlayer);
    }
    if (FDriver)
        delete_fluid_audio_driver(FDriver);
    if (FPlayer)
        delete_fluid_player(FPlayer);
    if (FSynth)
        delete_fluid_synth(FSynth);
    if (FSettings)
        delete_fluid_settings(FSettings);
    FDriver = nullptr;
    FPlayer = nullptr;
    FSynth = nullptr;
    FSettings = nullptr;
}

void Sintese::abreSaida(const QStringList &drivers)
{
    Captura captura;
    QStringList existentes;
    fluid_settings_foreach_option(FSettings, "audio.driver", &existentes, juntaOpcao);
    // Drivers this build lacks are skipped; with none left FluidSynth names those it has.
    QStringList tentativas;
    for (const QString &d : drivers)
        if (existentes.contains(d))
            tentativas.append(d);
    if (tentativas.isEmpty())
        tentativas = drivers;
    for (const QString &d : tentativas) {
        fluid_settings_setstr(FSettings, "audio.driver", d.toLatin1().constData());
        FDriver = new_fluid_audio_driver(FSettings, FSynth);
        if (FDriver)
            return;
    }
    captura.lanca(QStringLiteral("Nenhuma saída de áudio disponível."));
}

void Sintese::toca()
{
    fluid_player_play(FPlayer);
}

void Sintese::para()
{
    fluid_player_stop(FPlayer);
    fluid_synth_all_sounds_off(FSynth, -1);
}

bool Sintese::tocando() const
{
    return fluid_player_get_status(FPlayer) == FLUID_PLAYER_PLAYING;
}

void Sintese::renderiza(const QString &wav, double segundos)
{
    Captura captura;
    const QByteArray nome = caminho(wav);
    fluid_settings_setstr(FSettings, "audio.file.name", nome.constData());
    fluid_settings_setstr(FSettings, "audio.file.type", "wav");
    fluid_settings_setstr(FSettings, "audio.file.format", "s16");
    fluid_file_renderer_t *renderizador = new_fluid_file_renderer(FSynth);
    if (!renderizador)
        captura.lanca(QStringLiteral("Não foi possível gravar ") + wav);
    int periodo = 64;
    double taxa = 44100;
    fluid_settings_getint(FSettings, "audio.period-size", &periodo);
    fluid_settings_getnum(FSettings, "synth.sample-rate", &taxa);
    const long blocos = long(segundos * taxa / periodo);
    fluid_player_play(FPlayer);
    for (long b = 0; b < blocos && tocando(); ++b) {
        if (fluid_file_renderer_process_block(renderizador) != FLUID_OK)
            break;
    }
    fluid_player_stop(FPlayer);
    delete_fluid_file_renderer(renderizador);
}

} // namespace som
