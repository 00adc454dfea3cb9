#include "app/tela.h"

// A Windows session always has its desktop.
ChecagemTela::ChecagemTela(int, char **) {}

ChecagemTela::~ChecagemTela() = default;

void preparaTela() {}
