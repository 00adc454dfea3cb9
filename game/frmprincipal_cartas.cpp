// The card table on the board, the turn lock and the stake labels.
#include "app/frmprincipal.h"

#include "app/controles.h"

#include <QLabel>
#include <QPushButton>

void TfrmPrincipal::CarregaCartas()
{
    recolheCartas();
    partida().CarregaCartas();
    aviso(QString());
}

// The hands back on show, the table empty.
void TfrmPrincipal::recolheCartas()
{
    for (TImage *c : {suaCarta1, suaCarta2, suaCarta3, opCarta1, opCarta2, opCarta3})
        c->show();
    for (TImage *c : {Carta3, Carta4, Carta5, Carta6})
        c->hide();
    for (TImage *c : {Carta1, Carta2, Carta3, Carta4, Carta5, Carta6}) {
        c->clearPicture();
        c->setDetalhe({});
    }
}

QString TfrmPrincipal::AchaMaior(const QString &rank) const
{
    return cartas::achaMaior(rank);
}

int TfrmPrincipal::LocalizaCarta(const QString &nome, bool exato) const
{
    return partida().LocalizaCarta(nome, exato);
}

void TfrmPrincipal::AtribuiManilhas()
{
    partida().AtribuiManilhas();
}

void TfrmPrincipal::TravaJogo(bool trava)
{
    if (!trava)
        aviso(QStringLiteral("Sua Vez..."));
    const QList<QWidget *> controles = {opCarta1, opCarta2, suaCarta1, suaCarta2, suaCarta3, Carta1,
                                        Carta2, tombCarta, btnCorrer, opCarta3};
    for (QWidget *c : controles)
        c->setEnabled(!trava);
    // A hand of eleven is never raised. Set once: each change is an event for screen readers.
    btnTruco->setEnabled(!trava && !partida().jaTrucou() && !partida().maoDeOnze());
}

void TfrmPrincipal::LedTruco()
{
    using regras::Nivel;
    const std::pair<QLabel *, Nivel> niveis[] = {
        {lblTruco, Nivel::Truco}, {lblSeis, Nivel::Seis}, {lblNove, Nivel::Nove}, {lblDoze, Nivel::Doze}};
    for (const auto &[label, n] : niveis)
        marcaLabel(label, partida().alcancou(n));
}

void TfrmPrincipal::mostraPlacar()
{
    lblPontos1->setText(regras::placar(partida().placar()[equipeDe(Local)]));
    lblPontos2->setText(regras::placar(partida().placar()[equipeDe(seguinte(Local))]));
}
