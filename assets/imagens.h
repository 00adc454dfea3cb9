#pragma once

#include <QIcon>
#include <QPixmap>
#include <QString>

#include <thread>
#include <utility>
#include <vector>

// Pictures embedded with the resource system (assets/*.svg, rendered into
// raw pixels when the program is built).
namespace imagens {

// While it lives, the pictures not rendered yet are rendered on other threads,
// the splash first, so that carrega finds them ready. Its end waits for them.
class Antecipa
{
public:
    Antecipa();
    ~Antecipa();
    Antecipa(const Antecipa &) = delete;
    Antecipa &operator=(const Antecipa &) = delete;

private:
    std::vector<std::jthread> FObreiros;
};

// Renders the embedded picture `nome` (e.g. "perso3", "ferramenta0") at its own size.
// Returns a null pixmap, with a warning, when there is no such picture.
QPixmap carrega(const QString &nome);

// Left and right halves of a two-state glyph: {enabled, disabled}.
std::pair<QPixmap, QPixmap> glifo(const QString &nome);

// A button's icon from a two-state glyph: its left half, and the right half when disabled.
QIcon iconeGlifo(const QString &nome);

}  // namespace imagens
