#pragma once
// The board's MIDI player over FluidSynth. It holds at most one open file;
// playing returns at once and plays the file once. A failure to open throws
// EMCIDeviceError with the device's own message.

#include "media/sintetizador.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>

class TMediaPlayer : public QObject
{
    Q_OBJECT
public:
    // `drivers`: the audio drivers to try in order; with none the music plays nowhere.
    explicit TMediaPlayer(const QStringList &drivers, QObject *pai = nullptr);
    ~TMediaPlayer() override;

    void setFileName(const QString &arquivo) { FFileName = arquivo; }
    QString FileName() const { return FFileName; }
    // Closes the open file first.
    void Open();
    void Play();
    void Stop();
    // Closing a player with nothing open does nothing.
    void Close();

    bool aberto() const { return FSintese != nullptr; }
    bool tocando() const { return FSintese && FSintese->tocando(); }
    QString arquivo() const { return FArquivo; }

private:
    QStringList FDrivers;
    QString FFileName;
    QString FArquivo;
    std::unique_ptr<som::Sintese> FSintese;
};
