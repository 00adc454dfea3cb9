// What the server box takes: numeric IPv4 as always, numeric IPv6, host names.
#include "net/enderecos.h"

#include <QTest>

using enderecos::Tipo;

class TstEnderecos : public QObject
{
    Q_OBJECT
private slots:
    void interpreta_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<int>("tipo");
        QTest::addColumn<QString>("resultado");   // address or name
        // The literals hold accents, so both text and row result are decoded as UTF-8 before they
        // enter the table.
        const auto l = [](const char *nome, const char *texto, Tipo t, const char *r) {
            QTest::newRow(nome) << QString::fromUtf8(texto) << int(t) << QString::fromUtf8(r);
        };
        l("IPv4", "192.168.0.10", Tipo::IPv4, "192.168.0.10");
        l("IPv4 com brancos", "  10.0.0.1 ", Tipo::IPv4, "10.0.0.1");
        l("IPv6", "2001:db8::5", Tipo::IPv6, "2001:db8::5");
        l("IPv6 entre colchetes", "[2001:db8::5]", Tipo::IPv6, "2001:db8::5");
        l("IPv6 local de enlace com zona", "fe80::1%eth0", Tipo::IPv6, "fe80::1%eth0");
        l("IPv6 com zona entre colchetes", "[fe80::1%lo]", Tipo::IPv6, "fe80::1%lo");
        // An IPv4 address in its IPv6 form stays IPv6 and is not unwrapped to 10.1.2.3.
        l("IPv4 escrito em IPv6", "::ffff:10.1.2.3", Tipo::IPv6, "::ffff:10.1.2.3");
        l("nome", "meujogo.duckdns.org", Tipo::Nome, "meujogo.duckdns.org");
        l("nome sem ponto", "localhost", Tipo::Nome, "localhost");
        l("nome com ponto final", "casa.example.", Tipo::Nome, "casa.example");
        l("nome com hífen e dígitos", "pc-2.lan", Tipo::Nome, "pc-2.lan");
        // Accented names come back in their ASCII form, the one DNS carries.
        l("nome acentuado", "joão.example", Tipo::Nome, "xn--joo-nla.example");
        l("vazio", "", Tipo::Invalido, "");
        l("brancos", "   ", Tipo::Invalido, "");
        l("fora da faixa", "300.1.1.1", Tipo::Invalido, "");
        // The last number fills the remaining bytes, so 127.1 reads as 127.0.0.1.
        l("forma curta, como sempre", "127.1", Tipo::IPv4, "127.0.0.1");
        l("só número", "8000", Tipo::Invalido, "");
        l("último rótulo numérico", "abc.123", Tipo::Invalido, "");
        l("IPv6 inválido", "2001:db8::zz", Tipo::Invalido, "");
        l("colchete sem par", "[::1", Tipo::Invalido, "");
        l("com porta", "casa.example:8000", Tipo::Invalido, "");
        l("branco no meio", "casa exemplo", Tipo::Invalido, "");
        l("rótulo vazio", "a..b", Tipo::Invalido, "");
        l("hífen no começo", "-a.example", Tipo::Invalido, "");
        // DNS allows at most 63 bytes in one label.
        l("rótulo longo demais", "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa.example", Tipo::Invalido, "");
        l("barra", "casa/x", Tipo::Invalido, "");
    }
    void interpreta()
    {
        QFETCH(QString, texto);
        QFETCH(int, tipo);
        QFETCH(QString, resultado);
        const enderecos::Servidor s = enderecos::interpreta(texto);
        QCOMPARE(int(s.tipo), tipo);
        // nome is compared for names and ip for addresses; a refused text is judged by its kind
        // alone.
        if (s.tipo == Tipo::Nome)
            QCOMPARE(s.nome, resultado);
        else if (s.tipo != Tipo::Invalido)
            QCOMPARE(s.ip.toString(), resultado);
    }

    // The dotted IPv4 form is read exactly as QHostAddress always read it.
    void ipv4ComoAntes()
    {
        for (const char *t : {"127.0.0.1", "0.0.0.0", "255.255.255.255", "1.2.3.4"}) {
            const enderecos::Servidor s = enderecos::interpreta(QString::fromLatin1(t));
            QCOMPARE(int(s.tipo), int(Tipo::IPv4));
            QCOMPARE(s.ip, QHostAddress(QString::fromLatin1(t)));
        }
    }

    void interno_data()
    {
        QTest::addColumn<QString>("ip");
        QTest::addColumn<bool>("interno");
        for (const char *t : {"10.0.0.1", "10.255.255.255", "172.16.0.1", "172.31.255.255", "192.168.1.1",
                              "100.64.0.1", "100.127.255.255"})
            QTest::newRow(t) << QString::fromLatin1(t) << true;
        for (const char *t : {"9.255.255.255", "11.0.0.1", "172.15.255.255", "172.32.0.0", "192.169.0.1",
                              "100.63.255.255", "100.128.0.0", "200.1.2.3", "2001:db8::1"})
            QTest::newRow(t) << QString::fromLatin1(t) << false;
    }
    void interno()
    {
        QFETCH(QString, ip);
        QFETCH(bool, interno);
        QCOMPARE(enderecos::ehInterno(QHostAddress(ip)), interno);
    }

    // The one address a friend should dial, best first.
    void paraAmigo_data()
    {
        QTest::addColumn<QString>("externo");
        QTest::addColumn<QStringList>("ipv6");
        QTest::addColumn<QStringList>("locais");
        QTest::addColumn<int>("alcance");
        QTest::addColumn<QString>("ip");
        const QStringList v6{QStringLiteral("2001:db8:a::2"), QStringLiteral("2001:db8:a::3")};
        const QStringList lan{QStringLiteral("192.168.0.10"), QStringLiteral("10.0.0.5")};
        using enderecos::Alcance;
        QTest::newRow("público mapeado") << "198.20.77.1" << QStringList() << lan << int(Alcance::Internet) << "198.20.77.1";
        QTest::newRow("público antes do IPv6") << "198.20.77.1" << v6 << lan << int(Alcance::Internet) << "198.20.77.1";
        QTest::newRow("sem público: o primeiro IPv6") << "" << v6 << lan << int(Alcance::IPv6) << "2001:db8:a::2";
        QTest::newRow("interno do provedor: IPv6") << "100.64.3.4" << v6 << lan << int(Alcance::IPv6) << "2001:db8:a::2";
        QTest::newRow("IPv6 de enlace e local não servem")
            << "" << QStringList{QStringLiteral("fe80::1"), QStringLiteral("fd00::7"), QStringLiteral("2001:db8:a::3")}
            << lan << int(Alcance::IPv6) << "2001:db8:a::3";
        QTest::newRow("só a rede local") << "" << QStringList() << lan << int(Alcance::RedeLocal) << "192.168.0.10";
        QTest::newRow("interno do provedor, só a rede local")
            << "100.64.3.4" << QStringList{QStringLiteral("fd00::7")} << lan << int(Alcance::RedeLocal) << "192.168.0.10";
        QTest::newRow("nada") << "" << QStringList() << QStringList() << int(Alcance::Nenhum) << "";
        QTest::newRow("só o próprio computador")
            << "" << QStringList() << QStringList{QStringLiteral("127.0.0.1")} << int(Alcance::Nenhum) << "";
    }
    void paraAmigo()
    {
        QFETCH(QString, externo);
        QFETCH(QStringList, ipv6);
        QFETCH(QStringList, locais);
        QFETCH(int, alcance);
        QFETCH(QString, ip);
        const auto ips = [](const QStringList &l) {
            QList<QHostAddress> r;
            for (const QString &t : l)
                r << QHostAddress(t);
            return r;
        };
        const enderecos::ParaAmigo p = enderecos::paraAmigo(QHostAddress(externo), ips(ipv6), ips(locais));
        QCOMPARE(int(p.alcance), alcance);
        QCOMPARE(p.ip.isNull() ? QString() : p.ip.toString(), ip);
    }

    // A paste of several words or lines keeps its first address; one word,
    // or words with no address among them, go in as they are.
    void colado_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("fica");
        const auto l = [](const char *nome, const char *texto, const char *fica) {
            QTest::newRow(nome) << QString::fromUtf8(texto) << QString::fromUtf8(fica);
        };
        l("duas linhas", "198.20.77.1\n2001:db8:a::2", "198.20.77.1");
        l("IPv6 primeiro", "2001:db8:a::2\n198.20.77.1", "2001:db8:a::2");
        l("linhas do Windows", "198.20.77.1\r\n2001:db8:a::2\r\n", "198.20.77.1");
        l("tabulação", "10.0.0.1\t10.0.0.2", "10.0.0.1");
        l("frase do chat", "O roteador abriu a porta 8000 (UPnP). Passe ao seu amigo o endereço 198.20.77.1.",
          "198.20.77.1");
        l("frase do IPv6", "Pelo IPv6, passe ao seu amigo o endereço 2001:db8::5 ou 2001:db8::6 (ele também precisa "
                           "ter IPv6).", "2001:db8::5");
        l("barra de estado", "Passe ao amigo: 198.20.77.1", "198.20.77.1");
        l("IPv6 entre colchetes e vírgula", "endereço: [2001:db8::5], porta 8000", "[2001:db8::5]");
        l("entre parênteses", "o servidor (192.168.0.10) espera", "192.168.0.10");
        l("nome com ponto na frase", "entre em meujogo.duckdns.org agora", "meujogo.duckdns.org");
        l("IPv6 terminado em dois-pontos", "rede 2001:db8:: inteira", "2001:db8::");
        l("uma palavra com brancos fica", "  198.20.77.1\n", "  198.20.77.1\n");
        l("um nome sem ponto fica", "localhost", "localhost");
        l("palavras sem endereço ficam", "bom dia amigo", "bom dia amigo");
        l("números que não são endereço", "porta 8000 e 300.1.1.1", "porta 8000 e 300.1.1.1");
        l("vazio", "", "");
    }
    void colado()
    {
        QFETCH(QString, texto);
        QFETCH(QString, fica);
        QCOMPARE(enderecos::colado(texto), fica);
    }

    void ipv6DaMaquinaSaoGlobais()
    {
        // A machine without global IPv6 gives an empty list, and the test passes without a
        // comparison.
        for (const QHostAddress &ip : enderecos::ipv6Globais()) {
            QCOMPARE(ip.protocol(), QAbstractSocket::IPv6Protocol);
            QVERIFY(!ip.isLoopback() && !ip.isLinkLocal() && !ip.isUniqueLocalUnicast());
        }
    }
};

QTEST_MAIN(TstEnderecos)
#include "tst_enderecos.moc"
