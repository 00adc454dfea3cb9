#pragma once
// Base of the program's dialogs: fixed client size, centred on the screen,
// the layout's font and colour, close box only. Shown modally.

#include <QDialog>

class TDialogo : public QDialog
{
    Q_OBJECT
public:
    TDialogo(QWidget *pai, const QString &nome, const QString &titulo, QSize cliente, const QColor &cor,
             bool janelaFerramenta = false);

protected:
    void showEvent(QShowEvent *e) override;
};
