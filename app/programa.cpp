#include "app/programa.h"

#include "app/barramento.h"
#include "app/controles.h"
#include "app/estilo.h"
#include "app/fontesdosistema.h"
#include "app/frmprincipal.h"
#include "app/frmsplash.h"
#include "app/tela.h"
#include "app/traducao.h"
#include "assets/imagens.h"
#include "dialogs/frmcomojogar.h"
#include "dialogs/frmconfigura.h"
#include "dialogs/frmsobre.h"
#include "game/frmcorta.h"
#include "game/frmtruco.h"

#include <QApplication>
#include <QIcon>
#include <QProgressBar>
#include <QStyleFactory>
#include <memory>

Programa::Programa(const Ambiente &ambiente)
{
    instalaTraducaoDoQt();
    instalaAcessibilidade();
    const imagens::Antecipa antecipa;
    auto splash = std::make_unique<TfrmSplash>();
    splash->PB->setMaximum(70000);
    // The message loop is not running yet: the splash is painted now.
    splash->mostraPintado();

    for (int i = 0; i < 1000; ++i)
        splash->passo(1);
    splash->passo(9000);

    FPrincipal = std::make_unique<TfrmPrincipal>(ambiente);
    frmPrincipal = FPrincipal.get();
    splash->passo(9000);
    frmComoJogar = new TfrmComoJogar(frmPrincipal);
    splash->passo(9000);
    frmConfigura = new TfrmConfigura(frmPrincipal);
    frmSobre = new TfrmSobre(frmPrincipal);
    splash->passo(9000);
    frmCorta = new TfrmCorta(frmPrincipal);
    splash->passo(9000);
    frmTruco = new TfrmTruco(frmPrincipal);
    splash->passo(9000);
    frmPrincipal->setDialogos(frmComoJogar, frmConfigura, frmSobre, frmCorta, frmTruco);

    frmComoJogar->Image3->setPicture(splash->Image1->picture());

    QProgressBar *pb = splash->PB;
    if (pb->maximum() >= splash->posicao()) {
        const int passos = pb->maximum() - splash->posicao() + 1;
        for (int i = 0; i < passos; ++i)
            splash->passo(1);
    }
    posicaoFinalSplash = pb->value();
    splash->hide();
}

// Defined here, where TfrmPrincipal is complete: the unique_ptr cannot delete the type the header
// only declares.
Programa::~Programa() = default;

int rodaPrograma(int argc, char *argv[], const QString &pasta, const std::function<void(Programa &)> &criado)
{
    // Must precede the QApplication, whose start-up messages it holds back; the reset after it
    // passes them on.
    auto tela = std::make_unique<GuardaTela>(argc, argv);
    preparaTela();
    auto barramento = std::make_unique<AntecipaBarramento>();
    auto fontes = std::make_unique<AntecipaFontes>();
    QApplication app(argc, argv);
    fontes.reset();
    tela.reset();
    // The style gets a newly created base, not the one in use, which setStyle may delete.
    app.setStyle(new EstiloTruco(QStyleFactory::create(QApplication::style()->name())));
    app.setWindowIcon(QIcon(imagens::carrega(QStringLiteral("bandeira"))));
    // The program ends with its main window, never with a dialog.
    app.setQuitOnLastWindowClosed(false);
    Ambiente ambiente = ambienteDoPrograma();
    if (!pasta.isEmpty())
        ambiente.pastaPrograma = ambiente.pastaPreferencias = pasta;
    // Declared after app, so the windows are destroyed before the QApplication they need.
    Programa programa(ambiente);
    barramento.reset();
    // Connected before the hook and the first show, so no closing is missed; with the automatic
    // quit off, this signal ends the loop.
    QObject::connect(programa.frmPrincipal, &TfrmPrincipal::fechada, &app, &QCoreApplication::quit);
    if (criado)
        criado(programa);
    programa.frmPrincipal->mostraMaximizada();
    return app.exec();
}
