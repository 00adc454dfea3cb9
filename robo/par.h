#pragma once
// The robot as a copy of the program on the wire: the client that connects to
// a server copy, or the server that deals. It plays on the board's session
// (net/sessao.h), which speaks the protocol and keeps the match, and lets its
// mind see only its own player's view of that match.

#include "net/sessao.h"
#include "robo/mente.h"
#include "robo/torneio.h"

#include <QHostAddress>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <random>

class QTcpServer;
class QTcpSocket;

namespace robo {

struct OpcoesPar
{
    std::uint64_t semente = 1;
    int esperaMs = 1000;     // mean thinking pause; 0: none
    int partidas = 0;        // matches to play before leaving; 0: no limit
    int personagem = 5;
    NivelRobo nivel = NivelPadrao;
    QString apelido = QStringLiteral("Computador");
    bool conversa = true;    // short chat lines on raises and won hands
    int prazoRetomadaMs = 0; // the wait for a dropped peer; 0: the usual
    int rediscaMs = 0;       // client: between attempts to get back; 0: the usual
    int pulsoMs = 0;         // the heartbeat's beat and the silence that loses the connection; 0: the usual
    int silencioMs = 0;
    int retencaoMs = 0;      // seam: the wait for the peer's announcement (net/conexao.h); 0: the usual
    bool justo = true;       // false: no fair deal
    QString arquivo;         // where the match is kept for a copy started again; empty: nowhere
    bool recibo = true;      // seam: false, no receipts in the heartbeat
    bool soProtegido = false; // refuse a peer that does not seal the line and deal fairly
    // Seams: a copy of the plain protocol, one without the private line.
    bool extensoes = true;
    bool privado = true;
    // Seams: the fair deal's shuffle (a fixed deal), and its commands on their way out (a copy that cheats).
    std::function<std::array<int, 40>()> embaralhamento;
    std::function<QString(const QString &)> adulteraJusto;
    // Seams: a mind of the test's for each match, and every command on its way out.
    std::function<std::unique_ptr<Jogador>(std::uint64_t semente)> mente;
    std::function<void(const QString &)> escuta;
};

// The robot's chat lines: by the moment, never the same line twice in a row.
class Conversa
{
public:
    enum class Momento : std::uint8_t { Aposta, Corrida, Confianca, MaoGanha, PartidaGanha, PartidaPerdida };
    static const QStringList &frases(Momento m);
    // The moment an own action brings a line for, if any. The hand is never
    // looked at: a line tells the opponent no more than the action does.
    static std::optional<Momento> momentoDe(Tipo acao, NivelRobo nivel, std::mt19937_64 &gerador);
    QString frase(Momento m, std::mt19937_64 &gerador);

private:
    QString FUltima;
};

class ParRobo : public QObject, private TJogadorSessao
{
    Q_OBJECT

public:
    explicit ParRobo(const OpcoesPar &opcoes, QObject *parent = nullptr);
    ~ParRobo() override;

    void conecta(const QHostAddress &endereco, quint16 porta);
    // A host name, looked up without blocking.
    void conecta(const QString &nome, quint16 porta);
    bool escuta(const QHostAddress &endereco, quint16 porta);
    quint16 portaEscuta() const;
    // Client: the local end of its connection, 0 when there is none.
    quint16 portaLocal() const;
    void sai();
    // A match kept in the file goes on: before conecta() or escuta(), which
    // then rejoin it.
    enum class Gravada { Nenhuma, Retomada, Danificada };
    Gravada retomaGravada();

    // Own score, the peer's.
    std::array<int, 2> placar() const { return FSessao->partida().placar(); }
    int maos() const { return FMaos; }
    // The hands opened in this match, the one under way included.
    int numeroMao() const { return FSessao->partida().numeroMao(); }
    int partidasJogadas() const { return FPartidas; }
    QString apelidoOponente() const { return FSessao->apelidoOponente(); }
    NivelRobo nivel() const { return FOpcoes.nivel; }
    // The session beneath, for those that watch the connection's life.
    const TSessao &sessao() const { return *FSessao; }

signals:
    void maoEncerrada(const QString &resumo);
    void chat(const QString &linha);
    // What the board would put in its memo of the connection: a rejoin's new code.
    void aviso(const QString &linha);
    void terminou(const QString &motivo);

private:
    // What the session tells.
    void identificou(bool retomando) override;
    void chatDoPeer(const QString &carga) override
    {
        if (!FEncerrado)
            emit chat(carga);
    }
    void antesDoComando() override { FFalou = false; }
    void maoRecebida() override { comecaMao(); }
    void cortePedido() override;
    void corteLiberado() override { agenda(); }
    void distribuiu(bool) override { comecaMao(); }
    void cartaDoPeer(int slot, bool encoberta) override;
    void apostaRecebida(regras::Nivel, bool) override { agenda(); }
    void aceiteRecebido(regras::Nivel, bool) override { agenda(); }
    void correuPeer() override
    {
        if (!FEncerrado)
            fimDeMao();
    }

    void ligaSessao();
    // After the pause, unless the hand or the robot moved on meanwhile.
    void depois(std::function<void()> passo);
    // At most one line for each action, own or the peer's.
    void fala(Conversa::Momento m);
    void falaDaAcao(Tipo acao);
    void agenda();
    void age();
    // This copy's player is to play, raise or answer now.
    bool age0() const;
    void poe(Assento quem, int slot, bool encoberta);
    void fimDeMao();
    QString resumo(const TPartida::Pontuacao &r) const;
    void novaMao();
    void comecaMao();
    void continua();
    void encerra(const QString &motivo);
    int espera();

    OpcoesPar FOpcoes;
    SorteioSemente FSorteio;
    // The board's session: the greeting, the extensions, the fair deal, the rejoin and the match.
    TSessao *FSessao = nullptr;
    bool FConectado = false;           // client: the connection was made once
    bool FEncerrado = false;
    std::unique_ptr<Jogador> FJogador;
    std::mt19937_64 FGerador;
    Conversa FConversa;
    bool FFalou = false;               // a line went out for the action under way
    bool FAgendado = false;
    quint64 FGeracao = 0;              // bumped at every hand start and at the end
    int FMaos = 0;
    int FPartidas = 0;

    std::unique_ptr<Jogador> novaMente(std::uint64_t semente) const;
};

} // namespace robo
