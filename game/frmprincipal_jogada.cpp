// Cards put on the table, trick by trick, and the turn that passes between them.
#include "app/frmprincipal.h"

#include "app/controles.h"
#include "app/erros.h"
#include "app/locutor.h"
#include "game/falas.h"

#include <QLabel>
#include <QPushButton>
#include <QToolButton>

using regras::Lado;

void TfrmPrincipal::ligaSinaisJogo()
{
    connect(btnNovoJogo, &QToolButton::clicked, this, [this] { protegido(this, [this] { btnNovoJogoClick(); }); });
    connect(suaCarta1, &TImage::clicked, this, [this] { protegido(this, [this] { suaCarta1Click(); }); });
    connect(suaCarta2, &TImage::clicked, this, [this] { protegido(this, [this] { suaCarta2Click(); }); });
    connect(suaCarta3, &TImage::clicked, this, [this] { protegido(this, [this] { suaCarta3Click(); }); });
    // The opponent's cards take no clicks: a card put down on one table only
    // would split the two copies.
    connect(btnEncobre, &QPushButton::clicked, this, [this] { btnEncobreClick(); });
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
    if (!FMaoEmJogo || imagem->isHidden())
        return;
    FJoguei = true;
    SB->setTexto(2, QString());
    if (FEncobrir) {
        btnEncobreClick();
        EnviaComando(QStringLiteral("EncobreCt%1;").arg(slot));
        EncobreCarta(FApelido, true);
    } else {
        EnviaComando(QStringLiteral("JogaCarta%1;").arg(slot) + FMinhasCartas[slot]);
        JogaCarta(FMinhasCartas[slot], FApelido, true);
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

void TfrmPrincipal::jogaOponente(int slot, bool encoberta)
{
    // A card that cannot apply (no hand under way, that card already down,
    // a fourth trick) is ignored, so a peer never pushes the table past the hand.
    if (!FMaoEmJogo || FOponenteJogou[slot] || FRodada > 3)
        return;
    FOponenteJogou[slot] = true;
    Locutor->avisa(falas::cartaJogada(FApelidoOponente, encoberta ? cartas::NomeEncobre : FCartasOponente[slot]));
    FJoguei = false;
    if (encoberta)
        EncobreCarta(FApelidoOponente, false);
    else
        JogaCarta(FCartasOponente[slot], FApelidoOponente, false);
    std::array<TImage *, 3>{opCarta1, opCarta2, opCarta3}[slot - 1]->hide();
}

void TfrmPrincipal::JogaCarta(const QString &carta, const QString &jogador, bool proprio)
{
    mostraCarta(slotMesa(FRodada, FJogada), carta);
    mostraJaSeAlheia(proprio);
    (FJogada == 1 ? lblCarta1 : lblCarta2)->setText(jogador);
    FMesa[FJogada] = {carta, jogador, proprio};
    CalcPosicao();
}

// The opponent's card reaches the screen before the rest of what its
// arrival changes (the turn, the buttons) is repainted.
void TfrmPrincipal::mostraJaSeAlheia(bool proprio)
{
    if (TImage *slot = slotMesa(FRodada, FJogada); slot && !proprio)
        slot->repaint();
}

void TfrmPrincipal::EncobreCarta(const QString &jogador, bool proprio)
{
    TImage *slot = slotMesa(FRodada, FJogada);
    slot->setPicture(opCarta1->picture());
    slot->setDetalhe(cartas::nomeFalado(cartas::NomeEncobre));
    mostraJaSeAlheia(proprio);
    FMesa[FJogada] = {cartas::NomeEncobre, jogador, proprio};
    CalcPosicao();
}

void TfrmPrincipal::btnEncobreClick()
{
    FEncobrir = !FEncobrir;
    marcaLabel(lblEncobre, FEncobrir);
}

void TfrmPrincipal::CalcPosicao()
{
    ++FJogada;
    if (FJogada == 2) {
        if (FJoguei) {
            EnviaComando(QStringLiteral("SuaVez;"));
            TravaJogo(true);
            FJoguei = false;
        }
        return;
    }

    FJogada = 1;
    const auto dono = [](const TJogadaMesa &m) { return m.Proprio ? Lado::Proprio : Lado::Oponente; };
    const Lado vencedor = regras::vencedorVaza(cartas::forca(FNomeCarta, FValorCarta, FMesa[1].Carta), dono(FMesa[1]),
                                               cartas::forca(FNomeCarta, FValorCarta, FMesa[2].Carta), dono(FMesa[2]));
    const regras::Desfecho d = regras::fechaVaza(FRodada, vencedor, FVazas, FAmarrou);
    FAmarrou = d.amarrou;
    FVazas[FRodada - 1] = d.vaza;
    Locutor->avisa(falas::vaza(FRodada, vencedor, FApelidoOponente));

    if (d.peloEmpate) {
        FResultadoMao = d.mao;
        lblResultado->setText(legenda(d.mao));
        linhaRodada(FRodada)->setText(legenda(Lado::Amarro));
        CalculaCampeao();
        return;
    }

    linhaRodada(FRodada)->setText(legenda(vencedor));
    // The loser of every trick we take answers "SuaVez;", but we take the
    // turn ourselves here; that message may come after our next card, when
    // it would hand us the turn a second time.
    if (vencedor == Lado::Proprio)
        ++FSuaVezAtrasadas;
    if (vencedor == Lado::Oponente) {
        EnviaComando(QStringLiteral("SuaVez;"));
        TravaJogo(true);
    } else if (vencedor == Lado::Amarro) {
        // Whoever led the tied trick leads again.
        TravaJogo(!FMesa[1].Proprio);
    } else {
        TravaJogo(false);
    }

    ++FRodada;
    btnEncobre->setEnabled(true);
    if (FRodada == 2) {
        Carta3->show();
        Carta4->show();
    } else if (FRodada == 3) {
        Carta5->show();
        Carta6->show();
    }

    if (d.mao != Lado::Nenhum) {
        FResultadoMao = d.mao;
        lblResultado->setText(legenda(d.mao));
    }
    CalculaCampeao();
}

void TfrmPrincipal::recebeSuaVez()
{
    if (FSuaVezAtrasadas > 0) {
        --FSuaVezAtrasadas;
        return;
    }
    if (FJoguei || FResultadoMao != Lado::Nenhum || !FMaoEmJogo)
        return;
    SB->setTexto(2, QStringLiteral("Sua Vez..."));
    TravaJogo(false);
}
