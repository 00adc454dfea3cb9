#include "media/musica.h"

#include <QFileInfo>

namespace musica {

QString escolhe(const QString &pasta, const QString &musica, bool som, const QStringList &lista,
                QRandomGenerator &aleatorio)
{
    if (!som)
        return {};
    // The bracketed choices never name a file, even where one has that name.
    const bool nomeDeArquivo = !musica.isEmpty() && musica != Nenhuma && musica != Aleatorio;
    if (nomeDeArquivo && QFileInfo(pasta + musica).isFile())
        return pasta + musica;
    if (musica == Aleatorio && !lista.isEmpty())
        return pasta + lista.at(int(aleatorio.bounded(quint32(lista.size()))));
    return {};
}

} // namespace musica
