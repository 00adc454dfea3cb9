#include "app/ambiente.h"

#include "media/somplataforma.h"

#include <QApplication>

Ambiente ambienteDoPrograma()
{
    Ambiente a;
    a.pastaPrograma = QCoreApplication::applicationDirPath() + QLatin1Char('/');
    a.bipe = [] { QApplication::beep(); };
    a.driversAudio = som::driversDaPlataforma();
    a.internet = true;
    return a;
}
