#include "robo/quatro.h"

#include "robo/torneio.h"

#include <algorithm>

namespace robo {

using quatro::Assento;
using quatro::Assentos;
using quatro::Ninguem;
using quatro::Recusa;
using quatro::Sinal;
using quatro::TPartidaQuatro;

namespace {

constexpr std::uint8_t Nada = 255;   // no card in this slot

// The rest of a hand with every hand laid open, strengths only.
struct Estado
{
    std::array<std::array<std::uint8_t, 3>, Assentos> mao{};
    std::array<std::uint8_t, 4> forcas{};
    std::array<Assento, 4> assentos{};
    int naVaza = 0;
    std::array<Lado, 3> vazas{};   // the robot's pair as "own"
    bool amarrou = false;
    int rodada = 1;
    Assento vez = 0;
    quatro::Equipe equipe = 0;
    quatro::Configuracao::AposEmpate regra{};
};

// 2: the robot's pair takes the hand, 1: nobody, 0: the other pair.
int nota(Lado l)
{
    return l == Lado::Proprio ? 2 : l == Lado::Oponente ? 0 : 1;
}

// Puts down slot `slot` of the seat on turn; a final grade, or -1 while the hand goes on.
int poe(Estado &e, int slot)
{
    e.forcas[e.naVaza] = e.mao[e.vez][slot];
    e.assentos[e.naVaza] = e.vez;
    e.mao[e.vez][slot] = Nada;
    if (++e.naVaza < Assentos) {
        e.vez = quatro::seguinte(e.vez);
        return -1;
    }
    const quatro::Vaza v = quatro::resolveVaza(e.forcas, e.assentos, e.regra);
    const Lado w = v.equipe == Ninguem ? Lado::Amarro : v.equipe == e.equipe ? Lado::Proprio : Lado::Oponente;
    const regras::Desfecho d = regras::fechaVaza(e.rodada, w, e.vazas, e.amarrou);
    if (d.peloEmpate)
        return nota(d.mao);
    e.vazas[e.rodada - 1] = d.vaza;
    e.amarrou = d.amarrou;
    if (d.mao != Lado::Nenhum)
        return nota(d.mao);
    ++e.rodada;
    e.naVaza = 0;
    e.vez = v.lider;
    return -1;
}

// The trick so far: its highest strength and the pair holding it (Ninguem: tied or empty).
std::pair<std::uint8_t, quatro::Equipe> quemLeva(const std::array<std::uint8_t, 4> &forcas,
                                                 const std::array<Assento, 4> &assentos, int n)
{
    std::uint8_t maior = 0;
    quatro::Equipe equipe = Ninguem;
    for (int i = 0; i < n; ++i) {
        if (i == 0 || forcas[i] > maior) {
            maior = forcas[i];
            equipe = quatro::equipeDe(assentos[i]);
        } else if (forcas[i] == maior && quatro::equipeDe(assentos[i]) != equipe) {
            equipe = Ninguem;
        }
    }
    return {maior, equipe};
}

// The lowest slot held whose strength is above `acima` (-1: the lowest of all); -1 when none.
int menorAcima(const std::array<std::uint8_t, 3> &mao, int acima)
{
    int r = -1;
    for (int i = 0; i < 3; ++i)
        if (mao[i] != Nada && int(mao[i]) > acima && (r < 0 || mao[i] < mao[r]))
            r = i;
    return r;
}

// Every seat's play in the open playouts: leave a partner's safe trick alone,
// take a trick only with a card the rest cannot beat.
int escolhe(const Estado &e)
{
    const auto &mao = e.mao[e.vez];
    int depois = -1;   // the strongest card of an opponent still to play in this trick
    for (int k = e.naVaza + 1; k < Assentos; ++k) {
        const Assento a = (e.vez + k - e.naVaza) % Assentos;
        if (quatro::equipeDe(a) != quatro::equipeDe(e.vez))
            for (std::uint8_t f : e.mao[a])
                if (f != Nada)
                    depois = std::max(depois, int(f));
    }
    const auto [maior, equipe] = quemLeva(e.forcas, e.assentos, e.naVaza);
    const int baixa = menorAcima(mao, -1);
    if (e.naVaza > 0 && equipe == quatro::equipeDe(e.vez) && int(maior) > depois)
        return baixa;
    const int segura = menorAcima(mao, std::max(depois, e.naVaza > 0 ? int(maior) : -1));
    return segura >= 0 ? segura : baixa;
}

int joga(Estado e)
{
    for (;;) {
        const int r = poe(e, escolhe(e));
        if (r >= 0)
            return r;
    }
}

std::vector<int> naoVistas(const VisaoQuatro &v)
{
    std::array<bool, cartas::TotalCartas + 1> vista{};
    vista[v.tombo] = true;
    for (const auto &m : v.vistas)
        for (int c : m)
            vista[c] = true;
    for (const quatro::CartaPosta &c : v.mesa)
        vista[c.carta] = true;
    std::vector<int> r;
    for (int c = 1; c <= cartas::TotalCartas; ++c)
        if (!vista[c])
            r.push_back(c);
    return r;
}

// The card a sign speaks of, among those not seen; 0 for none.
int cartaDoSinal(const VisaoQuatro &v, Sinal s, const std::vector<int> &pool, std::mt19937_64 &g)
{
    std::vector<int> r;
    for (int c : pool) {
        const int f = v.valores[c];
        const bool tres = f == 10 && s == Sinal::Tres;
        const bool manilha = s >= Sinal::Zap && s <= Sinal::Ouros && f == 15 - int(s);
        if (tres || manilha)
            r.push_back(c);
    }
    return r.empty() ? 0 : r[std::uniform_int_distribution<size_t>(0, r.size() - 1)(g)];
}

// The last sign each seat was seen to make.
std::array<std::optional<Sinal>, Assentos> ultimosSinais(const VisaoQuatro &v)
{
    std::array<std::optional<Sinal>, Assentos> r;
    for (const quatro::SinalFeito &f : v.sinais)
        if (f.de != v.eu)
            r[f.de] = f.sinal;
    return r;
}

// One deal of the unseen cards to the slots this seat does not see, true to the signs seen.
Estado amostra(const VisaoQuatro &v, std::vector<int> pool, std::mt19937_64 &g)
{
    std::shuffle(pool.begin(), pool.end(), g);
    std::array<std::array<int, 3>, Assentos> cartas = v.vistas;
    const auto sinais = ultimosSinais(v);
    const auto tira = [&pool](int c) { pool.erase(std::find(pool.begin(), pool.end(), c)); };
    const auto livre = [&](Assento a) {
        for (int k = 0; k < 3; ++k)
            if (!v.jogadas[a][k] && !cartas[a][k])
                return k;
        return -1;
    };
    for (Assento a = 0; a < Assentos; ++a) {
        if (!sinais[a] || *sinais[a] == Sinal::Nada || livre(a) < 0)
            continue;
        if (const int c = cartaDoSinal(v, *sinais[a], pool, g)) {
            cartas[a][livre(a)] = c;
            tira(c);
        }
    }
    for (Assento a = 0; a < Assentos; ++a) {
        // "Nada": no manilha and no three, while weak cards are left.
        const bool fraca = sinais[a] == Sinal::Nada;
        for (int k = livre(a); k >= 0; k = livre(a)) {
            auto it = pool.begin();
            if (fraca)
                it = std::find_if(pool.begin(), pool.end(), [&v](int c) { return v.valores[c] < 10; });
            if (it == pool.end())
                it = pool.begin();
            cartas[a][k] = *it;
            pool.erase(it);
        }
    }
    Estado e;
    for (Assento a = 0; a < Assentos; ++a)
        for (int k = 0; k < 3; ++k)
            e.mao[a][k] = v.jogadas[a][k] ? Nada : v.valores[cartas[a][k]];
    for (int i = 0; i < v.naVaza; ++i) {
        const quatro::CartaPosta &c = v.mesa[v.mesa.size() - v.naVaza + i];
        e.forcas[i] = v.valores[c.encoberta ? cartas::IndiceEncobre : c.carta];
        e.assentos[i] = c.assento;
    }
    e.naVaza = v.naVaza;
    e.vazas = v.vazas;
    e.amarrou = v.amarrou;
    e.rodada = v.rodada;
    e.vez = v.vez;
    e.equipe = quatro::equipeDe(v.eu);
    e.regra = v.aposEmpate;
    return e;
}

struct Chance
{
    double ganha = 0, empata = 0, perde = 0;
};

double utilidade(const VisaoQuatro &v, const Chance &c, int valor)
{
    return c.ganha * chanceDaPartida(regras::somaPontos(v.nossos, valor), v.deles)
         + c.perde * chanceDaPartida(v.nossos, regras::somaPontos(v.deles, valor))
         + c.empata * chanceDaPartida(v.nossos, v.deles);
}

void conta(Chance &c, int nota, double n)
{
    (nota == 2 ? c.ganha : nota == 1 ? c.empata : c.perde) += 1.0 / n;
}

// The chance of the hand from here with every seat playing the playouts' way.
Chance chance(const VisaoQuatro &v, std::mt19937_64 &g, int amostras)
{
    const std::vector<int> pool = naoVistas(v);
    Chance c;
    for (int k = 0; k < amostras; ++k)
        conta(c, joga(amostra(v, pool, g)), amostras);
    return c;
}

struct Escolha
{
    int slot = -1;
    Chance chance;
};

// The own card with the best playouts; on equal results, the weaker.
Escolha melhorCarta(const VisaoQuatro &v, std::mt19937_64 &g, int amostras)
{
    const std::vector<int> pool = naoVistas(v);
    std::array<Chance, 3> porSlot{};
    for (int k = 0; k < amostras; ++k) {
        const Estado base = amostra(v, pool, g);
        for (int s = 0; s < 3; ++s) {
            if (v.jogadas[v.eu][s])
                continue;
            Estado e = base;
            const int r = poe(e, s);
            conta(porSlot[s], r >= 0 ? r : joga(e), amostras);
        }
    }
    Escolha r;
    const auto valor = [&](int s) { return 2 * porSlot[s].ganha + porSlot[s].empata; };
    for (int s = 0; s < 3; ++s) {
        if (v.jogadas[v.eu][s])
            continue;
        const bool melhor = r.slot < 0 || valor(s) > valor(r.slot) + 1e-9
                         || (valor(s) > valor(r.slot) - 1e-9 && v.valores[v.vistas[v.eu][s]] < v.valores[v.vistas[v.eu][r.slot]]);
        if (melhor)
            r.slot = s;
    }
    r.chance = porSlot[r.slot];
    return r;
}

std::array<std::uint8_t, 3> minhasForcas(const VisaoQuatro &v)
{
    std::array<std::uint8_t, 3> m{};
    for (int s = 0; s < 3; ++s)
        m[s] = v.jogadas[v.eu][s] ? Nada : v.valores[v.vistas[v.eu][s]];
    return m;
}

// Play with the partner: its trick that nothing left can beat is left alone
// (the lowest card goes, a manilha is saved); a trick it would lose to an
// opponent still to play is taken with the lowest card nothing left beats;
// the last to play takes an opponent's trick with its lowest winning card.
std::optional<int> jogoDeParceiro(const VisaoQuatro &v)
{
    if (v.naVaza == 0)
        return std::nullopt;
    std::array<std::uint8_t, 4> forcas{};
    std::array<Assento, 4> assentos{};
    for (int i = 0; i < v.naVaza; ++i) {
        const quatro::CartaPosta &c = v.mesa[v.mesa.size() - v.naVaza + i];
        forcas[i] = v.valores[c.encoberta ? cartas::IndiceEncobre : c.carta];
        assentos[i] = c.assento;
    }
    const auto [maior, equipe] = quemLeva(forcas, assentos, v.naVaza);
    const auto mao = minhasForcas(v);
    const int baixa = menorAcima(mao, -1);
    int resto = 0;   // the strongest card not seen
    for (int c : naoVistas(v))
        resto = std::max<int>(resto, v.valores[c]);
    const bool ultimo = v.naVaza == Assentos - 1;
    if (equipe == quatro::equipeDe(v.eu)) {
        if (ultimo || int(maior) > resto)
            return baixa;
        const int toma = menorAcima(mao, std::max<int>(resto, maior));
        if (toma >= 0)
            return toma;
        return std::nullopt;
    }
    if (ultimo) {
        const int vence = menorAcima(mao, maior);
        return vence >= 0 ? vence : baixa;
    }
    return std::nullopt;
}

struct Parametros
{
    int amostras = 30;
    double aumento = 0.85;   // the hand's chance above which a raise is raised again
    double forte = 0.75;     // raise above this chance
    double fortona = 0;      // how often the strongest card goes down instead of the best
};

Parametros parametrosDe(NivelRobo n)
{
    Parametros p;
    switch (n) {
    case NivelRobo::Facil:
        p.amostras = 10;
        p.aumento = 0.92;
        p.forte = 0.8;
        p.fortona = 0.5;
        break;
    case NivelRobo::Medio:
        p.amostras = 30;
        p.forte = 0.7;
        p.fortona = 0.15;
        break;
    case NivelRobo::Dificil:
        p.amostras = 80;
        p.forte = 0.7;
        break;
    }
    return p;
}

Acao respondeAposta(const VisaoQuatro &v, const Parametros &par, std::mt19937_64 &g)
{
    const Chance c = chance(v, g, par.amostras);
    const int seCorrer = regras::pontosDoNivel(v.nivel);
    if (regras::proximoNivel(v.aposta) != Nivel::Nenhum && c.ganha > par.aumento)
        return {Tipo::Aumentar};
    // Running never hands over the match: the raise is taken on.
    if (regras::somaPontos(v.deles, seCorrer) >= regras::PontosPartida)
        return {Tipo::Aceitar};
    const double aceitar = utilidade(v, c, regras::pontosDoNivel(v.aposta));
    const double correr = chanceDaPartida(v.nossos, regras::somaPontos(v.deles, seCorrer));
    return aceitar >= correr ? Acao{Tipo::Aceitar} : Acao{Tipo::Correr};
}

// A hand strong enough is raised, though not always, so that quiet play tells little.
bool trucaria(const Parametros &par, const Chance &c, std::mt19937_64 &g)
{
    return c.ganha > par.forte && std::uniform_real_distribution<double>(0.0, 1.0)(g) < 0.6;
}

Acao jogaNaVez(const VisaoQuatro &v, const Parametros &par, std::mt19937_64 &g)
{
    if (v.maoDeFerro) {
        // Blind: any card is as good as another.
        for (int s = 0; s < 3; ++s)
            if (!v.jogadas[v.eu][s])
                return {Tipo::Carta, s, false};
    }
    const std::optional<int> parceiro = jogoDeParceiro(v);
    const Escolha e = melhorCarta(v, g, par.amostras);
    if (v.podeTrucar && trucaria(par, e.chance, g))
        return {Tipo::Trucar};
    if (parceiro)
        return {Tipo::Carta, *parceiro, false};
    if (std::uniform_real_distribution<double>(0.0, 1.0)(g) < par.fortona) {
        const auto mao = minhasForcas(v);
        int forte = e.slot;
        for (int s = 0; s < 3; ++s)
            if (mao[s] != Nada && mao[s] > mao[forte])
                forte = s;
        return {Tipo::Carta, forte, false};
    }
    return {Tipo::Carta, e.slot, false};
}

} // namespace

VisaoQuatro visaoQuatro(const TPartidaQuatro &p, Assento quem)
{
    VisaoQuatro v;
    v.eu = quem;
    for (Assento a = 0; a < Assentos; ++a)
        for (int s = 0; s < 3; ++s) {
            v.jogadas[a][s] = p.jogou(a, s);
            v.vistas[a][s] = v.jogadas[a][s] ? 0 : p.cartaVista(quem, a, s);
        }
    v.tombo = p.tombo();
    v.valores = p.valores();
    for (quatro::CartaPosta c : p.postas()) {
        c.carta = p.cartaVista(quem, c.assento, c.slot);
        v.mesa.push_back(c);
    }
    v.naVaza = p.naVaza();
    v.rodada = p.rodada();
    const bool inverte = quatro::equipeDe(quem) == 1;
    for (int i = 0; i < 3; ++i) {
        const Lado l = p.vazas()[i];
        v.vazas[i] = !inverte ? l : l == Lado::Proprio ? Lado::Oponente : l == Lado::Oponente ? Lado::Proprio : l;
    }
    v.amarrou = p.amarrou();
    v.nossos = p.placar()[quatro::equipeDe(quem)];
    v.deles = p.placar()[1 - quatro::equipeDe(quem)];
    v.nivel = p.nivel();
    v.aposta = p.podeResponder(quem) == Recusa::Aceita ? p.apostaPendente() : Nivel::Nenhum;
    v.podeTrucar = p.podeTrucar(quem) == Recusa::Aceita;
    v.minhaVez = p.vez() == quem && p.apostaPendente() == Nivel::Nenhum;
    v.vez = p.fase() == TPartidaQuatro::Fase::Onze ? p.primeiro() : p.vez();
    v.decideOnze = p.podeDecidirOnze(quem) == Recusa::Aceita;
    v.maoDeOnze = p.maoDeOnze();
    v.maoDeFerro = p.maoDeFerro();
    v.aposEmpate = p.configuracao().aposEmpate;
    v.sinais = p.sinaisVistos(quem);
    return v;
}

bool temDecisao(const VisaoQuatro &v)
{
    return v.decideOnze || v.aposta != Nivel::Nenhum || v.minhaVez;
}

Acao decideQuatro(const VisaoQuatro &v, std::uint64_t semente, NivelRobo nivel)
{
    std::mt19937_64 g(semente);
    const Parametros par = parametrosDe(nivel);
    if (v.decideOnze) {
        // The pair at eleven sees both its hands: play when it pays more than running.
        const Chance c = chance(v, g, par.amostras);
        const double jogar = utilidade(v, c, 3);
        const double correr = chanceDaPartida(v.nossos, regras::somaPontos(v.deles, 1));
        return jogar >= correr ? Acao{Tipo::Aceitar} : Acao{Tipo::Correr};
    }
    if (v.aposta != Nivel::Nenhum)
        return respondeAposta(v, par, g);
    if (v.minhaVez)
        return jogaNaVez(v, par, g);
    return {};
}

std::optional<Sinal> sinalQuatro(const VisaoQuatro &v)
{
    // Blind, or seen by the partner anyway: nothing to tell.
    if (v.maoDeFerro || (v.maoDeOnze && v.nossos == 11))
        return std::nullopt;
    int maior = 0;
    for (int s = 0; s < 3; ++s)
        if (!v.jogadas[v.eu][s])
            maior = std::max<int>(maior, v.valores[v.vistas[v.eu][s]]);
    if (maior >= 11)
        return Sinal(15 - maior);
    return maior == 10 ? Sinal::Tres : Sinal::Nada;
}

double chanceDaMaoQuatro(const VisaoQuatro &v, std::uint64_t semente, int amostras)
{
    std::mt19937_64 g(semente);
    return chance(v, g, amostras).ganha;
}

Assento quemAge(const TPartidaQuatro &p)
{
    if (p.fase() == TPartidaQuatro::Fase::Onze) {
        for (int i = 0; i < Assentos; ++i)
            if (p.podeDecidirOnze((p.primeiro() + i) % Assentos) == Recusa::Aceita)
                return (p.primeiro() + i) % Assentos;
        return Ninguem;
    }
    if (p.fase() != TPartidaQuatro::Fase::Jogo)
        return Ninguem;
    if (p.apostaPendente() != Nivel::Nenhum) {
        // The first of the answering pair round the table from the one on turn.
        for (int i = 1; i <= Assentos; ++i)
            if (p.podeResponder((p.vez() + i) % Assentos) == Recusa::Aceita)
                return (p.vez() + i) % Assentos;
    }
    return p.vez();
}

Recusa aplica(TPartidaQuatro &p, Assento quem, const Acao &a)
{
    const bool onze = p.fase() == TPartidaQuatro::Fase::Onze;
    switch (a.tipo) {
    case Tipo::Carta:
        return p.joga(quem, a.slot, a.encoberta);
    case Tipo::Trucar:
        return p.truca(quem);
    case Tipo::Aceitar:
        return onze ? p.decideOnze(quem, true) : p.aceita(quem);
    case Tipo::Aumentar:
        return p.aumenta(quem);
    case Tipo::Correr:
        return onze ? p.decideOnze(quem, false) : p.corre(quem);
    }
    return Recusa::AssentoInvalido;
}

namespace {

// Each seat in turn may sign to its partner; each opponent catches it by a coin.
int sinaliza(TPartidaQuatro &p, std::mt19937_64 &g)
{
    int recusas = 0;
    const int umEm = p.configuracao().sinalPegoUmEm;
    for (int i = 0; i < Assentos; ++i) {
        const Assento a = (p.primeiro() + i) % Assentos;
        const std::optional<Sinal> s = sinalQuatro(visaoQuatro(p, a));
        if (!s)
            continue;
        const int indice = int(p.sinais().size());
        if (p.sinaliza(a, *s) != Recusa::Aceita) {
            ++recusas;
            continue;
        }
        for (const Assento o : {quatro::seguinte(a), quatro::anterior(a)})
            if (umEm > 0 && g() % std::uint64_t(umEm) == 0)
                recusas += p.pegaSinal(indice, o) != Recusa::Aceita;
    }
    return recusas;
}

// A refused move is replaced by the first the match accepts, so the hand goes on.
void substitui(TPartidaQuatro &p, Assento quem)
{
    for (const Acao &a : {Acao{Tipo::Aceitar}, Acao{Tipo::Carta, 0}, Acao{Tipo::Carta, 1}, Acao{Tipo::Carta, 2},
                          Acao{Tipo::Correr}})
        if (aplica(p, quem, a) == Recusa::Aceita)
            return;
}

} // namespace

PartidaQuatro jogaPartidaQuatro(const std::array<NivelRobo, Assentos> &niveis, std::uint64_t semente,
                                quatro::Configuracao c)
{
    std::mt19937_64 g(semente);
    TPartidaQuatro p(c, Assento(g() % Assentos));
    std::vector<JogadorQuatro> jogadores;
    for (NivelRobo n : niveis)
        jogadores.emplace_back(n, g());
    SorteioSemente sorteio(g());
    PartidaQuatro r;
    while (!p.partidaAcabou() && r.maos < 1000) {
        p.novaMao();
        p.corta(p.cortador());
        p.distribui(sorteio);
        ++r.maos;
        r.recusas += sinaliza(p, g);
        for (int passos = 0; p.fase() != TPartidaQuatro::Fase::Espera && passos < 100; ++passos) {
            const Assento a = quemAge(p);
            if (aplica(p, a, jogadores[a].decide(visaoQuatro(p, a))) != Recusa::Aceita) {
                ++r.recusas;
                substitui(p, a);
            }
        }
    }
    r.placar = p.placar();
    return r;
}

} // namespace robo
