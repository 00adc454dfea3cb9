#pragma once
// One connection's whole life, written once for the board and the robot: the
// identification, the nickname and portrait, the announcement of our
// extensions and the private line (net/retomada.h), the fair deal
// (net/justo.h), the rejoin and its resend record, and the match
// (game/partida.h). Received commands become the match's moves through its
// checks; the user's moves become commands. The session tells its user what
// happened through a TJogadorSessao; the connection's life through signals.
// No widgets: a host may hold several sessions, each with its own peer.

#include "game/partida.h"
#include "net/conexao.h"
#include "net/enderecos.h"
#include "net/justo.h"
#include "net/protocolo.h"
#include "net/retomada.h"

#include <QObject>
#include <functional>
#include <memory>

class Anuncio;

// What the session tells the player that uses it; each call comes after the
// match took the move. Nothing by default.
class TJogadorSessao
{
public:
    virtual ~TJogadorSessao() = default;

    // The peer identified itself; `retomando`: a kept match goes on.
    virtual void identificou(bool /*retomando*/) {}
    virtual void apelidoDoPeer() {}
    virtual void retratoDoPeer(quint32 /*numero*/) {}
    virtual void chatDoPeer(const QString & /*carga*/) {}
    // Before any command but chat has an effect.
    virtual void antesDoComando() {}

    // Client: the turned card arrived; the hand is open once maoRecebida comes.
    virtual void maoChegou() {}
    virtual void maoRecebida() {}
    // Client: the server asks for the cut; corta() answers it. False: not now.
    virtual bool podeCortar() { return true; }
    virtual void cortePedido() {}
    // Client: the server cut; the client leads.
    virtual void corteLiberado() {}
    // Server: the hand is dealt now (`corteDoPeer`: the client cut), before and after its commands go.
    virtual void antesDeDistribuir(bool /*corteDoPeer*/) {}
    virtual void distribuiu(bool /*corteDoPeer*/) {}
    virtual void placarZerado() {}

    // The peer's card is marked played; the user puts it down with poe().
    virtual void cartaDoPeer(int /*slot*/, bool /*encoberta*/) {}
    virtual void suaVez() {}
    // A raise to answer with aceita(), aumenta() or corre(). False: not now.
    virtual bool podeResponder() { return true; }
    // `sobreANossa`: it raises our own raise, which waited for its answer.
    virtual void apostaRecebida(regras::Nivel, bool /*sobreANossa*/) {}
    // `devolveVez`: our own raise had locked us and the turn comes back.
    virtual void aceiteRecebido(regras::Nivel, bool /*devolveVez*/) {}
    virtual void correuPeer() {}

    // The connection's slices (net/conexao.h).
    virtual void falhou(const QString & /*mensagem*/) {}
    virtual void antesDeEvento() {}
    virtual void depoisDeComando() {}
    virtual void fimDeFatia() {}
};

class TSessao : public QObject, private TReceptor
{
    Q_OBJECT
    friend struct EspiaPrincipal;

public:
    struct Opcoes
    {
        bool extensoes = true;     // false: only the original protocol
        bool privado = true;
        bool justo = true;
        bool recibo = true;        // false: a copy of ours whose heartbeat carries no receipt
        // Play only a peer whose announcement names the private line and the
        // fair deal; any other is refused before anything goes in clear.
        bool soProtegido = false;
        int prazoRetomadaMs = 0;   // 0: the usual
        int rediscaMs = 0;         // client: between attempts to get back; 0: the usual
        int pulsoMs = 0;           // the heartbeat's beat and the silence that loses the connection; 0: the usual
        int silencioMs = 0;
        int retencaoMs = 0;        // the wait for the peer's announcement before what waits goes in clear; 0: the usual
        // Seams: the fair deal's shuffle, and its commands on their way out.
        std::function<TBaralhoJusto::Permutacao()> embaralhamento;
        std::function<QString(const QString &)> adulteraJusto;
    };

    // `sorteio` draws the plain deals.
    TSessao(TJogadorSessao &jogador, cartas::Sorteio &sorteio, const Opcoes &opcoes, QObject *pai = nullptr);
    ~TSessao() override;

    TConexao &conexao() { return *FConexao; }
    const TConexao &conexao() const { return *FConexao; }
    TRetomada &retomada() { return *FRetomada; }
    const TRetomada &retomada() const { return *FRetomada; }
    TPartida &partida() { return FPartida; }
    const TPartida &partida() const { return FPartida; }
    // The role it plays: the client that dials, or the server that deals.
    void definePapel(protocolo::Papel papel) { FPapel = papel; }
    bool servidor() const { return FPapel == protocolo::Papel::Servidor; }
    bool identificado() const { return FConexao->identificado(); }
    // What to give a friend far away while this session serves; made when first asked for.
    class Anuncio *anuncio();

    // Own portrait and nickname, sent at every identification.
    void defineRetrato(int numero) { FRetrato = numero; }
    int retrato() const { return FRetrato; }
    void defineApelido(const QString &apelido) { FApelido = apelido; }
    const QString &apelido() const { return FApelido; }
    // The peer's, never equal to ours.
    const QString &apelidoOponente() const { return FApelidoOponente; }
    // The hand on the table is dealt by the fair deal.
    bool maoJusta() const { return FMaoJusta; }
    quint32 retratoOponente() const { return FRetratoOponente; }
    // Client: the server asked for the cut and it is not done yet.
    bool cortePendente() const { return FCortePendente; }
    // Server: the deal waits for the fair deal to open its own cards.
    bool aguardaMaoJusta() const { return bool(FAposJusto); }
    // Server: the hand is begun and its own cut (corteProprio()) is owed.
    bool corteProprioPendente() const { return FCorteProprio; }

    // The file that keeps the match for a copy started again (net/arquivo.h):
    // written on every change a rejoin needs, gone once the match is over.
    // Empty: none.
    void defineArquivo(const QString &caminho) { FArquivo = caminho; }
    const QString &arquivo() const { return FArquivo; }
    QByteArray guarda() const;
    // The match of guarda() waits for its peer as after a drop; the client
    // then dials with volta(), the server listens. False: nothing changed.
    bool recupera(const QByteArray &dados);
    // The peer's nickname in what guarda() gave; empty when it is none of that.
    static QString apelidoGravado(const QByteArray &dados);
    void volta();
    // The kept match is given up: no file is left.
    void esqueceArquivo();
    // The Preferences option, as the board reads it; looked at once the peer has announced, or not.
    void defineSoProtegido(bool so);
    bool soProtegido() const { return FOpcoes.soProtegido; }
    static const QString RecusaOriginal;
    static const QString RecusaSemProtecao;

    // Client: dials `alvo`, or where the kept match was played.
    void disca(const enderecos::Servidor &alvo, quint16 porta);
    // A drop the match outlives: the seat is kept; false when it is not.
    bool mantem(QTcpSocket *socket);
    // Whatever was read or asked for the connection that ended has no effect now.
    void anula();
    // On purpose: the peer is told, the match is forgotten.
    void encerra();

    void envia(const QString &texto);
    // Commands of one step: kept and saved together before the first goes.
    void envia(const QStringList &textos);
    void enviaChat(const QString &texto);
    // Seam: every command the session's user sends, as it goes.
    void defineEscuta(std::function<void(const QString &)> escuta) { FEscuta = std::move(escuta); }

    // Server: a new hand up to its cut. True when this copy's player cuts
    // (then corteProprio()); false when the client was asked to.
    bool comecaMao();
    void corteProprio();
    // Client: the cut asked for is done.
    void corta();

    // Own card: marked and sent; the user then puts it down with poe().
    void jogaPropria(int slot, bool encoberta);
    // A card goes down; the turn message goes when the rules say so.
    TPartida::Posicao poe(const QString &carta, const QString &jogador, bool proprio);
    // The decided hand is scored; under the fair deal the peer gets every key.
    TPartida::Pontuacao pontua();

    // The ladder: our raise (Nenhum when none is left), our answers, running.
    regras::Nivel truca();
    bool aceita(regras::Nivel n);
    void aumenta(regras::Nivel n);
    bool corre();

    // The end of a match made up by a forged message: nothing is kept.
    void viola(const QString &mensagem);

signals:
    // The connection's events, once the session did its part.
    void conectando();
    void conectou();
    void clienteChegou(QTcpSocket *socket);
    // A drop not kept: the client's, the server's client's.
    void erroCliente(QAbstractSocket::SocketError erro);
    void clienteSaiu();
    void erroDoCliente(QTcpSocket *socket, QAbstractSocket::SocketError erro);
    void saiuCliente(QTcpSocket *socket);
    // Client: an attempt to get back failed; the next comes by itself.
    void tentativaFalhou();
    // The seat is kept for the peer, refused to a newcomer, taken back; the wait is over.
    void mantida(bool jaEsperava);
    void recusada();
    void retomou();
    void desistiu();
    void tempo();
    // What protects the connection may have changed.
    void protecao();
    // A rejoin whose private line could not be bound to the last one: its
    // code is new, and the players must compare it again.
    void codigoNovo(const QString &codigo);
    // A peer that cheated or forged: the match ended.
    void violada(const QString &mensagem);
    // The peer left for good owing a step of the deal's proofs: its hand counts for nothing.
    void semProva(const QString &mensagem);
    // Before identification: a command that is not one.
    void semIdentificacao();

private:
    void ligaConexao();
    void ligaRetomada();
    void recebeComando(protocolo::Papel papel, const QByteArray &comando) override;
    void falhou(const QString &mensagem) override;
    void descartado(protocolo::Papel papel, const QByteArray &comando) override;
    void antesDeEvento() override;
    void depoisDeComando() override;
    void fimDeFatia() override;

    void despacha(protocolo::Papel papel, const QString &comando);
    bool despachaCarta(const protocolo::Correspondencia &c);
    bool despachaAposta(const protocolo::Correspondencia &c);
    void despachaMao(const protocolo::Correspondencia &c);
    void identifica();
    void estranho();
    void recusa();
    void recebeApelido(const QString &carga);
    void recebeRetrato(const QString &carga);
    void recebeCarta(bool propria, int slot, const QString &carga);
    void recebeTombo(const QString &tombo, bool justa);
    void recebeCortaBaralho();
    void recebeCortoBaralho();
    void jogaOponente(int slot, bool encoberta, const QString &nome);
    void recebeAposta(regras::Nivel n);
    void recebeAceite(regras::Nivel n);
    void recebeJusto(const QString &comando);
    void maoJustaPronta();
    void confereProtecao();
    // Server: a step of the deal that needs its own cards runs once they are open.
    void quandoMaoJusta(bool corteDoPeer);
    void gravaArquivo();
    void distribui(bool corteDoPeer);
    void enviaDistribuicao();
    void redisca();
    void avisaProvaDevida();
    void doAspirante(const QByteArray &comando);
    void tomaAssento();

    TJogadorSessao &FJogador;
    protocolo::Papel FPapel = protocolo::Papel::Cliente;
    cartas::Sorteio &FSorteio;
    Opcoes FOpcoes;
    TConexao *FConexao = nullptr;
    TRetomada *FRetomada = nullptr;
    class Anuncio *FAnuncio = nullptr;
    TPartida FPartida;
    int FRetrato = 1;
    QString FApelido, FApelidoOponente;
    enderecos::Servidor FAlvo;           // client: dialled again after a drop
    quint16 FPorta = 0;

    std::unique_ptr<TBaralhoJusto> FJusto;
    bool FMaoJusta = false;
    bool FSorteioAdiado = false;         // server: the deal waits to know whether it is the fair one
    std::function<void()> FAposJusto;    // server: what waits for its own cards
    bool FAposJustoCorteDoPeer = false;  // ... the deal after whose cut
    bool FCortePendente = false;
    bool FCorteProprio = false;          // server: the hand is begun, its own cut owed
    quint32 FRetratoOponente = 0;
    QString FArquivo;
    quint64 FGravacoes = 0;
    quint64 FConexaoAposJusto = 0;
    std::function<void(const QString &)> FEscuta;
    QString FRetratoAspirante, FApelidoAspirante;   // server: the newcomer's, shown once it has the seat
    bool FRecusado = false;              // only protected, and this peer is not: nothing of it is handled
};
