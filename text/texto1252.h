#pragma once
// Windows-1252, the single-byte code page of the settings file and the wire.

#include <QByteArray>
#include <QString>

// A character the code page cannot hold becomes '?' (one per character).
QByteArray codifica1252(const QString &texto);
QString decodifica1252(QByteArrayView bytes);
