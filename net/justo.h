#pragma once
// The fair deal between two copies of ours: mental poker over ristretto255
// (libsodium). Both copies mask and shuffle the 40 cards in turn, so the
// order is random when either is honest; each hand card opens only for its
// holder, the turned card for both, a played card for the other once its
// holder gives the key, and at the end of every hand each copy gives all its
// keys so that the other checks the whole deal. One object per copy holds
// the hands under way, makes and reads the "Justo;" commands, and says what
// is wrong when the peer cheats.
//
// Positions of the dealt deck: 0-2 the client's slots 1-3, 3-5 the server's,
// 6 the turned card.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <array>
#include <deque>
#include <functional>
#include <memory>

class TBaralhoJusto
{
public:
    static constexpr int Cartas = 40;
    static constexpr int PosicaoTombo = 6;
    // p[k]: which entry of the deck before the shuffle goes to place k.
    using Permutacao = std::array<int, Cartas>;

    enum class Evento {
        Nenhum,
        MaoPronta,     // this copy's three cards and the turned card are open
        CartaAberta,   // the peer's card at `slot` opened: it is about to be played
        Conferida,     // a hand's keys checked out
        Trapaca,       // erro() says what; nothing more is read
    };
    struct Resposta
    {
        Evento evento = Evento::Nenhum;
        int slot = 0;
        QStringList envia;   // commands for the peer, in order
    };

    explicit TBaralhoJusto(bool servidor);
    ~TBaralhoJusto();
    TBaralhoJusto(const TBaralhoJusto &) = delete;
    TBaralhoJusto &operator=(const TBaralhoJusto &) = delete;

    static bool ehComando(const QString &comando);

    // Server: a new hand with fresh keys; its first command.
    QString comecaMao();
    // A received "Justo;" command.
    Resposta recebe(const QString &comando);

    // This copy's own cards of the hand under way (slots 1..3), the turned card.
    bool maoPronta() const;
    QString minha(int slot) const;
    QString tombo() const;
    // Server, once the hand is ready: the keys that open the client's cards,
    // sent where the deal used to go.
    QString chavesDoCliente();
    // The key of an own card played face up, sent right before the play.
    QString abreCarta(int slot);
    // The peer's card at `slot`, once its key came; empty before.
    QString doAdversario(int slot) const;
    // The hand is over on this copy: every key, for the peer to check.
    QString encerraMao();

    // The hands under way with their keys, and back: a copy started again
    // goes on with the deal it began. Refused whole when damaged.
    QByteArray guarda() const;
    bool recupera(const QByteArray &dados);

    bool violado() const { return !FErro.isEmpty(); }
    QString erro() const { return FErro; }

    // A uniform shuffle from libsodium's generator.
    static Permutacao embaralhamento();
    // Seam: the shuffle this copy applies (a fixed deal in tests, a stacked deck for a cheat).
    void defineEmbaralhamento(std::function<Permutacao()> f) { FEmbaralha = std::move(f); }
    // Seam: every command this copy makes passes through it on its way out.
    void defineAdulteracao(std::function<QString(const QString &)> f) { FAdultera = std::move(f); }

    // Card name of an index 0..39 of the deck (the game's cards 1..40).
    static QString nome(int carta);
    // Its group element: the point the deck's entries mask.
    static std::array<unsigned char, 32> ponto(int carta);

    struct Mao;

private:
    Resposta trapaca(const QString &motivo);
    QString sai(const QString &comando) const;
    Mao *atual() const;
    Resposta recebeFim(Mao &m, const QStringList &partes);
    Resposta recebeBaralho(quint64 n, const QStringList &partes);
    Resposta recebeEmbaralhado(Mao &m, const QStringList &partes);
    Resposta recebeTrocado(Mao &m, const QStringList &partes);
    Resposta recebeChavesDaMao(Mao &m, const QStringList &partes, bool comBaralho);
    Resposta recebeCarta(Mao &m, const QStringList &partes);

    bool FServidor;
    quint64 FNumero = 0;                // the last hand begun
    std::deque<std::unique_ptr<Mao>> FMaos;   // oldest first: hands whose keys the peer still owes
    QString FErro;
    std::function<Permutacao()> FEmbaralha;
    std::function<QString(const QString &)> FAdultera;
};
