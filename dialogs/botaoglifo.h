#pragma once
// Push button with an 18 x 18 glyph and its greyed image for the disabled
// state. It never turns itself into the default button.

#include <QRect>
#include <QString>

class QPushButton;
class QWidget;

// A locked button's caption greyed, yet readable on any button face, as the
// board's push buttons show it.
void cinzaDeTravado(QWidget *botao);

QPushButton *criaBotaoGlifo(QWidget *pai, const QString &nome, const QString &texto, const QRect &geometria,
                            const QString &glifo);
