#pragma once
// About box: the credits roll up a drum of 20 rows on black, carried by two
// timers; the flag, the contact e-mail label and OK below.

#include "app/dialogo.h"

#include <array>

class QLabel;
class QPushButton;
class QTimer;
class TImage;
class TLabelEmail;

class TfrmSobre : public TDialogo
{
    Q_OBJECT
    friend struct EspiaSobre;

public:
    explicit TfrmSobre(QWidget *pai);

    void FormCreate();
    void FormShow();
    void FormActivate();
    void FormHide();
    void Timer1Timer();
    void Timer2Timer();
    void btnOKClick();
    void lblEmailMouseMove(int X, int Y);
    void lblEmailClick();
    void FormMouseMove();

    std::array<QLabel *, 20> lblAnim{};   // lblAnim1 (top) .. lblAnim20 (bottom)
    TImage *Image2;
    TLabelEmail *lblEmail;
    QPushButton *btnOK;
    QTimer *Timer1;
    QTimer *Timer2;

protected:
    void showEvent(QShowEvent *e) override;
    void hideEvent(QHideEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;

private:
    qint32 FPosicao1 = 0;
    qint32 FPosicao2 = 0;
    qint32 FLinha1 = 1;
    qint32 FLinha2 = 2;
    std::array<QString, 15> FCreditos;    // [1..13]; [14] stays empty
};
