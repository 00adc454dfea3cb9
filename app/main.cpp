#include "app/frmprincipal.h"
#include "app/programa.h"
#include "app/tela.h"
#include "assets/imagens.h"

#include <QApplication>
#include <QIcon>
#include <cstdio>

int main(int argc, char *argv[])
{
    const QString problema = problemaDaTela(argc, argv);
    if (!problema.isEmpty()) {
        std::fprintf(stderr, "%s\n", (QStringLiteral("Não foi possível abrir a tela: ") + problema).toLocal8Bit().constData());
        return 1;
    }
    preparaTela();
    QApplication app(argc, argv);
    app.setWindowIcon(QIcon(imagens::carrega(QStringLiteral("bandeira"))));
    // The program ends with its main window, never with a dialog.
    app.setQuitOnLastWindowClosed(false);
    Programa programa(ambienteDoPrograma());
    QObject::connect(programa.frmPrincipal, &TfrmPrincipal::fechada, &app, &QCoreApplication::quit);
    programa.frmPrincipal->mostraMaximizada();
    return app.exec();
}
