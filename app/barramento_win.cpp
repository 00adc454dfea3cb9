#include "app/barramento.h"

// No message bus to look for.
AntecipaBarramento::AntecipaBarramento() = default;
AntecipaBarramento::~AntecipaBarramento() = default;
