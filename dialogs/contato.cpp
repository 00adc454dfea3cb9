/*
 * Hit test and link of the contact label, kept free of any widget.
 */
#include "dialogs/contato.h"

namespace contato {

bool realcado(int x, int y, int largura, int altura)
{
    return x >= 1 && x <= largura - 2 && y >= 1 && y <= altura - 2;
}

QString link(const QString &endereco)
{
    return QStringLiteral("mailto:") + endereco;
}

} // namespace contato
