// Keyboard play: each key of the board does what a click on its control does,
// only when that click could be made, and never while a text box has the focus.
#include "app/frmprincipal.h"

#include "app/controles.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <functional>

namespace {
// Watches the keys that reach the window after the focused control left them.
class TecladoMesa : public QObject
{
public:
    TecladoMesa(QObject *pai, std::function<bool(const QKeyEvent *)> trata) : QObject(pai), FTrata(std::move(trata)) {}

protected:
    bool eventFilter(QObject *, QEvent *e) override
    {
        return e->type() == QEvent::KeyPress && FTrata(static_cast<QKeyEvent *>(e));
    }

private:
    std::function<bool(const QKeyEvent *)> FTrata;
};

bool recebeTexto(const QWidget *w)
{
    if (qobject_cast<const QLineEdit *>(w))
        return true;
    const auto *memo = qobject_cast<const QPlainTextEdit *>(w);
    return memo && !memo->isReadOnly();
}

bool clica(QAbstractButton *b)
{
    if (!b->isEnabled() || !b->isVisible())
        return false;
    b->click();
    return true;
}
} // namespace

void TfrmPrincipal::ligaTeclado()
{
    installEventFilter(new TecladoMesa(this, [this](const QKeyEvent *e) { return teclaDaMesa(e); }));

    btnTruco->setToolTip(btnTruco->toolTip() + QStringLiteral(" (tecla T)"));
    btnCorrer->setToolTip(btnCorrer->toolTip() + QStringLiteral(" (tecla C)"));
    btnEncobre->setToolTip(btnEncobre->toolTip() + QStringLiteral(" (tecla E)"));
    btnNovoJogo->setToolTip(btnNovoJogo->toolTip() + QStringLiteral(" (tecla N)"));

    // The board itself holds the focus between plays, so that a key never
    // lands in a text box by accident.
    AreaCliente->setFocusPolicy(Qt::StrongFocus);
    const std::array<TImage *, 3> sua = {suaCarta1, suaCarta2, suaCarta3};
    for (int i = 0; i < 3; ++i) {
        sua[i]->setFocusPolicy(Qt::StrongFocus);
        sua[i]->setToolTip(QStringLiteral("Jogar esta carta (tecla %1)").arg(i + 1));
    }
    const QList<QWidget *> ordem = {AreaCliente, suaCarta1, suaCarta2, suaCarta3, btnTruco, btnCorrer,
                                    btnEncobre, txtChat, txtServidor, Chat1, Chat2};
    for (int i = 1; i < ordem.size(); ++i)
        setTabOrder(ordem[i - 1], ordem[i]);
    AreaCliente->setFocus();
}

bool TfrmPrincipal::teclaDaMesa(const QKeyEvent *e)
{
    if (recebeTexto(focusWidget()))
        return false;
    // Ctrl and Alt combinations belong to the menus and the mnemonics.
    if (e->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier))
        return false;
    const std::array<TImage *, 3> sua = {suaCarta1, suaCarta2, suaCarta3};
    auto joga = [](TImage *carta) {
        const bool pode = carta->isEnabled() && carta->isVisible();
        carta->click();
        return pode;
    };
    switch (e->key()) {
    case Qt::Key_1:
    case Qt::Key_2:
    case Qt::Key_3:
        return joga(sua[e->key() - Qt::Key_1]);
    case Qt::Key_T:
        return clica(btnTruco);
    case Qt::Key_C:
        return clica(btnCorrer);
    case Qt::Key_E:
        return clica(btnEncobre);
    case Qt::Key_N:
        return clica(btnNovoJogo);
    }
    return false;
}

bool TfrmPrincipal::focusNextPrevChild(bool proximo)
{
    // A card just played, or a control the turn lock just disabled, hands the
    // focus back to the board rather than to the next control, a text box maybe.
    QWidget *foco = focusWidget();
    if (foco && foco != AreaCliente && AreaCliente->isAncestorOf(foco) && (!foco->isEnabled() || foco->isHidden())) {
        AreaCliente->setFocus(Qt::OtherFocusReason);
        return true;
    }
    return QMainWindow::focusNextPrevChild(proximo);
}
