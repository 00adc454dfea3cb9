/*
 * Builds a modal dialog of fixed size, with its name, title, font and background set once in the
 * constructor, and centres it on its screen whenever it is shown.
 */
#include "app/dialogo.h"

#include "app/fontes.h"

#include <QScreen>

TDialogo::TDialogo(QWidget *pai, const QString &nome, const QString &titulo, QSize cliente, const QColor &cor,
                   bool janelaFerramenta)
    : QDialog(pai, (janelaFerramenta ? Qt::Tool : Qt::Dialog) | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                       | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint)
{
    setObjectName(nome);
    setWindowTitle(titulo);
    setAccessibleName(titulo);
    setFixedSize(cliente);
    setFont(fonte(Familia::MSSansSerif, pixelsDePontos(8)));
    QPalette pal = palette();
    pal.setColor(QPalette::Window, cor);
    setPalette(pal);
    setAutoFillBackground(true);
    setModal(true);
}

void TDialogo::showEvent(QShowEvent *e)
{
    // rect() starts at the origin, so taking its centre from the screen's gives the top-left
    // corner that move() expects.
    if (const QScreen *tela = screen())
        move(tela->availableGeometry().center() - rect().center());
    QDialog::showEvent(e);
}
