#include "robo/par.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <memory>
#include <utility>

namespace robo {

using protocolo::Comando;

namespace {
int indiceCarta(const QString &nome)
{
    static const cartas::TabelaNomes nomes = [] {
        cartas::TabelaNomes n;
        cartas::TabelaValores v{};
        cartas::carregaTabela(n, v);
        return n;
    }();
    const int i = cartas::localizaCarta(nomes, nome, true);
    return i >= 1 && i <= cartas::TotalCartas ? i : 0;
}

const QStringList FrasesAposta = {QStringLiteral("Truco! Vai encarar?"), QStringLiteral("Segura essa!"),
                                  QStringLiteral("Quero ver agora!")};
const QStringList FrasesVitoria = {QStringLiteral("Essa foi minha!"), QStringLiteral("Mais um pra mim."),
                                   QStringLiteral("Boa mão, hein?")};
} // namespace

ParRobo::ParRobo(const OpcoesPar &opcoes, QObject *parent)
    : QObject(parent), FOpcoes(opcoes), FJogador(std::make_unique<JogadorRobo>(opcoes.semente)),
      FGerador(opcoes.semente ^ 0x9E3779B97F4A7C15ull), FSorteio(opcoes.semente + 17)
{
}

ParRobo::~ParRobo()
{
    if (FSocket) {
        FSocket->blockSignals(true);
        FSocket->abort();
    }
}

void ParRobo::conecta(const QHostAddress &endereco, quint16 porta)
{
    conectaSocket([endereco, porta](QTcpSocket *s) { s->connectToHost(endereco, porta); });
}

void ParRobo::conecta(const QString &nome, quint16 porta)
{
    conectaSocket([nome, porta](QTcpSocket *s) { s->connectToHost(nome, porta); });
}

void ParRobo::conectaSocket(const std::function<void(QTcpSocket *)> &inicia)
{
    FPapel = protocolo::Papel::Cliente;
    auto *s = new QTcpSocket(this);
    liga(s);
    connect(s, &QTcpSocket::connected, this, [this, s] {
        semAtraso(s);
        envia(protocolo::PalavraIdentificacao + QLatin1Char(';'));
    });
    connect(s, &QTcpSocket::errorOccurred, this, [this, s](QAbstractSocket::SocketError) {
        if (s->state() != QAbstractSocket::ConnectedState)
            encerra(QStringLiteral("Erro de conexão: %1").arg(s->errorString()));
    });
    inicia(s);
}

bool ParRobo::escuta(const QHostAddress &endereco, quint16 porta)
{
    FPapel = protocolo::Papel::Servidor;
    FServidor = new QTcpServer(this);
    connect(FServidor, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket *s = FServidor->nextPendingConnection()) {
            if (FSocket) {
                s->abort();
                s->deleteLater();
                continue;
            }
            liga(s);
            semAtraso(s);
            envia(protocolo::PalavraIdentificacao + QLatin1Char(';'));
        }
    });
    return FServidor->listen(endereco, porta);
}

quint16 ParRobo::portaEscuta() const
{
    return FServidor ? FServidor->serverPort() : 0;
}

void ParRobo::semAtraso(QTcpSocket *s)
{
    // A card and the turn message that follows it are small writes in a row:
    // with Nagle's delay the second waits for the peer's acknowledgement.
    s->setSocketOption(QAbstractSocket::LowDelayOption, 1);
}

void ParRobo::liga(QTcpSocket *s)
{
    FSocket = s;
    FEnquadrador.limpa();
    connect(s, &QTcpSocket::readyRead, this, &ParRobo::recebe);
    connect(s, &QTcpSocket::disconnected, this, [this] {
        // Commands that came with the close are still played.
        recebe();
        encerra(QStringLiteral("O adversário saiu."));
    });
}

void ParRobo::sai()
{
    encerra(QStringLiteral("Fim."));
}

void ParRobo::encerra(const QString &motivo)
{
    if (FEncerrado)
        return;
    FEncerrado = true;
    ++FGeracao;
    FMao.reset();
    if (FServidor)
        FServidor->close();
    QTcpSocket *s = FSocket;
    if (!s || s->state() == QAbstractSocket::UnconnectedState) {
        emit terminou(motivo);
        return;
    }
    // The end is told once the last commands have left: whoever quits on it
    // (the command line does) would otherwise drop what is still buffered.
    disconnect(s, nullptr, this, nullptr);
    auto contado = std::make_shared<bool>(false);
    const auto conta = [this, contado, motivo] {
        if (!std::exchange(*contado, true))
            emit terminou(motivo);
    };
    connect(s, &QAbstractSocket::stateChanged, this, [conta](QAbstractSocket::SocketState e) {
        if (e == QAbstractSocket::UnconnectedState)
            conta();
    });
    // A peer that never reads does not hold the robot forever.
    QTimer::singleShot(EsperaSaidaMs, this, [p = QPointer<QTcpSocket>(s), conta] {
        if (p)
            p->abort();
        conta();
    });
    s->disconnectFromHost();
}

void ParRobo::recebe()
{
    if (!FSocket)
        return;
    for (const QByteArray &b : FEnquadrador.recebe(FSocket->readAll())) {
        if (FEncerrado)
            return;
        despacha(protocolo::decodifica(b));
    }
}

void ParRobo::envia(const QString &texto)
{
    if (FSocket && FSocket->state() == QAbstractSocket::ConnectedState)
        FSocket->write(protocolo::codificaComando(texto));
}

void ParRobo::fala(const QStringList &frases)
{
    if (!FOpcoes.conversa)
        return;
    std::uniform_int_distribution<int> d(0, int(frases.size()) - 1);
    const QString linha = frases[d(FGerador)];
    // The client's lines travel with the mark the board's client puts on them.
    envia(QStringLiteral("Chat1;") + (FPapel == protocolo::Papel::Cliente ? QStringLiteral("> ") : QString()) + linha);
}

int ParRobo::espera()
{
    if (FOpcoes.esperaMs <= 0)
        return 0;
    std::uniform_int_distribution<int> d(FOpcoes.esperaMs / 2, FOpcoes.esperaMs * 3 / 2);
    return d(FGerador);
}

void ParRobo::despacha(const QString &comando)
{
    if (!FIdentificado) {
        if (!protocolo::ehIdentificacao(comando)) {
            encerra(QStringLiteral("O adversário não se identificou."));
            return;
        }
        FIdentificado = true;
        envia(QStringLiteral("Perso;") + QString::number(FOpcoes.personagem));
        envia(QStringLiteral("Apelido;") + FOpcoes.apelido);
        if (FPapel == protocolo::Papel::Servidor) {
            const quint64 g = FGeracao;
            QTimer::singleShot(espera(), this, [this, g] {
                if (g == FGeracao)
                    novaMao();
            });
        }
        return;
    }
    const protocolo::Correspondencia c = protocolo::despacha(FPapel, comando);
    const bool emJogo = FMao && !FMao->acabou();
    switch (c.comando) {
    case Comando::Nenhum:
    case Comando::Perso:
    case Comando::SuaVez:   // the hand itself says whose turn it is
        return;
    case Comando::Chat1:
        emit chat(c.carga);
        return;
    case Comando::Apelido: {
        // As on the board: the two names a copy holds always differ.
        const QString apelido = protocolo::apelidoAteNulo(c.carga);
        FApelidoOponente = apelido == FOpcoes.apelido ? apelido + QLatin1Char('_') : apelido;
        return;
    }
    case Comando::SuaCarta1:
    case Comando::SuaCarta2:
    case Comando::SuaCarta3:
    case Comando::OpCarta1:
    case Comando::OpCarta2:
    case Comando::OpCarta3: {
        const int i = indiceCarta(c.carga);
        if (!i)
            return;
        const bool propria = c.comando <= Comando::SuaCarta3;
        const int slot = int(c.comando) - int(propria ? Comando::SuaCarta1 : Comando::OpCarta1);
        FRecebidas[2 * slot + (propria ? 0 : 1)] = i;
        return;
    }
    case Comando::Tombo: {
        const int i = indiceCarta(c.carga);
        if (!i)
            return;
        FRecebidas[6] = i;
        // Whoever did not cut leads; a client that was not asked to cut waits for "CortoBaralho;".
        comecaMao(FRecebidas, FEuCortei ? 1 : 0, FEuCortei);
        FEuCortei = false;
        return;
    }
    case Comando::ZeraPlacar:
        FPontos = {0, 0};
        return;
    case Comando::CortaBaralho: {
        FEuCortei = true;
        const quint64 g = FGeracao;
        QTimer::singleShot(espera(), this, [this, g] {
            if (g == FGeracao)
                envia(QStringLiteral("CortoBaralho;"));
        });
        return;
    }
    case Comando::CortoBaralho:
        if (FPapel == protocolo::Papel::Servidor) {
            if (FAguardaCorte) {
                FAguardaCorte = false;
                enviaDistribuicao(true);
            }
        } else if (emJogo && !FLiberado) {
            FLiberado = true;
            agenda();
        }
        return;
    case Comando::JogaCarta1:
    case Comando::JogaCarta2:
    case Comando::JogaCarta3:
        if (emJogo)
            jogaCarta(1, int(c.comando) - int(Comando::JogaCarta1), false);
        return;
    case Comando::EncobreCt1:
    case Comando::EncobreCt2:
    case Comando::EncobreCt3:
        if (emJogo)
            jogaCarta(1, int(c.comando) - int(Comando::EncobreCt1), true);
        return;
    case Comando::Truco:
    case Comando::Seis:
    case Comando::Nove:
    case Comando::Doze:
        if (emJogo)
            aposta(1, regras::Nivel(int(c.comando) - int(Comando::Truco) + 1));
        return;
    case Comando::AceitoTruco:
    case Comando::AceitoSeis:
    case Comando::AceitoNove:
    case Comando::AceitoDoze:
        if (emJogo && FMao->aposta() == regras::Nivel(int(c.comando) - int(Comando::AceitoTruco) + 1)
            && FMao->aplica(1, {Tipo::Aceitar}))
            agenda();
        return;
    case Comando::Correu:
        if (emJogo && FMao->aplica(1, {Tipo::Correr}))
            fimDeMao();
        return;
    }
}

void ParRobo::comecaMao(const std::array<int, 7> &cartas, int lider, bool liberado)
{
    ++FGeracao;
    FAgendado = false;
    FMao.emplace(cartas, lider, FPontos);
    FLiberado = liberado;
    agenda();
}

void ParRobo::jogaCarta(int jogador, int slot, bool encoberta)
{
    const bool primeira = FMao->naVaza() == 0;
    const Acao a{Tipo::Carta, slot, encoberta};
    if (!FMao->valida(jogador, a))
        return;   // a card the hand cannot take
    if (jogador == 0) {
        envia(encoberta ? QStringLiteral("EncobreCt%1;").arg(slot + 1)
                        : QStringLiteral("JogaCarta%1;").arg(slot + 1) + cartas::nomeCarta(FMao->carta(0, slot)));
    }
    FMao->aplica(jogador, a);
    // The board's turn messages: after an own first card, and to the peer
    // whenever it took the trick (it counts on that one even when its own
    // second card took it).
    if (primeira ? jogador == 0 : FMao->vencedorUltimaVaza() == 1)
        envia(QStringLiteral("SuaVez;"));
    if (FMao->acabou())
        fimDeMao();
    else
        agenda();
}

void ParRobo::aposta(int jogador, regras::Nivel n)
{
    if (n != FMao->proximaAposta())
        return;
    const Tipo t = FMao->aposta() == regras::Nivel::Nenhum ? Tipo::Trucar : Tipo::Aumentar;
    if (!FMao->valida(jogador, {t}))
        return;
    if (jogador == 0) {
        envia(regras::comandoAposta(n));
        fala(FrasesAposta);
    }
    FMao->aplica(jogador, {t});
    agenda();
}

void ParRobo::agenda()
{
    if (FAgendado || !FMao || FMao->acabou() || FMao->quemAge() != 0 || !FLiberado)
        return;
    FAgendado = true;
    const quint64 g = FGeracao;
    QTimer::singleShot(espera(), this, [this, g] {
        if (g != FGeracao)
            return;
        FAgendado = false;
        age();
    });
}

void ParRobo::age()
{
    if (!FMao || FMao->acabou() || FMao->quemAge() != 0 || !FLiberado)
        return;
    Acao a = FJogador->decide(FMao->visaoDe(0));
    if (!FMao->valida(0, a))
        a = acoesLegais(FMao->visaoDe(0)).front();
    switch (a.tipo) {
    case Tipo::Carta:
        jogaCarta(0, a.slot, a.encoberta);
        return;
    case Tipo::Trucar:
    case Tipo::Aumentar:
        aposta(0, FMao->proximaAposta());
        return;
    case Tipo::Aceitar:
        envia(regras::comandoAceite(FMao->aposta()));
        FMao->aplica(0, a);
        agenda();
        return;
    case Tipo::Correr:
        envia(QStringLiteral("Correu;"));
        FMao->aplica(0, a);
        fimDeMao();
        return;
    }
}

void ParRobo::fimDeMao()
{
    ++FGeracao;
    ++FMaos;
    FPontos = FMao->pontos();
    const int v = FMao->vencedor();
    const QString quem = v == 0 ? FOpcoes.apelido : v == 1 ? FApelidoOponente : QString();
    QString resumo = QStringLiteral("Mão %1: ").arg(FMaos);
    resumo += quem.isEmpty() ? QStringLiteral("empate, ninguém pontua")
                             : QStringLiteral("%1 ganhou %2 ponto(s)%3").arg(quem).arg(FMao->valor())
                                   .arg(FMao->correu() ? QStringLiteral(" (o outro correu)") : QString());
    resumo += QStringLiteral(" — placar %1 x %2").arg(regras::placar(FPontos[0]), regras::placar(FPontos[1]));
    if (v == 0 && std::uniform_int_distribution<int>(0, 1)(FGerador) == 0)
        fala(FrasesVitoria);
    emit maoEncerrada(resumo);
    if (FPontos[0] >= regras::PontosPartida || FPontos[1] >= regras::PontosPartida) {
        ++FPartidas;
        if (FOpcoes.partidas > 0 && FPartidas >= FOpcoes.partidas) {
            encerra(QStringLiteral("Partidas jogadas: %1.").arg(FPartidas));
            return;
        }
    }
    if (FPapel == protocolo::Papel::Servidor) {
        const quint64 g = FGeracao;
        QTimer::singleShot(espera(), this, [this, g] {
            if (g == FGeracao)
                novaMao();
        });
    }
}

void ParRobo::novaMao()
{
    if (FEncerrado)
        return;
    ++FGeracao;
    if (FPontos[0] >= regras::PontosPartida || FPontos[1] >= regras::PontosPartida) {
        envia(QStringLiteral("ZeraPlacar;"));
        FPontos = {0, 0};
    }
    // Seat 0 is this server's player, as in the board's deal.
    FRecebidas = cartas::distribui(FSorteio);
    FMao.reset();
    if (FCorteLocal) {
        FCorteLocal = false;
        enviaDistribuicao(false);
        envia(QStringLiteral("CortoBaralho;"));
    } else {
        FCorteLocal = true;
        FAguardaCorte = true;
        envia(QStringLiteral("CortaBaralho;"));
    }
}

void ParRobo::enviaDistribuicao(bool comMarcador)
{
    if (comMarcador)
        envia(QStringLiteral("Vortexa_91;Forever"));
    for (int i = 0; i < 3; ++i)
        envia(QStringLiteral("suaCarta%1;").arg(i + 1) + cartas::nomeCarta(FRecebidas[2 * i + 1]));
    for (int i = 0; i < 3; ++i)
        envia(QStringLiteral("opCarta%1;").arg(i + 1) + cartas::nomeCarta(FRecebidas[2 * i]));
    envia(QStringLiteral("Tombo;") + cartas::nomeCarta(FRecebidas[6]));
    // After the client's cut the server leads; after its own, the client does.
    comecaMao(FRecebidas, comMarcador ? 0 : 1, true);
}

} // namespace robo
