/*
 * Hands the command line to rodaPrograma and returns its exit code.
 */
#include "app/programa.h"

int main(int argc, char *argv[])
{
    return rodaPrograma(argc, argv);
}
