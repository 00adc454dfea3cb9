/*
 * Builds the dialogs' glyph buttons in one place, so that name, icon size and locked colour agree.
 */
#include "dialogs/botaoglifo.h"

#include "assets/imagens.h"

#include <QIcon>
#include <QPushButton>

void cinzaDeTravado(QWidget *botao)
{
    QPalette pal = botao->palette();
    pal.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(128, 128, 128));
    botao->setPalette(pal);
}

QPushButton *criaBotaoGlifo(QWidget *pai, const QString &nome, const QString &texto, const QRect &geometria,
                            const QString &glifo)
{
    auto *b = new QPushButton(texto, pai);
    b->setObjectName(nome);
    // Screen readers get the caption without its mnemonic mark: "&Ok" becomes "Ok".
    b->setAccessibleName(QString(texto).remove(QLatin1Char('&')));
    b->setGeometry(geometria);
    // Inside a dialog Qt would otherwise let the focused button answer Enter.
    b->setAutoDefault(false);
    b->setIcon(imagens::iconeGlifo(glifo));
    b->setIconSize({18, 18});
    cinzaDeTravado(b);
    return b;
}
