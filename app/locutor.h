#pragma once
// Speaks the moments of the table through the screen reader without moving
// the keyboard focus: each announcement is the name of a notification that
// is shown anew, which Orca reads out as soon as it appears.

#include <QElapsedTimer>
#include <QObject>
#include <QStringList>
#include <QTimer>
#include <QWidget>
#include <array>
#include <functional>

class TStatusBar;

// The notification readers hear: one pixel, paints nothing, takes no clicks.
class TAviso : public QWidget
{
    Q_OBJECT
public:
    explicit TAviso(QWidget *pai);
};

class TLocutor : public QObject
{
    Q_OBJECT
public:
    // Announcements closer together than this go out as one.
    static constexpr int IntervaloMs = 250;
    // Notifications taken in turn: a busy reader that reads one late still
    // finds its own text there, not the next announcement's.
    static constexpr int Avisos = 4;

    // `oponente` gives the peer's nickname when a status text needs it.
    TLocutor(QWidget *area, TStatusBar *barra, std::function<QString()> oponente);
    void avisa(const QString &frase);
    // Presents what is waiting now (tests, and the end of a slice).
    void descarrega();
    const std::array<TAviso *, Avisos> &avisos() const { return FAvisos; }

signals:
    void falou(const QString &texto);

private:
    void estadoMudou(int painel, const QString &texto);
    void agenda();

    std::array<TAviso *, Avisos> FAvisos{};
    int FProximo = 0;
    TStatusBar *FBarra;
    std::function<QString()> FOponente;
    QString FConexao;    // the connection's last status text
    bool FVez = false;   // the turn came: said last, if it is still ours then
    QStringList FPendentes;
    QTimer FTimer;
    QElapsedTimer FDesdeUltimo;
};
