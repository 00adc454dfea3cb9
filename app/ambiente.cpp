/*
 * Works out what a real run starts from. The folders come from where the executable lies and
 * whether its folder can be written; the beep, the audio drivers and the network switch are then
 * filled in around them.
 */
#include "app/ambiente.h"

#include "media/somplataforma.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

Pastas pastasDoPrograma(const QString &pastaExecutavel, const QString &pastaConfiguracao)
{
    const QString cartas = QStringLiteral("Cartas");
    // cleanPath() resolves the ".." and drops a trailing slash, so the slash is put back:
    // "/usr/games/" gives "/usr/share/games/truco/". The names joined to it need that slash.
    const QString sistema = QDir::cleanPath(pastaExecutavel + QStringLiteral("../share/games/truco")) + QLatin1Char('/');
    if (!QFileInfo::exists(pastaExecutavel + cartas) && QFileInfo::exists(sistema + cartas))
        return {sistema, pastaConfiguracao + QStringLiteral("/truco/")};
    if (!QFileInfo(pastaExecutavel).isWritable())
        return {pastaExecutavel, pastaConfiguracao + QStringLiteral("/truco/")};
    return {pastaExecutavel, pastaExecutavel};
}

Ambiente ambienteDoPrograma()
{
    Ambiente a;
    const Pastas pastas = pastasDoPrograma(QCoreApplication::applicationDirPath() + QLatin1Char('/'),
                                           QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
    a.pastaPrograma = pastas.programa;
    a.pastaPreferencias = pastas.preferencias;
    // The settings file is written only where its folder exists.
    if (a.pastaPreferencias != a.pastaPrograma)
        QDir().mkpath(a.pastaPreferencias);
    a.bipe = [] { QApplication::beep(); };
    a.driversAudio = som::driversDaPlataforma();
    a.internet = true;
    return a;
}
