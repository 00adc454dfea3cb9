// Playing a friend far away, with real parts: a home, its router running
// Debian's miniupnpd, and the internet, as network namespaces joined by veth
// pairs. This process's main thread moves into the home and the board
// listens there; the robot plays from the internet or from the home's LAN.
// Needs root (namespaces, links, nftables): without it every test skips.
#include "apoio/caixas.h"
#include "apoio/partida.h"
#include "apoio/espia.h"
#include "apoio/pasta.h"
#include "apoio/rede.h"
#include "app/programa.h"
#include "game/frmcorta.h"
#include "game/frmtruco.h"
#include "net/anuncio.h"
#include "net/roteador.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QNetworkDatagram>
#include <QNetworkInterface>
#include <QPlainTextEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QUdpSocket>

#include <cstring>
#include <fcntl.h>
#include <net/if.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {
// Puts the board inside a home network namespace and checks what it tells the player, and what the
// router really forwards, when it asks for port 8000. initTestCase builds the namespaces and moves
// this thread into the home before a program exists, so the board's sockets are born there. A test
// then usually starts a router process, creates the program, listens, and reads the chat, the
// status panel and the router's nftables rules. The robot joins as a separate process from another
// namespace. This executable also serves as the fake router when started with --roteador-falso.
const QString Externo = QStringLiteral("11.0.0.1");
// The board's own address on the LAN, and so the target that mapeada looks for in the router's
// forwards.
const QString Casa = QStringLiteral("192.168.77.2");

QString script() { return QStringLiteral(TRUCO_TESTES_NET "/rede_internet.sh"); }

// Runs a command to its end and returns its output and errors together. The exit code is not
// reported, so callers judge by the output or by the state left behind. Past the time limit the
// process is killed and what it had printed is returned.
QByteArray roda(const QStringList &comando, int ms = 10000)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(comando.first(), comando.mid(1));
    if (!p.waitForFinished(ms))
        p.kill(), p.waitForFinished();
    return p.readAll();
}

// A fake router's UPnP side: answers the search and serves a description.
int roteadorFalso(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QByteArray modo = argc > 2 ? QByteArray(argv[2]) : QByteArray();
    QTcpServer http;
    if (!http.listen(QHostAddress(QStringLiteral("192.168.77.1")), 0))
        return 1;
    QByteArray descricao;
    if (modo == "lixo") {
        for (int i = 0; i < 4096; ++i)
            descricao += char((i * 131 + 7) % 256);
    } else if (modo == "aninhado") {
        // Deep enough to trouble a recursive parser, and no service in it.
        descricao = "<?xml version=\"1.0\"?><root>" + QByteArray("<device>").repeated(20000) + "</root>";
    } else {
        // An Internet gateway that offers no connection service.
        descricao = "<?xml version=\"1.0\"?><root xmlns=\"urn:schemas-upnp-org:device-1-0\"><device>"
                    "<deviceType>urn:schemas-upnp-org:device:InternetGatewayDevice:1</deviceType>"
                    "<friendlyName>falso</friendlyName><serviceList></serviceList></device></root>";
    }
    QObject::connect(&http, &QTcpServer::newConnection, &app, [&] {
        while (QTcpSocket *s = http.nextPendingConnection()) {
            QObject::connect(s, &QTcpSocket::readyRead, s, [s, &descricao] {
                if (!s->peek(65536).contains("\r\n\r\n"))
                    return;
                s->readAll();
                s->write("HTTP/1.1 200 OK\r\nContent-Type: text/xml\r\nConnection: close\r\nContent-Length: "
                         + QByteArray::number(descricao.size()) + "\r\n\r\n" + descricao);
                s->disconnectFromHost();
            });
            QObject::connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
        }
    });
    QUdpSocket ssdp;
    if (!ssdp.bind(QHostAddress::AnyIPv4, 1900, QUdpSocket::ShareAddress | QUdpSocket::ReuseAddressHint)
        || !ssdp.joinMulticastGroup(QHostAddress(QStringLiteral("239.255.255.250")),
                                    QNetworkInterface::interfaceFromName(QStringLiteral("lan"))))
        return 1;
    QObject::connect(&ssdp, &QUdpSocket::readyRead, &app, [&] {
        while (ssdp.hasPendingDatagrams()) {
            const QNetworkDatagram d = ssdp.receiveDatagram();
            if (!d.data().startsWith("M-SEARCH"))
                continue;
            const QByteArray st = "urn:schemas-upnp-org:device:InternetGatewayDevice:1";
            ssdp.writeDatagram("HTTP/1.1 200 OK\r\nCACHE-CONTROL: max-age=120\r\nEXT:\r\nSERVER: falso\r\nST: " + st
                                   + "\r\nUSN: uuid:00000000-0000-0000-0000-000000000001::" + st
                                   + "\r\nLOCATION: http://192.168.77.1:" + QByteArray::number(http.serverPort())
                                   + "/desc.xml\r\n\r\n",
                               d.senderAddress(), quint16(d.senderPort()));
        }
    });
    std::fputs("pronto\n", stdout);
    std::fflush(stdout);
    return app.exec();
}

// A copy that asks the router for port 8000 and ends, as the program does,
// when a line comes on stdin.
int fechaDuranteOPedido(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    {
        roteador::Roteador r;
        r.abre(8000);
        std::fputs("pedindo\n", stdout);
        std::fflush(stdout);
        char linha[16];
        if (!std::fgets(linha, sizeof linha, stdin))
            return 1;
    }
    return 0;
}
} // namespace

class TstInternet : public QObject
{
    Q_OBJECT

    QString FPrefixo;
    bool FCriada = false;
    int FNsOriginal = -1;
    QTemporaryDir FTemp;
    std::unique_ptr<QProcess> FDaemon, FRobo;
    std::unique_ptr<PastaTeste> FPasta;
    std::unique_ptr<Programa> FProg;
    std::unique_ptr<FechaCaixas> FCaixas;
    TfrmPrincipal *s = nullptr;
    // The renewals the router client asked the test's clock for.
    QList<std::pair<std::chrono::seconds, std::function<void()>>> FRenovacoes;

    // The last letter picks the namespace: h for the home, r for the router, i for the internet.
    // With process 4321 the home is truco4321h.
    QString ns(char qual) const { return FPrefixo + QLatin1Char(qual); }

    // setns moves the calling thread alone. Sockets it opens later and processes it starts belong
    // to the new namespace; sockets already open stay where they were.
    static bool entra(int fd) { return fd >= 0 && setns(fd, CLONE_NEWNET) == 0; }

    // miniupnpd in the router, with a configuration of this test's own.
    bool sobeMiniupnpd(bool upnp, bool natpmp, const QString &permissoes)
    {
        const QString conf = FTemp.filePath(QStringLiteral("miniupnpd.conf"));
        QFile f(conf);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return false;
        // port=0 leaves the choice of the HTTP port to the daemon. secure_mode=no lets one machine
        // ask for a forward to another, which portaOcupada relies on.
        f.write(QStringLiteral("ext_ifname=wan\nlistening_ip=lan\nport=0\nsecure_mode=no\nsystem_uptime=yes\n"
                               "enable_upnp=%1\nenable_natpmp=%2\nlease_file=%3\n%4\n")
                    .arg(upnp ? "yes" : "no", natpmp ? "yes" : "no", FTemp.filePath(QStringLiteral("leases")),
                         permissoes)
                    .toUtf8());
        // Closing writes the buffered text out before the daemon reads the file.
        f.close();
        FDaemon = std::make_unique<QProcess>();
        FDaemon->setProcessChannelMode(QProcess::MergedChannels);
        // With -d the daemon stays in the foreground, so QProcess can read its log and stop it.
        FDaemon->start(QStringLiteral("ip"), {QStringLiteral("netns"), QStringLiteral("exec"), ns('r'),
                                              QStringLiteral("miniupnpd"), QStringLiteral("-d"), QStringLiteral("-f"),
                                              conf, QStringLiteral("-P"), FTemp.filePath(QStringLiteral("m.pid"))});
        if (!FDaemon->waitForStarted(3000))
            return false;
        // With both protocols on, the UPnP line is the one waited for. peek leaves the log in
        // place, so recusada can still print it on failure.
        const QByteArray esperado = upnp ? "HTTP listening" : "Listening for NAT-PMP";
        return QTest::qWaitFor([&] { return FDaemon->peek(1 << 20).contains(esperado); }, 5000);
    }

    bool sobeRoteadorFalso(const char *modo)
    {
        // Starts this same executable inside the router's namespace; main sends it to
        // roteadorFalso.
        FDaemon = std::make_unique<QProcess>();
        FDaemon->start(QStringLiteral("ip"), {QStringLiteral("netns"), QStringLiteral("exec"), ns('r'),
                                              QCoreApplication::applicationFilePath(),
                                              QStringLiteral("--roteador-falso"), QString::fromLatin1(modo)});
        return FDaemon->waitForStarted(3000)
            && QTest::qWaitFor([&] { return FDaemon->peek(64).contains("pronto"); }, 5000);
    }

    // Asks the process to end and kills it if it is still there after 3 s. A null pointer or a
    // finished process goes straight to the reset.
    static void para(std::unique_ptr<QProcess> &p)
    {
        if (p && p->state() != QProcess::NotRunning) {
            p->terminate();
            if (!p->waitForFinished(3000)) {
                p->kill();
                p->waitForFinished();
            }
        }
        p.reset();
    }

    // The robot as the friend, in namespace `onde`: a client of `endereco`,
    // or the server.
    void sobeRobo(char onde, const QString &endereco)
    {
        // A test may call this twice, as ipv6EntreMaquinas does; the earlier robot ends before the
        // next one starts.
        para(FRobo);
        FRobo = std::make_unique<QProcess>();
        FRobo->setProcessChannelMode(QProcess::MergedChannels);
        FRobo->start(QStringLiteral("ip"), {QStringLiteral("netns"), QStringLiteral("exec"), ns(onde),
                                            QStringLiteral(TRUCO_ROBO), QStringLiteral("--espera"), QStringLiteral("0"),
                                            endereco});
        QVERIFY(FRobo->waitForStarted(3000));
    }

    QByteArray regrasDoRoteador() const
    {
        return roda({QStringLiteral("ip"), QStringLiteral("netns"), QStringLiteral("exec"), ns('r'),
                     QStringLiteral("nft"), QStringLiteral("list"), QStringLiteral("ruleset")});
    }
    bool mapeada() const { return regrasDoRoteador().contains(QByteArray("dnat ip to ") + Casa.toLatin1() + ":8000"); }
    // The router's own list, as upnpc shows it.
    QByteArray listaDoRoteador() const
    {
        return roda({QStringLiteral("ip"), QStringLiteral("netns"), QStringLiteral("exec"), ns('h'),
                     QStringLiteral("upnpc"), QStringLiteral("-l")});
    }
    QByteArray registroDoRoteador() const { return FDaemon ? FDaemon->peek(1 << 22) : QByteArray(); }

    void criaServidor()
    {
        // The folder comes before the program that uses it, and cleanup releases the two in the
        // opposite order.
        FPasta = std::make_unique<PastaTeste>();
        Ambiente a = FPasta->ambiente(8000);
        a.internet = true;
        FProg = std::make_unique<Programa>(a);
        s = FProg->frmPrincipal;
        s->show();
        s->FormActivate();
    }
    void escuta()
    {
        tornaServidor(s);
        s->btnConectar->click();
        QCOMPARE(s->SB->texto(0), QStringLiteral("Aguardando Conexão..."));
    }
    bool disse(const QString &frase, int ms = 6000)
    {
        // Searches the whole chat, so a sentence that is already there counts at once. The wait
        // keeps the event loop running, which the board needs to hear the router.
        return QTest::qWaitFor([&] { return s->Chat1->toPlainText().contains(frase); }, ms);
    }

    // The board deals and plays its cards until the first hand is scored.
    void jogaUmaMao()
    {
        QVERIFY(QTest::qWaitFor([&] { return s->SB->texto(0) == QStringLiteral("Conectado... Ok!"); }, 8000));
        QVERIFY(QTest::qWaitFor([&] { return s->btnNovoJogo->isEnabled(); }, 5000));
        // The friend is here: what to tell them is gone from the panel.
        QCOMPARE(s->SB->texto(2), QString());
        QTimer mao;
        mao.setInterval(5);
        // This timer fires inside the waits below and makes the board's moves while the robot
        // makes its own.
        connect(&mao, &QTimer::timeout, this, [&] { jogaComoPessoa(*FProg); });
        mao.start();
        s->btnNovoJogo->click();
        const auto pontuou = [&] {
            // Both scores start at 00, so a change on either side marks the end of the first hand.
            // The helper therefore needs a program that has not scored yet.
            return s->lblPontos1->text() != QStringLiteral("00") || s->lblPontos2->text() != QStringLiteral("00");
        };
        QVERIFY2(QTest::qWaitFor(pontuou, 10000), FRobo ? FRobo->peek(4096).constData() : "");
        mao.stop();
        QVERIFY(FCaixas->textos.isEmpty());
    }

private slots:
    void initTestCase()
    {
        if (geteuid() != 0)
            QSKIP("precisa de root para criar namespaces de rede, pares veth e regras nftables (a CI roda como root)");
        // The second search covers the sbin folders, which a PATH may leave out.
        for (const char *p : {"ip", "nft", "miniupnpd", "upnpc"}) {
            if (QStandardPaths::findExecutable(QString::fromLatin1(p)).isEmpty()
                && QStandardPaths::findExecutable(QString::fromLatin1(p), {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin")}).isEmpty())
                QSKIP(qPrintable(QStringLiteral("falta o programa %1 (./truco.sh test instala os pacotes)").arg(QString::fromLatin1(p))));
        }
        // What a run that was killed (a timeout) left behind; runs still alive keep theirs.
        static const QRegularExpression nosso(QStringLiteral("^(truco([0-9]+))[hri]$"));
        // For truco4321h the first capture is the prefix truco4321 and the second the process
        // number 4321. If /proc/4321 is gone, the whole set with that prefix is removed.
        for (const QString &n : QDir(QStringLiteral("/run/netns")).entryList(QDir::Files | QDir::System)) {
            const QRegularExpressionMatch m = nosso.match(n);
            if (m.hasMatch() && !QFile::exists(QStringLiteral("/proc/") + m.captured(2)))
                roda({QStringLiteral("bash"), script(), QStringLiteral("remove"), m.captured(1)});
        }
        // The process number keeps runs going on at the same time apart.
        FPrefixo = QStringLiteral("truco%1").arg(QCoreApplication::applicationPid());
        // A dead run may have had this same number. The loop above skips its leftovers, because
        // /proc shows the number alive: it is this process.
        roda({QStringLiteral("bash"), script(), QStringLiteral("remove"), FPrefixo});
        // Set before the script runs, so that a set built only halfway is removed too.
        FCriada = true;
        const QByteArray saida = roda({QStringLiteral("bash"), script(), QStringLiteral("cria"), FPrefixo});
        // roda gives no exit code, so the home's entry shows whether the script worked, and its
        // output explains a failure.
        QVERIFY2(QFile::exists(QStringLiteral("/run/netns/") + ns('h')), saida.constData());
        // Opened before the move, because afterwards this path leads to the home. It uses
        // thread-self since the namespace belongs to the thread, and O_CLOEXEC keeps the
        // descriptor out of the programs started later.
        FNsOriginal = open("/proc/thread-self/ns/net", O_RDONLY | O_CLOEXEC);
        const int casa = open(qPrintable(QStringLiteral("/run/netns/") + ns('h')), O_RDONLY | O_CLOEXEC);
        QVERIFY2(entra(casa), "setns");
        // The thread itself now holds the namespace, so the descriptor is no longer needed.
        close(casa);
        QVERIFY(QNetworkInterface::interfaceFromName(QStringLiteral("eth0")).isValid());
    }

    void cleanupTestCase()
    {
        // The thread goes back before the namespaces are removed. If initTestCase stopped early,
        // the starting values of FNsOriginal and FCriada make the steps not needed drop out.
        if (FNsOriginal >= 0) {
            entra(FNsOriginal);
            close(FNsOriginal);
        }
        if (FCriada)
            roda({QStringLiteral("bash"), script(), QStringLiteral("remove"), FPrefixo,
                  QString::number(QCoreApplication::applicationPid())});
        QVERIFY(!QFile::exists(QStringLiteral("/run/netns/") + ns('h')));
    }

    void init()
    {
        FCaixas = std::make_unique<FechaCaixas>();
        FRenovacoes.clear();
    }

    void cleanup()
    {
        // The program goes first, while the router still runs and can take the request to remove
        // the mapping. The daemon stops before the flush below, so it cannot add a rule after it.
        FProg.reset();
        FPasta.reset();
        para(FRobo);
        para(FDaemon);
        // Each test starts from a router without forwards.
        for (const char *cadeia : {"miniupnpd", "prerouting_miniupnpd", "postrouting_miniupnpd"})
            roda({QStringLiteral("ip"), QStringLiteral("netns"), QStringLiteral("exec"), ns('r'), QStringLiteral("nft"),
                  QStringLiteral("flush"), QStringLiteral("chain"), QStringLiteral("inet"), QStringLiteral("filter"),
                  QString::fromLatin1(cadeia)});
        FCaixas.reset();
    }

    // The router maps the port; a friend on the internet plays through it;
    // the mapping goes with the listening.
    void mapeiaEJoga_data()
    {
        QTest::addColumn<bool>("upnp");
        QTest::addColumn<QString>("protocolo");
        QTest::newRow("UPnP") << true << "UPnP";
        QTest::newRow("NAT-PMP") << false << "NAT-PMP";
    }
    void mapeiaEJoga()
    {
        QFETCH(bool, upnp);
        QFETCH(QString, protocolo);
        QVERIFY(sobeMiniupnpd(upnp, !upnp, QStringLiteral("allow 1024-65535 192.168.77.0/24 1024-65535")));
        criaServidor();
        escuta();
        QVERIFY(disse(QStringLiteral("Pelo IPv6, passe ao seu amigo o endereço 2a00:77::2 (ele também precisa ter IPv6).")));
        QVERIFY2(disse(QStringLiteral("O roteador abriu a porta 8000 (%1). Passe ao seu amigo o endereço 11.0.0.1.").arg(protocolo)),
                 qPrintable(s->Chat1->toPlainText()));
        QCOMPARE(s->SB->texto(2), QStringLiteral("Passe ao amigo: 11.0.0.1"));
        QVERIFY(mapeada());
        QVERIFY(s->CopiarEndereco1->isEnabled());
        s->CopiarEndereco1->trigger();
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("11.0.0.1"));

        sobeRobo('i', Externo);
        jogaUmaMao();
        // The friend leaves: the address shows again while the server waits.
        FRobo->terminate();
        QVERIFY(QTest::qWaitFor([&] { return s->SB->texto(2) == QStringLiteral("Passe ao amigo: 11.0.0.1"); }, 5000));
        // Listening stops (F4): the mapping goes.
        s->Desconectar1->trigger();
        QVERIFY(QTest::qWaitFor([&] { return !mapeada(); }, 5000));
        QVERIFY(!s->CopiarEndereco1->isEnabled());
    }

    // Closing the program removes the mapping too.
    void fecharRemove()
    {
        QVERIFY(sobeMiniupnpd(true, true, QStringLiteral("allow 1024-65535 192.168.77.0/24 1024-65535")));
        criaServidor();
        escuta();
        // With both protocols on offer, the board reports NAT-PMP.
        QVERIFY(disse(QStringLiteral("O roteador abriu a porta 8000 (NAT-PMP).")));
        QVERIFY(mapeada());
        // Destroys the program while it still listens, without F4 or the disconnect button first.
        FProg.reset();
        QVERIFY(QTest::qWaitFor([&] { return !mapeada(); }, 5000));
    }

    // The lease is renewed halfway, by the protocol that mapped, and the
    // router takes the renewal. The test holds the renewals' clock, so a busy
    // machine is no race against the router's.
    void renovaAntesDoFim_data()
    {
        QTest::addColumn<bool>("upnp");
        QTest::addColumn<QByteArray>("pedido");
        QTest::newRow("UPnP") << true << QByteArray("AddPortMapping");
        QTest::newRow("NAT-PMP") << false << QByteArray("NAT-PMP port mapping request");
    }
    void renovaAntesDoFim()
    {
        QFETCH(bool, upnp);
        QFETCH(QByteArray, pedido);
        QVERIFY(sobeMiniupnpd(upnp, !upnp, QStringLiteral("allow 1024-65535 192.168.77.0/24 1024-65535")));
        criaServidor();
        using namespace std::chrono_literals;
        static constexpr auto lease = 600s;
        const roteador::Roteador::Relogio relogio = [this](std::chrono::seconds depois, std::function<void()> renova) {
            QMetaObject::invokeMethod(this, [this, depois, renova] { FRenovacoes.append({depois, renova}); });
        };
        EspiaPrincipal{*s}.anuncio()->setFabricaRoteador(
            [relogio] { return std::make_unique<roteador::Roteador>(nullptr, int(lease.count()), relogio); });
        escuta();
        QVERIFY(disse(QStringLiteral("O roteador abriu a porta 8000")));
        QVERIFY(QTest::qWaitFor([&] { return !FRenovacoes.isEmpty(); }, 5000));
        QCOMPARE(FRenovacoes.first().first, lease / 2);
        const qsizetype antes = registroDoRoteador().size();
        FRenovacoes.first().second();
        // The router answered the renewal as a mapping: the next is due as far on.
        QVERIFY2(QTest::qWaitFor([&] { return FRenovacoes.size() == 2; }, 10000), registroDoRoteador().constData());
        QVERIFY2(registroDoRoteador().mid(antes).contains(pedido), registroDoRoteador().constData());
        QCOMPARE(FRenovacoes.last().first, lease / 2);
        QVERIFY(mapeada());
        s->btnDesconectar->click();
        QVERIFY(QTest::qWaitFor([&] { return !mapeada(); }, 5000));
    }

    // Listening stops while the router is still being asked (the UPnP
    // search is under way): the mapping its answer makes is removed too.
    void paraDuranteOPedido()
    {
        QVERIFY(sobeMiniupnpd(true, false, QStringLiteral("allow 1024-65535 192.168.77.0/24 1024-65535")));
        criaServidor();
        escuta();
        QVERIFY2(QTest::qWaitFor([&] { return registroDoRoteador().contains("M-SEARCH"); }, 5000),
                 registroDoRoteador().constData());
        QVERIFY(!registroDoRoteador().contains("AddPortMapping"));
        s->btnDesconectar->click();
        QVERIFY2(QTest::qWaitFor([&] { return registroDoRoteador().contains("DeletePortMapping"); }, 15000),
                 registroDoRoteador().constData());
        QVERIFY(registroDoRoteador().contains("AddPortMapping"));
        // The request is logged before its rule is gone.
        QVERIFY(QTest::qWaitFor([&] { return !mapeada(); }, 10000));
        QVERIFY(!listaDoRoteador().contains("192.168.77.2:8000"));
    }

    // The program closes while the router is still being asked: the end of
    // the program waits for the answer and removes what it mapped.
    void fechaDuranteOPedido()
    {
        QVERIFY(sobeMiniupnpd(true, false, QStringLiteral("allow 1024-65535 192.168.77.0/24 1024-65535")));
        QProcess copia;
        copia.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        copia.start(QStringLiteral("ip"), {QStringLiteral("netns"), QStringLiteral("exec"), ns('h'),
                                           QCoreApplication::applicationFilePath(),
                                           QStringLiteral("--fecha-durante-pedido")});
        const auto acaba = qScopeGuard([&] {
            if (copia.state() != QProcess::NotRunning)
                copia.kill(), copia.waitForFinished();
        });
        QVERIFY(copia.waitForStarted(3000));
        QVERIFY(QTest::qWaitFor([&] { return copia.peek(64).contains("pedindo"); }, 5000));
        QVERIFY2(QTest::qWaitFor([&] { return registroDoRoteador().contains("M-SEARCH"); }, 5000),
                 registroDoRoteador().constData());
        QVERIFY(!registroDoRoteador().contains("AddPortMapping"));
        copia.write("fim\n");
        QVERIFY(copia.waitForFinished(20000));
        QCOMPARE(copia.exitStatus(), QProcess::NormalExit);
        QCOMPARE(copia.exitCode(), 0);
        // The router's log reaches this process a little later.
        QVERIFY2(QTest::qWaitFor([&] { return registroDoRoteador().contains("DeletePortMapping"); }, 5000),
                 registroDoRoteador().constData());
        QVERIFY(registroDoRoteador().contains("AddPortMapping"));
        // The request is logged before its rule is gone.
        QVERIFY(QTest::qWaitFor([&] { return !mapeada(); }, 10000));
        QVERIFY(!listaDoRoteador().contains("192.168.77.2:8000"));
    }

    // A machine with no route anywhere: no router is found, and nothing is
    // printed on stderr.
    void semRotaNadaNoStderr()
    {
        const int casa = open("/proc/thread-self/ns/net", O_RDONLY | O_CLOEXEC);
        QVERIFY(casa >= 0);
        const auto volta = qScopeGuard([&] {
            entra(casa);
            close(casa);
        });
        QVERIFY(unshare(CLONE_NEWNET) == 0);
        {
            // Only lo, and up.
            const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
            ifreq r{};
            std::strcpy(r.ifr_name, "lo");
            QVERIFY(fd >= 0 && ioctl(fd, SIOCGIFFLAGS, &r) == 0);
            r.ifr_flags |= IFF_UP;
            QVERIFY(ioctl(fd, SIOCSIFFLAGS, &r) == 0);
            close(fd);
        }
        QTemporaryFile saida;
        QVERIFY(saida.open());
        std::fflush(stderr);
        const int stderrOriginal = dup(STDERR_FILENO);
        QVERIFY(stderrOriginal >= 0);
        dup2(saida.handle(), STDERR_FILENO);
        auto devolve = qScopeGuard([&] {
            std::fflush(stderr);
            dup2(stderrOriginal, STDERR_FILENO);
            close(stderrOriginal);
        });
        criaServidor();
        escuta();
        QVERIFY(disse(QStringLiteral("Nenhum roteador respondeu ao pedido para abrir a porta 8000."), 10000));
        s->btnDesconectar->click();
        devolve.dismiss();
        std::fflush(stderr);
        dup2(stderrOriginal, STDERR_FILENO);
        close(stderrOriginal);
        saida.seek(0);
        const QByteArray escrito = saida.readAll();
        QVERIFY2(escrito.isEmpty(), escrito.constData());
    }

    // No router answers: said, and the LAN is still served.
    void semRoteador()
    {
        criaServidor();
        escuta();
        QVERIFY(disse(QStringLiteral("Nenhum roteador respondeu ao pedido para abrir a porta 8000."), 30000));
        QVERIFY(disse(QStringLiteral("redirecione a porta TCP 8000 para este computador (192.168.77.2)")));
        QCOMPARE(s->SB->texto(2), QStringLiteral("Sem porta no roteador; passe ao amigo: 2a00:77::2"));
        sobeRobo('r', Casa);
        jogaUmaMao();
    }

    // A router that refuses: a clear message, the server goes on listening.
    // (miniupnpd leaves a refused NAT-PMP request unanswered: UPnP only.)
    void recusada()
    {
        // The rule denies all ports and addresses, so the daemon is there and answers, unlike in
        // semRoteador.
        QVERIFY(sobeMiniupnpd(true, false, QStringLiteral("deny 0-65535 0.0.0.0/0 0-65535")));
        criaServidor();
        escuta();
        // On failure the message shows the chat and the daemon's log together.
        QVERIFY2(disse(QStringLiteral("O roteador recusou abrir a porta 8000 (o roteador não autoriza este pedido).")),
                 qPrintable(s->Chat1->toPlainText() + QLatin1Char('\n') + QString::fromLocal8Bit(FDaemon->peek(1 << 16))));
        QCOMPARE(s->SB->texto(0), QStringLiteral("Aguardando Conexão..."));
        QVERIFY(s->Servidor->isListening());
        QVERIFY(!mapeada());
        QVERIFY(FCaixas->textos.isEmpty());
    }

    // Port 8000 of the router already goes to another machine: NAT-PMP offers
    // another port, which is given back, and UPnP refuses.
    void portaOcupada()
    {
        QVERIFY(sobeMiniupnpd(true, true, QStringLiteral("allow 1024-65535 192.168.77.0/24 1024-65535")));
        const QByteArray outro = roda({QStringLiteral("ip"), QStringLiteral("netns"), QStringLiteral("exec"), ns('h'),
                                       QStringLiteral("upnpc"), QStringLiteral("-a"), QStringLiteral("192.168.77.3"),
                                       QStringLiteral("8000"), QStringLiteral("8000"), QStringLiteral("TCP"),
                                       QStringLiteral("60")});
        // Makes sure that the port is really taken; otherwise the refusal below would prove
        // nothing.
        QVERIFY2(regrasDoRoteador().contains("dnat ip to 192.168.77.3:8000"), outro.constData());
        criaServidor();
        escuta();
        QVERIFY2(disse(QStringLiteral("O roteador recusou abrir a porta 8000 (a porta já está redirecionada para outro "
                                      "aparelho).")),
                 qPrintable(s->Chat1->toPlainText()));
        // Also fails if the other outside port that NAT-PMP offered still leads to the board.
        QVERIFY(!mapeada());
        QVERIFY(EspiaPrincipal{*s}.anuncio()->copiavel() == QStringLiteral("2a00:77::2"));
        QVERIFY(FCaixas->textos.isEmpty());
    }

    // A router whose outside address is the provider's own (carrier NAT):
    // miniupnpd then neither tells that address nor maps.
    void provedorComNat()
    {
        const QString r = ns('r');
        // Takes the old address off the outside interface before it puts the new one on.
        const auto endereco = [&](const char *velho, const char *novo) {
            roda({QStringLiteral("ip"), QStringLiteral("-n"), r, QStringLiteral("addr"), QStringLiteral("del"),
                  QString::fromLatin1(velho), QStringLiteral("dev"), QStringLiteral("wan")});
            roda({QStringLiteral("ip"), QStringLiteral("-n"), r, QStringLiteral("addr"), QStringLiteral("add"),
                  QString::fromLatin1(novo), QStringLiteral("dev"), QStringLiteral("wan")});
        };
        // Done before the daemon starts, so the daemon finds the carrier address from the
        // beginning.
        endereco("11.0.0.1/24", "100.64.0.1/24");
        // Puts the usual address back on leaving the test, also when a failed QVERIFY returns
        // early; the other tests count on 11.0.0.1.
        const auto volta = qScopeGuard([&] { endereco("100.64.0.1/24", "11.0.0.1/24"); });
        QVERIFY(sobeMiniupnpd(false, true, QStringLiteral("allow 1024-65535 192.168.77.0/24 1024-65535")));
        criaServidor();
        escuta();
        QVERIFY2(disse(QStringLiteral("O roteador recusou abrir a porta 8000 (o roteador não tem endereço público na "
                                      "internet; talvez o provedor bloqueie conexões de fora).")),
                 qPrintable(s->Chat1->toPlainText()));
        QVERIFY(s->Servidor->isListening());
        // A friend outside could not reach the carrier's address, so it must not be offered for
        // copying.
        QVERIFY(!EspiaPrincipal{*s}.anuncio()->copiavel().contains(QStringLiteral("100.64")));
        QVERIFY(FCaixas->textos.isEmpty());
    }

    // A device that answers the search with a description that is no use.
    void descricaoHostil_data()
    {
        QTest::addColumn<QString>("modo");
        QTest::newRow("bytes sem sentido") << "lixo";
        QTest::newRow("XML aninhado sem fim") << "aninhado";
        // This word matches neither named mode of roteadorFalso, so it gets the last branch: a
        // well-formed gateway with an empty service list.
        QTest::newRow("roteador sem serviço") << "sem-servico";
    }
    void descricaoHostil()
    {
        QFETCH(QString, modo);
        QVERIFY(sobeRoteadorFalso(qPrintable(modo)));
        criaServidor();
        escuta();
        // The three bad descriptions lead to the same sentence in the chat.
        QVERIFY2(disse(QStringLiteral("A resposta do roteador não pôde ser usada: um aparelho respondeu, mas a "
                                      "descrição UPnP que mandou não serve.")),
                 qPrintable(s->Chat1->toPlainText()));
        QCOMPARE(s->SB->texto(0), QStringLiteral("Aguardando Conexão..."));
        QVERIFY(s->Servidor->isListening());
        // The buttons still show a listening server: it can be disconnected but not connected
        // again.
        QVERIFY(!s->btnConectar->isEnabled() && s->btnDesconectar->isEnabled());
        QVERIFY(FCaixas->textos.isEmpty());
        // The LAN is still served.
        sobeRobo('r', Casa);
        QVERIFY(QTest::qWaitFor([&] { return s->SB->texto(0) == QStringLiteral("Conectado... Ok!"); }, 8000));
    }

    // IPv6 between two machines, with a unique-local address, both ways.
    void ipv6EntreMaquinas()
    {
        criaServidor();
        // Sets an empty factory in place of the router's; this test starts no router process and
        // looks at the IPv6 link alone.
        EspiaPrincipal{*s}.anuncio()->setFabricaRoteador({});
        escuta();
        sobeRobo('r', QStringLiteral("fd00:77::2"));
        jogaUmaMao();
        s->btnDesconectar->click();

        // The board as the client of a robot that serves in the router; the
        // robot deals at once, and the board cuts and plays as a person would.
        QTimer pessoa;
        // Started before the board connects, because the robot deals at once and the cut needs an
        // answer.
        pessoa.setInterval(5);
        connect(&pessoa, &QTimer::timeout, this, [&] { jogaComoPessoa(*FProg); });
        pessoa.start();
        sobeRobo('r', QStringLiteral("--servidor"));
        // The robot must have printed its port before the board tries to connect.
        QVERIFY(QTest::qWaitFor([&] { return FRobo->peek(4096).contains("8000"); }, 5000));
        // trigger toggles the option, so it is used only when the board is still set as the
        // server.
        if (s->Servidor1->isChecked())
            s->Servidor1->trigger();
        // Typed with brackets, so the server box has to take them off before it connects.
        s->txtServidor->setText(QStringLiteral("[fd00:77::1]"));
        s->btnConectar->click();
        QVERIFY(QTest::qWaitFor([&] { return s->SB->texto(0) == QStringLiteral("Conectado... Ok!"); }, 8000));
        // A hand named in the robot's output shows that the game went past the connection.
        QVERIFY(QTest::qWaitFor([&] { return FRobo->peek(1 << 16).contains("Mão"); }, 10000));
        s->btnDesconectar->click();
        pessoa.stop();
        QVERIFY(FCaixas->textos.isEmpty());
    }
};

int main(int argc, char **argv)
{
    if (argc > 1 && qstrcmp(argv[1], "--roteador-falso") == 0)
        return roteadorFalso(argc, argv);
    if (argc > 1 && qstrcmp(argv[1], "--fecha-durante-pedido") == 0)
        return fechaDuranteOPedido(argc, argv);
    QApplication app(argc, argv);
    TstInternet t;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&t, argc, argv);
}

#include "tst_internet.moc"
