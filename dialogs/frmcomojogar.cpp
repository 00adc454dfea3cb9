/*
 * Builds the how-to-play window and runs it as a modal form closed by OK. Two things depend on
 * where the user is: the e-mail label lights up while the pointer is inside it, and OK is the
 * default button while the rules text lacks the focus. Pointer moves reach the colour logic by
 * three paths: the label's own signal, the form's move event, and the event filter on the text
 * box.
 */
#include "dialogs/frmcomojogar.h"

#include "app/controles.h"
#include "app/fontes.h"
#include "assets/imagens.h"
#include "dialogs/botaoglifo.h"
#include "dialogs/contato.h"
#include "dialogs/labelemail.h"
#include "dialogs/instrucoes.h"

#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>

TfrmComoJogar::TfrmComoJogar(QWidget *pai)
    : TDialogo(pai, QStringLiteral("frmComoJogar"), QStringLiteral("Como Se Joga..."), {342, 449}, QColor(0, 128, 0))
{
    // Without tracking, move events come only while a button is held, and the label would stay lit
    // after the pointer left it.
    setMouseTracking(true);

    Image3 = new TImage(this, QStringLiteral("Image3"), {7, 2, 327, 173}, QStringLiteral("Título do jogo: Truco"));
    Image3->setAutoSize(false);

    const QPixmap bandeira = imagens::carrega(QStringLiteral("bandeira"));
    Image1 = new TImage(this, QStringLiteral("Image1"), {48, 179, 32, 20}, QStringLiteral("Bandeira do Brasil"));
    Image2 = new TImage(this, QStringLiteral("Image2"), {269, 179, 32, 20}, QStringLiteral("Bandeira do Brasil"));
    for (TImage *i : {Image1, Image2}) {
        i->setAutoSize(false);
        i->setPicture(bandeira);
    }

    // The caption sizes itself: Liberation Sans is wider than the layout's font.
    Label2 = criaLabel(this, QStringLiteral("Label2"), QStringLiteral("Vortexa 91  - Totalmente Brasileiro"), 92, 183,
                       fonte(Familia::MSSansSerif, pixelsDePontos(8)));
    pintaLabel(Label2, Qt::black);

    txtDados = new QPlainTextEdit(this);
    txtDados->setObjectName(QStringLiteral("txtDados"));
    txtDados->setAccessibleName(QStringLiteral("Regras do jogo"));
    txtDados->setGeometry(2, 202, 337, 212);
    txtDados->setFont(fonte(Familia::CourierNew, pixelsDePontos(8)));
    txtDados->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    txtDados->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtDados->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    txtDados->setPlainText(instrucoes::texto());
    // Read-only comes first because it resets the interaction flags; the next line then adds
    // selection by keyboard.
    txtDados->setReadOnly(true);
    txtDados->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // Both colours are set together, so a dark desktop theme cannot leave light text on the white
    // page.
    QPalette pal = txtDados->palette();
    pal.setColor(QPalette::Base, Qt::white);
    pal.setColor(QPalette::Text, Qt::black);
    txtDados->setPalette(pal);
    // The viewport, not the text box around it, receives the mouse, so it needs its own tracking
    // and filter. The second filter, on the box itself, sees the focus changes.
    txtDados->viewport()->setMouseTracking(true);
    txtDados->viewport()->installEventFilter(this);
    txtDados->installEventFilter(this);

    lblEmail = new TLabelEmail(this, {222, 415, 113, 13});

    btnOK = criaBotaoGlifo(this, QStringLiteral("btnOK"), QStringLiteral("OK"), {119, 419, 88, 26},
                           QStringLiteral("glifo_ok"));
    btnOK->setDefault(true);

    // Moving over these leaves the e-mail colour as it is.
    for (QWidget *w : std::initializer_list<QWidget *>{Image3, Image1, Image2, Label2, btnOK})
        w->setAttribute(Qt::WA_NoMousePropagation);

    setTabOrder(btnOK, txtDados);
    btnOK->setFocus();

    connect(btnOK, &QPushButton::clicked, this, &TfrmComoJogar::btnOKClick);
    connect(lblEmail, &TLabelEmail::MouseMove, this, &TfrmComoJogar::lblEmailMouseMove);
    connect(lblEmail, &TLabelEmail::Click, this, &TfrmComoJogar::lblEmailClick);
}

void TfrmComoJogar::btnOKClick()
{
    accept();
}

void TfrmComoJogar::lblEmailMouseMove(int X, int Y)
{
    // X and Y are relative to the label: with its width of 113, columns 1 to 111 light it and 0
    // and 112 turn it off.
    lblEmail->setRealce(contato::realcado(X, Y, lblEmail->width(), lblEmail->height()));
}

void TfrmComoJogar::lblEmailClick()
{
    abreEmail(lblEmail);
}

void TfrmComoJogar::FormMouseMove()
{
    lblEmail->setRealce(false);
}

void TfrmComoJogar::txtDadosMouseMove()
{
    lblEmail->setRealce(false);
}

bool TfrmComoJogar::eventFilter(QObject *objeto, QEvent *e)
{
    if (objeto == txtDados->viewport() && e->type() == QEvent::MouseMove)
        txtDadosMouseMove();
    // The text box keeps Enter to itself: OK is the default button only
    // while the focus is elsewhere.
    if (objeto == txtDados && e->type() == QEvent::FocusIn)
        btnOK->setDefault(false);
    if (objeto == txtDados && e->type() == QEvent::FocusOut)
        btnOK->setDefault(true);
    // The filter only watches; the events go on to the text box, so selecting and scrolling still
    // work.
    return TDialogo::eventFilter(objeto, e);
}

void TfrmComoJogar::keyPressEvent(QKeyEvent *e)
{
    // No cancel button: Esc closes nothing.
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
        // Accepting the key here keeps it from QDialog, which would reject the dialog on Esc.
        e->accept();
        return;
    }
    TDialogo::keyPressEvent(e);
}

void TfrmComoJogar::mouseMoveEvent(QMouseEvent *)
{
    FormMouseMove();
}
