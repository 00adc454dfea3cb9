/*
 * Keeps a connection of its own to the X server, so clicks and pixel changes are seen as any other
 * client would see them. A measurement calls observa once for the window, then descarta before a
 * click, or esperaMudanca could answer with an earlier change. Everything after construction needs
 * the display that ok() confirms.
 */
#include "tela_x11.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>

#include <chrono>
#include <poll.h>

namespace {
long long agora()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
} // namespace

TelaX11::TelaX11()
{
    FTela = XOpenDisplay(nullptr);
    int erro = 0, maior = 0, menor = 0, evento = 0;
    // Lacking either extension, the connection is closed again and ok() is false.
    if (FTela && (!XDamageQueryExtension(FTela, &FEventoDano, &erro) || !XTestQueryExtension(FTela, &evento, &erro, &maior, &menor))) {
        XCloseDisplay(FTela);
        FTela = nullptr;
    }
}

TelaX11::~TelaX11()
{
    if (FTela)
        XCloseDisplay(FTela);
}

void TelaX11::observa(unsigned long janela)
{
    // Raw rectangles report every change; the other levels hold back areas already damaged until
    // the damage is subtracted.
    XDamageCreate(FTela, janela, XDamageReportRawRectangles);
    XSync(FTela, False);
}

void TelaX11::descarta()
{
    // The round trip brings in events the server has already produced, so the loop drops those
    // too.
    XSync(FTela, False);
    while (XPending(FTela)) {
        XEvent e;
        XNextEvent(FTela, &e);
    }
}

QByteArray TelaX11::le(unsigned long janela, const QRect &r)
{
    XImage *imagem = XGetImage(FTela, janela, r.x(), r.y(), unsigned(r.width()), unsigned(r.height()), AllPlanes, ZPixmap);
    if (!imagem)
        return {};
    QByteArray pixels(imagem->data, qsizetype(imagem->bytes_per_line) * imagem->height);
    XDestroyImage(imagem);
    return pixels;
}

void TelaX11::clica(const QPoint &p)
{
    XTestFakeMotionEvent(FTela, -1, p.x(), p.y(), CurrentTime);
    XTestFakeButtonEvent(FTela, 1, True, CurrentTime);
    XTestFakeButtonEvent(FTela, 1, False, CurrentTime);
    XFlush(FTela);
}

long long TelaX11::esperaMudanca(unsigned long janela, const QRect &r, int ms)
{
    const long long fim = agora() + ms * 1000000LL;
    for (;;) {
        while (XPending(FTela)) {
            XEvent e;
            XNextEvent(FTela, &e);
            if (e.type != FEventoDano + XDamageNotify)
                continue;
            const auto &d = reinterpret_cast<const XDamageNotifyEvent &>(e);
            if (d.drawable == janela && r.intersects(QRect(d.area.x, d.area.y, d.area.width, d.area.height)))
                return agora();
        }
        const long long resta = fim - agora();
        if (resta <= 0)
            return 0;
        // Rounded up: with 0.4 ms left poll waits 1 ms, where 0 would spin until the deadline.
        pollfd f{ConnectionNumber(FTela), POLLIN, 0};
        poll(&f, 1, int(resta / 1000000) + 1);
    }
}
