#include "app/ambiente.h"

#include "media/somplataforma.h"
#include "net/pastaestado.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

Pastas pastasDoPrograma(const QString &pastaExecutavel, const QString &pastaConfiguracao, const QString &pastaEstado)
{
    const QString cartas = QStringLiteral("Cartas");
    const QString sistema = QDir::cleanPath(pastaExecutavel + QStringLiteral("../share/games/truco")) + QLatin1Char('/');
    const QString configuracao = pastaConfiguracao + QStringLiteral("/truco/");
    const QString estado = pastaEstado.isEmpty() ? configuracao : pastaEstado;
    if (!QFileInfo::exists(pastaExecutavel + cartas) && QFileInfo::exists(sistema + cartas))
        return {sistema, configuracao, estado};
    if (!QFileInfo(pastaExecutavel).isWritable())
        return {pastaExecutavel, configuracao, estado};
    return {pastaExecutavel, pastaExecutavel, pastaExecutavel};
}

Ambiente ambienteDoPrograma()
{
    Ambiente a;
    const Pastas pastas = pastasDoPrograma(QCoreApplication::applicationDirPath() + QLatin1Char('/'),
                                           QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation),
                                           pastaEstadoDoUsuario());
    a.pastaPrograma = pastas.programa;
    a.pastaPreferencias = pastas.preferencias;
    // The settings file is written only where its folder exists.
    if (a.pastaPreferencias != a.pastaPrograma)
        QDir().mkpath(a.pastaPreferencias);
    if (pastas.estado == a.pastaPrograma || QDir().mkpath(pastas.estado))
        a.arquivoPartida = pastas.estado + QStringLiteral("Truco.partida");
    a.bipe = [] { QApplication::beep(); };
    a.driversAudio = som::driversDaPlataforma();
    a.internet = true;
    return a;
}
