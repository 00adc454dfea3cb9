/*
 * Shows the contact address as a label and turns raw mouse events into the MouseMove and Click
 * signals. A window can answer them with setRealce and abreEmail, which builds the link from the
 * label's own text.
 */
#include "dialogs/labelemail.h"

#include "app/fontes.h"
#include "dialogs/contato.h"

#include <QDesktopServices>
#include <QMouseEvent>
#include <QUrl>

TLabelEmail::TLabelEmail(QWidget *pai, const QRect &geometria) : QLabel(EmailContato, pai)
{
    setObjectName(QStringLiteral("lblEmail"));
    setAccessibleName(QStringLiteral("E-mail de contato: ") + EmailContato);
    setTextFormat(Qt::PlainText);
    setFont(fonte(Familia::MSSansSerif, pixelsDePontos(8)));
    setGeometry(geometria);
    // Without tracking, Qt sends moves only while a button is held, and hovering would not be
    // reported.
    setMouseTracking(true);
    setRealce(false);
}

void TLabelEmail::setRealce(bool aceso)
{
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, aceso ? Amarelo : Branco);
    setPalette(pal);
}

QColor TLabelEmail::cor() const
{
    return palette().color(QPalette::WindowText);
}

void TLabelEmail::mouseMoveEvent(QMouseEvent *e)
{
    const QPoint p = e->position().toPoint();
    emit MouseMove(p.x(), p.y());
}

void TLabelEmail::mousePressEvent(QMouseEvent *e)
{
    FPressionado = e->button() == Qt::LeftButton;
}

void TLabelEmail::mouseReleaseEvent(QMouseEvent *e)
{
    // A click needs both the left press and the release here; dragging off before letting go
    // cancels it.
    const bool clique = FPressionado && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint());
    FPressionado = false;
    if (clique)
        emit Click();
}

void abreEmail(const TLabelEmail *label)
{
    QDesktopServices::openUrl(QUrl(contato::link(label->text())));
}
