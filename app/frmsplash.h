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
    // Shows the splash painted, before any message loop runs. The window
    // system may paint it while it is shown; it is painted again only if not.
    void mostraPintado();
    // Advances the bar; it never passes its maximum.
    void passo(int quantidade);
    int posicao() const { return FPosicao; }

    TImage *Image1;
    QLabel *Label1;
    QProgressBar *PB;

protected:
    bool event(QEvent *e) override;

private:
    int larguraCheia(int posicao) const;
    int proximoPixel() const;

    int FPosicao = 0;
    int FAviso = 0;
    int FMaximoDoAviso = -1;
    bool FPintado = false;
};
