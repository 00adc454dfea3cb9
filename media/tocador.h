#pragma once
// The board's MIDI player. It holds at most one open file.

#include <QObject>
#include <QString>

class TMediaPlayer : public QObject
{
    Q_OBJECT
public:
    explicit TMediaPlayer(QObject *pai = nullptr) : QObject(pai) {}
    bool aberto() const { return !FArquivo.isEmpty(); }
    QString arquivo() const { return FArquivo; }
    // Closing a player with nothing open does nothing.
    void Close() { FArquivo.clear(); }

private:
    QString FArquivo;
};
