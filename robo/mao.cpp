#include "robo/mao.h"

namespace robo {

namespace {
Lado ladoDe(int jogador)
{
    return jogador == 0 ? Lado::Proprio : Lado::Oponente;
}

// A tie and an undecided result both give -1, which encerra takes as no winner.
int seatDe(Lado l)
{
    return l == Lado::Proprio ? 0 : l == Lado::Oponente ? 1 : -1;
}

Lado inverte(Lado l)
{
    return l == Lado::Proprio ? Lado::Oponente : l == Lado::Oponente ? Lado::Proprio : l;
}
} // namespace

cartas::TabelaValores valoresDaMao(int tombo)
{
    return cartas::valoresComTombo(tombo);
}

Mao::Mao(const std::array<int, 7> &cartas, int lider, std::array<int, 2> pontos)
    : FTombo(cartas[6]), FValores(valoresDaMao(cartas[6])), FVez(lider), FPontos(pontos)
{
    for (int i = 0; i < 3; ++i) {
        // The deal alternates: slot 1 of seat 0 is cartas[2], slot 1 of seat 1 is cartas[3], and
        // cartas[6] is the turned card.
        FCartas[0][i] = cartas[2 * i];
        FCartas[1][i] = cartas[2 * i + 1];
    }
    FOnze = regras::maoDeOnze(regras::placar(pontos[0]), regras::placar(pontos[1]));
}

int Mao::quemAge() const
{
    if (FAcabou)
        return -1;
    // A waiting raise comes before the turn. FVez is left alone meanwhile, so after an acceptance
    // play resumes with the seat that was to put down a card.
    return FAposta != Nivel::Nenhum ? FResponde : FVez;
}

Nivel Mao::proximaAposta() const
{
    return regras::proximoNivel(FAposta != Nivel::Nenhum ? FAposta : FNivel);
}

bool Mao::valida(int jogador, const Acao &a) const
{
    if (jogador != quemAge())
        return false;
    if (FAposta != Nivel::Nenhum) {
        switch (a.tipo) {
        case Tipo::Aceitar:
        case Tipo::Correr:
            return true;
        case Tipo::Aumentar:
            return regras::proximoNivel(FAposta) != Nivel::Nenhum;
        default:
            return false;
        }
    }
    switch (a.tipo) {
    case Tipo::Carta:
        return a.slot >= 0 && a.slot < 3 && !FJogou[jogador][a.slot] && (!a.encoberta || FRodada >= 2);
    case Tipo::Trucar:
        // Only this button sets FJaTrucou; a counter-raise does not, so a seat that answered with
        // Aumentar can still use its own button later in the hand.
        return !FJaTrucou[jogador] && !FOnze && regras::proximoNivel(FNivel) != Nivel::Nenhum;
    case Tipo::Correr:
        return true;
    default:
        return false;
    }
}

bool Mao::aplica(int jogador, const Acao &a)
{
    if (!valida(jogador, a))
        return false;
    switch (a.tipo) {
    case Tipo::Carta:
        jogaCarta(jogador, a.slot, a.encoberta);
        break;
    case Tipo::Trucar:
        FJaTrucou[jogador] = true;
        FAposta = regras::proximoNivel(FNivel);
        FResponde = 1 - jogador;
        break;
    case Tipo::Aumentar:
        // Raising again accepts the raise answered.
        FNivel = FAposta;
        // FNivel had to take the old raise before this line overwrites it. If the other seat now
        // runs, the hand is valued at the level just accepted, not at the new one.
        FAposta = regras::proximoNivel(FAposta);
        FResponde = 1 - jogador;
        break;
    case Tipo::Aceitar:
        FNivel = FAposta;
        FAposta = Nivel::Nenhum;
        FResponde = -1;
        break;
    case Tipo::Correr:
        // The refused raise is dropped without reaching FNivel, and FCorreu is set first because
        // encerra reads both to value the hand.
        FAposta = Nivel::Nenhum;
        FCorreu = true;
        encerra(1 - jogador);
        break;
    }
    return true;
}

void Mao::jogaCarta(int jogador, int slot, bool encoberta)
{
    FJogou[jogador][slot] = true;
    FMesa[FNMesa++] = {FCartas[jogador][slot], encoberta, false, jogador};
    if (FNaVaza == 0) {
        FNaVaza = 1;
        FVez = 1 - jogador;
        return;
    }
    FNaVaza = 0;
    const CartaNaMesa &p = FMesa[FNMesa - 2], &s = FMesa[FNMesa - 1];
    const auto forca = [this](const CartaNaMesa &c) {
        // A covered card counts with the fixed strength of IndiceEncobre, whatever card lies
        // beneath.
        return FValores[c.encoberta ? cartas::IndiceEncobre : c.carta];
    };
    const Lado w = regras::vencedorVaza(forca(p), ladoDe(p.jogador), forca(s), ladoDe(s.jogador));
    const regras::Desfecho d = regras::fechaVaza(FRodada, w, FVazas, FAmarrou);
    FAmarrou = d.amarrou;
    FVazas[FRodada - 1] = d.vaza;
    // Returns before the turn and the round advance, unlike the normal path, where a hand won in
    // the second trick ends with FRodada at 3.
    if (d.peloEmpate) {
        FUltimaVaza = -1;
        encerra(seatDe(d.mao));
        return;
    }
    FUltimaVaza = seatDe(w);
    // After a tied trick the seat that led it leads again.
    FVez = w == Lado::Amarro ? p.jogador : seatDe(w);
    ++FRodada;
    if (d.mao != Lado::Nenhum)
        encerra(seatDe(d.mao));
}

void Mao::encerra(int vencedor)
{
    FAcabou = true;
    FVencedor = vencedor;
    FValor = vencedor < 0 ? 0 : regras::valorMao(FNivel, FCorreu, FOnze);
    if (vencedor >= 0)
        FPontos[vencedor] = regras::somaPontos(FPontos[vencedor], FValor);
}

Visao Mao::visaoDe(int jogador) const
{
    Visao v;
    for (int i = 0; i < 3; ++i) {
        v.minhas[i] = FJogou[jogador][i] ? 0 : FCartas[jogador][i];
    }
    v.tombo = FTombo;
    v.valores = FValores;
    v.nMesa = FNMesa;
    int dele = 3;
    for (int i = 0; i < FNMesa; ++i) {
        CartaNaMesa c = FMesa[i];
        // Must be read before jogador is cleared below; from then on only propria tells whose card
        // it is.
        c.propria = c.jogador == jogador;
        if (!c.propria) {
            --dele;
            if (c.encoberta)
                c.carta = 0;   // the opponent's copy never says which card it covered
        }
        c.jogador = 0;
        v.mesa[i] = c;
    }
    v.cartasDele = dele;
    v.naVaza = FNaVaza;
    for (int i = 0; i < 3; ++i)
        v.vazas[i] = jogador == 0 ? FVazas[i] : inverte(FVazas[i]);
    v.amarrou = FAmarrou;
    v.rodada = FRodada;
    v.meusPontos = FPontos[jogador];
    v.pontosDele = FPontos[1 - jogador];
    v.nivel = FNivel;
    // Only the seat that has to answer sees the raise; the raiser's own view shows Nenhum.
    v.aposta = FResponde == jogador ? FAposta : Nivel::Nenhum;
    v.jaTrucou = FJaTrucou[jogador];
    v.maoDeOnze = FOnze;
    // Stays true while the other seat answers a raise, so ask for a decision only from the seat
    // quemAge names.
    v.minhaVez = FVez == jogador;
    return v;
}

Visao visaoDe(const TPartida &p)
{
    Visao v;
    const auto indice = [&p](const QString &nome) { return p.LocalizaCarta(nome, true); };
    const Assento dele = seguinte(Local);
    for (int i = 0; i < 3; ++i) {
        // TPartida numbers its slots from 1, hence i + 1. A card counts as played once it is found
        // among those put down.
        const bool jogou = [&] {
            for (int k = 0; k < p.postas(); ++k)
                if (p.posta(k).assento == Local && p.posta(k).slot == i + 1)
                    return true;
            return false;
        }();
        v.minhas[i] = jogou ? 0 : indice(p.carta(Local, i + 1));
    }
    v.tombo = indice(p.tombo());
    v.valores = p.valores();
    v.nMesa = p.postas();
    int cartasDele = 3;
    for (int k = 0; k < p.postas(); ++k) {
        const TCartaPosta &c = p.posta(k);
        CartaNaMesa m;
        m.propria = c.assento == Local;
        m.encoberta = c.encoberta;
        // The opponent's copy never says which card it covered.
        m.carta = !m.propria && c.encoberta ? 0 : indice(p.carta(c.assento, c.slot));
        if (c.assento == dele)
            --cartasDele;
        v.mesa[k] = m;
    }
    v.cartasDele = cartasDele;
    // jogada() counts from 1: with 1 no card of the trick is down, with 2 one is.
    v.naVaza = p.jogada() - 1;
    for (int i = 0; i < 3; ++i)
        v.vazas[i] = p.vazaDa(i + 1);
    v.amarrou = p.amarrou();
    v.rodada = p.rodada();
    v.meusPontos = p.placar()[equipeDe(Local)];
    v.pontosDele = p.placar()[equipeDe(dele)];
    v.nivel = p.nivel();
    v.aposta = p.apostaAResponder();
    v.jaTrucou = p.jaTrucou();
    v.maoDeOnze = p.maoDeOnze();
    v.minhaVez = p.vez() == Local;
    return v;
}

} // namespace robo
