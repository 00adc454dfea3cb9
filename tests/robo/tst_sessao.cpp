// The board and the robot speak through one session: against the same
// scripted peer, with the same deals and the same moves, either sends the
// same commands, as server and as client, with and without each extension,
// and through a drop and a rejoin. A host holds several sessions at once,
// each knowing only its own peer.
#include "apoio/baralho.h"
#include "apoio/caixas.h"
#include "apoio/espia.h"
#include "apoio/partida.h"
#include "apoio/pasta.h"
#include "apoio/rede.h"
#include "app/controles.h"
#include "app/programa.h"
#include "game/frmcorta.h"
#include "game/frmtruco.h"
#include "robo/par.h"
#include "robo/torneio.h"

#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QToolButton>
#include <numeric>

using robo::Acao;
using robo::Tipo;

namespace {

// Every player of this test decides by the view alone, the same way.
Acao politica(const robo::Visao &v)
{
    const std::vector<Acao> legais = robo::acoesLegais(v);
    const auto pode = [&](Tipo t) {
        return std::any_of(legais.begin(), legais.end(), [t](const Acao &a) { return a.tipo == t; });
    };
    const int sorte = v.meusPontos + v.pontosDele + v.rodada;
    if (v.aposta != regras::Nivel::Nenhum) {
        if (sorte % 4 == 3 && pode(Tipo::Correr))
            return {Tipo::Correr};
        if (sorte % 4 == 1 && pode(Tipo::Aumentar))
            return {Tipo::Aumentar};
        return {Tipo::Aceitar};
    }
    if (v.rodada == 2 && v.naVaza == 0 && !v.jaTrucou && pode(Tipo::Trucar))
        return {Tipo::Trucar};
    for (const Acao &a : legais)
        if (a.tipo == Tipo::Carta && !a.encoberta)
            return a;
    return legais.front();
}

struct MentePolitica : robo::Jogador
{
    Acao decide(const robo::Visao &v) override { return politica(v); }
};

bool aAgir(const TPartida &p)
{
    if (!p.maoEmJogo())
        return false;
    return p.apostaAResponder() != regras::Nivel::Nenhum || (!p.aguardaResposta() && p.vez() == Local);
}

std::function<TBaralhoJusto::Permutacao()> embaralhaSemeado(unsigned semente)
{
    auto g = std::make_shared<std::mt19937>(semente);
    return [g] {
        TBaralhoJusto::Permutacao p;
        std::iota(p.begin(), p.end(), 0);
        std::shuffle(p.begin(), p.end(), *g);
        return p;
    };
}

// A relay on 127.0.0.1 that can cut the line in the middle of a match.
class Ponte : public QObject
{
public:
    explicit Ponte(quint16 destino) : FDestino(destino)
    {
        connect(&FOuvinte, &QTcpServer::newConnection, this, [this] {
            FA = FOuvinte.nextPendingConnection();
            FB = new QTcpSocket(this);
            QTcpSocket *a = FA, *b = FB;
            // Small writes in a row, each passed on at once.
            a->setSocketOption(QAbstractSocket::LowDelayOption, 1);
            connect(b, &QTcpSocket::connected, b, [b] { b->setSocketOption(QAbstractSocket::LowDelayOption, 1); });
            connect(a, &QTcpSocket::readyRead, this, [a, b] { b->write(a->readAll()); });
            connect(b, &QTcpSocket::readyRead, this, [a, b] { a->write(b->readAll()); });
            connect(a, &QTcpSocket::disconnected, b, &QTcpSocket::disconnectFromHost);
            connect(b, &QTcpSocket::disconnected, a, &QTcpSocket::disconnectFromHost);
            b->connectToHost(QHostAddress::LocalHost, FDestino);
        });
        FOuvinte.listen(QHostAddress::LocalHost, 0);
    }
    void defineDestino(quint16 destino) { FDestino = destino; }
    quint16 porta() const { return FOuvinte.serverPort(); }
    void derruba()
    {
        for (QTcpSocket *s : {FA.data(), FB.data()})
            if (s) {
                s->disconnect(this);
                s->abort();
            }
    }

private:
    QTcpServer FOuvinte;
    quint16 FDestino;
    QPointer<QTcpSocket> FA, FB;
};

// The scripted peer: a session of its own, played by the policy. It deals
// `maos` hands when it serves and plays as many; the next hand's start ends
// the script. In hand `queda`, at its turn, it cuts the line first.
class Peer : public QObject, public TJogadorSessao
{
public:
    Peer(bool servidor, int maos, int queda)
        : FServidor(servidor), FMaos(maos), FQueda(queda)
    {
        TSessao::Opcoes o;
        o.rediscaMs = 30;
        o.embaralhamento = servidor ? embaralhaSemeado(11) : mesmaOrdem;
        sessao = new TSessao(*this, FSorteio, o, this);
        sessao->definePapel(servidor ? protocolo::Papel::Servidor : protocolo::Papel::Cliente);
        sessao->defineApelido(QStringLiteral("Roteiro"));
        // A copy of the original protocol is known sooner.
        sessao->retomada().definePrazoAnuncio(300);
        sessao->defineRetrato(4);
        connect(sessao, &TSessao::retomou, this, [this] {
            ++retomadas;
            age();
        });
        connect(sessao, &TSessao::clienteChegou, this,
                [](QTcpSocket *s) { s->setSocketOption(QAbstractSocket::LowDelayOption, 1); });
        for (auto sinal : {&TSessao::clienteSaiu, &TSessao::desistiu})
            connect(sessao, sinal, this, [this] { acabou = true; });
        connect(sessao, &TSessao::saiuCliente, this, [this] { acabou = true; });
        connect(sessao, &TSessao::erroCliente, this, [this] { acabou = true; });
        connect(sessao, &TSessao::erroDoCliente, this, [this] { acabou = true; });
    }

    TSessao *sessao;
    std::function<void()> derruba;
    int jogadas = 0;      // hands scored
    int retomadas = 0;
    bool caiu = false;
    bool acabou = false;

private:
    void identificou(bool retomando) override
    {
        if (FServidor && !retomando)
            depois([this] { daMao(); });
    }
    void maoRecebida() override { age(); }
    void cortePedido() override
    {
        if (!fimDoRoteiro())
            depois([this] { sessao->corta(); });
    }
    void corteLiberado() override
    {
        if (!fimDoRoteiro())
            age();
    }
    void distribuiu(bool) override
    {
        if (!fimDoRoteiro())
            age();
    }
    void cartaDoPeer(int slot, bool encoberta) override
    {
        const QString carta = encoberta ? cartas::NomeEncobre : sessao->partida().carta(seguinte(Local), slot);
        sessao->poe(carta, sessao->apelidoOponente(), false);
        depoisDaCarta();
    }
    void suaVez() override { age(); }
    void apostaRecebida(regras::Nivel, bool) override { age(); }
    void aceiteRecebido(regras::Nivel, bool) override { age(); }
    void correuPeer() override { fim(); }

    bool fimDoRoteiro()
    {
        if (jogadas < FMaos)
            return false;
        acabou = true;
        return true;
    }
    void depois(std::function<void()> passo) { QTimer::singleShot(0, this, std::move(passo)); }
    void daMao()
    {
        if (sessao->comecaMao())
            sessao->corteProprio();
    }
    void fim()
    {
        sessao->pontua();
        ++jogadas;
        if (FServidor)
            depois([this] { daMao(); });
    }
    void depoisDaCarta()
    {
        if (sessao->partida().resultadoMao() != regras::Lado::Nenhum)
            fim();
        else
            age();
    }
    void age()
    {
        depois([this] {
            const TPartida &p = sessao->partida();
            if (acabou || !aAgir(p))
                return;
            if (jogadas + 1 == FQueda && !caiu) {
                caiu = true;
                derruba();
                return;
            }
            joga(politica(robo::visaoDe(p)));
        });
    }
    void joga(const Acao &a)
    {
        const regras::Nivel pendente = sessao->partida().apostaAResponder();
        switch (a.tipo) {
        case Tipo::Carta:
            sessao->jogaPropria(a.slot + 1, a.encoberta);
            sessao->poe(a.encoberta ? cartas::NomeEncobre : sessao->partida().carta(Local, a.slot + 1),
                        sessao->apelido(), true);
            depoisDaCarta();
            return;
        case Tipo::Trucar:
            sessao->truca();
            return;
        case Tipo::Aumentar:
            sessao->aumenta(pendente);
            return;
        case Tipo::Aceitar:
            sessao->aceita(pendente);
            age();
            return;
        case Tipo::Correr:
            sessao->corre();
            fim();
            return;
        }
    }

    bool FServidor;
    int FMaos;
    int FQueda;
    robo::SorteioSemente FSorteio{29};
};

struct Caso
{
    bool servidor = false;       // the board or the robot serves
    bool extensoes = true, privado = true, justo = true;
    int queda = 0;
};

// What the player under test sent: the moves in order, then the fair deal's
// own commands in order (the two interleave as the network has it). Keys,
// masks and ids are random on every run.
struct Gravacao
{
    QStringList jogo, justo;
    int retomadas = 0;    // the peer's
    void grava(const QString &comando)
    {
        static const QRegularExpression aleatorio(QStringLiteral("[0-9a-f]{16,}"));
        QString c = comando;
        c.replace(aleatorio, QStringLiteral("#"));
        (c.startsWith(QLatin1String("Justo;")) ? justo : jogo) << c;
    }
};

constexpr std::uint64_t Semente = 77;
constexpr int Maos = 4;

// The hands the peer plays: a client peer stops at the start of a hand its
// server cuts, a serving one at one its client cuts, where the other has nothing more to send.
int maosDoPeer(const Caso &c)
{
    return c.servidor ? Maos - 1 : Maos;
}

bool terminou(Peer &peer, const std::function<bool()> &parou)
{
    const bool ok = espera([&] { return peer.acabou && parou(); }, 30000);
    // Anything sent after the end would show in the comparison.
    QTest::qWait(50);
    return ok;
}

Gravacao comBoard(const Caso &caso)
{
    Gravacao g;
    FechaCaixas caixas;
    PastaTeste pasta;
    {
        QFile f(pasta.caminho(QStringLiteral("Truco.ini")));
        if (f.open(QIODevice::WriteOnly))
            f.write("[Truco]\r\nApelido=Mesa\r\n");
    }
    Ambiente a = pasta.ambiente();
    a.sorteio = std::make_shared<robo::SorteioSemente>(Semente + 17);
    a.embaralhamento = caso.servidor ? embaralhaSemeado(7) : mesmaOrdem;
    a.extensoes = caso.extensoes;
    a.privado = caso.privado;
    a.justo = caso.justo;
    a.rediscaMs = 30;
    Programa prog(a);
    TfrmPrincipal *f = prog.frmPrincipal;
    f->show();
    f->FormActivate();
    EspiaPrincipal e{*f};
    e.sessao().defineEscuta([&g](const QString &c) { g.grava(c); });

    Peer peer(!caso.servidor, maosDoPeer(caso), caso.queda);
    std::unique_ptr<Ponte> ponte;
    if (caso.servidor) {
        tornaServidor(f);
        f->btnConectar->click();
        ponte = std::make_unique<Ponte>(f->Servidor->serverPort());
        enderecos::Servidor alvo;
        alvo.tipo = enderecos::Tipo::IPv4;
        alvo.ip = QHostAddress::LocalHost;
        peer.sessao->disca(alvo, ponte->porta());
    } else {
        peer.sessao->conexao().servidor()->listen(QHostAddress::LocalHost, 0);
        ponte = std::make_unique<Ponte>(peer.sessao->conexao().servidor()->serverPort());
        apontaPara(f, ponte->porta());
        f->txtServidor->setText(QStringLiteral("127.0.0.1"));
        f->btnConectar->click();
    }
    peer.derruba = [&ponte] { ponte->derruba(); };

    // A person who plays as the policy says, as soon as the board lets them.
    // Each step runs on its own, outside the timer, since it may open a dialog.
    const auto passo = [&] {
        const TPartida &p = e.sessao().partida();
        if (prog.frmCorta->isVisible()) {
            QTest::mouseClick(prog.frmCorta->Image[19], Qt::LeftButton);
        } else if (prog.frmTruco->isVisible()) {
            const Tipo t = politica(robo::visaoDe(p)).tipo;
            (t == Tipo::Aceitar ? prog.frmTruco->btnVem : t == Tipo::Aumentar ? prog.frmTruco->btnMais
                                                                               : prog.frmTruco->btnCorre)->click();
        } else if (caso.servidor && f->btnNovoJogo->isEnabled() && !peer.acabou) {
            f->btnNovoJogo->click();
        } else if (f->suaCarta1->isEnabled() && aAgir(p)) {
            const Acao acao = politica(robo::visaoDe(p));
            if (acao.tipo == Tipo::Trucar)
                f->btnTruco->click();
            else if (acao.tipo == Tipo::Correr)
                f->btnCorrer->click();
            else
                QTest::mouseClick(std::array<TImage *, 3>{f->suaCarta1, f->suaCarta2, f->suaCarta3}[acao.slot],
                                  Qt::LeftButton);
        }
    };
    bool posto = false;
    QTimer mao;
    QObject::connect(&mao, &QTimer::timeout, f, [&] {
        if (std::exchange(posto, true))
            return;
        QTimer::singleShot(0, f, [&] {
            posto = false;
            passo();
        });
    });
    mao.start(1);
    const bool ok = terminou(peer, [&] { return !peer.caiu || caso.extensoes || !e.sessao().identificado(); });
    mao.stop();
    g.retomadas = peer.retomadas;
    if (!ok)
        g.jogo << QStringLiteral("(não terminou)");
    return g;
}

Gravacao comRobo(const Caso &caso)
{
    Gravacao g;
    robo::OpcoesPar o;
    o.semente = Semente;
    o.esperaMs = 0;
    o.conversa = false;
    o.apelido = QStringLiteral("Mesa");
    o.personagem = 1;
    o.extensoes = caso.extensoes;
    o.privado = caso.privado;
    o.justo = caso.justo;
    o.rediscaMs = 30;
    o.embaralhamento = caso.servidor ? embaralhaSemeado(7) : mesmaOrdem;
    o.mente = [](std::uint64_t) { return std::make_unique<MentePolitica>(); };
    o.escuta = [&g](const QString &c) { g.grava(c); };
    robo::ParRobo par(o);
    bool saiu = false;
    QObject::connect(&par, &robo::ParRobo::terminou, &par, [&saiu] { saiu = true; });

    Peer peer(!caso.servidor, maosDoPeer(caso), caso.queda);
    std::unique_ptr<Ponte> ponte;
    if (caso.servidor) {
        par.escuta(QHostAddress::LocalHost, 0);
        ponte = std::make_unique<Ponte>(par.portaEscuta());
        enderecos::Servidor alvo;
        alvo.tipo = enderecos::Tipo::IPv4;
        alvo.ip = QHostAddress::LocalHost;
        peer.sessao->disca(alvo, ponte->porta());
    } else {
        peer.sessao->conexao().servidor()->listen(QHostAddress::LocalHost, 0);
        ponte = std::make_unique<Ponte>(peer.sessao->conexao().servidor()->serverPort());
        par.conecta(QHostAddress::LocalHost, ponte->porta());
    }
    peer.derruba = [&ponte] { ponte->derruba(); };
    const bool ok = terminou(peer, [&] { return !peer.caiu || caso.extensoes || saiu; });
    g.retomadas = peer.retomadas;
    if (!ok)
        g.jogo << QStringLiteral("(não terminou)");
    return g;
}

} // namespace

class TstSessao : public QObject
{
    Q_OBJECT

private slots:
    void mesmosComandos_data()
    {
        QTest::addColumn<bool>("servidor");
        QTest::addColumn<bool>("extensoes");
        QTest::addColumn<bool>("privado");
        QTest::addColumn<bool>("justo");
        QTest::addColumn<int>("queda");
        for (const bool servidor : {true, false}) {
            const char *papel = servidor ? "servidor" : "cliente";
            const auto linha = [&](const char *nome) -> QTestData & { return QTest::addRow("%s, %s", papel, nome); };
            linha("tudo") << servidor << true << true << true << 0;
            linha("tudo, com queda") << servidor << true << true << true << 2;
            linha("sem linha privada, com queda") << servidor << true << false << true << 2;
            linha("sem baralho justo, com queda") << servidor << true << true << false << 3;
            linha("so a retomada, com queda") << servidor << true << false << false << 2;
            linha("protocolo original") << servidor << false << false << false << 0;
            linha("protocolo original, com queda") << servidor << false << false << false << 3;
        }
    }
    void mesmosComandos()
    {
        Caso caso;
        QFETCH(bool, servidor);
        caso.servidor = servidor;
        QFETCH(bool, extensoes);
        caso.extensoes = extensoes;
        QFETCH(bool, privado);
        caso.privado = privado;
        QFETCH(bool, justo);
        caso.justo = justo;
        QFETCH(int, queda);
        caso.queda = queda;
        const Gravacao board = comBoard(caso);
        const Gravacao robo = comRobo(caso);
        QCOMPARE(board.jogo, robo.jogo);
        QCOMPARE(board.justo, robo.justo);
        // The match got under way: greeting, deals, cards; the fair deal only when both named it.
        QVERIFY(board.jogo.size() > 10);
        QCOMPARE(board.jogo.first(), QStringLiteral("Perso;1"));
        QVERIFY(board.jogo.contains(QStringLiteral("Truco;")));
        QCOMPARE(board.justo.isEmpty(), !(extensoes && justo));
        // A drop the match outlives only between two copies of ours.
        QCOMPARE(board.retomadas, queda && extensoes ? 1 : 0);
        QCOMPARE(robo.retomadas, board.retomadas);
    }

    // Three sessions of one host at once, each serving its own peer: each
    // peer hears only its own session's name and plays its own hands.
    void variasSessoesNumHospedeiro()
    {
        QObject hospedeiro;
        std::vector<Peer *> locais;
        std::vector<std::unique_ptr<Peer>> peers;
        for (int i = 0; i < 3; ++i) {
            auto *local = new Peer(true, 2, 0);
            local->setParent(&hospedeiro);
            local->sessao->defineApelido(QStringLiteral("Mesa%1").arg(i));
            QVERIFY(local->sessao->conexao().servidor()->listen(QHostAddress::LocalHost, 0));
            locais.push_back(local);
            peers.push_back(std::make_unique<Peer>(false, 2, 0));
            peers.back()->sessao->defineApelido(QStringLiteral("Peer%1").arg(i));
            enderecos::Servidor alvo;
            alvo.tipo = enderecos::Tipo::IPv4;
            alvo.ip = QHostAddress::LocalHost;
            peers.back()->sessao->disca(alvo, local->sessao->conexao().servidor()->serverPort());
        }
        for (int i = 0; i < 3; ++i) {
            QVERIFY(espera([&] { return peers[size_t(i)]->acabou; }, 30000));
            QCOMPARE(peers[size_t(i)]->jogadas, 2);
            QCOMPARE(locais[size_t(i)]->jogadas, 2);
            QCOMPARE(peers[size_t(i)]->sessao->apelidoOponente(), QStringLiteral("Mesa%1").arg(i));
            QCOMPARE(locais[size_t(i)]->sessao->apelidoOponente(), QStringLiteral("Peer%1").arg(i));
        }
    }
};

QTEST_MAIN(TstSessao)
#include "tst_sessao.moc"
