// The moments of a match on the board: each hand's end, the hand of eleven
// and the match won written into the received-chat memo, the match won on a
// banner over the table, and a table left empty for the next hand.
#include "app/frmprincipal.h"

#include "app/controles.h"
#include "app/historico.h"
#include "app/locutor.h"
#include "game/falas.h"
#include "game/momentos.h"

#include <QLabel>

namespace {
// Over the table's middle, where the last trick lies once the hand is over.
const QRect LugarCartaz(215, 228, 360, 86);
} // namespace

void TfrmPrincipal::criaMomentos()
{
    Historico = new THistorico(Chat2);
    Cartaz = new TCartaz(AreaCliente, LugarCartaz);
}

momentos::Nomes TfrmPrincipal::nomesDosMomentos() const
{
    return {FSessao->apelido(), FSessao->apelidoOponente(), equipeDe(papelServidor() ? Local : seguinte(Local))};
}

void TfrmPrincipal::anotaMomento(const QString &linha, THistorico::Estilo estilo)
{
    // Chat handled before the moment shows before it.
    mostraChatPendente();
    Historico->anota(linha, estilo);
}

void TfrmPrincipal::anotaFimDaMao(const TPartida::Pontuacao &p)
{
    const momentos::Nomes nomes = nomesDosMomentos();
    anotaMomento(momentos::fimDaMao(p, nomes), THistorico::Estilo::Mao);
    if (!p.fechouPartida)
        return;
    FSessao->conexao().contaPartida(p.equipe == equipeDe(Local));
    const std::array<int, Equipes> ganhas = FSessao->conexao().partidas();
    const QString titulo = momentos::partidaGanha(p.equipe, nomes);
    const QString tally = momentos::partidas(p.equipe, ganhas, nomes);
    anotaMomento(titulo, THistorico::Estilo::Partida);
    anotaMomento(tally, THistorico::Estilo::Partida);
    Cartaz->mostra(titulo, tally);
    Locutor->avisa(falas::partidas(ganhas[equipeDe(Local)], ganhas[equipeDe(seguinte(Local))], FSessao->apelidoOponente()));
}

void TfrmPrincipal::anotaMaoDeOnze()
{
    if (partida().maoDeOnze())
        anotaMomento(momentos::maoDeOnze(partida().placar(), nomesDosMomentos()), THistorico::Estilo::Mao);
}

// Nothing of the last hand stays on show: no cards, stake or trick results, no banner.
void TfrmPrincipal::limpaMesa()
{
    recolheCartas();
    for (TImage *c : {suaCarta1, suaCarta2, suaCarta3}) {
        c->setPicture(opCarta1->picture());
        c->setDetalhe({});
    }
    tombCarta->clearPicture();
    tombCarta->setDetalhe({});
    for (QLabel *l : {lblRodada1, lblRodada2, lblRodada3, lblResultado})
        l->clear();
    for (QLabel *l : {lblEncobre, lblTruco, lblSeis, lblNove, lblDoze})
        marcaLabel(l, false);
    Cartaz->esconde();
}
