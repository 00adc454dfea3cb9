// Cards put on the table, trick by trick, and the turn that passes between them.
#include "app/frmprincipal.h"

#include "app/controles.h"
#include "app/erros.h"
#include "app/locutor.h"
#include "game/falas.h"

#include <QLabel>
#include <QPushButton>
#include <QToolButton>

using protocolo::Comando;
using regras::Lado;

void TfrmPrincipal::ligaSinaisJogo()
{
    connect(btnNovoJogo, &QToolButton::clicked, this, [this] { protegido(this, [this] { btnNovoJogoClick(); }); });
    connect(suaCarta1, &TImage::clicked, this, [this] { protegido(this, [this] { suaCarta1Click(); }); });
    connect(suaCarta2, &TImage::clicked, this, [this] { protegido(this, [this] { suaCarta2Click(); }); });
    connect(suaCarta3, &TImage::clicked, this, [this] { protegido(this, [this] { suaCarta3Click(); }); });
    // The opponent's cards take no clicks: a card put down on one table only
    // would split the two copies.
    connect(btnEncobre, &QPushButton::clicked, this, [this] {
        btnEncobreClick();
        // Said on the player's click only: playing the card disarms it silently.
        Locutor->avisa(falas::encobrir(partida().encobrir()));
    });
    connect(btnTruco, &QPushButton::clicked, this, [this] { protegido(this, [this] { btnTrucoClick(); }); });
    connect(btnCorrer, &QPushButton::clicked, this, [this] { protegido(this, [this] { btnCorrerClick(); }); });
}

// Both arguments count from 1. The second card of trick 2 gives 2 * (2 - 1) + (2 - 1) = 3, which
// is Carta4; a pair outside the table gives null.
TImage *TfrmPrincipal::slotMesa(int rodada, int jogada) const
{
    const std::array<TImage *, 6> mesa = {Carta1, Carta2, Carta3, Carta4, Carta5, Carta6};
    const int i = 2 * (rodada - 1) + (jogada - 1);
    return i >= 0 && i < 6 ? mesa[i] : nullptr;
}

QLabel *TfrmPrincipal::linhaRodada(int rodada) const
{
    switch (rodada) {
    case 1:
        return lblRodada1;
    case 2:
        return lblRodada2;
    case 3:
        return lblRodada3;
    }
    return nullptr;
}

QString TfrmPrincipal::legenda(Lado lado) const
{
    switch (lado) {
    case Lado::Nenhum:
        break;
    case Lado::Proprio:
        return FSessao->apelido();
    case Lado::Oponente:
        return FSessao->apelidoOponente();
    case Lado::Amarro:
        return QStringLiteral("Amarro");
    }
    return {};
}

void TfrmPrincipal::suaCarta1Click()
{
    jogaPropria(1);
}

void TfrmPrincipal::suaCarta2Click()
{
    jogaPropria(2);
}

void TfrmPrincipal::suaCarta3Click()
{
    jogaPropria(3);
}

void TfrmPrincipal::jogaPropria(int slot)
{
    TImage *imagem = std::array<TImage *, 3>{suaCarta1, suaCarta2, suaCarta3}[slot - 1];
    if (!partida().podeJogarPropria(slot) || imagem->isHidden())
        return;
    const bool encoberta = partida().encobrir();
    FSessao->jogaPropria(slot, encoberta);
    aviso(QString());
    if (encoberta) {
        btnEncobreClick();
        EncobreCarta(FSessao->apelido(), true);
    } else {
        JogaCarta(partida().carta(Local, slot), FSessao->apelido(), true);
    }
    imagem->hide();
}

void TfrmPrincipal::opCarta1Click()
{
    clicaOponente(1);
}

void TfrmPrincipal::opCarta2Click()
{
    clicaOponente(2);
}

void TfrmPrincipal::opCarta3Click()
{
    clicaOponente(3);
}

// Only where the rules would take that card from the peer.
void TfrmPrincipal::clicaOponente(int slot)
{
    if (partida().podeJogar(seguinte(Local), slot, false) != Recusa::Aceita)
        return;
    partida().marcaJogada(seguinte(Local), slot);
    jogaOponente(slot, false);
}

void TfrmPrincipal::jogaOponente(int slot, bool encoberta)
{
    const Assento oponente = seguinte(Local);
    const QString &nome = FSessao->apelidoOponente();
    Locutor->avisa(falas::cartaJogada(nome, encoberta ? cartas::NomeEncobre : partida().carta(oponente, slot)));
    if (encoberta)
        EncobreCarta(nome, false);
    else
        JogaCarta(partida().carta(oponente, slot), nome, false);
    std::array<TImage *, 3>{opCarta1, opCarta2, opCarta3}[slot - 1]->hide();
}

void TfrmPrincipal::JogaCarta(const QString &carta, const QString &jogador, bool proprio)
{
    mostraCarta(slotMesa(partida().rodada(), partida().jogada()), carta);
    mostraJaSeAlheia(proprio);
    (partida().jogada() == 1 ? lblCarta1 : lblCarta2)->setText(jogador);
    const int rodada = partida().rodada();
    CalcPosicao(rodada, FSessao->poe(carta, jogador, proprio));
}

// The opponent's card reaches the screen before the rest of what its
// arrival changes (the turn, the buttons) is repainted.
void TfrmPrincipal::mostraJaSeAlheia(bool proprio)
{
    if (TImage *slot = slotMesa(partida().rodada(), partida().jogada()); slot && !proprio)
        slot->repaint();
}

void TfrmPrincipal::EncobreCarta(const QString &jogador, bool proprio)
{
    TImage *slot = slotMesa(partida().rodada(), partida().jogada());
    slot->setPicture(opCarta1->picture());
    slot->setDetalhe(cartas::nomeFalado(cartas::NomeEncobre));
    mostraJaSeAlheia(proprio);
    const int rodada = partida().rodada();
    CalcPosicao(rodada, FSessao->poe(cartas::NomeEncobre, jogador, proprio));
}

void TfrmPrincipal::btnEncobreClick()
{
    partida().alternaEncobrir();
    marcaLabel(lblEncobre, partida().encobrir());
}

// The turn messages went with the card (TSessao::poe).
void TfrmPrincipal::CalcPosicao(int rodada, const TPartida::Posicao &p)
{
    if (!p.fechou) {
        if (p.passaVez)
            TravaJogo(true);
        return;
    }
    Locutor->avisa(falas::vaza(rodada, p.vencedor, FSessao->apelidoOponente()));

    if (p.peloEmpate) {
        lblResultado->setText(legenda(p.mao));
        linhaRodada(rodada)->setText(legenda(Lado::Amarro));
        CalculaCampeao();
        return;
    }

    linhaRodada(rodada)->setText(legenda(p.vencedor));
    if (p.vencedor == Lado::Oponente) {
        TravaJogo(true);
    } else if (p.vencedor == Lado::Amarro) {
        // Whoever led the tied trick leads again.
        TravaJogo(!p.liderEraProprio);
    } else {
        TravaJogo(false);
    }

    btnEncobre->setEnabled(true);
    if (rodada + 1 == 2) {
        Carta3->show();
        Carta4->show();
    } else if (rodada + 1 == 3) {
        Carta5->show();
        Carta6->show();
    }

    if (p.mao != Lado::Nenhum)
        lblResultado->setText(legenda(p.mao));
    CalculaCampeao();
}

void TfrmPrincipal::recebeSuaVez()
{
    aviso(QStringLiteral("Sua Vez..."));
    TravaJogo(false);
}
