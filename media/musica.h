#pragma once
// Which music a start of music plays.

#include <QRandomGenerator>
#include <QString>
#include <QStringList>

namespace musica {

inline const QString Nenhuma = QStringLiteral("<Nenhuma>");
inline const QString Aleatorio = QStringLiteral("<Aleatório>");

// The path to play, or an empty text when nothing plays: with the sound on,
// the chosen file of `pasta` when it exists (a bare name only: nothing
// outside `pasta` is played), else for "<Aleatório>" one name of `lista`,
// each with the same chance.
QString escolhe(const QString &pasta, const QString &musica, bool som, const QStringList &lista,
                QRandomGenerator &aleatorio);

} // namespace musica
