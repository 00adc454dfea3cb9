#include "robo/par.h"

#include "game/falas.h"
#include "net/arquivo.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <algorithm>

namespace robo {

using protocolo::Comando;

const QStringList &Conversa::frases(Momento m)
{
    static const QStringList aposta = {
        QStringLiteral("Truco! Vai encarar?"), QStringLiteral("Segura essa!"), QStringLiteral("Quero ver agora!"),
        QStringLiteral("E aí, vai correr?"), QStringLiteral("Aposto que você não aguenta."),
        QStringLiteral("Vamos ver quem pisca primeiro.")};
    static const QStringList corrida = {
        QStringLiteral("Essa eu deixo pra você."), QStringLiteral("Tá bom, leva essa."),
        QStringLiteral("Hoje não, na próxima eu pego."), QStringLiteral("Melhor guardar as fichas."),
        QStringLiteral("Fugir também é estratégia.")};
    static const QStringList confianca = {
        QStringLiteral("Pode vir que eu aguento!"), QStringLiteral("Hoje as cartas gostam de mim."),
        QStringLiteral("Essa mão tá uma beleza."), QStringLiteral("Tô tranquilo aqui."),
        QStringLiteral("Vem, que eu tô pronto.")};
    static const QStringList ganha = {
        QStringLiteral("Essa foi minha!"), QStringLiteral("Mais um pra mim."), QStringLiteral("Boa mão, hein?"),
        QStringLiteral("Não foi dessa vez."), QStringLiteral("Anota aí!"), QStringLiteral("Essa doeu, né?")};
    static const QStringList partidaGanha = {
        QStringLiteral("Partida minha! Quer revanche?"), QStringLiteral("Foi bom jogar com você."),
        QStringLiteral("Ganhei essa, mas foi disputado."), QStringLiteral("Doze! Essa é minha.")};
    static const QStringList partidaPerdida = {
        QStringLiteral("Parabéns, você jogou bem!"), QStringLiteral("Você mereceu essa."),
        QStringLiteral("Essa foi sua. Bora outra?"), QStringLiteral("Tá bom, tá bom, você ganhou.")};
    switch (m) {
    case Momento::Aposta:
        return aposta;
    case Momento::Corrida:
        return corrida;
    case Momento::Confianca:
        return confianca;
    case Momento::MaoGanha:
        return ganha;
    case Momento::PartidaGanha:
        return partidaGanha;
    case Momento::PartidaPerdida:
        break;
    }
    return partidaPerdida;
}

std::optional<Conversa::Momento> Conversa::momentoDe(Tipo acao, NivelRobo nivel, std::mt19937_64 &gerador)
{
    // How often a raise, and an accept, come with a line of confidence, by level.
    static constexpr double NaAposta[] = {0.35, 0.3, 0.25};
    static constexpr double NoAceite[] = {0.35, 0.25, 0.2};
    switch (acao) {
    case Tipo::Trucar:
    case Tipo::Aumentar:
        return std::bernoulli_distribution(NaAposta[int(nivel)])(gerador) ? Momento::Confianca : Momento::Aposta;
    case Tipo::Aceitar:
        if (std::bernoulli_distribution(NoAceite[int(nivel)])(gerador))
            return Momento::Confianca;
        break;
    case Tipo::Correr:
        return Momento::Corrida;
    case Tipo::Carta:
        break;
    }
    return std::nullopt;
}

// Draws from a copy of the list without the phrase said last, so no phrase comes twice in a row.
// With six raise phrases and one of them just said, the index runs from 0 to 4. A list needs at
// least two different phrases, or the range would be empty.
QString Conversa::frase(Momento m, std::mt19937_64 &gerador)
{
    QStringList escolha = frases(m);
    escolha.removeAll(FUltima);
    FUltima = escolha[std::uniform_int_distribution<qsizetype>(0, escolha.size() - 1)(gerador)];
    return FUltima;
}

ParRobo::ParRobo(const OpcoesPar &opcoes, QObject *parent)
    : QObject(parent), FOpcoes(opcoes), FSorteio(opcoes.semente + 17),
      FJogador(novaMente(opcoes.semente)),
      FGerador(opcoes.semente ^ 0x9E3779B97F4A7C15ull)
{
    TSessao::Opcoes o;
    o.extensoes = opcoes.extensoes;
    o.privado = opcoes.privado;
    o.justo = opcoes.justo;
    o.recibo = opcoes.recibo;
    o.soProtegido = opcoes.soProtegido;
    o.prazoRetomadaMs = opcoes.prazoRetomadaMs;
    o.rediscaMs = opcoes.rediscaMs;
    o.pulsoMs = opcoes.pulsoMs;
    o.silencioMs = opcoes.silencioMs;
    o.retencaoMs = opcoes.retencaoMs;
    o.embaralhamento = opcoes.embaralhamento;
    o.adulteraJusto = opcoes.adulteraJusto;
    FSessao = new TSessao(*this, FSorteio, o, this);
    FSessao->defineRetrato(opcoes.personagem);
    FSessao->defineApelido(opcoes.apelido);
    FSessao->defineEscuta(opcoes.escuta);
    FSessao->defineArquivo(opcoes.arquivo);
    ligaSessao();
}

ParRobo::Gravada ParRobo::retomaGravada()
{
    if (FOpcoes.arquivo.isEmpty())
        return Gravada::Nenhuma;
    const arquivo::Leitura l = arquivo::le(FOpcoes.arquivo);
    if (l.estado == arquivo::Estado::Nenhum)
        return Gravada::Nenhuma;
    if (l.estado != arquivo::Estado::Valido || !FSessao->recupera(l.dados)) {
        arquivo::apaga(FOpcoes.arquivo);
        return Gravada::Danificada;
    }
    FConectado = true;
    // The hands told go on from the kept match's (those of earlier matches are not kept).
    const TPartida &partida = FSessao->partida();
    FMaos = partida.numeroMao() - (partida.maoEmJogo() ? 1 : 0);
    continua();
    return Gravada::Retomada;
}

// Back from the file: whatever this copy's player owed comes now.
void ParRobo::continua()
{
    const TPartida &partida = FSessao->partida();
    if (FSessao->cortePendente()) {
        cortePedido();
    } else if (partida.maoEmJogo() && partida.resultadoMao() != regras::Lado::Nenhum) {
        fimDeMao();
    } else if (FSessao->corteProprioPendente()) {
        // The client may hold this hand's first step already: it is not begun again.
        depois([this] { FSessao->corteProprio(); });
    } else if (FSessao->servidor() && !partida.maoEmJogo() && !partida.aguardandoCorte()
               && !FSessao->aguardaMaoJusta()) {
        depois([this] { novaMao(); });
    } else {
        agenda();
    }
}

ParRobo::~ParRobo() = default;

std::unique_ptr<Jogador> ParRobo::novaMente(std::uint64_t semente) const
{
    if (FOpcoes.mente)
        return FOpcoes.mente(semente);
    return std::make_unique<JogadorNivel>(FOpcoes.nivel, semente);
}

void ParRobo::ligaSessao()
{
    const QString saiu = QStringLiteral("O adversário saiu.");
    connect(FSessao, &TSessao::conectou, this, [this] { FConectado = true; });
    connect(FSessao, &TSessao::desistiu, this, [this, saiu] { encerra(saiu); });
    connect(FSessao, &TSessao::erroCliente, this, [this, saiu](QAbstractSocket::SocketError) {
        encerra(FConectado ? saiu
                           : QStringLiteral("Erro de conexão: %1").arg(FSessao->conexao().cliente()->errorString()));
    });
    connect(FSessao, &TSessao::clienteSaiu, this, [this, saiu] { encerra(saiu); });
    connect(FSessao, &TSessao::saiuCliente, this, [this, saiu](QTcpSocket *) { encerra(saiu); });
    connect(FSessao, &TSessao::erroDoCliente, this, [this, saiu](QTcpSocket *, QAbstractSocket::SocketError) {
        encerra(saiu);
    });
    // A forged message, a cheat: the match is not kept.
    connect(FSessao, &TSessao::violada, this, [this](const QString &mensagem) { encerra(mensagem); });
    connect(FSessao, &TSessao::codigoNovo, this, [this](const QString &c) { emit aviso(falas::codigoNovo(c)); });
    connect(FSessao, &TSessao::semProva, this, [this](const QString &mensagem) { encerra(mensagem); });
    connect(FSessao, &TSessao::semIdentificacao, this,
            [this] { encerra(QStringLiteral("O adversário não se identificou.")); });
}

void ParRobo::conecta(const QHostAddress &endereco, quint16 porta)
{
    // A kept match dials where it was played.
    if (FSessao->retomada().aguardando()) {
        FSessao->volta();
        return;
    }
    FSessao->definePapel(protocolo::Papel::Cliente);
    enderecos::Servidor alvo;
    alvo.tipo = endereco.protocol() == QAbstractSocket::IPv6Protocol ? enderecos::Tipo::IPv6 : enderecos::Tipo::IPv4;
    alvo.ip = endereco;
    FSessao->disca(alvo, porta);
}

void ParRobo::conecta(const QString &nome, quint16 porta)
{
    if (FSessao->retomada().aguardando()) {
        FSessao->volta();
        return;
    }
    FSessao->definePapel(protocolo::Papel::Cliente);
    enderecos::Servidor alvo;
    alvo.tipo = enderecos::Tipo::Nome;
    alvo.nome = nome;
    FSessao->disca(alvo, porta);
}

bool ParRobo::escuta(const QHostAddress &endereco, quint16 porta)
{
    FSessao->definePapel(protocolo::Papel::Servidor);
    return FSessao->conexao().servidor()->listen(endereco, porta);
}

quint16 ParRobo::portaEscuta() const
{
    return const_cast<TSessao *>(FSessao)->conexao().servidor()->serverPort();
}

quint16 ParRobo::portaLocal() const
{
    return const_cast<TSessao *>(FSessao)->conexao().cliente()->localPort();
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
    FSessao->partida().encerraSemPontos();
    FSessao->encerra();
    // The end is told once the last commands have left: whoever quits on it
    // (the command line does) would otherwise drop what is still buffered.
    FSessao->conexao().despede([this, motivo] { emit terminou(motivo); });
}

void ParRobo::depois(std::function<void()> passo)
{
    const quint64 g = FGeracao;
    QTimer::singleShot(espera(), this, [this, g, passo = std::move(passo)] {
        if (g == FGeracao && !FEncerrado)
            passo();
    });
}

void ParRobo::identificou(bool retomando)
{
    if (FSessao->servidor() && !retomando)
        depois([this] { novaMao(); });
}

void ParRobo::cortePedido()
{
    depois([this] { FSessao->corta(); });
}

void ParRobo::fala(Conversa::Momento m)
{
    if (!FOpcoes.conversa || FFalou)
        return;
    FFalou = true;
    FSessao->enviaChat(FConversa.frase(m, FGerador));
}

void ParRobo::falaDaAcao(Tipo acao)
{
    if (const std::optional<Conversa::Momento> m = Conversa::momentoDe(acao, FOpcoes.nivel, FGerador))
        fala(*m);
}

// A random delay from half to one and a half times the configured one: 1000 ms gives 500 to 1500.
// Zero or less gives no delay and leaves the generator untouched.
int ParRobo::espera()
{
    if (FOpcoes.esperaMs <= 0)
        return 0;
    std::uniform_int_distribution<int> d(FOpcoes.esperaMs / 2, FOpcoes.esperaMs * 3 / 2);
    return d(FGerador);
}

// The new number disables any move timer of the previous hand. Such a timer returns before
// clearing FAgendado, so the flag is cleared here; left set, it would keep agenda() from ever
// scheduling again.
void ParRobo::comecaMao()
{
    ++FGeracao;
    FAgendado = false;
    agenda();
}

void ParRobo::cartaDoPeer(int slot, bool encoberta)
{
    // What still comes after the end changes nothing.
    if (FEncerrado)
        return;
    poe(seguinte(Local), slot, encoberta);
}

void ParRobo::poe(Assento quem, int slot, bool encoberta)
{
    const TPartida &partida = FSessao->partida();
    FSessao->poe(encoberta ? cartas::NomeEncobre : partida.carta(quem, slot), QString(), quem == Local);
    if (partida.resultadoMao() != regras::Lado::Nenhum)
        fimDeMao();
    else
        agenda();
}

bool ParRobo::age0() const
{
    const TPartida &partida = FSessao->partida();
    if (FEncerrado || !partida.maoEmJogo())
        return false;
    if (partida.apostaAResponder() != regras::Nivel::Nenhum)
        return true;
    // Our own raise waits for its answer.
    return !partida.aguardaResposta() && partida.vez() == Local;
}

// May be called after any change: it does nothing if a move is already scheduled or none is due.
// Even with no delay the move runs from the event loop, so moves do not nest inside one another.
void ParRobo::agenda()
{
    if (FAgendado || !age0())
        return;
    FAgendado = true;
    const quint64 g = FGeracao;
    QTimer::singleShot(espera(), this, [this, g] {
        if (g != FGeracao)
            return;
        // Cleared before acting, since age() calls agenda() again for the move after this one.
        FAgendado = false;
        age();
    });
}

void ParRobo::age()
{
    if (!age0())
        return;
    FFalou = false;
    const Visao v = visaoDe(FSessao->partida());
    Acao a = FJogador->decide(v);
    const std::vector<Acao> legais = acoesLegais(v);
    if (std::find(legais.begin(), legais.end(), a) == legais.end())
        a = legais.front();
    const regras::Nivel pendente = FSessao->partida().apostaAResponder();
    switch (a.tipo) {
    case Tipo::Carta:
        FSessao->jogaPropria(a.slot + 1, a.encoberta);
        poe(Local, a.slot + 1, a.encoberta);
        return;
    case Tipo::Trucar:
    case Tipo::Aumentar:
        if (pendente != regras::Nivel::Nenhum)
            FSessao->aumenta(pendente);
        else
            FSessao->truca();
        falaDaAcao(a.tipo);
        agenda();
        return;
    case Tipo::Aceitar:
        FSessao->aceita(pendente);
        falaDaAcao(a.tipo);
        agenda();
        return;
    case Tipo::Correr:
        FSessao->corre();
        falaDaAcao(a.tipo);
        fimDeMao();
        return;
    }
}

QString ParRobo::resumo(const TPartida::Pontuacao &r) const
{
    const std::array<int, Equipes> pontos = FSessao->partida().placar();
    const bool minha = r.equipe == equipeDe(Local);
    const QString quem = r.equipe == Ninguem ? QString() : minha ? FOpcoes.apelido : FSessao->apelidoOponente();
    QString texto = QStringLiteral("Mão %1: ").arg(FMaos);
    texto += quem.isEmpty() ? QStringLiteral("empate, ninguém pontua")
                            : QStringLiteral("%1 ganhou %2 ponto(s)%3").arg(quem).arg(r.pontos)
                                  .arg(FSessao->partida().correu() ? QStringLiteral(" (o outro correu)") : QString());
    texto += QStringLiteral(" — placar %1 x %2").arg(regras::placar(pontos[0]), regras::placar(pontos[1]));
    return texto;
}

void ParRobo::fimDeMao()
{
    ++FGeracao;
    ++FMaos;
    const TPartida::Pontuacao r = FSessao->pontua();
    const TPartida &partida = FSessao->partida();
    const QString texto = resumo(r);
    FJogador->fimDaMao(visaoDe(partida), partida.correu());
    if (partida.partidaAcabou())
        fala(partida.placar()[equipeDe(Local)] >= regras::PontosPartida ? Conversa::Momento::PartidaGanha
                                                                         : Conversa::Momento::PartidaPerdida);
    else if (r.equipe == equipeDe(Local) && std::uniform_int_distribution<int>(0, 1)(FGerador) == 0)
        fala(Conversa::Momento::MaoGanha);
    emit maoEncerrada(texto);
    if (partida.partidaAcabou()) {
        ++FPartidas;
        // What was learned of the opponent holds for one match.
        FJogador = novaMente(FGerador());
        if (FOpcoes.partidas > 0 && FPartidas >= FOpcoes.partidas) {
            encerra(QStringLiteral("Partidas jogadas: %1.").arg(FPartidas));
            return;
        }
    }
    if (FSessao->servidor())
        depois([this] { novaMao(); });
}

void ParRobo::novaMao()
{
    if (FEncerrado)
        return;
    ++FGeracao;
    if (FSessao->comecaMao())
        FSessao->corteProprio();
}

} // namespace robo
