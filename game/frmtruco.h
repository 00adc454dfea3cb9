#pragma once

#include "app/dialogo.h"

#include <array>

class QLabel;
class QToolButton;
class TImage;

// Answer to a raise: accept ("Vem"), raise once more, or run. It only closes
// with an answer, so the raiser never waits for ever.
class TfrmTruco : public TDialogo
{
    Q_OBJECT
public:
    explicit TfrmTruco(QWidget *pai);

    void FormShow();
    void btnVemClick();
    void btnMaisClick();
    void btnCorreClick();
    // Closes the dialog with no answer: the connection it answered has ended.
    void fechaSemResposta();

    QString FProximaAposta;
    bool FVem = false;
    bool FMais = false;
    bool FCorre = false;

    QLabel *lblTruco, *Label2, *Label3;
    std::array<TImage *, 4> Image{};
    QToolButton *btnVem, *btnMais, *btnCorre;

public slots:
    void reject() override;

protected:
    void showEvent(QShowEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;

private:
    bool FLiberado = false;
};
