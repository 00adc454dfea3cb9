#pragma once
// One match as this copy sees it: the deal, the cut, the turn, the tricks,
// the face-down arming, the raise ladder, the hand of eleven, the stake and
// the scores. The board shows it and sends what it says; every move of the
// peer is checked here before it has any effect.

#include "game/cartas.h"
#include "game/regras.h"
#include "game/sorteio.h"

#include <QByteArray>
#include <QString>
#include <array>

// Places around the table, counted from this copy's own player, and the
// teams they play for. Only the game of two is built.
using Assento = int;
using Equipe = int;
inline constexpr int Assentos = 2;
inline constexpr int Equipes = 2;
inline constexpr Assento Local = 0;        // this copy's player
inline constexpr Assento Ninguem = -1;
inline constexpr Equipe equipeDe(Assento a) { return a % Equipes; }
// The seat that plays after `a`.
inline constexpr Assento seguinte(Assento a) { return (a + 1) % Assentos; }

struct TJogadaMesa
{
    QString Carta;         // "Encobre" for a card played face down
    QString Jogador;       // nickname, kept whole
    bool Proprio = false;  // put down by this copy's player
};

// A card put down in this hand: whose, from which slot, face up or down.
struct TCartaPosta
{
    Assento assento = Ninguem;
    int slot = 0;           // 1..3
    bool encoberta = false;
};

// A move of the peer the rules refuse; Aceita when it may be applied.
enum class Recusa {
    Aceita,
    SemMao,            // no hand under way
    ForaDaVez,         // a card out of turn, or a second card in a row
    CartaJogada,       // that slot is already on the table
    CartaAlheia,       // the card named is not the one dealt to that slot
    EncobertaNaPrimeira,
    SemAposta,         // an acceptance with no raise of ours pending
    ApostaInvalida,    // a level out of the ladder's order, past Doze, in a hand of eleven, or a repeated raise
    MaoEmCurso,        // a deal, a cut or the score reset in the middle of a hand
    ForaDoBaralho,     // a card name that is not one of the deck's 40: that command alone is ignored
    Distribuicao,      // a deal with a repeated card or the turned card in a hand
    CartasFaltando,    // a turned card before the own three cards of its deal
    CorteForaDeLugar,
};

class TPartida
{
    friend struct EspiaPrincipal;

public:
    TPartida();

    // The card table, rebuilt at every hand start and reset.
    void CarregaCartas();
    void AtribuiManilhas();
    int LocalizaCarta(const QString &nome, bool exato) const;
    bool cartaDoBaralho(const QString &nome) const;
    const cartas::TabelaNomes &nomes() const { return FNomeCarta; }
    // Strengths in this hand, manilhas set.
    const cartas::TabelaValores &valores() const { return FValorCarta; }
    std::uint8_t forca(const QString &nome) const;

    // Scores by team, as the board's captions read.
    void definePlacar(std::array<int, Equipes> pontos) { FPontos = pontos; }
    std::array<int, Equipes> placar() const { return FPontos; }
    bool maoDeOnze() const;
    bool partidaAcabou() const;
    // Both scores back to zero: a new match, or the peer's reset between hands.
    void zeraPlacar();
    // The hands opened in this match, the one under way included.
    int numeroMao() const { return FNumeroMao; }
    Recusa podeZerarPlacar() const;

    // Hand start: results cleared, no hand in play until the deal is complete.
    void comecaMao();
    // The eight Booleans of a hand.
    void zeraFlagsDaMao();
    void limpaVazas() { FAmarrou = FJoguei = false; }
    // The board's set-up: no cut owed, nothing armed.
    void reinicia() { FCorteLocal = FEncobrir = FCorreu = false; }
    quint64 geracaoMao() const { return FGeracaoMao; }
    // The connection ended: the hand on the table is over, late work is void.
    void anula();
    void encerraSemPontos();

    // Dealer: draws the seven cards of a hand.
    void SorteaCartas(cartas::Sorteio &sorteio);
    // Dealer: the seven cards of a draw, in drawing order (own card first).
    void daCartas(const cartas::Distribuicao &d);
    // The fair deal: the dealer's own cards and the turned card, the peer's
    // unknown; the client's own cards, its turned card then taken as above.
    void daMaoJusta(const std::array<QString, 4> &minhas, const QString &tombo);
    void recebeMaoJusta(const std::array<QString, 4> &minhas);
    // A card of the peer, opened just before it is played.
    void revelaOponente(int slot, const QString &nome) { FCartasOponente[slot] = nome; }
    // Dealer: whose cut it is this hand; flips for the next.
    bool corteLocal() const { return FCorteLocal; }
    void alternaCorte() { FCorteLocal = !FCorteLocal; }
    // Dealer: the cut is done and `lider` leads the first trick.
    void abreMao(Assento lider);
    // Dealer: the client was asked to cut; its answer opens the hand.
    void aguardaCorte() { FAguardandoCorte = true; }
    bool aguardandoCorte() const { return FAguardandoCorte; }
    Recusa podeReceberCorte() const;
    void recebeCorte() { FAguardandoCorte = false; }

    // Client: the deal, the server's cut request and its cut.
    Recusa podeReceberCarta(const QString &nome) const;
    void recebeCarta(bool propria, int slot, const QString &nome);
    Recusa podeReceberTombo(const QString &nome) const;
    // The received deal is dropped whole: a turned card needs three new own cards first.
    void descartaDistribuicao();
    // Whether the turned card may close the deal; a deal with a card twice is
    // dropped whole, a name outside the deck leaves what came before it.
    bool admiteTombo(const QString &nome);
    // The turned card starts the hand; once the board shows it, abreMaoRecebida opens it.
    void recebeTombo(const QString &nome);
    void abreMaoRecebida();
    Recusa podePedirCorte() const;
    void cortou() { FCortou = true; }
    Recusa podeLiberarCorte() const;
    void liberaCorte() { FVez = Local; }

    // Cards.
    bool maoEmJogo() const { return FMaoEmJogo; }
    bool podeJogarPropria(int slot) const;
    Recusa podeJogar(Assento quem, int slot, bool encoberta, const QString &nome = {}) const;
    // Marks the slot played and the turn taken; the card goes down with poeCarta.
    void marcaJogada(Assento quem, int slot, bool encoberta = false);
    // The cards put down in this hand, in order.
    int postas() const { return FNPostas; }
    const TCartaPosta &posta(int i) const { return FPostas[i]; }
    void poeCarta(const QString &carta, const QString &jogador, bool proprio);
    const QString &carta(Assento quem, int slot) const;
    const QString &tombo() const { return FTombo; }
    const std::array<QString, 4> &minhasCartas() const { return FMinhasCartas; }
    int jogada() const { return FJogada; }
    int rodada() const { return FRodada; }
    Assento vez() const { return FVez; }

    // What putting the card down did.
    struct Posicao
    {
        bool fechou = false;          // the trick closed
        bool passaVez = false;        // first card of our own: tell the peer it is its turn
        regras::Lado vencedor = regras::Lado::Nenhum;
        bool peloEmpate = false;      // the tie rule decided the hand
        regras::Lado mao = regras::Lado::Nenhum;
        bool liderEraProprio = false; // the tied trick was led by us
    };
    Posicao CalcPosicao();
    regras::Lado vazaDa(int rodada) const { return FVazas[rodada - 1]; }
    // A tie came first: a single trick win now decides the hand.
    bool amarrou() const { return FAmarrou; }
    regras::Lado resultadoMao() const { return FResultadoMao; }

    // The peer's turn messages.
    bool aceitaSuaVez();

    // Face-down arming.
    bool encobrir() const { return FEncobrir; }
    void alternaEncobrir() { FEncobrir = !FEncobrir; }

    // The ladder.
    regras::Nivel nivel() const { return FNivel; }
    bool alcancou(regras::Nivel n) const { return FNivel >= n; }
    // The board's four ladder flags, read off the one level reached.
    bool FTruco() const { return alcancou(regras::Nivel::Truco); }
    bool FSeis() const { return alcancou(regras::Nivel::Seis); }
    bool FNove() const { return alcancou(regras::Nivel::Nove); }
    bool FDoze() const { return alcancou(regras::Nivel::Doze); }
    bool jaTrucou() const { return FJaTrucou[Local]; }
    // A raise waiting for this copy's player to answer; Nenhum when none does.
    regras::Nivel apostaAResponder() const;
    // Our own raise waits for the peer's answer.
    bool aguardaResposta() const { return FApostaPendente != regras::Nivel::Nenhum && FQuemApostou == Local; }
    // Our raise button: the level raised to, or Nenhum when none is left.
    regras::Nivel Truca();
    Recusa podeApostar(Assento quem, regras::Nivel n) const;
    void recebeAposta(regras::Nivel n);
    // Our answer to the peer's raise of level `n`; true when our own raise
    // had locked us and the acceptance hands the turn back.
    bool aceita(regras::Nivel n);
    void aumenta(regras::Nivel n);
    Recusa podeAceitar(regras::Nivel n) const;
    bool recebeAceite(regras::Nivel n);

    // Running from the hand: `quem` gives it away.
    bool Corre(Assento quem);
    bool correu() const { return FCorreu; }

    // Scores the decided hand: the team that gained (Ninguem when nobody
    // scores), the hand's stake and how the hand went. The hand is over afterwards.
    struct Pontuacao
    {
        Equipe equipe = Ninguem;
        int pontos = 0;
        int mao = 0;                                   // its number in the match
        regras::Lado resultado = regras::Lado::Nenhum;
        regras::Nivel nivel = regras::Nivel::Nenhum;   // the raise accepted last
        bool correu = false;
        regras::Nivel fugiuDe = regras::Nivel::Nenhum; // the raise the runner did not take
        bool maoDeOnze = false;
        std::array<int, Equipes> placar{};             // after the hand
        bool fechouPartida = false;                    // this hand took a score to 12
    };
    Pontuacao CalculaCampeao();

    // Everything the match needs to go on mid-hand, and back from it. A
    // damaged or out-of-range state is refused whole and changes nothing.
    QByteArray guarda() const;
    bool recupera(const QByteArray &dados);

private:
    template <class S, class P>
    static void campos(S &s, P &p);
    bool estadoValido() const;
    Assento donoDe(const TJogadaMesa &m) const { return m.Proprio ? Local : seguinte(Local); }
    void marcaNivel(regras::Nivel n);

    // The card table and the deal
    cartas::TabelaNomes FNomeCarta;
    cartas::TabelaValores FValorCarta{};
    std::array<QString, 4> FMinhasCartas;      // slots 1..3
    std::array<QString, 4> FCartasOponente;    // slots 1..3
    // Client: the deal as it arrives, taken whole with its turned card or dropped whole.
    std::array<QString, 4> FMinhasRecebidas, FOponenteRecebidas;
    quint8 FCartasRecebidas = 0;               // client: own slots 1..3 dealt since the last turned card, as bits
    QString FTombo;
    bool FCorteLocal = false;                  // dealer: its own player cuts the next hand
    bool FAguardandoCorte = false;             // dealer: the client was asked to cut
    bool FCortou = false;                      // client: its player cut the hand being dealt

    // Tricks
    qint32 FJogada = 1;
    qint32 FRodada = 1;
    std::array<TJogadaMesa, 3> FMesa;          // [1] first card, [2] second
    std::array<std::array<bool, 4>, Assentos> FJogou{};   // slots 1..3 each seat has put down
    std::array<TCartaPosta, 6> FPostas{};
    int FNPostas = 0;
    Assento FVez = Ninguem;                   // who puts down the next card
    bool FJoguei = false;
    bool FAmarrou = false;
    bool FEncobrir = false;
    // Results held apart from their captions, so that no nickname reads as a tie.
    std::array<regras::Lado, 3> FVazas{};
    regras::Lado FResultadoMao = regras::Lado::Nenhum;
    bool FMaoEmJogo = false;                   // dealt and not decided yet
    // Turn messages still to come for tricks this copy took with the second
    // card; they answer nothing and are dropped, even after the next hand start.
    int FSuaVezAtrasadas = 0;
    // Bumped at every hand start, hand end and reset: a dialog's late answer is dropped.
    quint64 FGeracaoMao = 0;

    // The ladder: the highest accepted level, so its flags are always a prefix.
    regras::Nivel FNivel = regras::Nivel::Nenhum;
    bool FTrucando = false;
    std::array<bool, Assentos> FJaTrucou{};   // each seat's raise button used this hand
    bool FCorreu = false;
    regras::Nivel FFugiuDe = regras::Nivel::Nenhum;
    regras::Nivel FApostaPendente = regras::Nivel::Nenhum;   // a raise not answered yet
    Assento FQuemApostou = Ninguem;

    std::array<int, Equipes> FPontos{};
    int FNumeroMao = 0;
};
