#include "app/frmprincipal.h"
#include "app/programa.h"
#include "assets/imagens.h"

#include <QApplication>
#include <QIcon>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    app.setWindowIcon(QIcon(imagens::carrega(QStringLiteral("bandeira"))));
    // The program ends with its main window, never with a dialog.
    app.setQuitOnLastWindowClosed(false);
    Programa programa(ambienteDoPrograma());
    QObject::connect(programa.frmPrincipal, &TfrmPrincipal::fechada, &app, &QCoreApplication::quit);
    programa.frmPrincipal->mostraMaximizada();
    return app.exec();
}
