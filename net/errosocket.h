#pragma once
// Portuguese text of a socket error, by the socket layer's error number.

#include <QString>

QString textoErroSocket(int codigo);
// The text of the socket layer's error box.
QString mensagemErroSocket(int codigo, const QString &detalhe = {});
