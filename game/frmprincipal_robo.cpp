// Playing against the computer: this copy is the server, the robot connects
// to it over the loopback as the client, as a person's copy would.
#include "app/frmprincipal.h"

#include "app/inifile.h"
#include "robo/par.h"

#include <QActionGroup>
#include <QTcpSocket>
#include <QMenu>
#include <QToolButton>

namespace {
// As the settings file keeps them.
const char *const NomesNivel[] = {"Facil", "Medio", "Dificil"};
} // namespace

void TfrmPrincipal::montaNiveisComputador()
{
    Niveis1 = new QMenu(this);
    Niveis1->setObjectName(QStringLiteral("Niveis1"));
    auto *grupo = new QActionGroup(Niveis1);
    const char *const objetos[] = {"Facil1", "Medio1", "Dificil1"};
    for (int i = 0; i < 3; ++i) {
        QAction *a = Niveis1->addAction(robo::nomeDoNivel(robo::NivelRobo(i)));
        a->setObjectName(QLatin1String(objetos[i]));
        a->setCheckable(true);
        grupo->addAction(a);
        connect(a, &QAction::triggered, this, [this, i] { NivelComputadorClick(i); });
    }
    // The remembered level is marked each time the submenu opens.
    connect(Niveis1, &QMenu::aboutToShow, this, [this] {
        const robo::NivelRobo n =
            FIni ? robo::nivelDoNome(leNivelComputador(*FIni)).value_or(robo::NivelPadrao) : robo::NivelPadrao;
        Niveis1->actions().at(int(n))->setChecked(true);
    });
    Computador1->setMenu(Niveis1);
    // Greyed whenever the role is: while connected, connecting or waiting for a
    // dropped peer, when a level chosen could start nothing.
    connect(Servidor1, &QAction::enabledChanged, Computador1, &QAction::setEnabled);
}

void TfrmPrincipal::NivelComputadorClick(int nivel)
{
    if (!Computador1->isEnabled())
        return;
    if (FIni)
        gravaNivelComputador(*FIni, QLatin1String(NomesNivel[nivel]));
    Computador1Click();
}

bool TfrmPrincipal::contraComputadorLocal() const
{
    const auto *r = qobject_cast<const robo::ParRobo *>(FRobo.data());
    const QTcpSocket *s = FSessao->conexao().conexaoServidor();
    return r && s && papelServidor() && s->peerAddress().isLoopback() && s->peerPort() == r->portaLocal();
}

bool TfrmPrincipal::escutaServidor(bool local)
{
    // Never exposed to the network, and free of whatever holds the usual port.
    if (local)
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
    if (!Computador1->isEnabled() || !btnConectar->isEnabled())
        return;
    // Still serving after a person left: that wait gives way to the robot.
    if (Servidor->isListening())
        btnDesconectarClick();
    if (!papelServidor())
        Servidor1Click();
    conecta(true);
    if (!Servidor->isListening())
        return;
    delete FRobo.data();
    robo::OpcoesPar opcoes;
    opcoes.semente = FAleatorio.generate64();
    opcoes.personagem = int(FAleatorio.bounded(1, 9));
    if (FIni)
        opcoes.nivel = robo::nivelDoNome(leNivelComputador(*FIni)).value_or(robo::NivelPadrao);
    // Its name on the board says the level it plays.
    opcoes.apelido = QStringLiteral("Computador (%1)").arg(robo::nomeDoNivel(opcoes.nivel));
    auto *r = new robo::ParRobo(opcoes, this);
    connect(r, &robo::ParRobo::terminou, r, &QObject::deleteLater);
    FRobo = r;
    r->conecta(QHostAddress::LocalHost, Servidor->serverPort());
}
