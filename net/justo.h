#pragma once
// The fair deal between two copies of ours: mental poker over ristretto255
// (libsodium), every step proven where it arrives. Each copy masks the 40
// cards with one key of its own and shuffles them in turn, with a proof of
// the shuffle (net/prova.h), so the order is random when either is honest
// and neither can tag or drop a card. A card opens by the other copy's
// unmasking share of its position, with a proof that the share is the one
// its key gives: each hand card only for its holder, the turned card for
// both, a played card for the other when it is played face up. No key is
// ever revealed: unplayed and face-down cards stay secret. One object per
// copy holds the hand under way, makes and reads the "Justo;" commands, and
// says what is wrong when the peer cheats.
//
// Positions of the dealt deck: 0-2 the client's slots 1-3, 3-5 the server's,
// 6 the turned card.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <array>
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

    // Server: a new hand with a fresh key; its first command.
    QString comecaMao();
    // A received "Justo;" command.
    Resposta recebe(const QString &comando);

    // This copy's own cards of the hand under way (slots 1..3), the turned card.
    bool maoPronta() const;
    QString minha(int slot) const;
    QString tombo() const;
    // Server, once the hand is ready: the shares that open the client's
    // cards, sent where the deal used to go.
    QString chavesDoCliente();
    // The share of an own card played face up, sent right before the play.
    QString abreCarta(int slot);
    // The peer's card at `slot`, once its share came; empty before.
    QString doAdversario(int slot) const;
    // What the peer still owes of the hand's proofs; empty when nothing.
    QString devido() const;

    // The hands under way with their keys, and back: a copy started again
    // goes on with the deal it began. Refused whole when damaged.
    QByteArray guarda() const;
    bool recupera(const QByteArray &dados);

    bool violado() const { return !FErro.isEmpty(); }
    QString erro() const { return FErro; }

    // A uniform shuffle from libsodium's generator.
    static Permutacao embaralhamento();
    // Seam: the shuffle this copy applies (a fixed deal in tests).
    void defineEmbaralhamento(std::function<Permutacao()> f) { FEmbaralha = std::move(f); }
    // Seam: every command this copy makes passes through it on its way out.
    void defineAdulteracao(std::function<QString(const QString &)> f) { FAdultera = std::move(f); }

    // Card name of an index 0..39 of the deck (the game's cards 1..40).
    static QString nome(int carta);
    // Its group element: the point the deck's entries mask.
    static std::array<unsigned char, 32> ponto(int carta);
    // The context every proof of a step is bound to: the hand and the step.
    static QByteArray contexto(quint64 mao, const QString &passo);

    struct Mao;

private:
    Resposta trapaca(const QString &motivo);
    QString sai(const QString &comando) const;
    Resposta recebeBaralho(quint64 n, const QStringList &partes);
    Resposta recebeEmbaralhado(Mao &m, const QStringList &partes);
    Resposta recebeChaves(Mao &m, const QStringList &partes);
    Resposta recebeCarta(Mao &m, const QStringList &partes);

    bool FServidor;
    quint64 FNumero = 0;            // the last hand begun
    std::unique_ptr<Mao> FMao;      // the hand under way
    QString FErro;
    std::function<Permutacao()> FEmbaralha;
    std::function<QString(const QString &)> FAdultera;
};
