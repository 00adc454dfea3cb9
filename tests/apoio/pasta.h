#pragma once
// A program folder of its own for one test copy: Cartas with the 40 faces
// (copied from the build), no settings file.

#include "app/ambiente.h"
#include "game/cartas.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

struct PastaTeste
{
    QTemporaryDir dir;
    int bipes = 0;

    explicit PastaTeste(bool comCartas = true)
    {
        if (comCartas) {
            QDir().mkpath(dir.filePath(QStringLiteral("Cartas")));
            for (int i = 1; i <= cartas::TotalCartas; ++i) {
                const QString nome = cartas::arquivoCarta(cartas::nomeCarta(i));
                QFile::copy(QStringLiteral(TRUCO_CARTAS) + QLatin1Char('/') + nome,
                            dir.filePath(QStringLiteral("Cartas/") + nome));
            }
        }
    }
    QString caminho(const QString &nome) const { return dir.filePath(nome); }
    // Port 0: as server the copy listens where the system says; as client it
    // connects where the test points it (apontaPara).
    Ambiente ambiente(quint16 porta = 0)
    {
        Ambiente a;
        a.pastaPrograma = dir.path() + QLatin1Char('/');
        a.porta = porta;
        a.bipe = [this] { ++bipes; };
        return a;
    }
};
