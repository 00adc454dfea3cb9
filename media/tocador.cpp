/*
 * Keeps one som::Sintese for the open file and passes playing and stopping on to it, doing nothing
 * when none is open.
 */
#include "media/tocador.h"

#include "media/somplataforma.h"

TMediaPlayer::TMediaPlayer(const QStringList &drivers, QObject *pai) : QObject(pai), FDrivers(drivers)
{
}

TMediaPlayer::~TMediaPlayer() = default;

void TMediaPlayer::Open()
{
    Close();
    auto sintese = std::make_unique<som::Sintese>(FFileName, som::soundfonts());
    if (!FDrivers.isEmpty())
        sintese->abreSaida(FDrivers);
    // Kept only once loading and output have succeeded: a throw above leaves the player closed.
    FSintese = std::move(sintese);
    FArquivo = FFileName;
}

void TMediaPlayer::Play()
{
    if (FSintese)
        FSintese->toca();
}

void TMediaPlayer::Stop()
{
    if (FSintese)
        FSintese->para();
}

void TMediaPlayer::Close()
{
    FSintese.reset();
    FArquivo.clear();
}
