// What a blind player needs from the board: the announcer of the table's
// moments and the screen readers' view of the controls, kept in one place.
#include "app/frmprincipal.h"

#include "app/controles.h"
#include "app/locutor.h"

#include <QAccessible>
#include <QFrame>
#include <QLabel>
#include <QPushButton>

void TfrmPrincipal::ligaLeitor()
{
    Locutor = new TLocutor(AreaCliente, SB, [this] { return FSessao->apelidoOponente(); });

    // Pictures and lines that only decorate say nothing a player needs.
    for (TImage *led : Led)
        marcaDecoracao(led);
    for (TImage *led : LedD)
        marcaDecoracao(led);
    for (QWidget *w : {static_cast<QWidget *>(Bevel1), static_cast<QWidget *>(Bevel3), static_cast<QWidget *>(Bevel4),
                       static_cast<QWidget *>(Bevel5), static_cast<QWidget *>(Bevel6), static_cast<QWidget *>(Image2),
                       static_cast<QWidget *>(Label7), static_cast<QWidget *>(Label8)})
        marcaDecoracao(w);
    for (QFrame *separador : ToolBar1->findChildren<QFrame *>(Qt::FindDirectChildrenOnly))
        marcaDecoracao(separador);
    marcaGrupo(ToolBar1, QAccessible::ToolBar);

    marcaPlacar(lblPontos1, true);
    marcaPlacar(lblPontos2, false);

    // The turned card follows the own cards in the Tab order.
    tombCarta->setFocusPolicy(Qt::StrongFocus);
    setTabOrder(suaCarta3, tombCarta);
    setTabOrder(tombCarta, btnTruco);
}
