// What a listening server tells its user for each answer of the router.
#include "net/anuncio.h"

#include <QSignalSpy>
#include <QTest>

using roteador::Resposta;
using roteador::Situacao;

namespace {
// Builds an answer with the protocol, port and lease fixed, so that a row varies just the
// situation, the address and the reason. An empty `externo` gives a null QHostAddress, which
// stands for a router that did not tell its address.
Resposta resposta(Situacao s, const char *externo = "", const char *motivo = "")
{
    Resposta r;
    r.situacao = s;
    r.protocolo = QStringLiteral("UPnP");
    r.externo = QHostAddress(QString::fromLatin1(externo));
    r.porta = 8000;
    r.lease = 3600;
    r.motivo = QString::fromUtf8(motivo);
    return r;
}

const QString RedeLocal = QStringLiteral("Na rede local, passe ao amigo o endereço 192.168.0.10: só quem estiver na "
                                         "mesma rede que este computador consegue usá-lo.");

// No router is ever asked here: the answers are handed in.
struct Fixture
{
    // The object under test, with what it asked for and said recorded beside it. The lambdas hold
    // `this`, so a Fixture has to stay where it was built.
    Anuncio a;
    int roteadores = 0;
    QStringList ditas;
    Fixture()
    {
        // Set before comeca(), which is what calls the factory. It counts the calls and returns
        // null, so no answer arrives by itself and the announcement stays waiting until the test
        // calls recebe().
        a.setFabricaRoteador([this] {
            ++roteadores;
            return std::unique_ptr<roteador::Roteador>();
        });
        // The lists of successive signals are joined into one, in order of arrival, so the count
        // of `ditas` is the number of lines told so far.
        QObject::connect(&a, &Anuncio::linhas, [this](const QStringList &l) { ditas += l; });
    }
};
} // namespace


class TstAnuncio : public QObject
{
    Q_OBJECT
private slots:
    void respostas_data()
    {
        QTest::addColumn<Resposta>("r");
        QTest::addColumn<bool>("comIpv6");
        QTest::addColumn<QString>("fala");       // a sentence that must be among the lines
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("copiavel");
        const QString aMao = QStringLiteral("Para jogar pela internet, entre na página de configuração do roteador e "
                                            "redirecione a porta TCP 8000 para este computador (192.168.0.10); depois "
                                            "passe ao amigo o endereço do roteador na internet.");
        QTest::newRow("mapeada") << resposta(Situacao::Mapeada, "11.0.0.1") << false
                                 << "O roteador abriu a porta 8000 (UPnP). Passe ao seu amigo o endereço 11.0.0.1."
                                 << "Passe ao amigo: 11.0.0.1" << "11.0.0.1";
        QTest::newRow("mapeada, com IPv6") << resposta(Situacao::Mapeada, "11.0.0.1") << true
                                           << "O roteador abriu a porta 8000 (UPnP). Passe ao seu amigo o endereço 11.0.0.1."
                                           << "Passe ao amigo: 11.0.0.1" << "11.0.0.1";
        QTest::newRow("mapeada sem endereço") << resposta(Situacao::Mapeada) << false
                                              << "O roteador abriu a porta 8000 (UPnP), mas não disse o seu endereço na "
                                                 "internet: veja-o na página de configuração do roteador."
                                              << "Porta 8000 aberta no roteador" << "192.168.0.10";
        QTest::newRow("provedor com NAT") << resposta(Situacao::Recusada, "100.64.3.4", "x") << false
                                          << "O endereço do roteador na internet (100.64.3.4) é um endereço interno do "
                                             "provedor: o provedor bloqueia as conexões que chegam de fora, e abrir a "
                                             "porta não adianta."
                                          << "O provedor bloqueia conexões de fora" << "192.168.0.10";
        QTest::newRow("roteador atrás de outro, mapeada") << resposta(Situacao::Mapeada, "192.168.100.2") << true
                                                          << "Se o seu amigo também tiver IPv6, joguem pelo IPv6."
                                                          << "Provedor bloqueia o IPv4; passe ao amigo: 2001:db8::5"
                                                          << "2001:db8::5";
        QTest::newRow("recusada") << resposta(Situacao::Recusada, "11.0.0.1", "a porta já está redirecionada para outro aparelho")
                                  << false
                                  << "O roteador recusou abrir a porta 8000 (a porta já está redirecionada para outro aparelho)."
                                  << "O roteador recusou abrir a porta 8000" << "192.168.0.10";
        QTest::newRow("recusada, mão") << resposta(Situacao::Recusada, "11.0.0.1", "m") << false << aMao
                                       << "O roteador recusou abrir a porta 8000" << "192.168.0.10";
        QTest::newRow("resposta inválida") << resposta(Situacao::RespostaInvalida, "", "a descrição não serve") << true
                                           << "A resposta do roteador não pôde ser usada: a descrição não serve. Pelo "
                                              "IPv6 o jogo funciona mesmo assim."
                                           << "Sem porta no roteador; passe ao amigo: 2001:db8::5" << "2001:db8::5";
        QTest::newRow("sem roteador") << resposta(Situacao::SemRoteador) << false
                                      << "Nenhum roteador respondeu ao pedido para abrir a porta 8000."
                                      << "Nenhum roteador respondeu; abra a porta 8000 à mão" << "192.168.0.10";
        QTest::newRow("sem roteador, mão") << resposta(Situacao::SemRoteador) << false << aMao
                                           << "Nenhum roteador respondeu; abra a porta 8000 à mão" << "192.168.0.10";
        QTest::newRow("sem roteador, rede local") << resposta(Situacao::SemRoteador) << false << RedeLocal
                                                  << "Nenhum roteador respondeu; abra a porta 8000 à mão" << "192.168.0.10";
        QTest::newRow("provedor com NAT, rede local") << resposta(Situacao::Recusada, "100.64.3.4", "x") << false
                                                      << RedeLocal << "O provedor bloqueia conexões de fora"
                                                      << "192.168.0.10";
    }
    void respostas()
    {
        QFETCH(Resposta, r);
        QFETCH(bool, comIpv6);
        QFETCH(QString, fala);
        QFETCH(QString, status);
        QFETCH(QString, copiavel);
        Fixture f;
        QList<QHostAddress> ipv6;
        if (comIpv6)
            ipv6 << QHostAddress(QStringLiteral("2001:db8::5"));
        f.a.comeca(8000, true, ipv6, {QHostAddress(QStringLiteral("192.168.0.10"))});
        QCOMPARE(f.roteadores, 1);
        f.a.recebe(r);
        QVERIFY2(f.ditas.contains(fala), qPrintable(f.ditas.join(QLatin1Char('\n'))));
        QCOMPARE(f.a.status(), status);
        QCOMPARE(f.a.copiavel(), copiavel);
        // The LAN address, when given, comes with what it cannot do.
        QCOMPARE(f.ditas.contains(RedeLocal), copiavel == QLatin1String("192.168.0.10"));
    }

    // Only this machine's LAN address and no router asked: it is given at
    // once, with its limit.
    void soRedeLocal()
    {
        Fixture f;
        QSignalSpy mudou(&f.a, &Anuncio::mudou);
        f.a.comeca(8000, false, {}, {QHostAddress(QStringLiteral("192.168.0.10"))});
        QCOMPARE(f.ditas, QStringList{RedeLocal});
        QCOMPARE(f.a.copiavel(), QStringLiteral("192.168.0.10"));
        QCOMPARE(f.a.status(), QStringLiteral("Só na rede local, passe ao amigo: 192.168.0.10"));
        QCOMPARE(mudou.size(), 1);
    }

    // While the router is asked, the LAN address is not offered: a public one
    // may come.
    void redeLocalDepoisDoRoteador()
    {
        Fixture f;
        f.a.comeca(8000, true, {}, {QHostAddress(QStringLiteral("192.168.0.10"))});
        QVERIFY(f.a.copiavel().isEmpty());
        f.a.recebe(resposta(Situacao::Mapeada, "11.0.0.1"));
        QCOMPARE(f.a.copiavel(), QStringLiteral("11.0.0.1"));
        QVERIFY(!f.ditas.contains(RedeLocal));
    }

    void ipv6SemRoteador()
    {
        Fixture f;
        QSignalSpy mudou(&f.a, &Anuncio::mudou);
        f.a.comeca(8000, false, {QHostAddress(QStringLiteral("2001:db8::5")), QHostAddress(QStringLiteral("2001:db8::6"))}, {});
        QCOMPARE(f.roteadores, 0);
        QCOMPARE(f.ditas, QStringList{QStringLiteral("Pelo IPv6, passe ao seu amigo o endereço 2001:db8::5 ou "
                                                     "2001:db8::6 (ele também precisa ter IPv6).")});
        QCOMPARE(f.a.copiavel(), QStringLiteral("2001:db8::5"));
        QCOMPARE(mudou.size(), 1);
    }

    // Nothing to say: nothing is said.
    void nadaParaDizer()
    {
        Fixture f;
        QSignalSpy mudou(&f.a, &Anuncio::mudou);
        f.a.comeca(8000, false, {}, {});
        // Stopping an announcement that offered nothing is no change either, so `mudou` stays
        // silent through both calls.
        f.a.para();
        QVERIFY(f.ditas.isEmpty());
        QCOMPARE(mudou.size(), 0);
    }

    void pedindo()
    {
        Fixture f;
        f.a.comeca(8000, true, {}, {});
        QCOMPARE(f.roteadores, 1);
        // With no answer and no IPv6 address, the request itself is all there is to tell, and the
        // status shows the wait.
        QCOMPARE(f.ditas, QStringList{QStringLiteral("Pedindo ao roteador para abrir a porta 8000...")});
        QCOMPARE(f.a.status(), QStringLiteral("Pedindo ao roteador a porta 8000..."));
    }

    // A renewal with the same answer repeats nothing; a change is told.
    void renovacao()
    {
        Fixture f;
        f.a.comeca(8000, true, {}, {});
        f.a.recebe(resposta(Situacao::Mapeada, "11.0.0.1"));
        const int antes = int(f.ditas.size());
        // Attached after the first answer, so that it counts from the repeated one on.
        QSignalSpy mudou(&f.a, &Anuncio::mudou);
        f.a.recebe(resposta(Situacao::Mapeada, "11.0.0.1"));
        QCOMPARE(f.ditas.size(), antes);
        QCOMPARE(mudou.size(), 0);
        f.a.recebe(resposta(Situacao::Mapeada, "11.0.0.9"));
        // A new address adds exactly one line, and the text for copying follows it.
        QCOMPARE(f.ditas.size(), antes + 1);
        QCOMPARE(f.a.copiavel(), QStringLiteral("11.0.0.9"));
    }

    void paradoNaoOfereceNada()
    {
        Fixture f;
        // Starts with IPv6 and a mapping, so that para() has both kinds of address to withdraw.
        f.a.comeca(8000, true, {QHostAddress(QStringLiteral("2001:db8::5"))}, {});
        f.a.recebe(resposta(Situacao::Mapeada, "11.0.0.1"));
        QSignalSpy mudou(&f.a, &Anuncio::mudou);
        f.a.para();
        // Clearing the status and the text for copying is announced once, not once for each.
        QCOMPARE(mudou.size(), 1);
        QVERIFY(f.a.copiavel().isEmpty());
        QVERIFY(f.a.status().isEmpty());
        // A late answer for the server that stopped changes nothing.
        f.a.recebe(resposta(Situacao::Mapeada, "11.0.0.1"));
        QVERIFY(f.a.copiavel().isEmpty());
        // The count is still the one from para(): the late answer raised no signal.
        QCOMPARE(mudou.size(), 1);
    }
};

QTEST_MAIN(TstAnuncio)
#include "tst_anuncio.moc"
