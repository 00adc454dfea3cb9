// truco-robo with the port first: robo_porta PORT [truco-robo's arguments].
// Port 0 serves on one the system picks. A match is kept in ROBO_PASTA when
// it is set, nowhere otherwise.
#include "robo/linha.h"

#include <cstdlib>

int main(int argc, char **argv)
{
    if (argc < 2)
        return 2;
    const auto porta = quint16(std::atoi(argv[1]));
    argv[1] = argv[0];
    const char *pasta = std::getenv("ROBO_PASTA");
    return rodaRobo(argc - 1, argv + 1, porta, pasta ? QString::fromLocal8Bit(pasta) : QString());
}
