/*
 * Lays out the music choices and finds the index of the stored one.
 */
#include "dialogs/listamusicas.h"

namespace listamusicas {

Lista monta(const QStringList &arquivos, const QString &musica)
{
    Lista l;
    l.itens = QStringList{Nenhuma, Aleatorio};
    int escolhido = 0;
    for (const QString &arquivo : arquivos) {
        l.itens.append(arquivo);
        if (arquivo == musica)
            escolhido = int(l.itens.size()) - 1;
    }
    // Aleatorio is tested last, so it beats a file of that name.
    l.selecionado = musica == Aleatorio ? 1 : escolhido;
    return l;
}

} // namespace listamusicas
