#pragma once
// Speaks the moments of the table through the screen reader without moving
// the keyboard focus: each announcement is the name of a notification that
// is shown anew, which Orca reads out as soon as it appears.

#include <QElapsedTimer>
#include <QObject>
#include <QStringList>
#include <QTimer>
#include <QWidget>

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
    // Announcements closer together than this go out as one, since a reader
    // that takes a second one before it has read the first hears its name twice.
    static constexpr int IntervaloMs = 250;

    TLocutor(QWidget *area, TStatusBar *barra);
    void avisa(const QString &frase);
    // Presents what is waiting now (tests, and the end of a slice).
    void descarrega();
    TAviso *aviso() const { return FAviso; }

signals:
    void falou(const QString &texto);

private:
    void estadoMudou(int painel, const QString &texto);
    void agenda();

    TAviso *FAviso;
    TStatusBar *FBarra;
    bool FVez = false;   // the turn came: said last, if it is still ours then
    QStringList FPendentes;
    QTimer FTimer;
    QElapsedTimer FDesdeUltimo;
};
