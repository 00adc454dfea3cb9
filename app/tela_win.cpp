#include "app/tela.h"

// A Windows session always has its desktop.
GuardaTela::GuardaTela(int, char **) {}

GuardaTela::~GuardaTela() = default;

void preparaTela() {}
