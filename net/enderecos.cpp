#include "net/enderecos.h"

#include <QNetworkInterface>
#include <QRegularExpression>
#include <QUrl>

namespace enderecos {

namespace {
bool soDigitosEPontos(const QString &s)
{
    return std::all_of(s.cbegin(), s.cend(), [](QChar c) { return c.isDigit() || c == QLatin1Char('.'); });
}

// Labels of letters, digits, '-' and '_', none beginning or ending with '-';
// the last one not all digits, which would make it a mistyped IPv4 address.
QString nomeValido(QString texto)
{
    if (texto.endsWith(QLatin1Char('.')))
        texto.chop(1);
    const QString ace = QString::fromLatin1(QUrl::toAce(texto));
    // toAce() gives an empty result for a name it cannot convert; 253 characters is the limit for
    // a DNS name.
    if (ace.isEmpty() || ace.size() > 253)
        return {};
    // One character, up to 61 more and a closing one: 63 at most, the DNS limit for a label.
    static const QRegularExpression rotulo(QStringLiteral("^[A-Za-z0-9_]([A-Za-z0-9_-]{0,61}[A-Za-z0-9_])?$"));
    const QStringList rotulos = ace.split(QLatin1Char('.'));
    for (const QString &r : rotulos) {
        if (!rotulo.match(r).hasMatch())
            return {};
    }
    if (soDigitosEPontos(rotulos.last()))
        return {};
    return ace;
}
} // namespace

Servidor interpreta(const QString &texto)
{
    const QString t = texto.trimmed();
    Servidor s;
    if (t.isEmpty())
        return s;
    // The dotted IPv4 form exactly as it has always been taken.
    if (t.contains(QLatin1Char('.'))) {
        const QHostAddress ip(t);
        if (!ip.isNull() && ip.protocol() == QAbstractSocket::IPv4Protocol)
            return {Tipo::IPv4, ip, {}};
    }
    // A colon means IPv6 or nothing: "casa:80" ends as Invalido and is not tried as a name.
    if (t.contains(QLatin1Char(':'))) {
        QString sem = t;
        if (sem.startsWith(QLatin1Char('[')) && sem.endsWith(QLatin1Char(']')))
            sem = sem.mid(1, sem.size() - 2);
        const QHostAddress ip(sem);
        if (!ip.isNull() && ip.protocol() == QAbstractSocket::IPv6Protocol)
            return {Tipo::IPv6, ip, {}};
        return s;
    }
    // A bare number such as "1234" stops here instead of being looked up.
    if (soDigitosEPontos(t))
        return s;
    const QString nome = nomeValido(t);
    if (nome.isEmpty())
        return s;
    return {Tipo::Nome, {}, nome};
}

bool ehInterno(const QHostAddress &ip)
{
    bool ok = false;
    const quint32 v4 = ip.toIPv4Address(&ok);
    if (!ok)
        return false;
    // Compares only the network's leading bits: 0xAC1F0001 with 12 bits shifts to 0xAC1, as
    // 0xAC100000 does, so it is inside; 0xAC200001 gives 0xAC2 and is outside.
    const auto em = [v4](quint32 rede, int bits) { return (v4 >> (32 - bits)) == (rede >> (32 - bits)); };
    return em(0x0A000000, 8) || em(0xAC100000, 12) || em(0xC0A80000, 16) || em(0x64400000, 10);
}

namespace {
template<typename Aceita>
QList<QHostAddress> daMaquina(Aceita aceita)
{
    QList<QHostAddress> lista;
    const auto interfaces = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface &i : interfaces) {
        if (!i.flags().testFlag(QNetworkInterface::IsUp) || i.flags().testFlag(QNetworkInterface::IsLoopBack))
            continue;
        for (const QNetworkAddressEntry &e : i.addressEntries()) {
            // An address found on two interfaces is listed once, where it first appeared.
            if (aceita(e) && !lista.contains(e.ip()))
                lista.append(e.ip());
        }
    }
    return lista;
}
} // namespace

QList<QHostAddress> ipv6Globais()
{
    return daMaquina([](const QNetworkAddressEntry &e) {
        const QHostAddress &ip = e.ip();
        // Unique-local (fc00::/7) addresses reach no one outside the home.
        return ip.protocol() == QAbstractSocket::IPv6Protocol && ip.isGlobal() && !ip.isUniqueLocalUnicast()
            && !ip.isLinkLocal();
    });
}

QList<QHostAddress> ipv4Locais()
{
    return daMaquina([](const QNetworkAddressEntry &e) {
        // Qt's isGlobal() also holds for private network IPv4; loopback and link-local are left
        // out.
        return e.ip().protocol() == QAbstractSocket::IPv4Protocol && e.ip().isGlobal();
    });
}

ParaAmigo paraAmigo(const QHostAddress &externo, const QList<QHostAddress> &ipv6, const QList<QHostAddress> &locais)
{
    if (externo.protocol() == QAbstractSocket::IPv4Protocol && !ehInterno(externo))
        return {Alcance::Internet, externo};
    for (const QHostAddress &ip : ipv6) {
        if (ip.protocol() == QAbstractSocket::IPv6Protocol && ip.isGlobal() && !ip.isUniqueLocalUnicast()
            && !ip.isLinkLocal())
            return {Alcance::IPv6, ip};
    }
    for (const QHostAddress &ip : locais) {
        if (ip.protocol() == QAbstractSocket::IPv4Protocol && !ip.isLoopback())
            return {Alcance::RedeLocal, ip};
    }
    return {};
}

QString colado(const QString &texto)
{
    static const QRegularExpression brancos(QStringLiteral("\\s+"));
    const QStringList palavras = texto.split(brancos, Qt::SkipEmptyParts);
    if (palavras.size() < 2)
        return texto;
    for (QString p : palavras) {
        // Sentence punctuation around an address; a trailing ':' may end an IPv6 one.
        while (!p.isEmpty() && QStringLiteral("(\"'<\u201C").contains(p.front()))
            p.remove(0, 1);
        while (!p.isEmpty() && QStringLiteral(".,;!?)\"'>\u201D").contains(p.back()))
            p.chop(1);
        const Servidor s = interpreta(p);
        // A lone word of a sentence ("Passe", "ou") is no address; a name needs a dot.
        if (s.tipo == Tipo::IPv4 || s.tipo == Tipo::IPv6 || (s.tipo == Tipo::Nome && p.contains(QLatin1Char('.'))))
            return p;
    }
    return texto;
}

} // namespace enderecos
