#pragma once
// The contact e-mail label: white MS Sans Serif caption that the windows turn
// yellow on hover and whose click opens the mail link. It reports moves and
// clicks; the windows decide.

#include <QLabel>

class TLabelEmail : public QLabel
{
    Q_OBJECT
public:
    static inline const QColor Branco{255, 255, 255};
    static inline const QColor Amarelo{255, 255, 0};

    TLabelEmail(QWidget *pai, const QRect &geometria);
    void setRealce(bool aceso);
    QColor cor() const;

signals:
    void MouseMove(int X, int Y);
    void Click();

protected:
    void mouseMoveEvent(QMouseEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;

private:
    bool FPressionado = false;
};

// Hands the label's mail link to the desktop; the result is ignored.
void abreEmail(const TLabelEmail *label);
