#pragma once
// The layout names three Windows fonts; Debian's metric-compatible Liberation
// fonts stand in for them. Heights are in pixels, as the layout gives them.

#include <QFont>

enum class Familia { MSSansSerif, CourierNew, TimesNewRoman };

QFont fonte(Familia familia, int alturaPixels, bool negrito = false);

// Pixel height of a point size at 96 dpi, rounded as the layout's designer did.
int pixelsDePontos(int pontos);
