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
        Locutor->avisa(falas::encobrir(FPartida.encobrir()));
    });
    connect(btnTruco, &QPushButton::clicked, this, [this] { protegido(this, [this] { btnTrucoClick(); }); });
    connect(btnCorrer, &QPushButton::clicked, this, [this] { protegido(this, [this] { btnCorrerClick(); }); });
}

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
        return FApelido;
    case Lado::Oponente:
        return FApelidoOponente;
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
    if (!FPartida.podeJogarPropria(slot) || imagem->isHidden())
        return;
    FPartida.marcaJogada(Local, slot, FPartida.encobrir());
    SB->setTexto(2, QString());
    if (FPartida.encobrir()) {
        btnEncobreClick();
        EnviaComando(protocolo::comando(protocolo::doSlot(Comando::EncobreCt1, slot)));
        EncobreCarta(FApelido, true);
    } else {
        const QString carta = FPartida.carta(Local, slot);
        // The key that opens the card for the peer goes just before it.
        if (FMaoJusta)
            EnviaComando(FJusto->abreCarta(slot));
        EnviaComando(protocolo::comando(protocolo::doSlot(Comando::JogaCarta1, slot), carta));
        JogaCarta(carta, FApelido, true);
    }
    imagem->hide();
}

void TfrmPrincipal::opCarta1Click()
{
    jogaOponente(1, false);
}

void TfrmPrincipal::opCarta2Click()
{
    jogaOponente(2, false);
}

void TfrmPrincipal::opCarta3Click()
{
    jogaOponente(3, false);
}

void TfrmPrincipal::jogaOponente(int slot, bool encoberta, const QString &nome)
{
    const Assento oponente = seguinte(Local);
    const Recusa recusa = FPartida.podeJogar(oponente, slot, encoberta, nome);
    // Under the fair deal a card face up is the one its key opened, named exactly.
    if (FMaoJusta && !encoberta && (recusa == Recusa::Aceita || recusa == Recusa::CartaAlheia)
        && (FPartida.carta(oponente, slot).isEmpty() || nome != FPartida.carta(oponente, slot))) {
        linhaViolada(QStringLiteral("O adversário jogou uma carta que não recebeu."));
        return;
    }
    if (recusa != Recusa::Aceita)
        return;
    FPartida.marcaJogada(oponente, slot, encoberta);
    Locutor->avisa(falas::cartaJogada(FApelidoOponente, encoberta ? cartas::NomeEncobre : FPartida.carta(oponente, slot)));
    if (encoberta)
        EncobreCarta(FApelidoOponente, false);
    else
        JogaCarta(FPartida.carta(oponente, slot), FApelidoOponente, false);
    std::array<TImage *, 3>{opCarta1, opCarta2, opCarta3}[slot - 1]->hide();
}

void TfrmPrincipal::JogaCarta(const QString &carta, const QString &jogador, bool proprio)
{
    mostraCarta(slotMesa(FPartida.rodada(), FPartida.jogada()), carta);
    mostraJaSeAlheia(proprio);
    (FPartida.jogada() == 1 ? lblCarta1 : lblCarta2)->setText(jogador);
    FPartida.poeCarta(carta, jogador, proprio);
    CalcPosicao();
}

// The opponent's card reaches the screen before the rest of what its
// arrival changes (the turn, the buttons) is repainted.
void TfrmPrincipal::mostraJaSeAlheia(bool proprio)
{
    if (TImage *slot = slotMesa(FPartida.rodada(), FPartida.jogada()); slot && !proprio)
        slot->repaint();
}

void TfrmPrincipal::EncobreCarta(const QString &jogador, bool proprio)
{
    TImage *slot = slotMesa(FPartida.rodada(), FPartida.jogada());
    slot->setPicture(opCarta1->picture());
    slot->setDetalhe(cartas::nomeFalado(cartas::NomeEncobre));
    mostraJaSeAlheia(proprio);
    FPartida.poeCarta(cartas::NomeEncobre, jogador, proprio);
    CalcPosicao();
}

void TfrmPrincipal::btnEncobreClick()
{
    FPartida.alternaEncobrir();
    marcaLabel(lblEncobre, FPartida.encobrir());
}

void TfrmPrincipal::CalcPosicao()
{
    const int rodada = FPartida.rodada();
    const TPartida::Posicao p = FPartida.CalcPosicao();
    if (!p.fechou) {
        if (p.passaVez) {
            EnviaComando(protocolo::comando(Comando::SuaVez));
            TravaJogo(true);
        }
        return;
    }
    Locutor->avisa(falas::vaza(rodada, p.vencedor, FApelidoOponente));

    if (p.peloEmpate) {
        lblResultado->setText(legenda(p.mao));
        linhaRodada(rodada)->setText(legenda(Lado::Amarro));
        CalculaCampeao();
        return;
    }

    linhaRodada(rodada)->setText(legenda(p.vencedor));
    if (p.vencedor == Lado::Oponente) {
        EnviaComando(protocolo::comando(Comando::SuaVez));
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
    if (!FPartida.aceitaSuaVez())
        return;
    SB->setTexto(2, QStringLiteral("Sua Vez..."));
    TravaJogo(false);
}
