// A match kept in its file (net/arquivo.h): offered when the board starts,
// drawn from the restored match as it stood, and rejoined.
#include "app/frmprincipal.h"

#include "app/controles.h"
#include "app/erros.h"
#include "app/historico.h"
#include "net/arquivo.h"
#include "net/errosocket.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <utility>

using regras::Lado;
using regras::Nivel;

void TfrmPrincipal::retomaGravada()
{
    const QString &caminho = FAmbiente.arquivoPartida;
    if (caminho.isEmpty() || std::exchange(FGravadaOferecida, true))
        return;
    const arquivo::Leitura l = arquivo::le(caminho);
    if (l.estado == arquivo::Estado::Nenhum)
        return;
    const QString apelido = l.estado == arquivo::Estado::Valido ? TSessao::apelidoGravado(l.dados) : QString();
    if (apelido.isEmpty()) {
        arquivo::apaga(caminho);
        Historico->anota(arquivo::avisoDanificado());
        return;
    }
    const auto resposta = QMessageBox::question(this, TituloAplicacao,
                                                QStringLiteral("Voltar à partida com %1?").arg(apelido),
                                                QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes);
    if (resposta != QMessageBox::Yes) {
        arquivo::apaga(caminho);
        return;
    }
    if (!FSessao->recupera(l.dados)) {
        arquivo::apaga(caminho);
        Historico->anota(arquivo::avisoDanificado());
        return;
    }
    Servidor1->setChecked(papelServidor());
    SB->setTexto(1, papelServidor() ? QStringLiteral("Servidor") : QStringLiteral("Cliente"));
    redesenhaPartida();
    Preferencia->setEnabled(false);
    Servidor1->setEnabled(false);
    FAviso.antesDaQueda = FAviso.atual;
    if (papelServidor()) {
        if (!escutaServidor(false))
            mostraErro(this, mensagemErroSocket(int(Servidor->serverError())));
    } else {
        FSessao->volta();
    }
    mantida(true);
}

// The board as the match stands: names, scores, the hand, the table and the turn.
void TfrmPrincipal::redesenhaPartida()
{
    const TPartida &p = partida();
    recebeApelido();
    MostraFoto(FSessao->retratoOponente(), 2);
    mostraPlacar();
    recolheCartas();
    for (QLabel *l : {lblCarta1, lblCarta2, lblRodada1, lblRodada2, lblRodada3, lblResultado})
        l->clear();
    if (!p.tombo().isEmpty() && p.numeroMao() > 0)
        redesenhaMesa();
    LedTruco();
    marcaLabel(lblEncobre, p.encobrir());
    const bool minhaVez = p.maoEmJogo() && p.resultadoMao() == Lado::Nenhum && p.vez() == Local
                          && !p.aguardaResposta() && p.apostaAResponder() == Nivel::Nenhum;
    TravaJogo(!minhaVez);
    btnEncobre->setEnabled(p.maoEmJogo() && p.rodada() > 1);
    UDFoto->setEnabled(!p.maoEmJogo());
    btnNovoJogo->setEnabled(papelServidor() && !p.maoEmJogo() && !p.aguardandoCorte() && !FSessao->aguardaMaoJusta()
                            && !FSessao->corteProprioPendente());
    // What this copy's player owed is asked again, once the board is drawn.
    if (p.maoEmJogo() && p.apostaAResponder() != Nivel::Nenhum)
        QTimer::singleShot(0, this, [this, n = p.apostaAResponder(), mao = p.geracaoMao()] {
            if (mao == partida().geracaoMao())
                recebeAposta(n, false);
        });
    else if (FSessao->cortePendente())
        QTimer::singleShot(0, this, [this] {
            if (FSessao->cortePendente())
                recebeCortaBaralho();
        });
    // Its own cut changes nothing in the deal: the hand begun goes on at once.
    else if (FSessao->corteProprioPendente())
        QTimer::singleShot(0, this, [this] {
            if (FSessao->corteProprioPendente())
                FSessao->corteProprio();
        });
}

void TfrmPrincipal::redesenhaMesa()
{
    const TPartida &p = partida();
    mostraCarta(tombCarta, p.tombo());
    const std::array<TImage *, 3> meus = {suaCarta1, suaCarta2, suaCarta3}, dele = {opCarta1, opCarta2, opCarta3};
    for (int slot = 1; slot <= 3; ++slot)
        mostraCarta(meus[slot - 1], p.carta(Local, slot));
    for (int i = 0; i < p.postas(); ++i) {
        const TCartaPosta &c = p.posta(i);
        (c.assento == Local ? meus : dele)[c.slot - 1]->hide();
        TImage *mesa = slotMesa(i / 2 + 1, i % 2 + 1);
        if (c.encoberta) {
            mesa->setPicture(opCarta1->picture());
            mesa->setDetalhe(cartas::nomeFalado(cartas::NomeEncobre));
        } else {
            mostraCarta(mesa, p.carta(c.assento, c.slot));
        }
        // Each name stays until the next card in its place.
        (i % 2 == 0 ? lblCarta1 : lblCarta2)->setText(c.assento == Local ? FSessao->apelido() : FSessao->apelidoOponente());
    }
    // A trick's places show from the moment it opens.
    for (int rodada = 2; rodada <= 3; ++rodada)
        if (p.rodada() >= rodada || p.postas() > 2 * (rodada - 1))
            for (int jogada = 1; jogada <= 2; ++jogada)
                slotMesa(rodada, jogada)->show();
    for (int rodada = 1; rodada <= 3; ++rodada)
        if (p.vazaDa(rodada) != Lado::Nenhum)
            linhaRodada(rodada)->setText(legenda(p.vazaDa(rodada)));
    if (p.resultadoMao() != Lado::Nenhum)
        lblResultado->setText(legenda(p.resultadoMao()));
}
