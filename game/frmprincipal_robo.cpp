// Playing against the computer: this copy is the server, the robot connects
// to it over the loopback as the client, as a person's copy would.
#include "app/frmprincipal.h"

#include "robo/par.h"

#include <QToolButton>

bool TfrmPrincipal::escutaServidor()
{
    // Never exposed to the network, and free of whatever holds the usual port.
    if (FEscutaLocal)
        return Servidor->listen(QHostAddress::LocalHost, 0);
    // IPv4 and IPv6 at once.
    if (!Servidor->listen(QHostAddress::Any, FAmbiente.porta))
        return false;
    anunciaServidor();
    return true;
}

void TfrmPrincipal::Computador1Click()
{
    // A game under way, or a copy waiting for its peer, is left as it is.
    if (!btnConectar->isEnabled() || Servidor->isListening())
        return;
    if (!papelServidor())
        Servidor1Click();
    FEscutaLocal = true;
    btnConectarClick();
    FEscutaLocal = false;
    if (!Servidor->isListening())
        return;
    delete FRobo.data();
    robo::OpcoesPar opcoes;
    opcoes.semente = FAleatorio.generate64();
    opcoes.personagem = int(FAleatorio.bounded(1, 9));
    auto *r = new robo::ParRobo(opcoes, this);
    connect(r, &robo::ParRobo::terminou, r, &QObject::deleteLater);
    FRobo = r;
    r->conecta(QHostAddress::LocalHost, Servidor->serverPort());
}
