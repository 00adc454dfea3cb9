#pragma once
// The home router's port mapping: NAT-PMP/PCP first, then UPnP IGD. The
// router is asked on a thread of its own, since each protocol may wait for
// an answer; every answer comes back by signal on the owner's thread.

#include <QHostAddress>
#include <QObject>
#include <QString>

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

    explicit Roteador(QObject *parent = nullptr, int lease = LeasePadrao);
    // Removes a mapping that is still open, in the background; the end of
    // the program waits for that briefly.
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
