#include "net/roteador.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QThread>
#include <QTimer>
#include <QUdpSocket>

#include "net/bibliotecas.h"
#include "net/espera.h"

#include <QtEndian>

#include <atomic>

namespace roteador {

namespace {
constexpr const char *Descricao = "Truco";

// NAT-PMP answers carry result codes; the library's own errors are negative.
QString motivoNatPmp(int codigo)
{
    switch (codigo) {
    case NATPMP_ERR_NOTAUTHORIZED: return QStringLiteral("o roteador não autoriza este pedido");
    case NATPMP_ERR_NETWORKFAILURE:
        return QStringLiteral("o roteador não tem endereço público na internet; talvez o provedor bloqueie conexões de fora");
    case NATPMP_ERR_OUTOFRESOURCES: return QStringLiteral("o roteador não tem mais portas livres");
    case NATPMP_ERR_UNSUPPORTEDOPCODE:
    case NATPMP_ERR_UNSUPPORTEDVERSION: return QStringLiteral("o roteador não entende este pedido");
    default: return QStringLiteral("resposta NAT-PMP %1").arg(codigo);
    }
}

QString motivoUpnp(int codigo)
{
    switch (codigo) {
    case 718: return QStringLiteral("a porta já está redirecionada para outro aparelho");
    case 606:
    case 729: return QStringLiteral("o roteador não autoriza este pedido");
    case 728: return QStringLiteral("o roteador não tem mais espaço para redirecionamentos");
    default: {
        const char *texto = bibliotecas::upnp()->strupnperror(codigo);
        return texto ? QStringLiteral("erro UPnP %1 (%2)").arg(codigo).arg(QString::fromLatin1(texto))
                     : QStringLiteral("erro UPnP %1").arg(codigo);
    }
    }
}

// miniupnpc prints every send of its search that fails on stderr; without a
// route to the search's group there is no router to find anyway.
bool haRotaParaABusca()
{
    QUdpSocket s;
    s.connectToHost(QHostAddress(QStringLiteral("239.255.255.250")), 1900);
    return s.state() == QAbstractSocket::ConnectedState;
}
} // namespace

// Runs on the router thread: each call may wait for the router.
class Trabalho : public QObject
{
    Q_OBJECT
public:
    Trabalho(int lease, Roteador::Relogio relogio) : FLease(lease), FRelogio(std::move(relogio))
    {
        FRenova = new QTimer(this);
        FRenova->setSingleShot(true);
        connect(FRenova, &QTimer::timeout, this, [this] { pede(true); });
    }
    ~Trabalho() override { limpaUpnp(); }

    // Set from the owner's thread when it goes: what is still to be asked
    // is not, so the removal comes sooner.
    std::atomic<bool> FFim = false;

    void abre(quint16 porta)
    {
        // Must come before FPorta changes: the removal names the port that was mapped, not the new
        // one.
        remove();
        FPorta = porta;
        pede(false);
    }

    void remove()
    {
        FRenova->stop();
        ++FVez;
        if (FMapeada == Protocolo::NatPmp)
            natPmp(0);
        else if (FMapeada == Protocolo::Upnp)
            bibliotecas::upnp()->UPNP_DeletePortMapping(FUrls.controlURL, FDados.first.servicetype, porta().constData(), "TCP", nullptr);
        FMapeada = Protocolo::Nenhum;
        limpaUpnp();
    }

signals:
    void respondeu(const roteador::Resposta &resposta);

private:
    enum class Protocolo { Nenhum, NatPmp, Upnp };

    QByteArray porta() const { return QByteArray::number(FPorta); }

    // A renewal asks the protocol that mapped; a first request tries both.
    void pede(bool renovacao)
    {
        if (FFim)
            return;
        Resposta r;
        if (!renovacao || FMapeada == Protocolo::NatPmp) {
            r = natPmp(FLease);
            if (r.situacao == Situacao::Mapeada)
                FMapeada = Protocolo::NatPmp;
        }
        if (r.situacao != Situacao::Mapeada && !FFim && (!renovacao || FMapeada == Protocolo::Upnp)) {
            const Resposta u = upnp(renovacao);
            // NAT-PMP's refusal says more than a UPnP search that found nothing.
            if (u.situacao != Situacao::SemRoteador || r.situacao == Situacao::SemRoteador)
                r = u;
            if (r.situacao == Situacao::Mapeada)
                FMapeada = Protocolo::Upnp;
        }
        if (r.situacao != Situacao::Mapeada)
            FMapeada = Protocolo::Nenhum;
        else if (r.lease > 0)
            marcaRenovacao(std::chrono::seconds(std::max(r.lease / 2, 1)));
        emit respondeu(r);
    }

    void marcaRenovacao(std::chrono::seconds depois)
    {
        if (!FRelogio) {
            FRenova->start(depois);
            return;
        }
        // A renewal asked for before a removal or a newer one does nothing.
        FRelogio(depois, [this, vez = ++FVez] {
            QMetaObject::invokeMethod(this, [this, vez] {
                if (vez == FVez)
                    pede(true);
            });
        });
    }

    // One request and its answer, within EsperaMs. False when none came.
    static bool espera(natpmp_t &n, natpmpresp_t &resposta, int &codigo)
    {
        // Measures the whole exchange, so the library's repeated sends share one limit instead of
        // each getting its own.
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < Roteador::EsperaMs) {
            timeval ate{};
            bibliotecas::natPmp()->getnatpmprequesttimeout(&n, &ate);
            const qint64 resta = Roteador::EsperaMs - t.elapsed();
            // Cuts the library's wait to the time left: with 1500 ms gone, 500 remain, giving 0 s
            // and 500000 us.
            if (ate.tv_sec * 1000 + ate.tv_usec / 1000 > resta) {
                ate.tv_sec = resta / 1000;
                ate.tv_usec = (resta % 1000) * 1000;
            }
            esperaDatagrama(n, ate);
            // A refusal by the router also ends the wait with true, its negative code left in
            // codigo for natPmp() to explain.
            codigo = bibliotecas::natPmp()->readnatpmpresponseorretry(&n, &resposta);
            // Packets from anyone but the gateway are not its answer.
            if (codigo != NATPMP_TRYAGAIN && codigo != NATPMP_ERR_WRONGPACKETSOURCE)
                return codigo != NATPMP_ERR_NOGATEWAYSUPPORT && codigo != NATPMP_ERR_RECVFROM;
        }
        return false;
    }

    // lease 0 removes the mapping.
    Resposta natPmp(int lease)
    {
        Resposta r;
        r.protocolo = QStringLiteral("NAT-PMP");
        natpmp_t n;
        if (!bibliotecas::natPmp() || bibliotecas::natPmp()->initnatpmp(&n, 0, 0) < 0)
            return r;
        natpmpresp_t resp{};
        int codigo = 0;
        // A removal skips the address question: nobody reads the answer, and it would cost another
        // wait.
        if (lease > 0) {
            if (bibliotecas::natPmp()->sendpublicaddressrequest(&n) < 0 || !espera(n, resp, codigo)) {
                bibliotecas::natPmp()->closenatpmp(&n);
                return r;
            }
            // The address arrives in network byte order, while QHostAddress takes the host's.
            if (codigo >= 0 && resp.type == NATPMP_RESPTYPE_PUBLICADDRESS)
                r.externo = QHostAddress(qFromBigEndian(quint32(resp.pnu.publicaddress.addr.s_addr)));
        }
        if (bibliotecas::natPmp()->sendnewportmappingrequest(&n, NATPMP_PROTOCOL_TCP, FPorta, lease > 0 ? FPorta : 0, uint32_t(lease)) < 0
            || !espera(n, resp, codigo)) {
            bibliotecas::natPmp()->closenatpmp(&n);
            // The router has just told its address, so silence now is not SemRoteador; pede() then
            // keeps this reason if UPnP finds nothing.
            if (lease > 0 && !r.externo.isNull()) {
                r.situacao = Situacao::RespostaInvalida;
                r.motivo = QStringLiteral("o roteador não respondeu ao pedido da porta");
            }
            return r;
        }
        bibliotecas::natPmp()->closenatpmp(&n);
        // The code is checked before resp, whose fields mean something only after a successful
        // read.
        if (codigo < 0) {
            r.situacao = Situacao::Recusada;
            r.motivo = motivoNatPmp(codigo);
        } else if (resp.type != NATPMP_RESPTYPE_TCPPORTMAPPING || resp.pnu.newportmapping.privateport != FPorta) {
            r.situacao = Situacao::RespostaInvalida;
            r.motivo = QStringLiteral("o roteador deu uma resposta NAT-PMP que não serve");
        } else if (lease > 0 && resp.pnu.newportmapping.mappedpublicport != FPorta) {
            // The friend's copy always connects to the same port: another one is no use.
            const quint16 outra = resp.pnu.newportmapping.mappedpublicport;
            // Gives back the port nobody will use. The call goes one level deep at most, since
            // lease 0 cannot enter this branch.
            natPmp(0);
            r.situacao = Situacao::Recusada;
            r.motivo = QStringLiteral("a porta %1 do roteador já está em uso; ele ofereceu a %2, que o jogo não usa")
                           .arg(FPorta)
                           .arg(outra);
        } else {
            r.situacao = Situacao::Mapeada;
            r.porta = resp.pnu.newportmapping.mappedpublicport;
            // What the router granted, which may differ from FLease; the renewal is timed by it.
            r.lease = int(resp.pnu.newportmapping.lifetime);
        }
        return r;
    }

    Resposta upnp(bool renovacao)
    {
        Resposta r;
        r.protocolo = QStringLiteral("UPnP");
        if (!bibliotecas::upnp())
            return r;
        if (!renovacao) {
            limpaUpnp();
            if (!haRotaParaABusca())
                return r;
            int erro = 0;
            // Gateways answer within the one second the search allows them
            // (MX 1); every IGD answers a search for version 1.
            static const char *const tipos[] = {"urn:schemas-upnp-org:device:InternetGatewayDevice:1", nullptr};
            UPNPDev *lista = bibliotecas::upnp()->upnpDiscoverDevices(tipos, 1500, nullptr, nullptr, 0, 0, 2, &erro, 0);
            if (!lista)
                return r;
            char lan[64] = {};
            const int igd = bibliotecas::upnp()->UPNP_GetValidIGD(lista, &FUrls, &FDados, lan, sizeof lan);
            bibliotecas::upnp()->freeUPNPDevlist(lista);
            FTemUrls = igd != 0;
            if (igd != 1 && igd != 2) {
                r.situacao = Situacao::RespostaInvalida;
                r.motivo = QStringLiteral("um aparelho respondeu, mas a descrição UPnP que mandou não serve");
                return r;
            }
            FLan = QByteArray(lan);
        }
        if (!FTemUrls || !FUrls.controlURL)
            return r;
        char externo[40] = {};
        if (bibliotecas::upnp()->UPNP_GetExternalIPAddress(FUrls.controlURL, FDados.first.servicetype, externo) == UPNPCOMMAND_SUCCESS)
            r.externo = QHostAddress(QString::fromLatin1(externo));
        QByteArray lease = QByteArray::number(FLease);
        int codigo = bibliotecas::upnp()->UPNP_AddPortMapping(FUrls.controlURL, FDados.first.servicetype, porta().constData(),
                                         porta().constData(), FLan.constData(), Descricao, "TCP", nullptr,
                                         lease.constData());
        // Routers that keep only permanent mappings: removed when we stop.
        if (codigo == 725) {
            lease = "0";
            codigo = bibliotecas::upnp()->UPNP_AddPortMapping(FUrls.controlURL, FDados.first.servicetype, porta().constData(),
                                         porta().constData(), FLan.constData(), Descricao, "TCP", nullptr, "0");
        }
        if (codigo != UPNPCOMMAND_SUCCESS) {
            r.situacao = codigo > 0 ? Situacao::Recusada : Situacao::RespostaInvalida;
            r.motivo = codigo > 0 ? motivoUpnp(codigo) : QStringLiteral("o roteador deu uma resposta UPnP que não serve");
            return r;
        }
        r.situacao = Situacao::Mapeada;
        r.porta = FPorta;
        r.lease = lease.toInt();
        return r;
    }

    // Can be called repeatedly: the flag drops after the first release. In remove() it comes last,
    // because the deletion still needs controlURL.
    void limpaUpnp()
    {
        if (FTemUrls)
            bibliotecas::upnp()->FreeUPNPUrls(&FUrls);
        FTemUrls = false;
        FUrls = {};
        FDados = {};
    }

    int FLease;
    Roteador::Relogio FRelogio;
    int FVez = 0;
    // Used as both the inside and the outside port.
    quint16 FPorta = 0;
    QTimer *FRenova;
    // The protocol holding the mapping now; Nenhum makes remove() send nothing to the router.
    Protocolo FMapeada = Protocolo::Nenhum;
    UPNPUrls FUrls{};
    IGDdatas FDados{};
    bool FTemUrls = false;
    // This machine's address as the search found it, the target of the UPnP mapping.
    QByteArray FLan;
};

namespace {
// Threads still removing a mapping after their owner has gone: the window
// never waits for the router, the end of the program does, briefly.
QList<QThread *> &terminando()
{
    static QList<QThread *> lista;
    return lista;
}

// One wait for all of them: a request under way, then its removal.
void aguardaTerminando()
{
    const QDeadlineTimer ate(3 * Roteador::EsperaMs);
    for (QThread *t : std::exchange(terminando(), {})) {
        t->wait(ate);
        if (t->isFinished())
            delete t;
    }
}
} // namespace

Roteador::Roteador(QObject *parent, int lease, Relogio relogio)
    : QObject(parent), FThread(new QThread), FTrabalho(new Trabalho(lease, std::move(relogio)))
{
    qRegisterMetaType<Resposta>();
    static const bool registrado = [] {
        qAddPostRoutine(aguardaTerminando);
        return true;
    }();
    Q_UNUSED(registrado);
    FTrabalho->moveToThread(FThread);
    connect(FThread, &QThread::finished, FTrabalho, &QObject::deleteLater);
    connect(FTrabalho, &Trabalho::respondeu, this, &Roteador::respondeu);
    FThread->start();
}

Roteador::~Roteador()
{
    FTrabalho->FFim = true;
    QThread *t = FThread;
    terminando().append(t);
    QObject::connect(t, &QThread::finished, t, [t] {
        if (terminando().removeOne(t))
            t->deleteLater();
    });
    // One queued step: a quit() of its own would end the loop before a
    // removal queued behind a busy request ever ran.
    QMetaObject::invokeMethod(FTrabalho, [w = FTrabalho] {
        w->remove();
        QThread::currentThread()->quit();
    });
}

void Roteador::abre(quint16 porta)
{
    // Returns at once: the object lives on the other thread, so the call is queued there, and
    // abre() and fecha() run in the order they were made.
    QMetaObject::invokeMethod(FTrabalho, [t = FTrabalho, porta] { t->abre(porta); });
}

void Roteador::fecha()
{
    QMetaObject::invokeMethod(FTrabalho, [t = FTrabalho] { t->remove(); });
}

} // namespace roteador

#include "roteador.moc"
