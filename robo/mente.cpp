#include "robo/mente.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace robo {

namespace {

constexpr std::uint8_t Nada = 255;   // no card in this slot

// What sets one way of deciding apart from another.
struct Parametros
{
    int amostras = 100;
    double pesoManilha = 2.5;    // weight of a sample where the raiser holds a manilha
    double pesoDoisTres = 1.5;   // ... a 2 or a 3
    double fatorCorrida = 1.0;   // the opponent runs this much more often than the model says
    double blefe = 0.08;         // a weak hand raises anyway
    double blefeAumento = 0.05;  // a weak hand raises again
    double calado = 0.15;        // a hand strong enough to raise plays quietly
};

// The rest of a hand with both hands open: strengths only.
struct No
{
    std::array<std::array<std::uint8_t, 3>, 2> mao{};   // [0] the robot, [1] the opponent
    std::array<Lado, 3> vazas{};
    bool amarrou = false;
    int rodada = 1;
    int naVaza = 0;
    std::uint8_t forcaPrimeira = 0;
    int donoPrimeira = 0;
    int vez = 0;
};

Lado ladoDe(int seat)
{
    return seat == 0 ? Lado::Proprio : Lado::Oponente;
}

// 2: the robot takes the hand, 1: nobody, 0: the opponent.
int nota(Lado l)
{
    return l == Lado::Proprio ? 2 : l == Lado::Oponente ? 0 : 1;
}

// Puts down strength `f`; returns a final grade, or -1 while the hand goes on.
int joga(No &n, std::uint8_t f)
{
    if (n.naVaza == 0) {
        n.forcaPrimeira = f;
        n.donoPrimeira = n.vez;
        n.naVaza = 1;
        n.vez = 1 - n.vez;
        return -1;
    }
    const Lado w = regras::vencedorVaza(n.forcaPrimeira, ladoDe(n.donoPrimeira), f, ladoDe(n.vez));
    const regras::Desfecho d = regras::fechaVaza(n.rodada, w, n.vazas, n.amarrou);
    if (d.peloEmpate)
        return nota(d.mao);
    n.vazas[n.rodada - 1] = d.vaza;
    n.amarrou = d.amarrou;
    if (d.mao != Lado::Nenhum)
        return nota(d.mao);
    ++n.rodada;
    n.naVaza = 0;
    n.vez = w == Lado::Amarro ? n.donoPrimeira : (w == Lado::Proprio ? 0 : 1);
    return -1;
}

// Alpha-beta over the remaining cards; the robot maximizes.
int resolve(const No &n, std::uint8_t encoberta, int alfa, int beta)
{
    const int eu = n.vez;
    const auto &mao = n.mao[eu];
    int melhor = eu == 0 ? -1 : 3;
    for (int i = 0; i < 3; ++i) {
        if (mao[i] == Nada)
            continue;
        bool repetida = false;
        for (int j = 0; j < i; ++j)
            repetida = repetida || mao[j] == mao[i];
        if (repetida)
            continue;
        for (int face = 0; face < (n.rodada >= 2 ? 2 : 1); ++face) {
            No filho = n;
            filho.mao[eu][i] = Nada;
            const int r0 = joga(filho, face ? encoberta : mao[i]);
            const int r = r0 >= 0 ? r0 : resolve(filho, encoberta, alfa, beta);
            if (eu == 0) {
                melhor = std::max(melhor, r);
                alfa = std::max(alfa, r);
            } else {
                melhor = std::min(melhor, r);
                beta = std::min(beta, r);
            }
            if (alfa >= beta)
                return melhor;
        }
    }
    return melhor;
}

// The robot's side of the position, without the opponent's cards.
No noDaVisao(const Visao &v)
{
    No n;
    for (int i = 0; i < 3; ++i) {
        n.mao[0][i] = v.minhas[i] ? v.valores[v.minhas[i]] : Nada;
        n.mao[1][i] = Nada;
    }
    n.vazas = v.vazas;
    n.amarrou = v.amarrou;
    n.rodada = v.rodada;
    n.naVaza = v.naVaza;
    if (v.naVaza == 1) {
        const CartaNaMesa &c = v.mesa[v.nMesa - 1];
        n.forcaPrimeira = v.valores[c.encoberta ? cartas::IndiceEncobre : c.carta];
        n.donoPrimeira = c.propria ? 0 : 1;
        n.vez = 1 - n.donoPrimeira;
    } else {
        n.vez = v.minhaVez ? 0 : 1;
    }
    return n;
}

// The cards the robot has not seen: neither in its hand, nor turned, nor face up.
std::vector<int> naoVistas(const Visao &v)
{
    std::array<bool, 41> vista{};
    for (int c : v.minhas)
        vista[c] = true;
    vista[v.tombo] = true;
    for (int i = 0; i < v.nMesa; ++i)
        vista[v.mesa[i].carta] = true;
    std::vector<int> r;
    for (int c = 1; c <= cartas::TotalCartas; ++c)
        if (!vista[c])
            r.push_back(c);
    return r;
}

// A raise says something: the samples where the raiser is strong count more.
double peso(const Visao &v, const Parametros &p, const std::array<std::uint8_t, 3> &dele)
{
    if (v.aposta == Nivel::Nenhum)
        return 1.0;
    const std::uint8_t maior = std::max({dele[0] == Nada ? 0 : dele[0], dele[1] == Nada ? 0 : dele[1],
                                         dele[2] == Nada ? 0 : dele[2]});
    return maior >= 11 ? p.pesoManilha : maior >= 9 ? p.pesoDoisTres : 1.0;
}

// Chance that the opponent accepts a raise, by how the sample ends for the robot.
double aceita(const Parametros &p, int nota)
{
    const double q = nota == 0 ? 0.9 : nota == 1 ? 0.6 : 0.4;
    return 1.0 - std::min(0.95, (1.0 - q) * p.fatorCorrida);
}

struct Avaliacao
{
    std::vector<int> notas;    // per sample
    std::vector<double> pesos;
};

double utilidade(const Visao &v, int nota, int valor)
{
    if (nota == 2)
        return chanceDaPartida(regras::somaPontos(v.meusPontos, valor), v.pontosDele);
    if (nota == 0)
        return chanceDaPartida(v.meusPontos, regras::somaPontos(v.pontosDele, valor));
    return chanceDaPartida(v.meusPontos, v.pontosDele);
}

double media(const Visao &v, const Avaliacao &a, int valor)
{
    double s = 0, p = 0;
    for (size_t k = 0; k < a.notas.size(); ++k) {
        s += a.pesos[k] * utilidade(v, a.notas[k], valor);
        p += a.pesos[k];
    }
    return s / p;
}

// Raising to a stake of `valor`: the opponent runs (the robot takes `seCorrer`) or plays on.
double mediaAumento(const Visao &v, const Parametros &par, const Avaliacao &a, int valor, int seCorrer)
{
    double s = 0, p = 0;
    const double correu = chanceDaPartida(regras::somaPontos(v.meusPontos, seCorrer), v.pontosDele);
    for (size_t k = 0; k < a.notas.size(); ++k) {
        const double q = aceita(par, a.notas[k]);
        s += a.pesos[k] * (q * utilidade(v, a.notas[k], valor) + (1 - q) * correu);
        p += a.pesos[k];
    }
    return s / p;
}

double chanceDeGanhar(const Avaliacao &a)
{
    double s = 0, p = 0;
    for (size_t k = 0; k < a.notas.size(); ++k) {
        s += a.pesos[k] * a.notas[k] / 2.0;
        p += a.pesos[k];
    }
    return s / p;
}

bool ganhaSempre(const Avaliacao &a)
{
    return std::all_of(a.notas.begin(), a.notas.end(), [](int n) { return n == 2; });
}

// The evaluation of one decision: the samples of the unseen cards played out.
struct Estudo
{
    std::vector<Acao> legais;
    Avaliacao resposta;               // answering a raise
    std::vector<Acao> cartas;         // the cards that may be played
    std::vector<Avaliacao> porCarta;
    size_t melhor = 0;                // best card
};

// The opponent's hands to play out: its unseen cards, drawn from `pool`.
std::vector<std::array<std::uint8_t, 3>> amostras(const Visao &v, const Parametros &par, std::vector<int> &pool,
                                                  std::mt19937_64 &gerador)
{
    const int n = std::min<int>(v.cartasDele, int(pool.size()));
    std::vector<std::array<std::uint8_t, 3>> amostrasDele;
    // Late in the hand every deal of the unseen cards is cheap enough to take.
    if (n == 1 && int(pool.size()) <= par.amostras) {
        for (int c : pool)
            amostrasDele.push_back({v.valores[c], Nada, Nada});
        return amostrasDele;
    }
    for (int k = 0; k < par.amostras; ++k) {
        std::array<std::uint8_t, 3> m{Nada, Nada, Nada};
        for (int i = 0; i < n; ++i) {
            std::uniform_int_distribution<int> d(i, int(pool.size()) - 1);
            std::swap(pool[i], pool[d(gerador)]);
            m[i] = v.valores[pool[i]];
        }
        amostrasDele.push_back(m);
    }
    return amostrasDele;
}

Estudo estuda(const Visao &v, const Parametros &par, std::mt19937_64 &gerador)
{
    Estudo e;
    e.legais = acoesLegais(v);
    const std::uint8_t encoberta = v.valores[cartas::IndiceEncobre];
    const No base = noDaVisao(v);
    std::vector<int> pool = naoVistas(v);
    const std::vector<std::array<std::uint8_t, 3>> amostrasDele = amostras(v, par, pool, gerador);

    if (v.aposta != Nivel::Nenhum) {
        for (const auto &dele : amostrasDele) {
            No no = base;
            no.mao[1] = dele;
            e.resposta.notas.push_back(resolve(no, encoberta, -1, 3));
            e.resposta.pesos.push_back(peso(v, par, dele));
        }
        return e;
    }

    // The card: the best average over the samples; on equal averages, the
    // weakest card, face up.
    for (const Acao &c : e.legais)
        if (c.tipo == Tipo::Carta)
            e.cartas.push_back(c);
    e.porCarta.resize(e.cartas.size());
    for (const auto &dele : amostrasDele) {
        for (size_t j = 0; j < e.cartas.size(); ++j) {
            No no = base;
            no.mao[1] = dele;
            const Acao &c = e.cartas[j];
            const std::uint8_t f = c.encoberta ? encoberta : no.mao[0][c.slot];
            no.mao[0][c.slot] = Nada;
            const int r0 = joga(no, f);
            e.porCarta[j].notas.push_back(r0 >= 0 ? r0 : resolve(no, encoberta, -1, 3));
            e.porCarta[j].pesos.push_back(1.0);
        }
    }
    double melhorSoma = -1;
    const auto custo = [&](size_t i) {
        return (e.cartas[i].encoberta ? 100 : 0) + v.valores[v.minhas[e.cartas[i].slot]];
    };
    for (size_t j = 0; j < e.cartas.size(); ++j) {
        double s = 0;
        for (int x : e.porCarta[j].notas)
            s += x;
        if (s > melhorSoma + 1e-9 || (std::abs(s - melhorSoma) <= 1e-9 && custo(j) < custo(e.melhor))) {
            e.melhor = j;
            melhorSoma = s;
        }
    }
    return e;
}

// The answer to a raise by the expected match chance of each option.
Acao responde(const Visao &v, const Parametros &par, const Avaliacao &a, std::mt19937_64 &gerador)
{
    std::uniform_real_distribution<double> moeda(0.0, 1.0);
    const int seCorrer = regras::valorMao(v.nivel, true, v.maoDeOnze);
    const int valor = regras::pontosDoNivel(v.aposta);
    const double correr = chanceDaPartida(v.meusPontos, regras::somaPontos(v.pontosDele, seCorrer));
    const double aceitar = media(v, a, valor);
    double aumentar = -1;
    const Nivel acima = regras::proximoNivel(v.aposta);
    if (acima != Nivel::Nenhum)
        aumentar = mediaAumento(v, par, a, regras::pontosDoNivel(acima), valor);
    // Now and then a weak hand raises again, so that raises tell little.
    if (acima != Nivel::Nenhum && chanceDeGanhar(a) < 0.35 && moeda(gerador) < par.blefeAumento)
        return {Tipo::Aumentar};
    if (aumentar > aceitar && aumentar > correr)
        return {Tipo::Aumentar};
    return aceitar >= correr ? Acao{Tipo::Aceitar} : Acao{Tipo::Correr};
}

// On its own turn: raise, run (a hand of eleven) or play the best card.
Acao joga(const Visao &v, const Parametros &par, const Estudo &e, std::mt19937_64 &gerador)
{
    std::uniform_real_distribution<double> moeda(0.0, 1.0);
    const Avaliacao &a = e.porCarta[e.melhor];
    const Acao carta = e.cartas[e.melhor];
    const int valor = regras::valorMao(v.nivel, false, v.maoDeOnze);
    const double jogar = media(v, a, valor);
    const double correr =
        chanceDaPartida(v.meusPontos, regras::somaPontos(v.pontosDele, regras::valorMao(v.nivel, true, v.maoDeOnze)));
    if (podeTrucar(v)) {
        const double ganha = chanceDeGanhar(a);
        const int acima = regras::pontosDoNivel(regras::proximoNivel(v.nivel));
        const double trucar = mediaAumento(v, par, a, acima, regras::pontosDoNivel(v.nivel));
        // Some bluffs with weak hands, some strong hands played quietly.
        if (ganha < 0.3 && moeda(gerador) < par.blefe)
            return {Tipo::Trucar};
        if (trucar > jogar && trucar > correr && moeda(gerador) >= par.calado)
            return {Tipo::Trucar};
    }
    if (correr > jogar)
        return {Tipo::Correr};
    return carta;
}

// How often the opponent would run from a raise under the plain acceptance model.
double corridaDoModelo(const Avaliacao &a)
{
    const Parametros simples;
    double s = 0, p = 0;
    for (size_t k = 0; k < a.notas.size(); ++k) {
        s += a.pesos[k] * (1 - aceita(simples, a.notas[k]));
        p += a.pesos[k];
    }
    return s / p;
}

Acao decideMonteCarlo(const Visao &v, const Parametros &par, std::mt19937_64 &gerador, double *corrida = nullptr)
{
    const Estudo e = estuda(v, par, gerador);
    const bool responder = v.aposta != Nivel::Nenhum;
    const Acao a = responder ? responde(v, par, e.resposta, gerador) : joga(v, par, e, gerador);
    if (corrida && (a.tipo == Tipo::Trucar || a.tipo == Tipo::Aumentar))
        *corrida = corridaDoModelo(responder ? e.resposta : e.porCarta[e.melhor]);
    return a;
}

// The strongest card held, face up: a beginner's move.
Acao maisForte(const Visao &v)
{
    int maior = -1;
    for (int i = 0; i < 3; ++i)
        if (v.minhas[i] && (maior < 0 || v.valores[v.minhas[i]] > v.valores[v.minhas[maior]]))
            maior = i;
    return {Tipo::Carta, maior, false};
}

// A beginner: throws its best card early, raises when it likes its cards and
// never bluffs, answers by a rough feeling of its hand; never runs from a
// hand it has already won.
Acao decideFacil(const Visao &v, std::mt19937_64 &gerador)
{
    Parametros par;
    par.amostras = 24;
    par.pesoManilha = par.pesoDoisTres = 1.0;
    const Estudo e = estuda(v, par, gerador);
    std::uniform_real_distribution<double> moeda(0.0, 1.0);
    if (v.aposta != Nivel::Nenhum) {
        const double ganha = chanceDeGanhar(e.resposta);
        if (ganhaSempre(e.resposta))
            return {Tipo::Aceitar};
        if (ganha > 0.85 && regras::proximoNivel(v.aposta) != Nivel::Nenhum && moeda(gerador) < 0.5)
            return {Tipo::Aumentar};
        // Takes fright at a raise about as often as it takes it on.
        return ganha + 0.25 * (moeda(gerador) - 0.5) >= 0.5 ? Acao{Tipo::Aceitar} : Acao{Tipo::Correr};
    }
    const Avaliacao &a = e.porCarta[e.melhor];
    if (v.maoDeOnze && v.meusPontos == 11 && v.rodada == 1 && !ganhaSempre(a) && !correrPerdeAPartida(v)) {
        if (chanceDeGanhar(a) < 0.3)
            return {Tipo::Correr};
    }
    int fortes = 0;
    for (int c : v.minhas)
        fortes += c && v.valores[c] >= 10;
    if (podeTrucar(v) && fortes >= 1 && moeda(gerador) < 0.35 * fortes)
        return {Tipo::Trucar};
    // Half of the time the strongest card goes down, face up.
    if (moeda(gerador) < 0.5)
        return maisForte(v);
    return e.cartas[e.melhor];
}

Acao decideDoNivel(const Visao &v, std::mt19937_64 &gerador, NivelRobo nivel, const Leitura &leitura, double *corrida)
{
    switch (nivel) {
    case NivelRobo::Facil:
        return decideFacil(v, gerador);
    case NivelRobo::Medio: {
        // The first release's robot with fewer samples, that now and then
        // wastes its best card.
        Parametros par;
        par.amostras = 40;
        const Acao a = decideMonteCarlo(v, par, gerador);
        if (a.tipo == Tipo::Carta && std::uniform_real_distribution<double>(0.0, 1.0)(gerador) < 0.2)
            return maisForte(v);
        return a;
    }
    case NivelRobo::Dificil:
        break;
    }
    Parametros par;
    par.amostras = 200;
    par.pesoManilha = leitura.razaoDeForca();
    par.pesoDoisTres = (1 + par.pesoManilha) / 2;
    par.fatorCorrida = leitura.fatorDeCorrida();
    return decideMonteCarlo(v, par, gerador, corrida);
}

} // namespace

bool podeTrucar(const Visao &v)
{
    return !v.jaTrucou && !v.maoDeOnze && regras::proximoNivel(v.nivel) != Nivel::Nenhum;
}

bool correrPerdeAPartida(const Visao &v)
{
    return regras::somaPontos(v.pontosDele, regras::valorMao(v.nivel, true, v.maoDeOnze)) >= regras::PontosPartida;
}

QString nomeDoNivel(NivelRobo n)
{
    switch (n) {
    case NivelRobo::Facil:
        return QStringLiteral("Fácil");
    case NivelRobo::Medio:
        return QStringLiteral("Médio");
    case NivelRobo::Dificil:
        break;
    }
    return QStringLiteral("Difícil");
}

std::optional<NivelRobo> nivelDoNome(const QString &nome)
{
    const QString n = nome.trimmed().toLower();
    for (NivelRobo x : {NivelRobo::Facil, NivelRobo::Medio, NivelRobo::Dificil}) {
        const QString certo = nomeDoNivel(x).toLower();
        QString sem = certo;
        sem.replace(QChar(0xE1), QLatin1Char('a')).replace(QChar(0xE9), QLatin1Char('e')).replace(QChar(0xED), QLatin1Char('i'));
        if (n == certo || n == sem)
            return x;
    }
    return std::nullopt;
}

double Leitura::razaoDeForca() const
{
    // Half of all hands hold a manilha or a three; a prior of 70 % of raises backed.
    const double r = (bancadas + 3 * 0.7) / (apostas + 3.0);
    return std::clamp(r / (1 - r), 1.0, 4.0);
}

double Leitura::fatorDeCorrida() const
{
    // Players run more often than the plain model says: before any raise is
    // answered, 1.8 times as often (the best prior against every opponent of the tournament).
    constexpr double Previa = 1.8, Peso = 2.0;
    return std::clamp((corridas + Peso * Previa) / (corridasEsperadas + Peso), 0.3, 2.5);
}

Acao decideNivel(const Visao &v, std::uint64_t semente, NivelRobo nivel, const Leitura &leitura, double *corrida)
{
    const std::vector<Acao> legais = acoesLegais(v);
    if (legais.size() <= 1)
        return legais.empty() ? Acao{} : legais.front();
    std::mt19937_64 gerador(semente);
    const Acao a = decideDoNivel(v, gerador, nivel, leitura, corrida);
    if (a.tipo != Tipo::Correr || !correrPerdeAPartida(v))
        return a;
    // Weak play, never a gift: a raise is taken on, a hand is played out.
    return v.aposta != Nivel::Nenhum ? Acao{Tipo::Aceitar} : maisForte(v);
}

std::vector<Acao> acoesLegais(const Visao &v)
{
    std::vector<Acao> r;
    if (v.aposta != Nivel::Nenhum) {
        r.push_back({Tipo::Aceitar});
        if (regras::proximoNivel(v.aposta) != Nivel::Nenhum)
            r.push_back({Tipo::Aumentar});
        r.push_back({Tipo::Correr});
        return r;
    }
    if (!v.minhaVez)
        return r;
    for (int i = 0; i < 3; ++i) {
        if (!v.minhas[i])
            continue;
        r.push_back({Tipo::Carta, i, false});
        if (v.rodada >= 2)
            r.push_back({Tipo::Carta, i, true});
    }
    if (podeTrucar(v))
        r.push_back({Tipo::Trucar});
    r.push_back({Tipo::Correr});
    return r;
}

double chanceDaPartida(int meus, int dele)
{
    // Each hand: either side takes it alike, worth 1 or (less often) 3; 3 at eleven.
    static const auto tabela = [] {
        std::array<std::array<double, 13>, 13> w{};
        for (int a = 12; a >= 0; --a) {
            for (int b = 12; b >= 0; --b) {
                if (a == 12) {
                    w[a][b] = b == 12 ? 0.5 : 1.0;
                    continue;
                }
                if (b == 12) {
                    w[a][b] = 0.0;
                    continue;
                }
                const auto soma = [](int x, int v) { return std::min(12, x + v); };
                if (a == 11 || b == 11) {
                    w[a][b] = 0.5 * w[soma(a, 3)][b] + 0.5 * w[a][soma(b, 3)];
                    continue;
                }
                w[a][b] = 0.5 * (0.75 * w[soma(a, 1)][b] + 0.25 * w[soma(a, 3)][b])
                        + 0.5 * (0.75 * w[a][soma(b, 1)] + 0.25 * w[a][soma(b, 3)]);
            }
        }
        return w;
    }();
    return tabela[std::clamp(meus, 0, 12)][std::clamp(dele, 0, 12)];
}

Acao decideRobo(const Visao &v, std::uint64_t semente, int amostras)
{
    const std::vector<Acao> legais = acoesLegais(v);
    if (legais.size() <= 1)
        return legais.empty() ? Acao{} : legais.front();
    std::mt19937_64 gerador(semente);
    Parametros par;
    par.amostras = amostras;
    return decideMonteCarlo(v, par, gerador);
}

Acao JogadorNivel::decide(const Visao &v)
{
    observa(v);
    // Asked again in the same hand: the own raise was taken on.
    if (FAguardaResposta) {
        FAguardaResposta = false;
        ++FLeitura.meusPedidos;
    }
    double corrida = 0.4;
    const Acao a = decideNivel(v, FGerador(), FNivel, FLeitura, &corrida);
    FAguardaResposta = a.tipo == Tipo::Trucar || a.tipo == Tipo::Aumentar;
    if (FAguardaResposta)
        FLeitura.corridasEsperadas += corrida;
    FCorri = a.tipo == Tipo::Correr;
    return a;
}

void JogadorNivel::observa(const Visao &v)
{
    if (v.aposta != Nivel::Nenhum && !FDeleApostou) {
        FDeleApostou = true;
        FMaiorDele = 0;
        FMostradas = 0;
        FDesde = v.nMesa;
    }
    if (!FDeleApostou)
        return;
    for (int i = FDesde; i < v.nMesa; ++i) {
        const CartaNaMesa &c = v.mesa[i];
        if (c.propria || c.encoberta)
            continue;
        FMaiorDele = std::max<int>(FMaiorDele, v.valores[c.carta]);
        ++FMostradas;
    }
    FDesde = v.nMesa;
}

void JogadorNivel::fimDaMao(const Visao &v, bool correu)
{
    observa(v);
    if (FAguardaResposta) {
        ++FLeitura.meusPedidos;
        FLeitura.corridas += correu && !FCorri;
    }
    // What the opponent held when it raised, as far as it was shown.
    if (FDeleApostou && FMostradas > 0) {
        ++FLeitura.apostas;
        FLeitura.bancadas += FMaiorDele >= 10;
    }
    FDeleApostou = FAguardaResposta = FCorri = false;
    FMaiorDele = FMostradas = FDesde = 0;
}

Acao JogadorAleatorio::decide(const Visao &v)
{
    const std::vector<Acao> legais = acoesLegais(v);
    if (legais.empty())
        return {};
    std::uniform_int_distribution<size_t> d(0, legais.size() - 1);
    return legais[d(FGerador)];
}

Acao JogadorGuloso::decide(const Visao &v)
{
    if (v.aposta != Nivel::Nenhum)
        return {Tipo::Aceitar};
    int melhor = -1;
    bool manilha = false;
    for (int i = 0; i < 3; ++i) {
        if (!v.minhas[i])
            continue;
        manilha = manilha || v.valores[v.minhas[i]] >= 11;
        if (melhor < 0 || v.valores[v.minhas[i]] > v.valores[v.minhas[melhor]])
            melhor = i;
    }
    if (manilha && podeTrucar(v))
        return {Tipo::Trucar};
    return {Tipo::Carta, melhor, false};
}

} // namespace robo
