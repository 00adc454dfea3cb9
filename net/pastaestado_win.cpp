#include "net/pastaestado.h"

#include <QStandardPaths>

QString pastaEstadoDoUsuario()
{
    // %LOCALAPPDATA%: this machine's own, not carried along with a roaming profile.
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Truco/");
}
