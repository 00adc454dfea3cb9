#include "robo/adversarios.h"

#include <algorithm>

namespace robo {

namespace {

// The chance that one card takes a trick from an unknown card, roughly.
double chanceDaCarta(int valor)
{
    return std::clamp((valor - 0.5) / 13.0, 0.02, 0.98);
}

int forcaNaMesa(const Visao &v, const CartaNaMesa &c)
{
    return v.valores[c.encoberta ? cartas::IndiceEncobre : c.carta];
}

// The card of the rule player.
Acao cartaDasRegras(const Visao &v)
{
    std::vector<int> ordem;
    for (int i = 0; i < 3; ++i)
        if (v.minhas[i])
            ordem.push_back(i);
    const auto valor = [&v](int slot) { return int(v.valores[v.minhas[slot]]); };
    std::sort(ordem.begin(), ordem.end(), [&](int a, int b) { return valor(a) < valor(b); });
    if (v.naVaza == 1) {
        const int dele = forcaNaMesa(v, v.mesa[v.nMesa - 1]);
        for (int s : ordem)
            if (valor(s) > dele)
                return {Tipo::Carta, s, false};
        // A tie in the first trick is worth a card that only ties.
        if (v.rodada == 1)
            for (int s : ordem)
                if (valor(s) == dele && valor(s) < 11)
                    return {Tipo::Carta, s, false};
        return {Tipo::Carta, ordem.front(), false};
    }
    if (v.rodada == 1) {
        // Leads with its best card that is not a manilha.
        for (auto it = ordem.rbegin(); it != ordem.rend(); ++it)
            if (valor(*it) < 11)
                return {Tipo::Carta, *it, false};
        return {Tipo::Carta, ordem.front(), false};
    }
    // After a tie the best card; after taking the first trick the weakest.
    if (v.vazas[0] == Lado::Amarro)
        return {Tipo::Carta, ordem.back(), false};
    return {Tipo::Carta, ordem.front(), false};
}
} // namespace

double JogadorRegras::forca(const Visao &v)
{
    std::vector<double> p;
    for (int c : v.minhas)
        if (c)
            p.push_back(chanceDaCarta(v.valores[c]));
    std::sort(p.begin(), p.end(), std::greater<>());
    // A card of the opponent already down in this trick: it is known.
    if (v.naVaza == 1 && !p.empty()) {
        const int dele = forcaNaMesa(v, v.mesa[v.nMesa - 1]);
        int cobre = 0;
        for (int c : v.minhas)
            cobre += c && v.valores[c] > dele;
        p[0] = cobre ? 1.0 : 0.0;
    }
    const auto p1 = p.size() > 0 ? p[0] : 0.0, p2 = p.size() > 1 ? p[1] : 0.0, p3 = p.size() > 2 ? p[2] : 0.0;
    switch (v.rodada) {
    case 1:
        return p1 * p2 + p1 * p3 * (1 - p2) + p2 * p3 * (1 - p1);
    case 2:
        if (v.vazas[0] == Lado::Proprio)
            return 1 - (1 - p1) * (1 - p2);
        if (v.vazas[0] == Lado::Oponente)
            return p1 * p2;
        return p1;
    default:
        // The last trick decides, whatever came before.
        return p1;
    }
}

Acao JogadorRegras::decide(const Visao &v)
{
    std::uniform_real_distribution<double> moeda(0.0, 1.0);
    const double f = forca(v);
    // A raise would end the match for either side: nothing to save by running.
    const auto semSaida = [&v] {
        const int seCorrer = regras::valorMao(v.nivel, true, v.maoDeOnze);
        return regras::somaPontos(v.pontosDele, seCorrer) >= regras::PontosPartida;
    };
    if (v.aposta != Nivel::Nenhum) {
        double limite = 0.45;
        limite -= 0.02 * std::clamp(v.pontosDele - v.meusPontos, -5, 5);   // behind: braver
        limite += 0.04 * (int(v.aposta) - 1);                                 // higher stakes: warier
        if (f >= 0.8 && regras::proximoNivel(v.aposta) != Nivel::Nenhum)
            return {Tipo::Aumentar};
        return f >= limite || semSaida() ? Acao{Tipo::Aceitar} : Acao{Tipo::Correr};
    }
    if (!v.minhaVez)
        return {};
    if (v.maoDeOnze && v.meusPontos == 11 && v.rodada == 1 && v.naVaza == 0 && f < 0.35 && !semSaida())
        return {Tipo::Correr};
    if (podeTrucar(v)) {
        // Having taken the first trick, one of the two left is enough, and a
        // raise there often takes the hand at once.
        const bool ganhouPrimeira = v.rodada == 2 && v.vazas[0] == Lado::Proprio;
        if (f >= (ganhouPrimeira ? 0.2 : 0.7))
            return {Tipo::Trucar};
        if (FBlefe < 0)
            FBlefe = moeda(FGerador) < 0.1;
        if (FBlefe == 1) {
            FBlefe = 0;
            return {Tipo::Trucar};
        }
    }

    return cartaDasRegras(v);
}

Acao JogadorPadrao::decide(const Visao &v)
{
    if (v.aposta == Nivel::Nenhum && v.minhaVez && podeTrucar(v)) {
        if (FQuando == Quando::DeCara)
            return {Tipo::Trucar};
        if (v.rodada == 2 && v.vazas[0] == Lado::Proprio && v.naVaza == 0)
            return {Tipo::Trucar};
    }
    return JogadorRegras::decide(v);
}

} // namespace robo
