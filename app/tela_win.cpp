#include "app/tela.h"

// A Windows session always has its desktop.
QString problemaDaTela(int, char **)
{
    return {};
}

void preparaTela() {}
