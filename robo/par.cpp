#include "robo/par.h"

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

QString Conversa::frase(Momento m, std::mt19937_64 &gerador)
{
    QStringList escolha = frases(m);
    escolha.removeAll(FUltima);
    FUltima = escolha[std::uniform_int_distribution<qsizetype>(0, escolha.size() - 1)(gerador)];
    return FUltima;
}

ParRobo::ParRobo(const OpcoesPar &opcoes, QObject *parent)
    : QObject(parent), FOpcoes(opcoes), FJogador(std::make_unique<JogadorNivel>(opcoes.nivel, opcoes.semente)),
      FGerador(opcoes.semente ^ 0x9E3779B97F4A7C15ull), FSorteio(opcoes.semente + 17)
{
    FPartida.CarregaCartas();
    FConexao = new TConexao(*this, [this] { return FPapel; }, this);
    const QString saiu = QStringLiteral("O adversário saiu.");
    connect(FConexao, &TConexao::conectou, this, [this] {
        FConectado = true;
        // A card and the turn message that follows it are small writes in a row:
        // with Nagle's delay the second waits for the peer's acknowledgement.
        FConexao->cliente()->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        FConexao->enviaIdentificacao(FConexao->cliente());
    });
    FRetomada = new TRetomada(*FConexao, this);
    FRetomada->defineOfereceJusto(opcoes.justo);
    if (opcoes.prazoRetomadaMs > 0)
        FRetomada->definePrazo(opcoes.prazoRetomadaMs);
    if (opcoes.rediscaMs > 0)
        FRetomada->defineRediscagem(opcoes.rediscaMs, opcoes.rediscaMs);
    connect(FRetomada, &TRetomada::desistiu, this, [this, saiu] { encerra(saiu); });
    connect(FRetomada, &TRetomada::rediscar, this, [this] {
        if (FConexao->cliente()->state() == QAbstractSocket::UnconnectedState)
            disca();
    });
    connect(FRetomada, &TRetomada::recusou, this, [this] { mantem(FConexao->conexaoServidor()); });
    connect(FConexao, &TConexao::erroCliente, this, [this, saiu](QAbstractSocket::SocketError) {
        if (FRetomada->estado() == TRetomada::Estado::Aguardando) {
            FConexao->fechaCliente();
            FRetomada->tentativaFalhou();
            return;
        }
        if (mantem(nullptr))
            return;
        encerra(FConectado ? saiu : QStringLiteral("Erro de conexão: %1").arg(FConexao->cliente()->errorString()));
    });
    // Commands that came with the close are still played: the departure waits behind them.
    connect(FConexao, &TConexao::clienteSaiu, this, [this, saiu] {
        if (!mantem(nullptr))
            encerra(saiu);
    });
    connect(FConexao, &TConexao::leituraCliente, this, [this] { FConexao->leCliente(false); });
    connect(FConexao, &TConexao::novoCliente, this, [this](QTcpSocket *s) { FConexao->enviaIdentificacao(s); });
    connect(FConexao, &TConexao::saiuCliente, this, [this, saiu](QTcpSocket *s) {
        if (!mantem(s))
            encerra(saiu);
    });
    connect(FConexao, &TConexao::erroDoCliente, this, [this, saiu](QTcpSocket *s, QAbstractSocket::SocketError) {
        if (!mantem(s))
            encerra(saiu);
    });
    connect(FConexao, &TConexao::leituraServidor, this, [this](QTcpSocket *) { FConexao->leServidor(false); });
    // A forged message on the private line: the match is not kept.
    connect(FConexao, &TConexao::linhaViolada, this, [this](const QString &mensagem) { encerra(mensagem); });
}

ParRobo::~ParRobo() = default;

void ParRobo::conecta(const QHostAddress &endereco, quint16 porta)
{
    FPapel = protocolo::Papel::Cliente;
    FEndereco = endereco;
    FNome.clear();
    FPorta = porta;
    disca();
}

void ParRobo::conecta(const QString &nome, quint16 porta)
{
    FPapel = protocolo::Papel::Cliente;
    FNome = nome;
    FPorta = porta;
    disca();
}

void ParRobo::disca()
{
    if (FNome.isEmpty())
        FConexao->conecta(FEndereco, FPorta);
    else
        FConexao->conecta(FNome, FPorta);
}

bool ParRobo::mantem(QTcpSocket *s)
{
    if (FEncerrado || !FRetomada->caiu(FPapel == protocolo::Papel::Servidor))
        return false;
    FConexao->defineIdentificado(false);
    if (FPapel == protocolo::Papel::Servidor) {
        if (s)
            FConexao->descarta(s);
    } else {
        FConexao->fechaCliente();
    }
    return true;
}

bool ParRobo::escuta(const QHostAddress &endereco, quint16 porta)
{
    FPapel = protocolo::Papel::Servidor;
    return FConexao->servidor()->listen(endereco, porta);
}

quint16 ParRobo::portaEscuta() const
{
    return FConexao->servidor()->serverPort();
}

quint16 ParRobo::portaLocal() const
{
    return FConexao->cliente()->localPort();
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
    FPartida.encerraSemPontos();
    FRetomada->encerra();
    // The end is told once the last commands have left: whoever quits on it
    // (the command line does) would otherwise drop what is still buffered.
    FConexao->despede([this, motivo] { emit terminou(motivo); });
}

void ParRobo::recebeComando(protocolo::Papel, const QByteArray &comando)
{
    if (FEncerrado)
        return;
    FFalou = false;
    despacha(protocolo::decodifica(comando));
}

void ParRobo::falhou(const QString &)
{
    // Nothing the robot does with a command throws.
}

void ParRobo::envia(const QString &texto)
{
    FRetomada->envia(texto);
}

void ParRobo::fala(Conversa::Momento m)
{
    if (!FOpcoes.conversa || FFalou)
        return;
    FFalou = true;
    const QString linha = FConversa.frase(m, FGerador);
    // The client's lines travel with the mark the board's client puts on them.
    envia(protocolo::comando(Comando::Chat1, (FPapel == protocolo::Papel::Cliente ? QStringLiteral("> ") : QString()) + linha));
}

void ParRobo::falaDaAcao(Tipo acao)
{
    if (const std::optional<Conversa::Momento> m = Conversa::momentoDe(acao, FOpcoes.nivel, FGerador))
        fala(*m);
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
    if (!FConexao->identificado()) {
        if (!protocolo::ehIdentificacao(comando)) {
            // A seat kept for the peer is not given up for a stranger.
            if (FRetomada->aguardando()) {
                if (FPapel == protocolo::Papel::Servidor)
                    mantem(FConexao->conexaoServidor());
                else
                    mantem(nullptr);
                return;
            }
            encerra(QStringLiteral("O adversário não se identificou."));
            return;
        }
        FConexao->defineIdentificado(true);
        const bool retomando = FRetomada->aguardando();
        if (!retomando || !FJusto) {
            FJusto = std::make_unique<TBaralhoJusto>(FPapel == protocolo::Papel::Servidor);
            if (FOpcoes.embaralhamento)
                FJusto->defineEmbaralhamento(FOpcoes.embaralhamento);
            if (FOpcoes.adulteraJusto)
                FJusto->defineAdulteracao(FOpcoes.adulteraJusto);
            FMaoJusta = false;
            FAposJusto = {};
        }
        envia(protocolo::comando(Comando::Perso, QString::number(FOpcoes.personagem)));
        envia(protocolo::comando(Comando::Apelido, FOpcoes.apelido));
        FRetomada->identificou(FPapel == protocolo::Papel::Servidor);
        if (FPapel == protocolo::Papel::Servidor && !retomando) {
            const quint64 g = FGeracao;
            QTimer::singleShot(espera(), this, [this, g] {
                if (g == FGeracao)
                    novaMao();
            });
        }
        return;
    }
    if (!FRetomada->recebe(FPapel == protocolo::Papel::Servidor, comando))
        return;
    if (TBaralhoJusto::ehComando(comando)) {
        recebeJusto(comando);
        return;
    }
    const protocolo::Correspondencia c = protocolo::despacha(FPapel, comando);
    const Assento peer = seguinte(Local);
    switch (c.comando) {
    case Comando::Nenhum:
    case Comando::Perso:
    case Comando::SuaVez:   // the match itself says whose turn it is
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
        // Between copies of the fair deal no card travels in clear.
        if (FRetomada->exigeJusto() || FPartida.podeReceberCarta(c.carga) != Recusa::Aceita)
            return;
        const bool propria = c.comando <= Comando::SuaCarta3;
        FPartida.recebeCarta(propria, protocolo::slotDe(propria ? Comando::SuaCarta1 : Comando::OpCarta1, c.comando),
                             c.carga);
        return;
    }
    case Comando::Tombo:
        if (FRetomada->exigeJusto() || !FPartida.admiteTombo(c.carga))
            return;
        FMaoJusta = false;
        // Whoever did not cut leads; a client that was not asked to cut waits for "CortoBaralho;".
        FPartida.recebeTombo(c.carga);
        FPartida.CarregaCartas();
        FPartida.abreMaoRecebida();
        comecaMao();
        return;
    case Comando::ZeraPlacar:
        if (FPartida.podeZerarPlacar() == Recusa::Aceita)
            FPartida.zeraPlacar();
        return;
    case Comando::CortaBaralho: {
        if (FPartida.podePedirCorte() != Recusa::Aceita)
            return;
        FPartida.cortou();
        const quint64 g = FGeracao;
        QTimer::singleShot(espera(), this, [this, g] {
            if (g == FGeracao)
                envia(protocolo::comando(Comando::CortoBaralho));
        });
        return;
    }
    case Comando::CortoBaralho:
        if (FPapel == protocolo::Papel::Servidor) {
            if (FPartida.podeReceberCorte() == Recusa::Aceita) {
                FPartida.recebeCorte();
                quandoMaoJusta([this] { enviaDistribuicao(true); });
            }
        } else if (FPartida.podeLiberarCorte() == Recusa::Aceita) {
            FPartida.liberaCorte();
            agenda();
        }
        return;
    case Comando::JogaCarta1:
    case Comando::JogaCarta2:
    case Comando::JogaCarta3: {
        const int slot = protocolo::slotDe(Comando::JogaCarta1, c.comando);
        const Recusa r = FPartida.podeJogar(peer, slot, false, c.carga);
        // Under the fair deal a card face up is the one its key opened, named exactly.
        if (FMaoJusta && (r == Recusa::Aceita || r == Recusa::CartaAlheia)
            && (FPartida.carta(peer, slot).isEmpty() || c.carga != FPartida.carta(peer, slot))) {
            encerra(QStringLiteral("O adversário jogou uma carta que não recebeu."));
            return;
        }
        if (r == Recusa::Aceita)
            jogaCarta(peer, slot, false);
        return;
    }
    case Comando::EncobreCt1:
    case Comando::EncobreCt2:
    case Comando::EncobreCt3: {
        const int slot = protocolo::slotDe(Comando::EncobreCt1, c.comando);
        if (FPartida.podeJogar(peer, slot, true) == Recusa::Aceita)
            jogaCarta(peer, slot, true);
        return;
    }
    case Comando::Truco:
    case Comando::Seis:
    case Comando::Nove:
    case Comando::Doze: {
        const auto n = regras::Nivel(protocolo::slotDe(Comando::Truco, c.comando));
        if (FPartida.podeApostar(peer, n) != Recusa::Aceita)
            return;
        FPartida.recebeAposta(n);
        agenda();
        return;
    }
    case Comando::AceitoTruco:
    case Comando::AceitoSeis:
    case Comando::AceitoNove:
    case Comando::AceitoDoze: {
        const auto n = regras::Nivel(protocolo::slotDe(Comando::AceitoTruco, c.comando));
        if (FPartida.podeAceitar(n) != Recusa::Aceita)
            return;
        FPartida.recebeAceite(n);
        agenda();
        return;
    }
    case Comando::Correu:
        if (FPartida.Corre(peer))
            fimDeMao();
        return;
    }
}

void ParRobo::comecaMao()
{
    ++FGeracao;
    FAgendado = false;
    agenda();
}

void ParRobo::jogaCarta(Assento quem, int slot, bool encoberta)
{
    if (quem == Local) {
        if (FMaoJusta && !encoberta)
            envia(FJusto->abreCarta(slot));
        envia(encoberta ? protocolo::comando(protocolo::doSlot(Comando::EncobreCt1, slot))
                        : protocolo::comando(protocolo::doSlot(Comando::JogaCarta1, slot), FPartida.carta(Local, slot)));
    }
    FPartida.marcaJogada(quem, slot, encoberta);
    FPartida.poeCarta(encoberta ? cartas::NomeEncobre : FPartida.carta(quem, slot), QString(), quem == Local);
    const TPartida::Posicao p = FPartida.CalcPosicao();
    // The board's turn messages: after an own first card, and to the peer
    // whenever it took the trick (it counts on that one even when its own
    // second card took it).
    if (p.passaVez || (p.fechou && !p.peloEmpate && p.vencedor == regras::Lado::Oponente))
        envia(protocolo::comando(Comando::SuaVez));
    if (FPartida.resultadoMao() != regras::Lado::Nenhum)
        fimDeMao();
    else
        agenda();
}

bool ParRobo::age0() const
{
    if (!FPartida.maoEmJogo())
        return false;
    if (FPartida.apostaAResponder() != regras::Nivel::Nenhum)
        return true;
    // Our own raise waits for its answer.
    return !FPartida.aguardaResposta() && FPartida.vez() == Local;
}

void ParRobo::agenda()
{
    if (FAgendado || !age0())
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
    if (!age0())
        return;
    FFalou = false;
    const Visao v = visaoDe(FPartida);
    Acao a = FJogador->decide(v);
    const std::vector<Acao> legais = acoesLegais(v);
    if (std::find(legais.begin(), legais.end(), a) == legais.end())
        a = legais.front();
    const regras::Nivel pendente = FPartida.apostaAResponder();
    switch (a.tipo) {
    case Tipo::Carta:
        jogaCarta(Local, a.slot + 1, a.encoberta);
        return;
    case Tipo::Trucar:
    case Tipo::Aumentar: {
        const regras::Nivel n = regras::proximoNivel(pendente != regras::Nivel::Nenhum ? pendente : FPartida.nivel());
        envia(regras::comandoAposta(n));
        falaDaAcao(a.tipo);
        if (pendente != regras::Nivel::Nenhum)
            FPartida.aumenta(pendente);
        else
            FPartida.Truca();
        agenda();
        return;
    }
    case Tipo::Aceitar:
        envia(regras::comandoAceite(pendente));
        falaDaAcao(a.tipo);
        FPartida.aceita(pendente);
        agenda();
        return;
    case Tipo::Correr:
        envia(protocolo::comando(Comando::Correu));
        falaDaAcao(a.tipo);
        FPartida.Corre(Local);
        fimDeMao();
        return;
    }
}

void ParRobo::fimDeMao()
{
    ++FGeracao;
    ++FMaos;
    const TPartida::Pontuacao r = FPartida.CalculaCampeao();
    // The peer checks the whole deal with this copy's keys.
    if (FMaoJusta)
        if (const QString fim = FJusto->encerraMao(); !fim.isEmpty())
            envia(fim);
    const std::array<int, Equipes> pontos = FPartida.placar();
    const bool minha = r.equipe == equipeDe(Local);
    const QString quem = r.equipe == Ninguem ? QString() : minha ? FOpcoes.apelido : FApelidoOponente;
    QString resumo = QStringLiteral("Mão %1: ").arg(FMaos);
    resumo += quem.isEmpty() ? QStringLiteral("empate, ninguém pontua")
                             : QStringLiteral("%1 ganhou %2 ponto(s)%3").arg(quem).arg(r.pontos)
                                   .arg(FPartida.correu() ? QStringLiteral(" (o outro correu)") : QString());
    resumo += QStringLiteral(" — placar %1 x %2").arg(regras::placar(pontos[0]), regras::placar(pontos[1]));
    FJogador->fimDaMao(visaoDe(FPartida), FPartida.correu());
    if (FPartida.partidaAcabou())
        fala(pontos[equipeDe(Local)] >= regras::PontosPartida ? Conversa::Momento::PartidaGanha
                                                              : Conversa::Momento::PartidaPerdida);
    else if (minha && std::uniform_int_distribution<int>(0, 1)(FGerador) == 0)
        fala(Conversa::Momento::MaoGanha);
    emit maoEncerrada(resumo);
    if (FPartida.partidaAcabou()) {
        ++FPartidas;
        // What was learned of the opponent holds for one match.
        FJogador = std::make_unique<JogadorNivel>(FOpcoes.nivel, FGerador());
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
    if (FPartida.partidaAcabou()) {
        envia(protocolo::comando(Comando::ZeraPlacar));
        FPartida.zeraPlacar();
    }
    if (FPartida.placar() == std::array<int, Equipes>{})
        FRetomada->novaPartida();
    // Own cards first, as in the board's deal.
    FPartida.CarregaCartas();
    FPartida.comecaMao();
    FMaoJusta = FJusto && FRetomada->justo();
    if (FMaoJusta)
        envia(FJusto->comecaMao());
    else
        FPartida.daCartas(cartas::distribui(FSorteio));
    if (FPartida.corteLocal()) {
        FPartida.alternaCorte();
        quandoMaoJusta([this] {
            enviaDistribuicao(false);
            envia(protocolo::comando(Comando::CortoBaralho));
        });
    } else {
        FPartida.alternaCorte();
        FPartida.aguardaCorte();
        envia(protocolo::comando(Comando::CortaBaralho));
    }
}

void ParRobo::enviaDistribuicao(bool comMarcador)
{
    if (comMarcador)
        envia(protocolo::MarcaCorte);
    if (FMaoJusta) {
        // No card travels: the keys that open the client's own.
        FPartida.daMaoJusta({QString(), FJusto->minha(1), FJusto->minha(2), FJusto->minha(3)}, FJusto->tombo());
        envia(FJusto->chavesDoCliente());
    } else {
        for (int i = 1; i <= 3; ++i)
            envia(protocolo::comando(protocolo::doSlot(Comando::SuaCarta1, i), FPartida.carta(seguinte(Local), i)));
        for (int i = 1; i <= 3; ++i)
            envia(protocolo::comando(protocolo::doSlot(Comando::OpCarta1, i), FPartida.carta(Local, i)));
        envia(protocolo::comando(Comando::Tombo, FPartida.tombo()));
    }
    // After the client's cut the server leads; after its own, the client does.
    FPartida.zeraFlagsDaMao();
    FPartida.limpaVazas();
    FPartida.abreMao(comMarcador ? Local : seguinte(Local));
    comecaMao();
}

void ParRobo::quandoMaoJusta(std::function<void()> passo)
{
    // The client's announcement came after the hand began: the fair deal begins now.
    if (!FMaoJusta && FJusto && FRetomada->justo()) {
        FMaoJusta = true;
        envia(FJusto->comecaMao());
    }
    if (!FMaoJusta || FJusto->maoPronta())
        passo();
    else
        FAposJusto = std::move(passo);
}

void ParRobo::recebeJusto(const QString &comando)
{
    if (!FJusto || !FRetomada->justo())
        return;
    const TBaralhoJusto::Resposta r = FJusto->recebe(comando);
    for (const QString &c : r.envia)
        envia(c);
    switch (r.evento) {
    case TBaralhoJusto::Evento::Nenhum:
    case TBaralhoJusto::Evento::Conferida:
        return;
    case TBaralhoJusto::Evento::Trapaca:
        encerra(FJusto->erro());
        return;
    case TBaralhoJusto::Evento::CartaAberta:
        FPartida.revelaOponente(r.slot, FJusto->doAdversario(r.slot));
        return;
    case TBaralhoJusto::Evento::MaoPronta:
        break;
    }
    if (FPapel == protocolo::Papel::Servidor) {
        if (FAposJusto)
            std::exchange(FAposJusto, {})();
        return;
    }
    // The client's cards open where the deal used to arrive, and start the hand as its turned card did.
    FPartida.recebeMaoJusta({QString(), FJusto->minha(1), FJusto->minha(2), FJusto->minha(3)});
    if (!FPartida.admiteTombo(FJusto->tombo()))
        return;
    FMaoJusta = true;
    FPartida.recebeTombo(FJusto->tombo());
    FPartida.CarregaCartas();
    FPartida.abreMaoRecebida();
    comecaMao();
}

} // namespace robo
