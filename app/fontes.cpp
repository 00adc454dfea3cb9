/*
 * Maps a family to a list of font names, tried in order, and converts points to whole pixels.
 */
#include "app/fontes.h"

#include <QStringList>

QFont fonte(Familia familia, int alturaPixels, bool negrito)
{
    QFont f;
    switch (familia) {
    case Familia::MSSansSerif:
        f.setFamilies(QStringList() << QStringLiteral("Liberation Sans") << QStringLiteral("Arial") << QStringLiteral("sans-serif"));
        break;
    case Familia::CourierNew:
        f.setFamilies(QStringList() << QStringLiteral("Liberation Mono") << QStringLiteral("Courier New") << QStringLiteral("monospace"));
        break;
    case Familia::TimesNewRoman:
        f.setFamilies(QStringList() << QStringLiteral("Liberation Serif") << QStringLiteral("Times New Roman") << QStringLiteral("serif"));
        break;
    }
    f.setPixelSize(alturaPixels);
    f.setBold(negrito);
    return f;
}

int pixelsDePontos(int pontos)
{
    // Adding 36, half of 72, rounds to nearest: 8 points give 804 / 72 = 11 pixels, 7 points 708 /
    // 72 = 9.
    return (pontos * 96 + 36) / 72;
}
