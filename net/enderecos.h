#pragma once
// What the user typed as the server's address, and the addresses this
// machine can give a friend.

#include <QHostAddress>
#include <QList>
#include <QString>

namespace enderecos {

enum class Tipo
{
    Invalido,   // empty, blanks, numeric text that is no address
    IPv4,       // dotted numeric IPv4, parsed without any lookup
    IPv6,       // numeric IPv6, brackets and a zone allowed
    Nome,       // a host name, looked up when connecting
};

struct Servidor
{
    Tipo tipo = Tipo::Invalido;
    QHostAddress ip;     // IPv4 and IPv6
    QString nome;        // Nome: the name in its ASCII form
};

Servidor interpreta(const QString &texto);

// Addresses the provider keeps for itself or for the home: a router whose
// outside address is one of these cannot be reached from the internet.
bool ehInterno(const QHostAddress &ip);

// Global unicast IPv6 addresses of this machine's interfaces that are up.
QList<QHostAddress> ipv6Globais();
// Private IPv4 addresses of this machine (what the router forwards to).
QList<QHostAddress> ipv4Locais();

} // namespace enderecos
