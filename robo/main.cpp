/*
 * Hands the arguments to rodaRobo with its default port, 8000.
 */
#include "robo/linha.h"

int main(int argc, char **argv)
{
    return rodaRobo(argc, argv);
}
