#pragma once
// One running copy of the game: the main window and its five dialogs.

#include "app/ambiente.h"

#include <functional>
#include <memory>

class TfrmComoJogar;
class TfrmConfigura;
class TfrmCorta;
class TfrmPrincipal;
class TfrmSobre;
class TfrmTruco;

class Programa
{
public:
    // Runs the start-up: splash with its progress bar, the six windows in
    // their order, the splash picture handed to the how-to-play window.
    explicit Programa(const Ambiente &ambiente);
    ~Programa();

    TfrmPrincipal *frmPrincipal = nullptr;
    TfrmComoJogar *frmComoJogar = nullptr;
    TfrmConfigura *frmConfigura = nullptr;
    TfrmSobre *frmSobre = nullptr;
    TfrmCorta *frmCorta = nullptr;
    TfrmTruco *frmTruco = nullptr;

    // Where the splash's bar stood when it was removed.
    int posicaoFinalSplash = 0;

private:
    std::unique_ptr<TfrmPrincipal> FPrincipal;
};

// The whole run of the program, from the check of the display to the end of
// the message loop. Measurements pass another program folder and a hook that
// runs once the windows exist, before the main one shows.
int rodaPrograma(int argc, char *argv[], const QString &pasta = {},
                 const std::function<void(Programa &)> &criado = {});
