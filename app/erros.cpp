/*
 * Shows a message in a modal critical box titled TituloAplicacao.
 */
#include "app/erros.h"

#include <QMessageBox>

void mostraErro(QWidget *janela, const QString &mensagem)
{
    QMessageBox::critical(janela, TituloAplicacao, mensagem);
}
