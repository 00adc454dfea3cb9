// Scoring a hand and the raise ladder: Truco, Seis, Nove, Doze, and running.
#include "app/frmprincipal.h"

#include "app/controles.h"
#include "app/locutor.h"
#include "game/falas.h"
#include "game/frmcorta.h"
#include "game/frmtruco.h"

#include <QLabel>
#include <QPushButton>
#include <QToolButton>

using regras::Lado;
using regras::Nivel;

regras::Nivel TfrmPrincipal::nivel() const
{
    return regras::nivelAlcancado(FTruco, FSeis, FNove, FDoze);
}

void TfrmPrincipal::marcaNivel(Nivel n)
{
    switch (n) {
    case Nivel::Nenhum:
        break;
    case Nivel::Truco:
        FTruco = true;
        break;
    case Nivel::Seis:
        FSeis = true;
        break;
    case Nivel::Nove:
        FNove = true;
        break;
    case Nivel::Doze:
        FDoze = true;
        break;
    }
}

void TfrmPrincipal::CalculaCampeao()
{
    if (FResultadoMao == Lado::Nenhum)
        return;
    const int valor = regras::valorMao(nivel(), FCorreu, regras::maoDeOnze(lblPontos1->text(), lblPontos2->text()));
    QLabel *placar = FResultadoMao == Lado::Proprio ? lblPontos1 : FResultadoMao == Lado::Oponente ? lblPontos2 : nullptr;
    if (placar)
        placar->setText(regras::placar(regras::somaPontos(regras::lePlacar(placar->text()), valor)));
    Locutor->avisa(falas::fimDaMao(FResultadoMao, valor, regras::lePlacar(lblPontos1->text()),
                                   regras::lePlacar(lblPontos2->text()), FApelidoOponente));

    FJoguei = true;
    if (papelServidor())
        btnNovoJogo->setEnabled(true);
    UDFoto->setEnabled(true);
    TravaJogo(true);
    SB->setTexto(2, QString());
    btnEncobre->setEnabled(false);
    FMaoEmJogo = false;
    ++FGeracaoMao;
}

void TfrmPrincipal::btnTrucoClick()
{
    if (FDoze || !FMaoEmJogo)
        return;
    EnviaComando(regras::comandoAposta(regras::proximoNivel(nivel())));
    SB->setTexto(2, QStringLiteral("Trucando, Espere a Resposta..."));
    FTrucando = true;
    TravaJogo(true);
    LedTruco();
    FJaTrucou = true;
    btnTruco->setEnabled(false);
}

void TfrmPrincipal::btnCorrerClick()
{
    if (!FMaoEmJogo)
        return;
    SB->setTexto(2, QString());
    EnviaComando(QStringLiteral("Correu;"));
    TravaJogo(true);
    FResultadoMao = Lado::Oponente;
    lblResultado->setText(FApelidoOponente);
    FCorreu = true;
    CalculaCampeao();
}

void TfrmPrincipal::recebeAposta(Nivel n)
{
    // A raise answers only within a hand, and one at a time.
    if (!FMaoEmJogo || !frmTruco || frmTruco->isVisible())
        return;
    for (Nivel abaixo = Nivel::Truco; abaixo != n; abaixo = regras::proximoNivel(abaixo))
        marcaNivel(abaixo);
    frmTruco->FProximaAposta = regras::nomeNivel(regras::proximoNivel(n));
    frmTruco->setAccessibleName(falas::pedido(FApelidoOponente, n));
    const quint64 mao = FGeracaoMao;
    frmTruco->exec();
    // The connection or the hand ended beneath the dialog: the answer is void.
    if (mao != FGeracaoMao)
        return;
    if (frmTruco->FVem) {
        marcaNivel(n);
        EnviaComando(regras::comandoAceite(n));
        if (FTrucando)
            TravaJogo(false);
        FTrucando = false;
    }
    if (frmTruco->FMais) {
        EnviaComando(regras::comandoAposta(regras::proximoNivel(n)));
        marcaNivel(n);
    }
    if (frmTruco->FCorre)
        btnCorrerClick();
    LedTruco();
}

void TfrmPrincipal::recebeAceite(Nivel n)
{
    if (!FMaoEmJogo)
        return;
    if (FTrucando)
        TravaJogo(false);
    FTrucando = false;
    marcaNivel(n);
    Locutor->avisa(falas::aceite(FApelidoOponente, n));
    LedTruco();
}

void TfrmPrincipal::recebeCorreu()
{
    if (!FMaoEmJogo)
        return;
    Locutor->avisa(falas::correu(FApelidoOponente));
    SB->setTexto(2, QString());
    TravaJogo(true);
    FResultadoMao = Lado::Proprio;
    lblResultado->setText(FApelido);
    FCorreu = true;
    CalculaCampeao();
}

void TfrmPrincipal::fechaDialogosDoJogo()
{
    if (frmTruco)
        frmTruco->fechaSemResposta();
    if (frmCorta && frmCorta->isVisible())
        frmCorta->reject();
}
