#pragma once
// While the connection is lost the board must stay reachable: Desconectar, F4
// and closing the program work whatever dialog is open. The board's open
// dialogs stay on screen and keep their answers; they only stop blocking the
// other windows until the connection is back or the match is over.

#include <QAction>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QWidget>

class TModais : public QObject
{
public:
    explicit TModais(QWidget *janela) : QObject(janela), FJanela(janela) {}
    // An action whose shortcut works from the let-go dialogs as well.
    void alcanca(QAction *acao) { FAcoes.append(acao); }
    // Every modal window of the board's, shown now or later, stops blocking.
    void solta();
    // The ones still on screen block again.
    void prende();

protected:
    bool eventFilter(QObject *alvo, QEvent *e) override;

private:
    void soltaVisiveis();
    QWidget *doTabuleiro(const QWindow *w) const;

    QWidget *FJanela;
    bool FAtivo = false;
    QList<QPointer<QWidget>> FSoltas;   // oldest first
    QList<QPointer<QAction>> FAcoes;
};
