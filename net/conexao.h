#pragma once
// The connection of one copy: the client socket or the listening server with
// its client, the framing of what they read, the queue in which commands and
// connection events wait their turn and are handled a slice at a time, the
// identification and the generation counters that void what an ended
// connection had begun. No widgets: the board's handlers are slots connected
// to its signals, and its commands go to a TReceptor.

#include "net/protocolo.h"
#include "net/privada.h"

#include <QAbstractSocket>
#include <QElapsedTimer>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <array>
#include <deque>
#include <functional>
#include <memory>

class QTcpServer;
class QTimer;
class QTcpSocket;

// One received command, or a connection event, waiting its turn.
struct TarefaRede
{
    std::function<void()> acao;        // a connection event; empty for a command
    QByteArray comando;
    protocolo::Papel papel = protocolo::Papel::Cliente;
    quint64 geracao = 0;               // the connection it was read for
    quint64 leitura = 0;
};

// Who handles the commands the queue hands out.
class TReceptor
{
public:
    virtual ~TReceptor() = default;
    // A failure (an exception) drops the rest of the command's read; falhou() then tells it.
    virtual void recebeComando(protocolo::Papel papel, const QByteArray &comando) = 0;
    virtual void falhou(const QString &mensagem) = 0;
    // A command of that read that was dropped unhandled.
    virtual void descartado(protocolo::Papel, const QByteArray &) {}
    // Before a connection event runs, after each command, and when a slice ends.
    virtual void antesDeEvento() {}
    virtual void depoisDeComando() {}
    virtual void fimDeFatia() {}
};

class TConexao : public QObject
{
    Q_OBJECT
    friend struct EspiaPrincipal;

public:
    // `papel` says which role this copy plays now.
    TConexao(TReceptor &receptor, std::function<protocolo::Papel()> papel, QObject *pai = nullptr);
    ~TConexao() override;

    // Made when first asked for: a copy that only serves holds no client socket.
    QTcpSocket *cliente();
    QTcpServer *servidor();
    // The server's client, the first one accepted and not yet gone.
    QTcpSocket *conexaoServidor() const;
    bool temConexoes() const { return !FConexoes.isEmpty(); }

    // Client: a new attempt; the last connection's unterminated bytes are forgotten.
    void conecta(const QHostAddress &endereco, quint16 porta);
    // A host name, looked up without blocking.
    void conecta(const QString &nome, quint16 porta);
    // Our own close raises no events of its own.
    void fechaCliente();
    void fechaServidor();
    // The server's client, dropped for good.
    void descarta(QTcpSocket *s);
    // No more events at all: the owner is going.
    void silencia();
    // Leaves gracefully: nothing more comes in, and `aoSair` runs once what
    // was written has gone out (or after a while, for a peer that never reads).
    void despede(const std::function<void()> &aoSair);

    void envia(const QString &texto);
    void enviaIdentificacao(QTcpSocket *socket);
    bool identificado() const { return FIdentificado; }
    void defineIdentificado(bool identificado) { FIdentificado = identificado; }

    // The private line of this connection. `ofereceuPrivado` when our
    // announcement named it: from then on the peer's key lines are looked for
    // as bytes are framed, and what follows the last is opened. `enviaChave`
    // once the peer's announcement (`anuncioPeer`, the whole command) named it
    // too: the key lines cross, in clear, and what we send meanwhile waits
    // until the line is up, then goes sealed.
    void ofereceuPrivado();
    void enviaChave(const QString &anuncioPeer);
    static bool ehLinhaDeChave(const QByteArray &comando);
    // The code of this connection's line once both directions are sealed; empty before.
    QString codigoPrivado() const;
    // This connection's line is bound to the last one of the match: its code is that line's.
    bool linhaVinculada() const { return FLinha && FLinha->ativa() && FLinha->vinculada(); }
    // The connection that held the seat dropped: the next line of the match binds to this one.
    void guardaVinculo();
    // The match is over: the next line binds to none before it.
    void esqueceVinculo();
    // Key lines that have not all come this long after the start end the connection.
    static constexpr int PrazoLinhaMs = 10000;
    // Seam: a shorter wait for them.
    void definePrazoLinha(int ms) { FPrazoLinhaMs = ms; }
    // From our announcement naming the line until the peer's answer is known,
    // what we write waits too: it may yet be sealed. semLinha(): the peer will
    // not speak the line (its announcement does not name it, or it sent none).
    // When the peer's announcement has not come `RetencaoMs` after ours, it
    // goes in clear, unless only protected matches are played: then nothing
    // ever goes in clear after our announcement.
    static constexpr int RetencaoMs = 1000;
    void semLinha();
    void defineSoProtegido(bool so) { FSoProtegido = so; }
    // Seam: a longer wait for the peer's answer.
    void defineRetencao(int ms) { FRetencaoMs = ms; }

    // The heartbeat, once both announcements named it: after `pulsoMs` with
    // nothing written a keep-alive goes; a connection from which nothing was
    // read for `silencioMs` is lost, as if it had dropped. Until the next
    // connection, or a drop.
    static constexpr int PulsoMs = 5000;
    static constexpr int SilencioMs = 15000;
    static const QString Pulso;
    void ligaPulso(int pulsoMs, int silencioMs);
    bool pulsando() const;

    // Server: a newcomer while the client still looks connected. When
    // `aceita` says so it is kept and checked on its own (framing, private
    // line) beside the live connection, which it leaves untouched; nothing
    // is written to it but what the session sends, and its commands come by
    // comandoDoAspirante. It gets the seat through
    // preparaAspirante() and then assumeAspirante() on aspiranteAprovado, or
    // is closed alone by recusaAspirante(). One at a time: a later one
    // replaces it. Given up after the key lines' limit.
    void defineAceitaAspirante(std::function<bool()> aceita) { FAceitaAspirante = std::move(aceita); }
    bool temAspirante() const { return FAspirante != nullptr; }
    void enviaAspirante(const QString &texto);
    void aspiranteOferecePrivado();
    void aspiranteEnviaChave(const QString &anuncioPeer);
    bool aspiranteSelado() const;
    void recusaAspirante();
    // Its seat request holds: nothing more is read from the old connection,
    // and aspiranteAprovado comes after what was read from it.
    void preparaAspirante();
    // The old connection is closed and the newcomer's socket, framing and
    // line become the connection's.
    void assumeAspirante();

    // Bumped by every reset: work begun for an earlier connection is dropped.
    quint64 geracao() const { return FGeracaoConexao; }
    // The tally of matches goes with the connection.
    void anula()
    {
        ++FGeracaoConexao;
        FPartidas = {};
    }

    // Matches won on this connection: [0] by this copy's player, [1] by the peer's.
    void contaPartida(bool propria) { ++FPartidas[propria ? 0 : 1]; }
    const std::array<int, 2> &partidas() const { return FPartidas; }

    // What the read handlers do: frame what came and queue it.
    void leCliente(bool aindaQueCheia);
    void leServidor(bool aindaQueCheia);

signals:
    void conectando();
    void conectou();
    void erroCliente(QAbstractSocket::SocketError erro);
    void clienteSaiu();
    void leituraCliente();
    void novoCliente(QTcpSocket *socket);
    void erroDoCliente(QTcpSocket *socket, QAbstractSocket::SocketError erro);
    void saiuCliente(QTcpSocket *socket);
    void leituraServidor(QTcpSocket *socket);
    // Both directions of this connection are sealed; `codigo` is for the players to compare.
    void linhaPrivada(const QString &codigo);
    // A sealed message failed to open. (A line cut in the middle of one is a
    // drop: the half record is never handled, and a rejoin sends it again.)
    void linhaViolada(const QString &mensagem);
    // The newcomer's commands, in clear, and its request approved, after what
    // the old connection had sent (with no newcomer left by then, the old
    // connection is lost instead: saiuCliente).
    void aspiranteChegou();
    void comandoDoAspirante(const QByteArray &comando);
    void aspiranteAprovado();
    // Each tick of the heartbeat on a live connection, before it decides
    // whether a keep-alive is due: what is written now stands in for one.
    void pulsou();

private:
    // What one socket's bytes gave: commands, key lines to answer, the line
    // come up in them, a failure.
    struct Enquadrado
    {
        QList<QByteArray> comandos;
        QByteArrayList resposta;
        bool ativou = false;
        QString erro;
    };
    static Enquadrado enquadraPela(protocolo::Enquadrador &e, TLinhaPrivada *linha, const QByteArray &bytes);
    std::unique_ptr<TLinhaPrivada> novaLinha() const;
    void ligaCliente(QTcpSocket *s);
    bool aspira(QTcpSocket *s);
    void leAspirante();

    void aceitaConexao(QTcpSocket *s);
    bool conexaoTerminou(QTcpSocket *s);
    void agendaLote(protocolo::Papel papel, QList<QByteArray> lote);
    void enfileiraAcao(std::function<void()> acao);
    void agendaFila();
    void drenaFila();
    void executaComando(const TarefaRede &t);
    QList<QByteArray> enquadra(protocolo::Enquadrador &e, const QByteArray &bytes);
    void escreve(QTcpSocket *destino, const QByteArray &bytes);
    QTcpSocket *destino() const;
    void escreveLinhas(QTcpSocket *destino, const QByteArrayList &linhas);
    void liberaRetidos();
    void soltaEmClaro();
    void viola(const QString &mensagem);
    void selaAntesDeFechar(QTcpSocket *s);
    void esqueceLinha();
    void encerraSaida();
    void paraPulso();
    void batePulso();

    TReceptor &FReceptor;
    std::function<protocolo::Papel()> FPapel;
    QPointer<QTcpSocket> Client;
    QPointer<QTcpServer> Servidor;
    bool FIdentificado = false;
    quint64 FGeracaoConexao = 0;
    std::array<int, 2> FPartidas{};

    // Bytes are framed in the read slot; commands and connection events
    // wait in one queue, in arrival order, drained in slices.
    std::deque<TarefaRede> FFila;
    bool FFilaAgendada = false;                // a slice is posted
    quint64 FLeituras = 0;                     // numbers each read, so that a failure ends its own read only
    protocolo::Enquadrador FEnquadradorCliente;
    QHash<QTcpSocket *, protocolo::Enquadrador> FEnquadradores;
    QList<QTcpSocket *> FConexoes;             // the server's client connections, accepted order
    quint64 FGeracaoCliente = 0;               // bumped whenever this copy drops its client connection

    // The private line of the current connection.
    std::unique_ptr<TLinhaPrivada> FLinha;
    bool FViolada = false;
    int FPrazoLinhaMs = PrazoLinhaMs;
    QTimer *FPrazoLinha = nullptr;
    bool FFechando = false;                    // client: closed on purpose, waiting to seal its last commands
    QByteArray FVinculo;                       // the binding of the last line that held the seat (in memory only)
    QList<QByteArray> FRetidos;                // sent after our announcement, before the line was up
    bool FAguardaPeer = false;                 // our announcement named the line; the peer's answer is not known
    bool FSoProtegido = false;
    bool FMudo = false;                        // only protected, and the peer will not seal: nothing goes out
    int FRetencaoMs = RetencaoMs;
    QTimer *FRetencao = nullptr;

    // The heartbeat of the current connection.
    QTimer *FPulso = nullptr;
    int FPulsoMs = PulsoMs, FSilencioMs = SilencioMs;
    QElapsedTimer FEscrita, FLeitura;          // since the last bytes out, and in

    // The newcomer's own state, apart from the connection's.
    struct Aspirante
    {
        QPointer<QTcpSocket> socket;
        protocolo::Enquadrador enquadrador;
        std::unique_ptr<TLinhaPrivada> linha;
        QList<QByteArray> retidos;
        bool pronto = false;                   // its request holds; what it sends now waits
        QList<QByteArray> depois;
    };
    std::unique_ptr<Aspirante> FAspirante;
    std::function<bool()> FAceitaAspirante;
};
