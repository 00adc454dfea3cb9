#pragma once
// The match of four: two pairs at one table, partners opposite. Widget-free,
// so a host can referee every seat's move with it: each move is a method
// that checks and refuses before it has any effect. The game of two keeps
// its own object (game/partida.h); both share the rule functions of
// game/regras.h and the deck of game/cartas.h.

#include "game/cartas.h"
#include "game/regras.h"
#include "game/sorteio.h"

#include <QString>
#include <array>
#include <vector>

namespace quatro {

// Seats 0..3 counter-clockwise: seat a+1 sits on a's right and plays after it.
using Assento = int;
using Equipe = int;   // 0: seats 0 and 2, 1: seats 1 and 3
inline constexpr int Assentos = 4;
inline constexpr Assento Ninguem = -1;
inline constexpr Equipe equipeDe(Assento a) { return a % 2; }
inline constexpr Assento seguinte(Assento a) { return (a + 1) % Assentos; }   // on a's right
inline constexpr Assento anterior(Assento a) { return (a + 3) % Assentos; }   // on a's left
inline constexpr Assento parceiro(Assento a) { return (a + 2) % Assentos; }
inline constexpr Equipe outraEquipe(Equipe e) { return 1 - e; }

// Why a move is refused; Aceita when it may be applied.
enum class Recusa {
    Aceita,
    AssentoInvalido,   // no such seat, slot or signal
    PartidaAcabou,     // a new hand after a score reached 12
    MaoEmCurso,        // a new hand or a deal in the middle of a hand
    CorteForaDeLugar,  // a cut by another seat than the dealer's left, or out of its moment
    Distribuicao,      // a deal before the cut, or with a card twice
    AguardaOnze,       // the pair at eleven has not decided yet
    NaoDecideOnze,     // a decision of the hand of eleven by the other pair, twice, or with none due
    SemMao,            // no hand in play
    ForaDaVez,         // a card, a raise or a run out of turn
    ApostaPendente,    // a card or a run on one's turn while a raise waits for its answer
    CartaJogada,       // that slot is already on the table
    CartaAlheia,       // the card named is not the one in that slot
    EncobertaNaPrimeira,
    ApostaNaOnze,      // no raising in a hand of eleven or in the mão de ferro
    ApostaTravada,     // the pair that raised last raises again before the other has
    ApostaInvalida,    // a level out of the ladder's order or past Doze
    SemAposta,         // an answer with no raise pending
    MesmaDupla,        // the raising pair answers its own raise
    SinalInvalido,     // a signal with no hand in play, in the mão de ferro, or a catch by a partner
};

// The traditional signs between partners.
enum class Sinal : std::uint8_t {
    Nada,        // nothing worth telling
    Zap,         // a wink
    Copas,       // raised eyebrows: the copas manilha
    Espadas,     // a crooked mouth: the espadas manilha
    Ouros,       // puffed cheeks: the ouros manilha
    Tres,        // a bitten lip: a three
};
inline constexpr int Sinais = 6;
// "nada", "piscada", "sobrancelhas erguidas", "boca torta", "bochechas infladas", "lábio mordido".
QString nomeDoSinal(Sinal s);

// House rules where players differ: the host sets them and shows them to all.
struct Configuracao
{
    // Who leads the trick after a tied one.
    enum class AposEmpate : std::uint8_t {
        QuemAbriu,    // the player who led the tied trick (as in the game of two)
        QuemEmpatou,  // the last player who put down a card of the tying strength
    } aposEmpate = AposEmpate::QuemAbriu;
    // How the pair at eleven decides.
    enum class DecisaoOnze : std::uint8_t {
        PrimeiraConta,  // either partner answers for the pair, the first answer counts
        Unanime,        // both answer; the hand is played only if both want to play
    } decisaoOnze = DecisaoOnze::PrimeiraConta;
    // An opponent catches a signal with chance 1 in this; 0: never. The coin
    // is tossed outside the match, which only records who saw what.
    int sinalPegoUmEm = 6;
};

// A card put down in this hand.
struct CartaPosta
{
    Assento assento = Ninguem;
    int slot = 0;           // 0..2
    int carta = 0;          // index 1..40
    bool encoberta = false;
    int rodada = 1;
};

struct SinalFeito
{
    Assento de = Ninguem;
    Sinal sinal = Sinal::Nada;
    std::array<bool, Assentos> viu{};   // the sender and its partner always
};

// How a closed trick went: the pair that took it (Ninguem: tied) and who leads next.
struct Vaza
{
    Equipe equipe = Ninguem;
    Assento lider = Ninguem;
};
// Four cards of one trick in the order put down: strengths and seats.
Vaza resolveVaza(const std::array<std::uint8_t, 4> &forcas, const std::array<Assento, 4> &assentos,
                 Configuracao::AposEmpate regra);

// A decided hand.
struct Resultado
{
    Equipe equipe = Ninguem;   // the pair that scored; Ninguem when nobody did
    int pontos = 0;
    bool correu = false;
    bool maoDeOnze = false;
    bool maoDeFerro = false;
    std::array<int, 2> placar{};
    bool fechouPartida = false;
};

class TPartidaQuatro
{
public:
    enum class Fase : std::uint8_t { Espera, Corte, Distribuicao, Onze, Jogo };

    explicit TPartidaQuatro(Configuracao c = {}, Assento primeiroDistribuidor = 0);

    const Configuracao &configuracao() const { return FConfig; }
    Fase fase() const { return FFase; }
    std::array<int, 2> placar() const { return FPontos; }
    void definePlacar(std::array<int, 2> p) { FPontos = p; }
    bool partidaAcabou() const;
    // A new match: both scores back to zero, between hands only.
    Recusa zeraPlacar();

    // The dealer of the hand under way (or of the next while waiting) and its cutter.
    Assento distribuidor() const { return FDistribuidor; }
    Assento cortador() const { return anterior(FDistribuidor); }
    // The player on the dealer's right leads the first trick.
    Assento primeiro() const { return seguinte(FDistribuidor); }
    int numeroMao() const { return FNumeroMao; }

    // A new hand: the deal passes to the right (not before the first hand).
    Recusa novaMao();
    Recusa corta(Assento quem);
    // The dealer's draw: one card at a time from its right, counter-clockwise,
    // then the turned card.
    Recusa distribui(cartas::Sorteio &sorteio);
    // The same with the cards given: by seat and slot, and the turned card.
    Recusa daCartas(const std::array<std::array<int, 3>, Assentos> &maos, int tombo);

    // Hand of eleven: one pair at 11 (the decision is theirs); mão de ferro: both.
    bool maoDeOnze() const { return FOnze; }
    bool maoDeFerro() const { return FFerro; }
    Equipe equipeDoOnze() const { return FEquipeOnze; }
    Recusa podeDecidirOnze(Assento quem) const;
    Recusa decideOnze(Assento quem, bool jogar);

    // What seat `quem` sees of seat `dono`'s slot: the card index, or 0.
    int cartaVista(Assento quem, Assento dono, int slot) const;
    int carta(Assento dono, int slot) const { return FMaos[dono][slot]; }
    bool jogou(Assento dono, int slot) const { return FJogou[dono][slot]; }
    int tombo() const { return FTombo; }
    const cartas::TabelaValores &valores() const { return FValores; }

    // The turn.
    Assento vez() const { return FVez; }
    int rodada() const { return FRodada; }
    const std::vector<CartaPosta> &postas() const { return FPostas; }
    int naVaza() const { return FNaVaza; }
    // Tricks seen from pair 0: Proprio for pair 0, Oponente for pair 1.
    const std::array<regras::Lado, 3> &vazas() const { return FVazas; }
    bool amarrou() const { return FAmarrou; }
    // `carta`: the card named with the move, 0 when none is.
    Recusa podeJogar(Assento quem, int slot, bool encoberta, int carta = 0) const;
    Recusa joga(Assento quem, int slot, bool encoberta = false, int carta = 0);

    // The ladder.
    regras::Nivel nivel() const { return FNivel; }
    regras::Nivel apostaPendente() const { return FAposta; }
    Equipe equipeQueApostou() const { return FEquipeAposta; }
    // The pair that raised last and may not raise again before the other.
    Equipe travada() const { return FTravada; }
    Recusa podeTrucar(Assento quem) const;
    Recusa truca(Assento quem);
    Recusa podeResponder(Assento quem) const;
    Recusa aceita(Assento quem);
    Recusa aumenta(Assento quem);
    // A run: on one's turn, or as the answer to the other pair's raise.
    Recusa podeCorrer(Assento quem) const;
    Recusa corre(Assento quem);

    // Signals: the partner sees each; an opponent only once told it caught it.
    Recusa sinaliza(Assento quem, Sinal s);
    Recusa pegaSinal(int indice, Assento quem);
    const std::vector<SinalFeito> &sinais() const { return FSinais; }
    // The signals `quem` saw in this hand, in order.
    std::vector<SinalFeito> sinaisVistos(Assento quem) const;

    // The last hand's result, once it is decided (fase Espera).
    const Resultado &resultado() const { return FResultado; }

private:
    bool emJogo() const { return FFase == Fase::Jogo; }
    void abreJogo();
    void fechaVaza();
    void encerra(Equipe vencedora, bool correu);

    Configuracao FConfig;
    Fase FFase = Fase::Espera;
    Assento FDistribuidor = 0;
    int FNumeroMao = 0;
    std::array<int, 2> FPontos{};

    std::array<std::array<int, 3>, Assentos> FMaos{};
    std::array<std::array<bool, 3>, Assentos> FJogou{};
    int FTombo = 0;
    cartas::TabelaValores FValores{};
    bool FOnze = false, FFerro = false;
    Equipe FEquipeOnze = Ninguem;
    std::array<int, Assentos> FVotoOnze{};   // 0 none, 1 play, 2 run

    Assento FVez = Ninguem;
    int FRodada = 1;
    int FNaVaza = 0;
    std::vector<CartaPosta> FPostas;
    std::array<regras::Lado, 3> FVazas{};
    bool FAmarrou = false;

    regras::Nivel FNivel = regras::Nivel::Nenhum;
    regras::Nivel FAposta = regras::Nivel::Nenhum;
    Equipe FEquipeAposta = Ninguem;
    Equipe FTravada = Ninguem;

    std::vector<SinalFeito> FSinais;
    Resultado FResultado;
};

} // namespace quatro
