#include "app/barramento.h"

#include "app/obreiro.h"

#include <QDBusConnection>
#include <QFileInfo>
#include <QStandardPaths>

namespace {
const char *const Endereco = "DBUS_SESSION_BUS_ADDRESS";

// True when the D-Bus library could only try to start a bus with
// dbus-launch, and there is none to start: no address named, no bus in the
// user's runtime folder. The library would still fork to find that out,
// and the fork slows the GUI thread by milliseconds (every page it writes
// while the child lives is copied).
bool semBarramento()
{
    if (qEnvironmentVariableIsSet(Endereco))
        return false;
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QFileInfo::exists(runtime + QStringLiteral("/bus")))
        return false;
    return !QFileInfo::exists(QStringLiteral("/usr/bin/dbus-launch"))
        && QStandardPaths::findExecutable(QStringLiteral("dbus-launch")).isEmpty();
}
} // namespace

AntecipaBarramento::AntecipaBarramento()
    : FNomeado(semBarramento())
{
    // A bus that refuses at once gives the same answer without the fork.
    // Set before any other thread runs, and taken back before the program
    // starts anything of its own.
    if (FNomeado)
        qputenv(Endereco, "unix:path=/dev/null");
    FObreiro = obreiroEmOutroNucleo([] {
        // Qt keeps the session bus connection, or the failure to reach
        // one, for whoever asks next.
        (void)QDBusConnection::sessionBus();
    });
}

AntecipaBarramento::~AntecipaBarramento()
{
    if (FObreiro.joinable())
        FObreiro.join();
    if (FNomeado)
        qunsetenv(Endereco);
}
