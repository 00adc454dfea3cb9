#include "app/fontesdosistema.h"

#include "app/obreiro.h"

#include <QLibrary>

// Fontconfig is the library Qt's font database uses; it is reached by name,
// so that the program links nothing more. Its set-up may run on any thread.
AntecipaFontes::AntecipaFontes()
{
    QLibrary fontconfig(QStringLiteral("fontconfig"), 1);
    using Inicia = int (*)();
    const auto inicia = reinterpret_cast<Inicia>(fontconfig.resolve("FcInit"));
    if (inicia)
        FObreiro = obreiroEmOutroNucleo([inicia] { inicia(); });
}

AntecipaFontes::~AntecipaFontes()
{
    if (FObreiro.joinable())
        FObreiro.join();
}
