#include "robo/torneio.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    const int n = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 200;
    struct Linha { const char *nome; robo::Fabrica b; bool mesmos; };
    for (const Linha &l : {Linha{"aleatório", robo::fabricaAleatorio(), false},
                           Linha{"guloso", robo::fabricaGuloso(), false},
                           Linha{"si mesmo", robo::fabricaRobo(), true}}) {
        const robo::Placar p = robo::torneio(robo::fabricaRobo(), l.b, n, 1, l.mesmos);
        out << l.nome << " " << p.vitorias << "/" << p.partidas << " " << p.taxa() << " [" << p.inferior() << ", "
            << p.superior() << "]\n";
        out.flush();
    }
}
