#pragma once
// What a listening server tells its user to give a friend far away: the
// router's outside address once the port is mapped, this machine's IPv6
// addresses, or why neither works and what to do. Independent of the
// socket that listens, so another way of reaching the friend can say its
// part here too.

#include "net/enderecos.h"
#include "net/roteador.h"

#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QStringList>
#include <functional>
#include <memory>

class Anuncio : public QObject
{
    Q_OBJECT
public:
    // Builds the router client when one is asked for; tests give their own.
    using FabricaRoteador = std::function<std::unique_ptr<roteador::Roteador>()>;

    explicit Anuncio(QObject *parent = nullptr);
    ~Anuncio() override;

    void setFabricaRoteador(FabricaRoteador fabrica) { FFabrica = std::move(fabrica); }

    // The server listens on `porta`; the router is asked only when `pedeRoteador`.
    void comeca(quint16 porta, bool pedeRoteador, const QList<QHostAddress> &ipv6,
                const QList<QHostAddress> &locais);
    // The server stopped: the mapping goes and nothing is offered any more.
    void para();

    bool ativo() const { return FAtivo; }
    // The one address to give the friend; empty when there is none.
    QString copiavel() const;
    // One short line for the status bar.
    QString status() const { return FStatus; }

    // An answer of the router (from the router client).
    void recebe(const roteador::Resposta &r);

signals:
    // Sentences for the user, shown as they come.
    void linhas(const QStringList &linhas);
    void mudou();

private:
    void avisa(const QStringList &l, const QString &status);
    QString situacaoDoRoteador(const roteador::Resposta &r, QStringList &l, QHostAddress &externo) const;
    enderecos::ParaAmigo oferta() const;
    // The sentence that names the LAN address when it is all there is to give.
    void dizRedeLocal(QStringList &l) const;

    FabricaRoteador FFabrica;
    std::unique_ptr<roteador::Roteador> FRoteador;
    bool FAtivo = false;
    bool FDecidido = false;          // the router answered, or none was asked
    quint16 FPorta = 0;
    QList<QHostAddress> FIpv6, FLocais;
    QHostAddress FExterno;           // public and mapped: what to give the friend
    QString FStatus;
    QString FUltima;                 // the last answer told, so a renewal repeats nothing
};
