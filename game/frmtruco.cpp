/*
 * Shows a modal question about a raise and leaves the answer in three flags. The caller fills
 * FProximaAposta before exec(); showing the window then clears the flags and sets up the middle
 * button from that text. A button, or its letter key, sets one flag and accepts, and the caller
 * reads the flags afterwards. Closing without an answer is blocked in reject() unless
 * fechaSemResposta() has set FLiberado, in which case the three flags stay false.
 */
#include "game/frmtruco.h"

#include "app/controles.h"
#include "app/fontes.h"
#include "assets/imagens.h"
#include "dialogs/botaoglifo.h"
#include "game/regras.h"

#include <QKeyEvent>
#include <QToolButton>

namespace {
QToolButton *botao(QWidget *pai, const char *nome, const QRect &g, const QString &texto, const QString &glifo)
{
    auto *b = new QToolButton(pai);
    b->setObjectName(QLatin1String(nome));
    b->setGeometry(g);
    b->setAutoRaise(true);
    b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    b->setText(texto);
    b->setIcon(imagens::iconeGlifo(glifo));
    b->setIconSize({16, 16});
    // The dialog's face is the grey of a disabled caption.
    cinzaDeTravado(b);
    return b;
}
} // namespace

TfrmTruco::TfrmTruco(QWidget *pai)
    : TDialogo(pai, QStringLiteral("frmTruco"), QStringLiteral("Truco !!"), {321, 93}, QColor(192, 192, 192), true)
{
    lblTruco = criaLabel(this, QStringLiteral("lblTruco"), QStringLiteral("Truco !!"), 116, 6,
                         fonte(Familia::CourierNew, 20, true), Qt::AlignCenter, 98, 27, QStringLiteral("Aposta"));
    pintaLabel(lblTruco, QColor(0, 0, 128));
    Label2 = criaLabel(this, QStringLiteral("Label2"), QStringLiteral("Truco!!"), 10, 40,
                       fonte(Familia::CourierNew, 13, true));
    pintaLabel(Label2, Qt::black);
    Label3 = criaLabel(this, QStringLiteral("Label3"), QStringLiteral("Truco!!"), 223, 41,
                       fonte(Familia::CourierNew, 13, true));
    pintaLabel(Label3, QColor(255, 0, 0));

    // The three arrays run in parallel: index 0 places Image1 at (7, 3) with the picture and
    // description of Copas.
    const QPoint posicoes[] = {{7, 3}, {78, 22}, {285, 25}, {215, 4}};
    const char *naipes[] = {"naipe_copas", "naipe_paus", "naipe_ouros", "naipe_espadas"};
    const char *descricoes[] = {"Copas", "Paus", "Ouros", "Espadas"};
    for (int i = 0; i < 4; ++i) {
        Image[i] = new TImage(this, QStringLiteral("Image%1").arg(i + 1), {posicoes[i], QSize(32, 32)},
                              QLatin1String(descricoes[i]));
        Image[i]->setPicture(imagens::carrega(QLatin1String(naipes[i])));
    }

    btnVem = botao(this, "btnVem", {13, 63, 96, 28}, QStringLiteral("&Vem"), QStringLiteral("glifo_vem"));
    // Created without a caption because FormShow() writes the next level on it at each showing.
    btnMais = botao(this, "btnMais", {115, 63, 96, 28}, QString(), QStringLiteral("glifo_mais"));
    btnCorre = botao(this, "btnCorre", {217, 63, 96, 28}, QStringLiteral("&Correr"), QStringLiteral("glifo_correr"));
    btnVem->setToolTip(QStringLiteral("Aceitar a aposta (tecla V)"));
    btnMais->setToolTip(QStringLiteral("Pedir mais (tecla M)"));
    btnCorre->setToolTip(QStringLiteral("Correr da mão (tecla C)"));
    connect(btnVem, &QToolButton::clicked, this, &TfrmTruco::btnVemClick);
    connect(btnMais, &QToolButton::clicked, this, &TfrmTruco::btnMaisClick);
    connect(btnCorre, &QToolButton::clicked, this, &TfrmTruco::btnCorreClick);
}

void TfrmTruco::showEvent(QShowEvent *e)
{
    FormShow();
    TDialogo::showEvent(e);
}

void TfrmTruco::keyPressEvent(QKeyEvent *e)
{
    QToolButton *b = nullptr;
    // Shift and the keypad modifier are tolerated, so a capital V still answers. With Ctrl or Alt
    // held the key goes to the base class.
    if (!(e->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier))) {
        switch (e->key()) {
        case Qt::Key_V:
            b = btnVem;
            break;
        case Qt::Key_M:
            b = btnMais;
            break;
        case Qt::Key_C:
            b = btnCorre;
            break;
        }
    }
    if (!b) {
        TDialogo::keyPressEvent(e);
        return;
    }
    // A disabled answer (no raise above Doze) takes no key either.
    if (b->isEnabled())
        b->click();
}

// The same dialog object serves one raise after another, so the previous answer must be wiped
// here. FLiberado is reset too, or one forced close would let Esc dismiss later raises.
void TfrmTruco::FormShow()
{
    FVem = false;
    FMais = false;
    FCorre = false;
    FLiberado = false;
    // An empty text means there is no higher level to ask for, leaving only accepting or running.
    if (FProximaAposta.isEmpty()) {
        btnMais->setText(QStringLiteral("Nenhum"));
        btnMais->setEnabled(false);
    } else {
        btnMais->setText(FProximaAposta);
        btnMais->setEnabled(true);
    }
    lblTruco->setText(regras::tituloResposta(FProximaAposta));
    btnVem->setFocus();
}

void TfrmTruco::btnVemClick()
{
    FVem = true;
    accept();
}

void TfrmTruco::btnMaisClick()
{
    FMais = true;
    accept();
}

void TfrmTruco::btnCorreClick()
{
    FCorre = true;
    accept();
}

// Ends a running exec() with no flag set, so its caller finds no answer to act on. A hidden dialog
// is left alone.
void TfrmTruco::fechaSemResposta()
{
    if (!isVisible())
        return;
    FLiberado = true;
    TDialogo::reject();
}

void TfrmTruco::reject()
{
    // Esc and the close box are no answer.
    if (FLiberado)
        TDialogo::reject();
}
