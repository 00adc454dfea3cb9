#pragma once
// The home router's port mapping: NAT-PMP/PCP first, then UPnP IGD. The
// router is asked on a thread of its own, since each protocol may wait for
// an answer; every answer comes back by signal on the owner's thread.

#include <QHostAddress>
#include <QObject>
#include <QString>
#include <chrono>
#include <functional>

class QThread;

namespace roteador {

enum class Situacao
{
    Mapeada,          // the router forwards the port to this machine
    Recusada,         // a router answered and refused
    RespostaInvalida, // something answered that could not be used
    SemRoteador,      // no router answered in time
};

struct Resposta
{
    Situacao situacao = Situacao::SemRoteador;
    QString protocolo;        // "NAT-PMP" or "UPnP"
    QHostAddress externo;     // the router's outside address, when it said
    quint16 porta = 0;        // outside port
    int lease = 0;            // seconds; 0: until removed
    QString motivo;           // why it was refused or unusable, in Portuguese
};

class Trabalho;

class Roteador : public QObject
{
    Q_OBJECT
public:
    // A lease of limited length covers a copy that ends without removing it.
    static constexpr int LeasePadrao = 3600;
    static constexpr int EsperaMs = 2000;

    // Told when a renewal is due and what runs it, from the router thread;
    // `renova` may be called on any thread while the Roteador lives. Without
    // one, a timer on the router thread renews.
    using Relogio = std::function<void(std::chrono::seconds depois, std::function<void()> renova)>;

    explicit Roteador(QObject *parent = nullptr, int lease = LeasePadrao, Relogio relogio = {});
    // Removes a mapping that is still open, in the background, after the
    // request under way if there is one; the end of the program waits for
    // that briefly.
    ~Roteador() override;

    // Asks for the port; renews before the lease ends until fecha().
    void abre(quint16 porta);
    // Removes the mapping in the background.
    void fecha();

signals:
    void respondeu(const roteador::Resposta &resposta);

private:
    QThread *FThread;
    Trabalho *FTrabalho;
};

} // namespace roteador

Q_DECLARE_METATYPE(roteador::Resposta)
