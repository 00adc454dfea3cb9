#pragma once
// A failure inside a handler ends that handler and is shown in the standard
// error box; exceptions never cross Qt's event loop.

#include <QString>
#include <exception>

class QWidget;

inline const QString TituloAplicacao = QStringLiteral("Truco");

void mostraErro(QWidget *janela, const QString &mensagem);

template <class F>
void protegido(QWidget *janela, F &&handler)
{
    try {
        handler();
    } catch (const std::exception &e) {
        mostraErro(janela, QString::fromUtf8(e.what()));
    }
}
