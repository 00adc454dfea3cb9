// The game's own start-up, as its main() runs it, up to the main window shown,
// activated and set up. Prints the "pronto" line and keeps running until killed.
// ./bench_inicio [program folder with Cartas/ and Musicas/]
#include "app/frmprincipal.h"
#include "app/programa.h"
#include "pronto.h"

int main(int argc, char *argv[])
{
    QString pasta = QStringLiteral(TRUCO_PASTA);
    if (argc > 1 && argv[1][0] != '-')
        pasta = QString::fromLocal8Bit(argv[1]);
    if (!pasta.endsWith(QLatin1Char('/')))
        pasta += QLatin1Char('/');
    return rodaPrograma(argc, argv, pasta, [](Programa &p) { new AvisoPronto(p.frmPrincipal); });
}
