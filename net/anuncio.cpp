#include "net/anuncio.h"

#include "net/enderecos.h"

using roteador::Situacao;

namespace {
QString lista(const QList<QHostAddress> &ips)
{
    QStringList l;
    for (const QHostAddress &ip : ips)
        l << ip.toString();
    return l.join(QStringLiteral(" ou "));
}
} // namespace

Anuncio::Anuncio(QObject *parent) : QObject(parent)
{
    FFabrica = [] { return std::make_unique<roteador::Roteador>(); };
}

Anuncio::~Anuncio() = default;

void Anuncio::comeca(quint16 porta, bool pedeRoteador, const QList<QHostAddress> &ipv6,
                     const QList<QHostAddress> &locais)
{
    para();
    FAtivo = true;
    FPorta = porta;
    FIpv6 = ipv6;
    FLocais = locais;
    QStringList l;
    QString status;
    if (!FIpv6.isEmpty()) {
        l << QStringLiteral("Pelo IPv6, passe ao seu amigo o endereço %1 (ele também precisa ter IPv6).")
                 .arg(lista(FIpv6));
        status = QStringLiteral("Passe ao amigo: %1").arg(FIpv6.first().toString());
    }
    if (pedeRoteador && FFabrica) {
        FRoteador = FFabrica();
        if (FRoteador) {
            connect(FRoteador.get(), &roteador::Roteador::respondeu, this, &Anuncio::recebe);
            FRoteador->abre(porta);
        }
        l << QStringLiteral("Pedindo ao roteador para abrir a porta %1...").arg(porta);
        if (status.isEmpty())
            status = QStringLiteral("Pedindo ao roteador a porta %1...").arg(porta);
    } else {
        FDecidido = true;
        dizRedeLocal(l);
        if (status.isEmpty() && !copiavel().isEmpty())
            status = QStringLiteral("Só na rede local, passe ao amigo: %1").arg(copiavel());
    }
    if (!l.isEmpty())
        avisa(l, status);
}

void Anuncio::para()
{
    const bool tinha = FAtivo && (!FStatus.isEmpty() || !copiavel().isEmpty());
    // Destroying the client removes the mapping.
    FRoteador.reset();
    FAtivo = false;
    FDecidido = false;
    FExterno = {};
    FIpv6.clear();
    FLocais.clear();
    FStatus.clear();
    FUltima.clear();
    if (tinha)
        emit mudou();
}

enderecos::ParaAmigo Anuncio::oferta() const
{
    // While the router is asked, the LAN address may yet give way to a public one.
    return enderecos::paraAmigo(FExterno, FIpv6, FDecidido ? FLocais : QList<QHostAddress>());
}

QString Anuncio::copiavel() const
{
    const enderecos::ParaAmigo p = oferta();
    return p.ip.isNull() ? QString() : p.ip.toString();
}

void Anuncio::dizRedeLocal(QStringList &l) const
{
    const enderecos::ParaAmigo p = oferta();
    if (p.alcance == enderecos::Alcance::RedeLocal)
        l << QStringLiteral("Na rede local, passe ao amigo o endereço %1: só quem estiver na mesma rede que este "
                            "computador consegue usá-lo.").arg(p.ip.toString());
}

void Anuncio::avisa(const QStringList &l, const QString &status)
{
    // Stored before the signals, so that a slot calling status() reads the new line.
    FStatus = status;
    if (!l.isEmpty())
        emit linhas(l);
    emit mudou();
}

// What the router's answer offers the friend; the status line it leaves.
QString Anuncio::situacaoDoRoteador(const roteador::Resposta &r, QStringList &l, QHostAddress &externo) const
{
    const QString porta = QString::number(FPorta);
    const QString local = FLocais.isEmpty() ? QStringLiteral("este computador")
                                            : QStringLiteral("este computador (%1)").arg(FLocais.first().toString());
    const QString viaIpv6 = FIpv6.isEmpty() ? QString() : QStringLiteral(" Pelo IPv6 o jogo funciona mesmo assim.");
    const QString aMao = QStringLiteral("Para jogar pela internet, entre na página de configuração do roteador e "
                                        "redirecione a porta TCP %1 para %2; depois passe ao amigo o endereço do "
                                        "roteador na internet.").arg(porta, local);
    QString status;
    switch (r.situacao) {
    case Situacao::Mapeada:
        if (r.externo.isNull()) {
            l << QStringLiteral("O roteador abriu a porta %1 (%2), mas não disse o seu endereço na internet: "
                                "veja-o na página de configuração do roteador.").arg(QString::number(r.porta), r.protocolo);
            status = QStringLiteral("Porta %1 aberta no roteador").arg(r.porta);
        } else {
            externo = r.externo;
            l << QStringLiteral("O roteador abriu a porta %1 (%2). Passe ao seu amigo o endereço %3.")
                     .arg(QString::number(r.porta), r.protocolo, r.externo.toString());
            status = QStringLiteral("Passe ao amigo: %1").arg(r.externo.toString());
        }
        break;
    case Situacao::Recusada:
        l << QStringLiteral("O roteador recusou abrir a porta %1 (%2).").arg(porta, r.motivo) + viaIpv6;
        l << aMao;
        status = QStringLiteral("O roteador recusou abrir a porta %1").arg(porta);
        break;
    case Situacao::RespostaInvalida:
        l << QStringLiteral("A resposta do roteador não pôde ser usada: %1.").arg(r.motivo) + viaIpv6;
        l << aMao;
        status = QStringLiteral("Resposta do roteador não pôde ser usada");
        break;
    case Situacao::SemRoteador:
        l << QStringLiteral("Nenhum roteador respondeu ao pedido para abrir a porta %1.").arg(porta) + viaIpv6;
        l << aMao;
        status = QStringLiteral("Nenhum roteador respondeu; abra a porta %1 à mão").arg(porta);
        break;
    }
    if (externo.isNull() && !FIpv6.isEmpty() && r.situacao != Situacao::Mapeada)
        status = QStringLiteral("Sem porta no roteador; passe ao amigo: %1").arg(FIpv6.first().toString());
    return status;
}

void Anuncio::recebe(const roteador::Resposta &r)
{
    if (!FAtivo)
        return;
    QStringList l;
    QString status;
    QHostAddress externo;
    if (!r.externo.isNull() && enderecos::ehInterno(r.externo)) {
        l << QStringLiteral("O endereço do roteador na internet (%1) é um endereço interno do provedor: o provedor "
                            "bloqueia as conexões que chegam de fora, e abrir a porta não adianta.")
                 .arg(r.externo.toString());
        l << (FIpv6.isEmpty() ? QStringLiteral("Se vocês dois tiverem IPv6, joguem pelo IPv6; se não, o amigo é "
                                               "quem precisa receber a conexão.")
                              : QStringLiteral("Se o seu amigo também tiver IPv6, joguem pelo IPv6."));
        status = FIpv6.isEmpty() ? QStringLiteral("O provedor bloqueia conexões de fora")
                                 : QStringLiteral("Provedor bloqueia o IPv4; passe ao amigo: %1").arg(FIpv6.first().toString());
    } else {
        status = situacaoDoRoteador(r, l, externo);
    }
    FExterno = externo;
    FDecidido = true;
    dizRedeLocal(l);
    // A renewal that changes nothing says nothing.
    const QString resumo = l.join(QLatin1Char('\n'));
    if (resumo == FUltima)
        return;
    FUltima = resumo;
    avisa(l, status);
}
