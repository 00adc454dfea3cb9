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

using protocolo::Comando;
using regras::Lado;
using regras::Nivel;

void TfrmPrincipal::CalculaCampeao()
{
    if (FPartida.resultadoMao() == Lado::Nenhum)
        return;
    lePlacarDaMesa();
    const TPartida::Pontuacao p = FPartida.CalculaCampeao();
    // The peer checks the whole deal with this copy's keys.
    encerraMaoJusta();
    if (p.equipe != Ninguem)
        (p.equipe == equipeDe(Local) ? lblPontos1 : lblPontos2)->setText(regras::placar(FPartida.placar()[p.equipe]));
    Locutor->avisa(falas::fimDaMao(FPartida.resultadoMao(), p.pontos, regras::lePlacar(lblPontos1->text()),
                                   regras::lePlacar(lblPontos2->text()), FApelidoOponente));
    anotaFimDaMao(p);
    Locutor->avisa(falas::proximaMao(papelServidor(), proximoCorte(), FApelidoOponente));

    if (papelServidor())
        btnNovoJogo->setEnabled(true);
    UDFoto->setEnabled(true);
    TravaJogo(true);
    SB->setTexto(2, QString());
    btnEncobre->setEnabled(false);
}

// Cuts alternate, and whoever did not cut led this hand: the first card's
// player cuts the next. The dealer knows it outright.
regras::Lado TfrmPrincipal::proximoCorte() const
{
    if (papelServidor())
        return FPartida.corteLocal() ? Lado::Proprio : Lado::Oponente;
    if (FPartida.postas() == 0)
        return Lado::Nenhum;
    return FPartida.posta(0).assento == Local ? Lado::Proprio : Lado::Oponente;
}

void TfrmPrincipal::btnTrucoClick()
{
    const Nivel n = FPartida.Truca();
    if (n == Nivel::Nenhum)
        return;
    EnviaComando(regras::comandoAposta(n));
    SB->setTexto(2, QStringLiteral("Trucando, Espere a Resposta..."));
    TravaJogo(true);
    LedTruco();
    btnTruco->setEnabled(false);
}

void TfrmPrincipal::btnCorrerClick()
{
    if (!FPartida.maoEmJogo())
        return;
    SB->setTexto(2, QString());
    EnviaComando(protocolo::comando(Comando::Correu));
    TravaJogo(true);
    FPartida.Corre(Local);
    lblResultado->setText(FApelidoOponente);
    CalculaCampeao();
}

void TfrmPrincipal::recebeAposta(Nivel n)
{
    // A raise answers only within a hand, one at a time, and only as the ladder allows.
    lePlacarDaMesa();
    if (!frmTruco || frmTruco->isVisible() || FPartida.podeApostar(seguinte(Local), n) != Recusa::Aceita)
        return;
    // The answer to this player's "Mais" reopens the dialog that still has the
    // focus: readers hear no new window, so the raise is said aloud.
    const bool reaberto = FPartida.aguardaResposta() && frmTruco->FMais && n >= Nivel::Nove;
    FPartida.recebeAposta(n);
    frmTruco->FProximaAposta = regras::nomeNivel(regras::proximoNivel(n));
    if (reaberto)
        Locutor->avisa(falas::pedido(FApelidoOponente, n));
    frmTruco->setAccessibleName(falas::pedido(FApelidoOponente, n));
    const quint64 mao = FPartida.geracaoMao();
    frmTruco->exec();
    // The connection or the hand ended beneath the dialog: the answer is void.
    if (mao != FPartida.geracaoMao())
        return;
    if (frmTruco->FVem) {
        const bool devolveVez = FPartida.aceita(n);
        EnviaComando(regras::comandoAceite(n));
        Locutor->avisa(falas::aceiteProprio(n));
        if (devolveVez)
            TravaJogo(false);
    }
    if (frmTruco->FMais) {
        EnviaComando(regras::comandoAposta(regras::proximoNivel(n)));
        FPartida.aumenta(n);
    }
    if (frmTruco->FCorre)
        btnCorrerClick();
    LedTruco();
}

void TfrmPrincipal::recebeAceite(Nivel n)
{
    if (FPartida.podeAceitar(n) != Recusa::Aceita)
        return;
    if (FPartida.recebeAceite(n))
        TravaJogo(false);
    Locutor->avisa(falas::aceite(FApelidoOponente, n));
    LedTruco();
}

void TfrmPrincipal::recebeCorreu()
{
    if (!FPartida.maoEmJogo())
        return;
    Locutor->avisa(falas::correu(FApelidoOponente));
    SB->setTexto(2, QString());
    TravaJogo(true);
    FPartida.Corre(seguinte(Local));
    lblResultado->setText(FApelido);
    CalculaCampeao();
}

void TfrmPrincipal::fechaDialogosDoJogo()
{
    if (frmTruco)
        frmTruco->fechaSemResposta();
    if (frmCorta && frmCorta->isVisible())
        frmCorta->reject();
}
