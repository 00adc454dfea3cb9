#pragma once
// The file that keeps a match for a copy started again: a header with its
// magic and version, the length, what the session saved, and a BLAKE2b
// checksum of all that (docs/arquivo.md). Written whole or not at all, and
// readable by the user only.

#include <QByteArray>
#include <QString>

namespace arquivo {

inline constexpr char Magica[8] = {'T', 'R', 'U', 'C', 'O', 'P', 'T', 'D'};
inline constexpr quint16 Versao = 1;
inline constexpr qint64 Limite = 128ll * 1024 * 1024;

enum class Estado {
    Nenhum,       // no file
    Valido,
    Danificado,   // another program's, another version, cut short or changed
};

struct Leitura
{
    Estado estado = Estado::Nenhum;
    QByteArray dados;
};

QByteArray empacota(const QByteArray &dados);
Leitura desempacota(const QByteArray &conteudo);

// Atomic: the old file stays whole until the new one is.
bool grava(const QString &caminho, const QByteArray &dados);
Leitura le(const QString &caminho);
void apaga(const QString &caminho);

// The line for the chat memo when a damaged file was set aside.
QString avisoDanificado();

} // namespace arquivo
