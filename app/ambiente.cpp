#include "app/ambiente.h"

#include <QApplication>

Ambiente ambienteDoPrograma()
{
    Ambiente a;
    a.pastaPrograma = QCoreApplication::applicationDirPath() + QLatin1Char('/');
    a.bipe = [] { QApplication::beep(); };
    return a;
}
