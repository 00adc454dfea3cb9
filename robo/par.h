#pragma once
// The robot as a copy of the program on the wire: the client that connects to
// a server copy, or the server that deals. It speaks the board's commands
// through the board's connection object and dispatch functions, keeps the match in the
// board's match object and lets its mind see only its own player's view of it.

#include "net/conexao.h"
#include "net/justo.h"
#include "net/protocolo.h"
#include "net/retomada.h"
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
    bool justo = true;       // false: no fair deal
    // Seams: the fair deal's shuffle (a fixed deal), and its commands on their way out (a copy that cheats).
    std::function<std::array<int, 40>()> embaralhamento;
    std::function<QString(const QString &)> adulteraJusto;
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

class ParRobo : public QObject, private TReceptor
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

    // Own score, the peer's.
    std::array<int, 2> placar() const { return FPartida.placar(); }
    int maos() const { return FMaos; }
    int partidasJogadas() const { return FPartidas; }
    QString apelidoOponente() const { return FApelidoOponente; }
    NivelRobo nivel() const { return FOpcoes.nivel; }

signals:
    void maoEncerrada(const QString &resumo);
    void chat(const QString &linha);
    void terminou(const QString &motivo);

private:
    void recebeComando(protocolo::Papel papel, const QByteArray &comando) override;
    void falhou(const QString &mensagem) override;
    void despacha(const QString &comando);
    void envia(const QString &texto);
    // At most one line for each action, own or the peer's.
    void fala(Conversa::Momento m);
    void falaDaAcao(Tipo acao);
    void agenda();
    void age();
    // This copy's player is to play, raise or answer now.
    bool age0() const;
    void jogaCarta(Assento quem, int slot, bool encoberta);
    void fimDeMao();
    void novaMao();
    void enviaDistribuicao(bool comMarcador);
    // The fair deal: a server's step that waits for its own cards, and the peer's commands.
    void quandoMaoJusta(std::function<void()> passo);
    void recebeJusto(const QString &comando);
    void comecaMao();
    void encerra(const QString &motivo);
    int espera();
    // A drop the match outlives; false: the end.
    bool mantem(QTcpSocket *s);
    void disca();

    OpcoesPar FOpcoes;
    protocolo::Papel FPapel = protocolo::Papel::Cliente;
    // The same connection object as the board's: framing, queue, identification.
    TConexao *FConexao = nullptr;
    TRetomada *FRetomada = nullptr;
    // Client: where it connected, dialled again after a drop.
    QHostAddress FEndereco;
    QString FNome;
    quint16 FPorta = 0;
    bool FConectado = false;           // client: the connection was made once
    bool FEncerrado = false;
    QString FApelidoOponente;
    std::unique_ptr<Jogador> FJogador;
    std::mt19937_64 FGerador;
    Conversa FConversa;
    bool FFalou = false;               // a line went out for the action under way
    SorteioSemente FSorteio;
    // The match as this copy keeps it, with the same checks of the peer's moves as the board's.
    TPartida FPartida;
    std::unique_ptr<TBaralhoJusto> FJusto;
    bool FMaoJusta = false;
    std::function<void()> FAposJusto;
    bool FAgendado = false;
    quint64 FGeracao = 0;              // bumped at every hand start and at the end
    int FMaos = 0;
    int FPartidas = 0;
};

} // namespace robo
