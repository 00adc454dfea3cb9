#include "app/modais.h"

#include <QApplication>
#include <QEvent>
#include <QWindow>
#include <private/qguiapplication_p.h>

// The board's own top-level window for `w`: one of its dialogs or boxes.
QWidget *TModais::doTabuleiro(const QWindow *w) const
{
    for (QWidget *j : QApplication::topLevelWidgets()) {
        if (j->windowHandle() != w)
            continue;
        for (QWidget *p = j->parentWidget(); p; p = p->parentWidget())
            if (p == FJanela)
                return j;
    }
    return nullptr;
}

// Qt fixes a window's modality when it is shown; changing it means hiding the
// window, which would end a dialog's exec(). Its entry in the list of modal
// windows is what blocks the others, so that entry is what is taken out and
// put back.
void TModais::soltaVisiveis()
{
    // Newest first in Qt's list.
    const QWindowList modais = QGuiApplicationPrivate::instance()->modalWindowList;
    for (auto i = modais.crbegin(); i != modais.crend(); ++i) {
        QWidget *j = (*i)->isVisible() ? doTabuleiro(*i) : nullptr;
        if (!j)
            continue;
        QGuiApplicationPrivate::hideModalWindow(*i);
        if (FSoltas.contains(j))
            continue;
        FSoltas.append(j);
        // The dialog's key presses reach the board's shortcuts too.
        for (const QPointer<QAction> &a : FAcoes)
            if (a)
                j->addAction(a);
    }
}

void TModais::solta()
{
    if (!FAtivo)
        qApp->installEventFilter(this);
    FAtivo = true;
    soltaVisiveis();
}

void TModais::prende()
{
    if (!FAtivo)
        return;
    FAtivo = false;
    qApp->removeEventFilter(this);
    // Oldest first, so the newest ends on top of Qt's list.
    for (const QPointer<QWidget> &j : std::exchange(FSoltas, {})) {
        if (!j)
            continue;
        for (const QPointer<QAction> &a : FAcoes)
            if (a)
                j->removeAction(a);
        if (j->isVisible() && j->isModal() && j->windowHandle())
            QGuiApplicationPrivate::showModalWindow(j->windowHandle());
    }
}

bool TModais::eventFilter(QObject *alvo, QEvent *e)
{
    // A window joins the modal list only after its show event: let go of it then.
    if (e->type() == QEvent::Show && alvo->isWidgetType() && static_cast<QWidget *>(alvo)->isWindow())
        QMetaObject::invokeMethod(this, [this] {
            if (FAtivo)
                soltaVisiveis();
        }, Qt::QueuedConnection);
    return false;
}
