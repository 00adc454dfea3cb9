#pragma once
// The music drop-down of the Preferences dialog: two fixed choices, then the
// files of the music folder, and which entry the stored choice selects.

#include <QString>
#include <QStringList>

namespace listamusicas {

inline const QString Nenhuma = QStringLiteral("<Nenhuma>");
inline const QString Aleatorio = QStringLiteral("<Aleatório>");

struct Lista
{
    QStringList itens;
    int selecionado = 0;
};

// `musica` selects a file only when it matches exactly (letter case too; the
// last match wins); a choice no longer listed selects "<Nenhuma>".
Lista monta(const QStringList &arquivos, const QString &musica);

} // namespace listamusicas
