#pragma once
// The borderless window shown while the other windows are created.

#include <QWidget>

class QLabel;
class QProgressBar;
class TImage;

class TfrmSplash : public QWidget
{
    Q_OBJECT
public:
    TfrmSplash();
    // Advances the bar; it never passes its maximum.
    void passo(int quantidade);
    int posicao() const { return FPosicao; }

    TImage *Image1;
    QLabel *Label1;
    QProgressBar *PB;

private:
    int larguraCheia(int posicao) const;
    int proximoPixel() const;

    int FPosicao = 0;
    int FAviso = 0;
    int FMaximoDoAviso = -1;
};
