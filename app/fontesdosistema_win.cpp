#include "app/fontesdosistema.h"

// Windows keeps its fonts ready for every program.
AntecipaFontes::AntecipaFontes() = default;

AntecipaFontes::~AntecipaFontes() = default;
