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
    if (partida().resultadoMao() == Lado::Nenhum)
        return;
    const TPartida::Pontuacao p = FSessao->pontua();
    if (p.equipe != Ninguem)
        (p.equipe == equipeDe(Local) ? lblPontos1 : lblPontos2)->setText(regras::placar(partida().placar()[p.equipe]));
    const std::array<int, Equipes> placar = partida().placar();
    Locutor->avisa(falas::fimDaMao(partida().resultadoMao(), p.pontos, placar[equipeDe(Local)],
                                   placar[equipeDe(seguinte(Local))], FSessao->apelidoOponente()));
    anotaFimDaMao(p);
    Locutor->avisa(falas::proximaMao(papelServidor(), proximoCorte(), FSessao->apelidoOponente()));

    if (papelServidor())
        btnNovoJogo->setEnabled(true);
    UDFoto->setEnabled(true);
    TravaJogo(true);
    aviso(QString());
    btnEncobre->setEnabled(false);
}

// Cuts alternate, and whoever did not cut led this hand: the first card's
// player cuts the next. The dealer knows it outright.
regras::Lado TfrmPrincipal::proximoCorte() const
{
    if (papelServidor())
        return partida().corteLocal() ? Lado::Proprio : Lado::Oponente;
    if (partida().postas() == 0)
        return Lado::Nenhum;
    return partida().posta(0).assento == Local ? Lado::Proprio : Lado::Oponente;
}

void TfrmPrincipal::btnTrucoClick()
{
    if (FSessao->truca() == Nivel::Nenhum)
        return;
    aviso(QStringLiteral("Trucando, Espere a Resposta..."));
    TravaJogo(true);
    LedTruco();
    btnTruco->setEnabled(false);
}

void TfrmPrincipal::btnCorrerClick()
{
    if (!partida().maoEmJogo())
        return;
    aviso(QString());
    FSessao->corre();
    TravaJogo(true);
    lblResultado->setText(FSessao->apelidoOponente());
    CalculaCampeao();
}

bool TfrmPrincipal::podeResponder()
{
    // One raise is answered at a time.
    return frmTruco && !frmTruco->isVisible();
}

void TfrmPrincipal::recebeAposta(Nivel n, bool sobreANossa)
{
    frmTruco->FProximaAposta = regras::nomeNivel(regras::proximoNivel(n));
    // The answer to this player's "Mais" reopens the dialog that still has the
    // focus: readers hear no new window, so the raise is said aloud.
    if (sobreANossa && frmTruco->FMais && n >= Nivel::Nove)
        Locutor->avisa(falas::pedido(FSessao->apelidoOponente(), n));
    frmTruco->setAccessibleName(falas::pedido(FSessao->apelidoOponente(), n));
    const quint64 mao = partida().geracaoMao();
    frmTruco->exec();
    // The connection or the hand ended beneath the dialog: the answer is void.
    if (mao != partida().geracaoMao())
        return;
    if (frmTruco->FVem) {
        const bool devolveVez = FSessao->aceita(n);
        Locutor->avisa(falas::aceiteProprio(n));
        if (devolveVez)
            TravaJogo(false);
    }
    if (frmTruco->FMais)
        FSessao->aumenta(n);
    if (frmTruco->FCorre)
        btnCorrerClick();
    LedTruco();
}

void TfrmPrincipal::recebeAceite(Nivel n, bool devolveVez)
{
    if (devolveVez)
        TravaJogo(false);
    Locutor->avisa(falas::aceite(FSessao->apelidoOponente(), n));
    LedTruco();
}

void TfrmPrincipal::recebeCorreu()
{
    Locutor->avisa(falas::correu(FSessao->apelidoOponente()));
    aviso(QString());
    TravaJogo(true);
    lblResultado->setText(FSessao->apelido());
    CalculaCampeao();
}

void TfrmPrincipal::fechaDialogosDoJogo()
{
    if (frmTruco)
        frmTruco->fechaSemResposta();
    if (frmCorta && frmCorta->isVisible())
        frmCorta->reject();
}
