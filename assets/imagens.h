#pragma once

#include <QIcon>
#include <QPixmap>
#include <QString>

#include <utility>

// Pictures embedded with the resource system (assets/*.svg).
namespace imagens {

// Renders the embedded picture `nome` (e.g. "perso3", "ferramenta0") at its own size.
// Returns a null pixmap, with a warning, when there is no such picture.
QPixmap carrega(const QString &nome);

// Left and right halves of a two-state glyph: {enabled, disabled}.
std::pair<QPixmap, QPixmap> glifo(const QString &nome);

// A button's icon from a two-state glyph: its left half, and the right half when disabled.
QIcon iconeGlifo(const QString &nome);

}  // namespace imagens
