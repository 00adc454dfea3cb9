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

enum class Alcance
{
    Nenhum,
    Internet,    // the router's public IPv4, mapped to this machine
    IPv6,        // a global IPv6 address of this machine
    RedeLocal,   // reaches only someone on the same network
};

struct ParaAmigo
{
    Alcance alcance = Alcance::Nenhum;
    QHostAddress ip;
};

// The one address a friend should dial: the mapped public IPv4, else a global
// IPv6 address, else the LAN address.
ParaAmigo paraAmigo(const QHostAddress &externo, const QList<QHostAddress> &ipv6, const QList<QHostAddress> &locais);

// What a paste into the server box inserts: a text of several words or lines
// (a chat sentence, a list of addresses) gives its first address; any other
// text goes in as it is.
QString colado(const QString &texto);

} // namespace enderecos
