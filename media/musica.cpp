#include "media/musica.h"

#include <QDir>
#include <QFileInfo>

namespace musica {

namespace {
// A bare name, so that no choice leads out of the music folder.
bool nomeNaPasta(const QString &nome)
{
    return nome != QLatin1String(".") && nome != QLatin1String("..")
        && !QDir::fromNativeSeparators(nome).contains(QLatin1Char('/'));
}
} // namespace

QString escolhe(const QString &pasta, const QString &musica, bool som, const QStringList &lista,
                QRandomGenerator &aleatorio)
{
    if (!som)
        return {};
    // The bracketed choices never name a file, even where one has that name.
    const bool nomeDeArquivo = !musica.isEmpty() && musica != Nenhuma && musica != Aleatorio && nomeNaPasta(musica);
    if (nomeDeArquivo && QFileInfo(pasta + musica).isFile())
        return pasta + musica;
    if (musica == Aleatorio && !lista.isEmpty())
        return pasta + lista.at(int(aleatorio.bounded(quint32(lista.size()))));
    return {};
}

} // namespace musica
