#pragma once
// The screen as a program outside the game sees it, on X11: a click sent
// through the X server (XTest) and the moment a window's pixels change
// there (XDamage), read back to be sure they did.

#include <QByteArray>
#include <QPoint>
#include <QRect>
#include <memory>

class TelaX11
{
public:
    TelaX11();   // the display of DISPLAY
    ~TelaX11();
    bool ok() const { return FTela != nullptr; }
    // From now on every change of the window's pixels is reported.
    void observa(unsigned long janela);
    // Forgets the changes reported so far.
    void descarta();
    // The pixels of r (window coordinates) as the X server holds them.
    QByteArray le(unsigned long janela, const QRect &r);
    // Pointer to p (screen coordinates), left button down and up.
    void clica(const QPoint &p);
    // The steady clock (ns) when the X server reported a change of the window
    // that touches r, or 0 when none came within ms.
    long long esperaMudanca(unsigned long janela, const QRect &r, int ms);

private:
    struct _XDisplay *FTela = nullptr;
    int FEventoDano = 0;
};
