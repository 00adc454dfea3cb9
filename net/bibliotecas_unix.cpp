/*
 * Names the three libraries for QLibrary, each first with a major version and then with -1, which
 * asks for no version.
 */
#include "net/bibliotecas.h"

namespace bibliotecas {

QList<std::pair<QString, int>> nomesSodium()
{
    return {{QStringLiteral("sodium"), 23}, {QStringLiteral("sodium"), -1}};
}

QList<std::pair<QString, int>> nomesUpnp()
{
    return {{QStringLiteral("miniupnpc"), 17}, {QStringLiteral("miniupnpc"), -1}};
}

QList<std::pair<QString, int>> nomesNatPmp()
{
    return {{QStringLiteral("natpmp"), 1}, {QStringLiteral("natpmp"), -1}};
}

} // namespace bibliotecas
