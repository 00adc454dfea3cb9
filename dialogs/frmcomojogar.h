#pragma once
// How to play: the rules text under the title picture, the slogan between
// two flags and the contact e-mail label.

#include "app/dialogo.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;
class TImage;
class TLabelEmail;

class TfrmComoJogar : public TDialogo
{
    Q_OBJECT
public:
    explicit TfrmComoJogar(QWidget *pai);

    void btnOKClick();
    void lblEmailMouseMove(int X, int Y);
    void lblEmailClick();
    void FormMouseMove();
    void txtDadosMouseMove();

    TImage *Image3;   // receives the splash picture at start-up
    TImage *Image1;
    QLabel *Label2;
    TImage *Image2;
    QPlainTextEdit *txtDados;
    TLabelEmail *lblEmail;
    QPushButton *btnOK;

protected:
    bool eventFilter(QObject *objeto, QEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
};
