#pragma once
// What two copies of ours add to the wire, negotiated right after the
// identification: "Extensoes;" names what each side can do, and a match whose
// connection dropped is taken up again ("Retoma;"). Each side numbers the
// match commands it sends from its own announcement on and keeps them; a
// rejoin tells how many arrived, and each side sends again what the other
// missed. When both name "privado2", their keys cross ("Privado;...") and
// the connection seals everything after them; "justo2" deals the cards
// by the fair deal; "pulso" keeps a quiet connection alive ("Pulso;") and
// tells a silent one lost; "recibo" makes the keep-alive carry how many
// commands arrived ("Pulso;n"), and the sender keeps only what is in flight.
// A peer that never announces is never sent anything else of this.

#include <QElapsedTimer>
#include <QObject>
#include <QStringList>
#include <QTimer>
#include <functional>

class TConexao;

class TRetomada : public QObject
{
    Q_OBJECT
    friend struct EspiaPrincipal;

public:
    enum class Estado {
        Livre,        // connected as usual, or no match to keep
        Aguardando,   // the connection dropped; the match waits for the peer
        Reatando,     // a new connection is identified; the seat is being asked for
    };

    static constexpr int PrazoPadraoMs = 2 * 60 * 1000;
    static constexpr int PrazoPedidoMs = 5000;     // server: a new connection must ask for the seat within it
    static constexpr qsizetype LimiteAnuncio = 200;
    static constexpr qsizetype LimiteRegistro = 20000;   // commands kept to send again
    // A receipt goes at once after this many commands, else at the heartbeat's next tick.
    static constexpr quint64 ReciboComandos = 16;
    // A copy of ours announces right after its nickname: a peer silent this long speaks only the original protocol.
    static constexpr int PrazoAnuncioMs = 3000;

    explicit TRetomada(TConexao &conexao, QObject *pai = nullptr);

    // Seams: a copy that speaks only the plain protocol; shorter waits.
    void defineOferece(bool oferece) { FOferece = oferece; }
    // Seam: a copy of ours without the private line.
    void defineOferecePrivado(bool oferece) { FOferecePrivado = oferece; }
    // Seam: a copy of ours without the fair deal.
    void defineOfereceJusto(bool oferece) { FOfereceJusto = oferece; }
    bool ofereceJusto() const { return FOfereceJusto; }
    // Seam: a copy of ours whose heartbeat carries no receipt.
    void defineOfereceRecibo(bool oferece) { FOfereceRecibo = oferece; }
    // Seam: shorter beats of the heartbeat and a shorter silence that loses the connection.
    void definePulso(int pulsoMs, int silencioMs)
    {
        FPulsoMs = pulsoMs;
        FSilencioMs = silencioMs;
    }
    bool peerPulso() const { return FPeerPulso; }
    // Both named "recibo" (and "pulso"): receipts go both ways on this connection.
    bool recibo() const { return FOferece && FOfereceRecibo && FPeerRecibo; }
    void definePrazo(int ms) { FPrazoMs = ms; }
    void definePrazoAnuncio(int ms) { FPrazoAnuncioMs = ms; }
    void defineRediscagem(int primeiraMs, int maximaMs);

    Estado estado() const { return FEstado; }
    bool aguardando() const { return FEstado != Estado::Livre; }
    // A match both copies know by its id: a drop keeps it.
    bool temPartida() const { return !FId.isEmpty(); }
    bool peerRetoma() const { return FPeerRetoma; }
    bool peerAnunciou() const { return FPeerAnunciou; }
    // This copy names the private line in its announcement.
    bool oferecePrivado() const { return FOferece && FOferecePrivado; }
    // The peer's announcement named it too.
    bool peerPrivado() const { return FPeerPrivado; }
    bool peerJusto() const { return FPeerJusto; }
    // The peer sent a match command, or let the wait pass, without announcing.
    bool peerOriginal() const { return FPeerOriginal; }
    // Both named "justo2": the cards are dealt by the fair deal ("Justo;", net/justo.h).
    bool justo() const { return FOferece && FOfereceJusto && FPeerJusto; }
    // ... and the server has read our announcement, so it must deal by it:
    // a client sees that by the match's id ("Retoma;partida;"), which the
    // server sends once it has. Before that, its deal may still be the plain one.
    bool exigeJusto() const { return justo() && FPeerSabeJusto; }
    QString id() const { return FId; }
    int restanteSegundos() const;
    // Client: the pause before the next attempt to get back.
    int proximaTentativaMs() const { return FRediscaMs; }
    quint64 enviados() const { return FBase + quint64(FRegistro.size()); }
    quint64 recebidos() const { return FRecebidos; }
    // What a rejoin may still have to send again: the commands numbered from
    // base() on, in the order they went, as the board wrote them.
    quint64 base() const { return FBase; }
    const QStringList &registro() const { return FRegistro; }

    // What a copy started again needs to ask for its seat, or to grant it:
    // the id and secrets, the counts and the commands kept to send again.
    QByteArray guarda() const;
    // Back from guarda(): the match waits for the peer as after a drop.
    bool recupera(const QByteArray &dados, bool servidor);
    // Called with every counted command kept, before it goes out, so that
    // what the peer may hold is never more than what was saved.
    void defineGravacao(std::function<void()> grava) { FGrava = std::move(grava); }

    static bool ehExtensao(const QString &comando);
    // Numbered and kept for a rejoin: everything but the nickname, the portrait and the negotiation.
    static bool contaNaPartida(const QString &comando);

    // Client: connected again to the server of a kept match: the announcement
    // goes at once, before the server speaks.
    void conectouDeVolta();
    // This copy's identification steps ran: announce; a client that waits asks for its seat.
    void identificou(bool servidor);
    // Every command received while identified; false when the board must not handle it.
    bool recebe(bool servidor, const QString &comando);
    // A received command dropped unhandled still counts: the peer numbered it.
    void descartado(const QString &comando);
    // Every command the board sends.
    void envia(const QString &texto);
    // After a received command was handled: the receipt goes at once when enough came.
    void reciboDevido();
    // Several of one step: all kept and saved once, before the first goes out.
    void envia(const QStringList &textos);
    // Server: a new match begins; it gets a new id and secret.
    void novaPartida();
    // The connection dropped: true when the match waits for the peer.
    bool caiu(bool servidor);
    // Client: an attempt to reach the server failed.
    void tentativaFalhou();
    // On purpose: the peer is told, the match is forgotten.
    void encerra();

    // Server: a newcomer beside a live connection (TConexao's aspirante) may
    // take the seat of a match between copies of ours that is being played.
    bool aceitaAspirante() const { return FOferece && FEstado == Estado::Livre && FPeerRetoma && temPartida(); }
    void aspiranteChegou();
    // What it sends, in order: its identification and its announcement,
    // before anything is written to it; true when it is to be greeted now
    // (the identification, portrait and nickname, then saudaAspirante()).
    // Then its seat request. Anything else closes it.
    bool doAspirante(const QString &comando);
    bool aspiranteSaudado() const { return FAspirante.anunciou; }
    // Our announcement, and our key lines when both name the line.
    void saudaAspirante();
    // Its socket is the connection's now: the seat is granted as on a rejoin.
    void assumiuAspirante();

signals:
    void retomou();
    void recusou();     // server: the new connection may not take the seat
    void desistiu();    // the wait is over: the usual reset
    void rediscar();    // client: dial the server again
    void tempo(int segundos);
    // The peer's announcement came, or it is known now that none will.
    void anuncioDoPeer();

private:
    void comecaEspera(bool servidor);
    void esquece();
    void reenviaDesde(quint64 n);
    void concede(quint64 n);
    void recusa();
    void enviaRecibo();
    void confirma(quint64 n);
    bool recebeRecibo(const QString &comando);
    bool validaPedido(const QString &id, const QString &segredo, quint64 n) const;
    void recebeAnuncio(bool servidor, const QString &carga);
    void recebeNaEspera(bool servidor, const QString &comando);
    void pedeVolta();
    void peerEhOriginal();
    QString anuncio() const;
    void recusaAspirante();

    struct Credencial
    {
        quint64 desde = 0;   // commands sent up to and including the one that gave it
        QString id, segredo;
    };

    TConexao &FConexao;
    bool FOferece = true;
    bool FOferecePrivado = true;
    bool FOfereceJusto = true;
    bool FOfereceRecibo = true;
    bool FVoltaPendente = false;   // client: the seat is asked for once the line is private
    bool FAnunciouCedo = false;    // client: this connection's announcement went with the identification
    int FPrazoMs = PrazoPadraoMs;
    int FPrazoAnuncioMs = PrazoAnuncioMs;
    int FPulsoMs, FSilencioMs;
    int FRediscaPrimeiraMs = 1000, FRediscaMaximaMs = 10000, FRediscaMs = 1000;
    Estado FEstado = Estado::Livre;

    // This connection
    bool FAnunciou = false;        // ours went out
    bool FPeerAnunciou = false;
    bool FPeerRetoma = false;
    bool FPeerPrivado = false;
    bool FPeerOriginal = false;
    bool FPeerJusto = false;
    bool FPeerPulso = false;
    bool FPeerRecibo = false;
    bool FPeerSabeJusto = false;
    bool FPediu = false;           // a seat was asked for
    int FContadosConexao = 0;      // match commands received on this connection

    // The match
    QString FId, FSegredo;         // client: the last the server gave
    QList<Credencial> FCredenciais;   // server: every one given this session
    QStringList FRegistro;         // sent, from FBase on
    quint64 FBase = 0;
    quint64 FRecebidos = 0;
    quint64 FReciboEnviado = 0;    // the count the peer was last told (a receipt, or the rejoin)
    bool FContando = false;        // our announcement went out: what we send is numbered

    // Server: the newcomer's progress, apart from the connection's.
    struct Aspirante
    {
        bool identificado = false, anunciou = false;
        bool privado = false, justo = false, pulso = false, recibo = false;
        quint64 pedido = 0;        // our commands it has read
        QString anuncio;
    } FAspirante;

    std::function<void()> FGrava;
    QTimer FPrazo, FTique, FRedisca, FPedido, FEsperaAnuncio, FEsperaAspirante;
    QElapsedTimer FDesde;
};
