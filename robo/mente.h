#pragma once
// How the computer decides: determinized Monte Carlo. Each decision samples
// the opponent's unseen cards from the cards it has not seen, plays every
// sample out to the end of the hand (both sides playing their best cards
// with the deal laid open, by the rule functions of the core) and weighs the
// outcomes by what they are worth towards the match.

#include "robo/mao.h"

#include <QString>
#include <cstdint>
#include <optional>
#include <random>
#include <vector>

namespace robo {

// Every action the rules allow the viewing player now.
std::vector<Acao> acoesLegais(const Visao &v);
// The raise button may be pressed now.
bool podeTrucar(const Visao &v);
// Running now hands the opponent the match: no level does it, since playing on
// can only lose what running gives away.
bool correrPerdeAPartida(const Visao &v);

// The robot of the first release: a pure function of the view and the seed.
// Kept as it was, as an opponent of the tournament.
Acao decideRobo(const Visao &v, std::uint64_t semente, int amostras = 100);

enum class NivelRobo : std::uint8_t { Facil, Medio, Dificil };
inline constexpr NivelRobo NivelPadrao = NivelRobo::Medio;
// "Fácil", "Médio", "Difícil".
QString nomeDoNivel(NivelRobo n);
// The names above, also without accents and in any case.
std::optional<NivelRobo> nivelDoNome(const QString &nome);

// What a player has learned of its opponent in this match, from what it saw.
struct Leitura
{
    int apostas = 0;       // the opponent's raises in hands whose cards were then seen
    int bancadas = 0;      // of those, backed by a manilha or a three
    int meusPedidos = 0;   // own raises the opponent answered
    int corridas = 0;      // of those, the opponent ran
    double corridasEsperadas = 0;   // runs the plain acceptance model expected from those
    // How much likelier a raise is from a strong hand than from a weak one.
    double razaoDeForca() const;
    // How much more often than the model expects the opponent runs from a raise.
    double fatorDeCorrida() const;
};

// A level's choice: a pure function of the view, the seed and what was learned.
// `corrida`: for a raise, how often the plain acceptance model expects the opponent to run.
Acao decideNivel(const Visao &v, std::uint64_t semente, NivelRobo nivel, const Leitura &leitura,
                 double *corrida = nullptr);

// The probability of winning a match from scores `meus` x `dele`, under a
// plain model of the hands to come.
double chanceDaPartida(int meus, int dele);

// A player of the tournament or the peer: decides from its view only.
class Jogador
{
public:
    virtual ~Jogador() = default;
    virtual Acao decide(const Visao &v) = 0;
    // The hand is over: this player's last view of it, and whether someone ran.
    virtual void fimDaMao(const Visao &, bool /*correu*/) {}
};

// The robot at a level; learns from the views of one match.
class JogadorNivel : public Jogador
{
public:
    JogadorNivel(NivelRobo nivel, std::uint64_t semente) : FNivel(nivel), FGerador(semente) {}
    Acao decide(const Visao &v) override;
    void fimDaMao(const Visao &v, bool correu) override;
    const Leitura &leitura() const { return FLeitura; }

private:
    void observa(const Visao &v);

    NivelRobo FNivel;
    std::mt19937_64 FGerador;
    Leitura FLeitura;
    bool FDeleApostou = false;     // in this hand
    bool FAguardaResposta = false; // own raise not yet answered
    bool FCorri = false;
    int FMaiorDele = 0;            // strongest card the opponent showed after its raise
    int FMostradas = 0;
    int FDesde = 0;                // table cards already looked at
};

class JogadorRobo : public Jogador
{
public:
    explicit JogadorRobo(std::uint64_t semente) : FGerador(semente) {}
    Acao decide(const Visao &v) override { return decideRobo(v, FGerador()); }

private:
    std::mt19937_64 FGerador;
};

// Any legal action, uniformly.
class JogadorAleatorio : public Jogador
{
public:
    explicit JogadorAleatorio(std::uint64_t semente) : FGerador(semente) {}
    Acao decide(const Visao &v) override;

private:
    std::mt19937_64 FGerador;
};

// Plays its strongest card, raises whenever it holds a manilha, always
// accepts, never runs.
class JogadorGuloso : public Jogador
{
public:
    Acao decide(const Visao &v) override;
};

} // namespace robo
