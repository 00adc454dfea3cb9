/*
 * Names the three libraries without a version (-1); two are tried both with and without the lib
 * prefix, which builds differ on.
 */
#include "net/bibliotecas.h"

namespace bibliotecas {

QList<std::pair<QString, int>> nomesSodium()
{
    return {{QStringLiteral("libsodium"), -1}};
}

QList<std::pair<QString, int>> nomesUpnp()
{
    return {{QStringLiteral("miniupnpc"), -1}, {QStringLiteral("libminiupnpc"), -1}};
}

QList<std::pair<QString, int>> nomesNatPmp()
{
    return {{QStringLiteral("natpmp"), -1}, {QStringLiteral("libnatpmp"), -1}};
}

} // namespace bibliotecas
