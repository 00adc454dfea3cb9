/*
 * Builds the user's text for a socket error: mensagemErroSocket() puts the number before the
 * phrase from textoErroSocket(), and a detail after it when there is one.
 */
#include "net/errosocket.h"

// Numbers as QAbstractSocket::SocketError gives them.
QString textoErroSocket(int codigo)
{
    switch (codigo) {
    case 0: return QStringLiteral("Conexão recusada pelo computador remoto");
    case 1: return QStringLiteral("O computador remoto fechou a conexão");
    case 2: return QStringLiteral("Endereço não encontrado");
    case 3: return QStringLiteral("Acesso negado à rede");
    case 4: return QStringLiteral("Recursos de rede esgotados");
    case 5: return QStringLiteral("Tempo de conexão esgotado");
    case 6: return QStringLiteral("Pacote grande demais");
    case 7: return QStringLiteral("Erro de rede");
    case 8: return QStringLiteral("Endereço já em uso: a porta está ocupada por outro programa");
    case 9: return QStringLiteral("Endereço não disponível neste computador");
    case 10: return QStringLiteral("Operação não suportada");
    // Takes in Qt's -1 for an unidentified error and the proxy and TLS codes above 10.
    default: return QStringLiteral("Erro desconhecido");
    }
}

QString mensagemErroSocket(int codigo, const QString &detalhe)
{
    // Code 5 with detail "x" ends as "Erro de soquete 5: Tempo de conexão esgotado (x)".
    QString texto = QStringLiteral("Erro de soquete %1: %2").arg(codigo).arg(textoErroSocket(codigo));
    if (!detalhe.isEmpty())
        texto += QStringLiteral(" (%1)").arg(detalhe);
    return texto;
}
