// The card table on the board, the turn lock and the stake labels.
#include "app/frmprincipal.h"

#include "app/controles.h"

#include <QLabel>
#include <QPushButton>

void TfrmPrincipal::CarregaCartas()
{
    for (TImage *c : {suaCarta1, suaCarta2, suaCarta3, opCarta1, opCarta2, opCarta3})
        c->show();
    for (TImage *c : {Carta3, Carta4, Carta5, Carta6})
        c->hide();
    for (TImage *c : {Carta1, Carta2, Carta3, Carta4, Carta5, Carta6}) {
        c->clearPicture();
        c->setDetalhe({});
    }
    cartas::carregaTabela(FNomeCarta, FValorCarta);
    SB->setTexto(2, QString());
}

QString TfrmPrincipal::AchaMaior(const QString &rank) const
{
    return cartas::achaMaior(rank);
}

int TfrmPrincipal::LocalizaCarta(const QString &nome, bool exato) const
{
    return cartas::localizaCarta(FNomeCarta, nome, exato);
}

void TfrmPrincipal::AtribuiManilhas()
{
    cartas::atribuiManilhas(FNomeCarta, FValorCarta, FTombo);
}

void TfrmPrincipal::TravaJogo(bool trava)
{
    if (!trava)
        SB->setTexto(2, QStringLiteral("Sua Vez..."));
    const QList<QWidget *> controles = {opCarta1, opCarta2, suaCarta1, suaCarta2, suaCarta3, Carta1,
                                        Carta2, tombCarta, btnTruco, btnCorrer, opCarta3};
    for (QWidget *c : controles)
        c->setEnabled(!trava);
    if (FJaTrucou)
        btnTruco->setEnabled(false);
    // A hand of eleven is never raised.
    if (lblPontos1->text() == QLatin1String("11") || lblPontos2->text() == QLatin1String("11"))
        btnTruco->setEnabled(false);
}

void TfrmPrincipal::LedTruco()
{
    const std::pair<QLabel *, bool> niveis[] = {{lblTruco, FTruco}, {lblSeis, FSeis}, {lblNove, FNove}, {lblDoze, FDoze}};
    for (const auto &[label, alcancado] : niveis)
        marcaLabel(label, alcancado);
}
