#pragma once
// The robot as a copy of the program on the wire: the client that connects to
// a server copy, or the server that deals. It speaks the board's commands
// through the same framing and dispatch functions, keeps the hand in a Mao
// and lets its mind see only its own player's view of it.

#include "net/protocolo.h"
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
    QString apelido = QStringLiteral("Computador");
    bool conversa = true;    // short chat lines on raises and won hands
};

class ParRobo : public QObject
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
    void sai();

    // Own score, the peer's.
    std::array<int, 2> placar() const { return FPontos; }
    int maos() const { return FMaos; }
    int partidasJogadas() const { return FPartidas; }
    QString apelidoOponente() const { return FApelidoOponente; }

signals:
    void maoEncerrada(const QString &resumo);
    void chat(const QString &linha);
    void terminou(const QString &motivo);

private:
    void conectaSocket(const std::function<void(QTcpSocket *)> &inicia);
    void liga(QTcpSocket *s);
    static void semAtraso(QTcpSocket *s);
    void recebe();
    void despacha(const QString &comando);
    void envia(const QString &texto);
    void fala(const QStringList &frases);
    void agenda();
    void age();
    void jogaCarta(int jogador, int slot, bool encoberta);
    void aposta(int jogador, regras::Nivel n);
    void fimDeMao();
    void novaMao();
    void enviaDistribuicao(bool comMarcador);
    void comecaMao(const std::array<int, 7> &cartas, int lider, bool liberado);
    void encerra(const QString &motivo);
    int espera();

    static constexpr int EsperaSaidaMs = 5000;   // to send the last commands before leaving

    OpcoesPar FOpcoes;
    protocolo::Papel FPapel = protocolo::Papel::Cliente;
    QTcpServer *FServidor = nullptr;
    QPointer<QTcpSocket> FSocket;
    protocolo::Enquadrador FEnquadrador;
    bool FIdentificado = false;
    bool FEncerrado = false;
    QString FApelidoOponente;
    std::unique_ptr<Jogador> FJogador;
    std::mt19937_64 FGerador;
    SorteioSemente FSorteio;
    std::optional<Mao> FMao;
    std::array<int, 7> FRecebidas{};   // client: own 1..3 at 0, 2, 4; the peer's at 1, 3, 5
    std::array<int, 2> FPontos{};
    bool FLiberado = false;            // the first card of the hand may be played
    bool FEuCortei = false;            // client: this hand's cut was ours
    bool FCorteLocal = false;          // server: the next cut is ours
    bool FAguardaCorte = false;        // server: the client was asked to cut
    bool FAgendado = false;
    quint64 FGeracao = 0;              // bumped at every hand start and at the end
    int FMaos = 0;
    int FPartidas = 0;
};

} // namespace robo
