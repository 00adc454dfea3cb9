#include "app/fontesdosistema.h"

#include "app/obreiro.h"

#include <dlfcn.h>

// Fontconfig is the library Qt's font database uses, loaded with Qt; its
// function is looked up among the loaded ones, so that the program links
// nothing more. Its set-up may run on any thread.
AntecipaFontes::AntecipaFontes()
{
    using Inicia = int (*)();
    const auto inicia = reinterpret_cast<Inicia>(dlsym(RTLD_DEFAULT, "FcInit"));
    if (inicia)
        FObreiro = obreiroEmOutroNucleo([inicia] { inicia(); });
}

AntecipaFontes::~AntecipaFontes()
{
    if (FObreiro.joinable())
        FObreiro.join();
}
