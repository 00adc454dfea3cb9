#include "net/sessao.h"

#include "net/anuncio.h"
#include "net/arquivo.h"

#include <QDataStream>
#include <QIODevice>

#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>

using protocolo::Comando;
using protocolo::Papel;
using regras::Nivel;

const QString TSessao::RecusaOriginal = QStringLiteral(
    "O adversário não é uma cópia deste programa e não pode jogar protegido. Com a opção \"Jogar só protegido "
    "com cópias deste programa\" ligada, a conexão foi recusada.");
const QString TSessao::RecusaSemProtecao = QStringLiteral(
    "O adversário não ofereceu a linha privada e o baralho justo. Com a opção \"Jogar só protegido com cópias "
    "deste programa\" ligada, a conexão foi recusada.");

TSessao::TSessao(TJogadorSessao &jogador, cartas::Sorteio &sorteio, const Opcoes &opcoes, QObject *pai)
    : QObject(pai), FJogador(jogador), FSorteio(sorteio), FOpcoes(opcoes)
{
    FConexao = new TConexao(*this, [this] { return FPapel; }, this);
    // The card table, so that the first deal's names are known.
    FPartida.CarregaCartas();
    FRetomada = new TRetomada(*FConexao, this);
    FRetomada->defineOferece(opcoes.extensoes);
    FRetomada->defineOferecePrivado(opcoes.privado);
    FRetomada->defineOfereceJusto(opcoes.justo);
    FRetomada->defineOfereceRecibo(opcoes.recibo);
    if (opcoes.prazoRetomadaMs > 0)
        FRetomada->definePrazo(opcoes.prazoRetomadaMs);
    if (opcoes.rediscaMs > 0)
        FRetomada->defineRediscagem(opcoes.rediscaMs, opcoes.rediscaMs);
    if (opcoes.pulsoMs > 0 && opcoes.silencioMs > 0)
        FRetomada->definePulso(opcoes.pulsoMs, opcoes.silencioMs);
    FConexao->defineSoProtegido(opcoes.soProtegido);
    if (opcoes.retencaoMs > 0)
        FConexao->defineRetencao(opcoes.retencaoMs);
    ligaConexao();
    ligaRetomada();
    FRetomada->defineGravacao([this] { gravaArquivo(); });
    // A match that ends or is given up leaves no file.
    connect(this, &TSessao::desistiu, this, &TSessao::esqueceArquivo);
    connect(this, &TSessao::clienteSaiu, this, &TSessao::esqueceArquivo);
    connect(this, &TSessao::violada, this, &TSessao::esqueceArquivo);
    connect(this, &TSessao::erroCliente, this, &TSessao::esqueceArquivo);
    connect(this, &TSessao::saiuCliente, this, &TSessao::esqueceArquivo);
    connect(this, &TSessao::erroDoCliente, this, &TSessao::esqueceArquivo);
}

TSessao::~TSessao() = default;

void TSessao::defineSoProtegido(bool so)
{
    FOpcoes.soProtegido = so;
    FConexao->defineSoProtegido(so);
}

// Only protected: a peer that will not seal and deal fairly is refused as
// soon as that is known; nothing of ours after the announcement reached it in clear.
void TSessao::confereProtecao()
{
    const TRetomada &r = *FRetomada;
    if (!FOpcoes.soProtegido || !FConexao->identificado())
        return;
    const bool semProtecao = r.peerAnunciou() && !(r.peerPrivado() && r.peerJusto());
    if (!semProtecao && !(!r.peerAnunciou() && r.peerOriginal()))
        return;
    FRecusado = true;
    viola(semProtecao ? RecusaSemProtecao : RecusaOriginal);
}

Anuncio *TSessao::anuncio()
{
    if (!FAnuncio)
        FAnuncio = new Anuncio(this);
    return FAnuncio;
}

void TSessao::ligaConexao()
{
    connect(FConexao, &TConexao::conectando, this, &TSessao::conectando);
    connect(FConexao, &TConexao::conectou, this, [this] {
        emit conectou();
        // A card and the turn that follows it are small writes in a row: without
        // this the second waits for the peer's delayed acknowledgement.
        FConexao->cliente()->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        FConexao->enviaIdentificacao(FConexao->cliente());
        FRetomada->conectouDeVolta();
    });
    connect(FConexao, &TConexao::erroCliente, this, [this](QAbstractSocket::SocketError erro) {
        if (FRetomada->estado() == TRetomada::Estado::Aguardando) {
            FConexao->fechaCliente();
            emit tentativaFalhou();
            FRetomada->tentativaFalhou();
        } else if (!mantem(nullptr)) {
            avisaProvaDevida();
            emit erroCliente(erro);
        }
    });
    // Commands that came with the close are still played: the departure waits behind them.
    connect(FConexao, &TConexao::clienteSaiu, this, [this] {
        if (!mantem(nullptr)) {
            avisaProvaDevida();
            emit clienteSaiu();
        }
    });
    connect(FConexao, &TConexao::leituraCliente, this, [this] { FConexao->leCliente(false); });
    connect(FConexao, &TConexao::novoCliente, this, [this](QTcpSocket *s) {
        emit clienteChegou(s);
        FConexao->enviaIdentificacao(s);
    });
    connect(FConexao, &TConexao::erroDoCliente, this, [this](QTcpSocket *s, QAbstractSocket::SocketError erro) {
        if (!mantem(s)) {
            avisaProvaDevida();
            emit erroDoCliente(s, erro);
        }
    });
    connect(FConexao, &TConexao::saiuCliente, this, [this](QTcpSocket *s) {
        if (!mantem(s)) {
            avisaProvaDevida();
            emit saiuCliente(s);
        }
    });
    connect(FConexao, &TConexao::leituraServidor, this, [this](QTcpSocket *) { FConexao->leServidor(false); });
    connect(FConexao, &TConexao::linhaPrivada, this, &TSessao::protecao);
    connect(FConexao, &TConexao::linhaViolada, this, [this](const QString &mensagem) {
        // A rejoin bound to the last line whose keys do not agree: someone
        // without that line's secret; that connection is refused, the seat kept.
        if (FRetomada->estado() == TRetomada::Estado::Reatando && FConexao->linhaVinculada())
            mantem(servidor() ? FConexao->conexaoServidor() : nullptr);
        else
            viola(mensagem);
    });
    // The peer coming back on a new connection while the old one still looks alive.
    FConexao->defineAceitaAspirante([this] { return servidor() && FRetomada->aceitaAspirante(); });
    connect(FConexao, &TConexao::aspiranteChegou, this, [this] {
        FRetomada->aspiranteChegou();
        FRetratoAspirante = FApelidoAspirante = QString();
    });
    connect(FConexao, &TConexao::comandoDoAspirante, this, &TSessao::doAspirante);
    connect(FConexao, &TConexao::aspiranteAprovado, this, &TSessao::tomaAssento);
}

void TSessao::ligaRetomada()
{
    connect(FRetomada, &TRetomada::tempo, this, &TSessao::tempo);
    connect(FRetomada, &TRetomada::retomou, this, &TSessao::retomou);
    connect(FRetomada, &TRetomada::retomou, this, [this] {
        if (const QString c = FConexao->codigoPrivado(); !c.isEmpty() && !FConexao->linhaVinculada())
            emit codigoNovo(c);
    });
    connect(FRetomada, &TRetomada::recusou, this, &TSessao::recusa);
    connect(FRetomada, &TRetomada::desistiu, this, [this] {
        avisaProvaDevida();
        emit desistiu();
    });
    connect(FRetomada, &TRetomada::rediscar, this, &TSessao::redisca);
    connect(FRetomada, &TRetomada::anuncioDoPeer, this, &TSessao::confereProtecao);
    connect(FRetomada, &TRetomada::anuncioDoPeer, this, &TSessao::protecao);
}

void TSessao::disca(const enderecos::Servidor &alvo, quint16 porta)
{
    // A kept match is rejoined where it was played.
    if (!FRetomada->aguardando()) {
        FAlvo = alvo;
        FPorta = porta;
    }
    // A numeric address is never looked up; a name is, without blocking.
    if (FAlvo.tipo == enderecos::Tipo::Nome)
        FConexao->conecta(FAlvo.nome, FPorta);
    else
        FConexao->conecta(FAlvo.ip, FPorta);
}

void TSessao::redisca()
{
    if (!servidor() && FConexao->cliente()->state() == QAbstractSocket::UnconnectedState)
        disca(FAlvo, FPorta);
}

bool TSessao::mantem(QTcpSocket *socket)
{
    const bool jaEsperava = FRetomada->aguardando();
    if (!FRetomada->caiu(servidor()))
        return false;
    if (servidor()) {
        if (socket)
            FConexao->descarta(socket);
    } else {
        FConexao->fechaCliente();
    }
    FConexao->defineIdentificado(false);
    emit mantida(jaEsperava);
    return true;
}

// Server: nothing is written to the newcomer until it is known to be a copy
// of ours coming back; then it is greeted as any connection is. Its
// portrait and nickname wait for the seat.
void TSessao::doAspirante(const QByteArray &bytes)
{
    const QString comando = protocolo::decodifica(bytes);
    const QString perso = protocolo::literal(Comando::Perso), apelido = protocolo::literal(Comando::Apelido);
    if (FRetomada->aspiranteSaudado() && comando.startsWith(perso)) {
        FRetratoAspirante = comando.mid(perso.size());
    } else if (FRetomada->aspiranteSaudado() && comando.startsWith(apelido)) {
        FApelidoAspirante = comando.mid(apelido.size());
    } else if (FRetomada->doAspirante(comando)) {
        FConexao->enviaAspirante(protocolo::identificacao());
        FConexao->enviaAspirante(protocolo::comando(Comando::Perso, QString::number(FRetrato)));
        FConexao->enviaAspirante(protocolo::comando(Comando::Apelido, FApelido));
        FRetomada->saudaAspirante();
    }
}

// Server: the newcomer proved it is the peer; the seat moves to it at once.
void TSessao::tomaAssento()
{
    if (!FRetomada->temPartida()) {
        // The match ended meanwhile: the old connection goes as any would.
        FConexao->recusaAspirante();
        if (QTcpSocket *s = FConexao->conexaoServidor(); s && !mantem(s))
            emit saiuCliente(s);
        return;
    }
    // The board keeps what it showed, as across any rejoin.
    emit mantida(FRetomada->aguardando());
    FConexao->assumeAspirante();
    FConexao->defineIdentificado(true);
    if (!FRetratoAspirante.isNull())
        recebeRetrato(std::exchange(FRetratoAspirante, QString()));
    if (!FApelidoAspirante.isNull())
        recebeApelido(std::exchange(FApelidoAspirante, QString()));
    FRetomada->assumiuAspirante();
}

// Server: the new connection may not take the seat; the match keeps waiting.
void TSessao::recusa()
{
    FConexao->defineIdentificado(false);
    if (QTcpSocket *s = FConexao->conexaoServidor())
        FConexao->descarta(s);
    emit recusada();
}

void TSessao::anula()
{
    FConexao->anula();
    FPartida.anula();
    FMaoJusta = FSorteioAdiado = FCortePendente = FCorteProprio = false;
    FAposJusto = {};
}

void TSessao::encerra()
{
    FRetomada->encerra();
    esqueceArquivo();
}

// A peer gone for good in the middle of a deal step it owes: said once.
void TSessao::avisaProvaDevida()
{
    if (!FJusto)
        return;
    const QString devido = FJusto->devido();
    FJusto.reset();
    FMaoJusta = false;
    FAposJusto = {};
    if (!devido.isEmpty())
        emit semProva(QStringLiteral("O adversário saiu sem provar a mão: ") + devido);
}

void TSessao::viola(const QString &mensagem)
{
    FRetomada->encerra();
    emit violada(mensagem);
}

void TSessao::envia(const QString &texto)
{
    envia(QStringList{texto});
}

void TSessao::envia(const QStringList &textos)
{
    if (FEscuta)
        for (const QString &t : textos)
            FEscuta(t);
    FRetomada->envia(textos);
}

void TSessao::enviaChat(const QString &texto)
{
    // The client's lines travel with the mark of its own memo.
    envia(protocolo::comando(Comando::Chat1, (servidor() ? QString() : QStringLiteral("> ")) + texto));
}

// What was received is saved with the next command sent: a file behind on it
// asks the peer for those commands again, and plays them again. One whose
// handling sent something is saved again once it is done, so that the file
// never counts it half played.
void TSessao::recebeComando(Papel papel, const QByteArray &comando)
{
    const quint64 antes = FGravacoes;
    despacha(papel, protocolo::decodifica(comando));
    if (FGravacoes != antes)
        gravaArquivo();
    FRetomada->reciboDevido();
}

void TSessao::falhou(const QString &mensagem)
{
    FJogador.falhou(mensagem);
}

void TSessao::descartado(Papel, const QByteArray &comando)
{
    if (FConexao->identificado())
        FRetomada->descartado(protocolo::decodifica(comando));
}

void TSessao::antesDeEvento()
{
    FJogador.antesDeEvento();
}

void TSessao::depoisDeComando()
{
    FJogador.depoisDeComando();
}

void TSessao::fimDeFatia()
{
    FJogador.fimDeFatia();
}

void TSessao::despacha(Papel papel, const QString &comando)
{
    if (!FConexao->identificado()) {
        if (protocolo::ehIdentificacao(comando))
            identifica();
        else
            estranho();
        return;
    }
    if (!FRetomada->recebe(servidor(), comando) || FRecusado)
        return;
    if (TBaralhoJusto::ehComando(comando)) {
        FJogador.antesDoComando();
        recebeJusto(comando);
        return;
    }
    const protocolo::Correspondencia c = protocolo::despacha(papel, comando);
    if (c.comando == Comando::Chat1) {
        FJogador.chatDoPeer(c.carga);
        return;
    }
    FJogador.antesDoComando();
    if (despachaCarta(c) || despachaAposta(c))
        return;
    despachaMao(c);
}

// The cards: dealt, turned, played.
bool TSessao::despachaCarta(const protocolo::Correspondencia &c)
{
    switch (c.comando) {
    case Comando::SuaCarta1:
    case Comando::SuaCarta2:
    case Comando::SuaCarta3:
        recebeCarta(true, protocolo::slotDe(Comando::SuaCarta1, c.comando), c.carga);
        return true;
    case Comando::OpCarta1:
    case Comando::OpCarta2:
    case Comando::OpCarta3:
        recebeCarta(false, protocolo::slotDe(Comando::OpCarta1, c.comando), c.carga);
        return true;
    case Comando::Tombo:
        // Between copies of the fair deal the turned card opens by its keys.
        if (!FRetomada->exigeJusto())
            recebeTombo(c.carga, false);
        return true;
    case Comando::JogaCarta1:
    case Comando::JogaCarta2:
    case Comando::JogaCarta3:
        // The card named must be the one dealt to that slot.
        jogaOponente(protocolo::slotDe(Comando::JogaCarta1, c.comando), false, c.carga);
        return true;
    case Comando::EncobreCt1:
    case Comando::EncobreCt2:
    case Comando::EncobreCt3:
        jogaOponente(protocolo::slotDe(Comando::EncobreCt1, c.comando), true, {});
        return true;
    default:
        return false;
    }
}

bool TSessao::despachaAposta(const protocolo::Correspondencia &c)
{
    switch (c.comando) {
    case Comando::Truco:
    case Comando::Seis:
    case Comando::Nove:
    case Comando::Doze:
        recebeAposta(Nivel(protocolo::slotDe(Comando::Truco, c.comando)));
        return true;
    case Comando::AceitoTruco:
    case Comando::AceitoSeis:
    case Comando::AceitoNove:
    case Comando::AceitoDoze:
        recebeAceite(Nivel(protocolo::slotDe(Comando::AceitoTruco, c.comando)));
        return true;
    case Comando::Correu:
        if (FPartida.maoEmJogo() && FPartida.Corre(seguinte(Local)))
            FJogador.correuPeer();
        return true;
    default:
        return false;
    }
}

// The names, the score, the cut and the turn.
void TSessao::despachaMao(const protocolo::Correspondencia &c)
{
    switch (c.comando) {
    case Comando::Perso:
        recebeRetrato(c.carga);
        break;
    case Comando::Apelido:
        recebeApelido(c.carga);
        break;
    case Comando::ZeraPlacar:
        if (FPartida.podeZerarPlacar() != Recusa::Aceita)
            break;
        FPartida.zeraPlacar();
        FJogador.placarZerado();
        break;
    case Comando::CortaBaralho:
        recebeCortaBaralho();
        break;
    case Comando::CortoBaralho:
        recebeCortoBaralho();
        break;
    case Comando::SuaVez:
        if (FPartida.aceitaSuaVez())
            FJogador.suaVez();
        break;
    default:
        break;
    }
}

void TSessao::identifica()
{
    FConexao->defineIdentificado(true);
    FRecusado = false;
    const bool retomando = FRetomada->aguardando();
    envia(protocolo::comando(Comando::Perso, QString::number(FRetrato)));
    envia(protocolo::comando(Comando::Apelido, FApelido));
    if (!retomando || !FJusto) {
        FJusto = std::make_unique<TBaralhoJusto>(servidor());
        if (FOpcoes.embaralhamento)
            FJusto->defineEmbaralhamento(FOpcoes.embaralhamento);
        if (FOpcoes.adulteraJusto)
            FJusto->defineAdulteracao(FOpcoes.adulteraJusto);
        FMaoJusta = false;
        FAposJusto = {};
    }
    FRetomada->identificou(servidor());
    FJogador.identificou(retomando);
}

// A seat kept for the peer is not given up for a stranger.
void TSessao::estranho()
{
    if (!FRetomada->aguardando())
        emit semIdentificacao();
    else if (servidor())
        recusa();
    else
        mantem(nullptr);
}

void TSessao::recebeApelido(const QString &carga)
{
    FApelidoOponente = protocolo::apelidoAteNulo(carga);
    // Winners are recorded by nickname, so the two names must differ.
    if (FApelidoOponente == FApelido)
        FApelidoOponente += QLatin1Char('_');
    FJogador.apelidoDoPeer();
}

void TSessao::recebeRetrato(const QString &carga)
{
    static const QRegularExpression decimal(QStringLiteral("^[0-9]{1,10}$"));
    if (!decimal.match(carga).hasMatch())
        return;
    bool ok = false;
    const quint32 numero = carga.toUInt(&ok);
    if (!ok)
        return;
    FRetratoOponente = numero;
    FJogador.retratoDoPeer(numero);
}

void TSessao::recebeCarta(bool propria, int slot, const QString &carga)
{
    // Between copies of the fair deal no card travels in clear; only the 40
    // names of the deck are taken, and only between hands.
    if (FRetomada->exigeJusto() || FPartida.podeReceberCarta(carga) != Recusa::Aceita)
        return;
    FPartida.recebeCarta(propria, slot, carga);
}

// Client: the turned card starts the hand; whoever did not cut leads.
void TSessao::recebeTombo(const QString &tombo, bool justa)
{
    if (!FPartida.admiteTombo(tombo))
        return;
    FMaoJusta = justa;
    FCortePendente = false;
    FPartida.recebeTombo(tombo);
    FJogador.maoChegou();
    FPartida.CarregaCartas();
    FPartida.abreMaoRecebida();
    // Each hand is saved as it opens.
    gravaArquivo();
    FJogador.maoRecebida();
}

void TSessao::recebeCortaBaralho()
{
    if (!FJogador.podeCortar() || FPartida.podePedirCorte() != Recusa::Aceita)
        return;
    FCortePendente = true;
    FJogador.cortePedido();
}

void TSessao::corta()
{
    FPartida.cortou();
    FCortePendente = false;
    envia(protocolo::comando(Comando::CortoBaralho));
}

void TSessao::recebeCortoBaralho()
{
    if (servidor()) {
        // Only the cut the server asked for continues a hand.
        if (FPartida.podeReceberCorte() != Recusa::Aceita)
            return;
        FPartida.recebeCorte();
        quandoMaoJusta(true);
        return;
    }
    // Client: the server cut, so the client leads the hand it has just dealt.
    if (FPartida.podeLiberarCorte() != Recusa::Aceita)
        return;
    FPartida.liberaCorte();
    FJogador.corteLiberado();
}

void TSessao::jogaOponente(int slot, bool encoberta, const QString &nome)
{
    const Assento oponente = seguinte(Local);
    const Recusa recusa = FPartida.podeJogar(oponente, slot, encoberta, nome);
    // Under the fair deal a card face up is the one its key opened, named exactly.
    if (FMaoJusta && !encoberta && (recusa == Recusa::Aceita || recusa == Recusa::CartaAlheia)
        && (FPartida.carta(oponente, slot).isEmpty() || nome != FPartida.carta(oponente, slot))) {
        viola(QStringLiteral("O adversário jogou uma carta que não recebeu."));
        return;
    }
    if (recusa != Recusa::Aceita)
        return;
    FPartida.marcaJogada(oponente, slot, encoberta);
    FJogador.cartaDoPeer(slot, encoberta);
}

void TSessao::recebeAposta(Nivel n)
{
    // A raise answers only within a hand, one at a time, and only as the ladder allows.
    if (!FJogador.podeResponder() || FPartida.podeApostar(seguinte(Local), n) != Recusa::Aceita)
        return;
    const bool sobreANossa = FPartida.aguardaResposta();
    FPartida.recebeAposta(n);
    FJogador.apostaRecebida(n, sobreANossa);
}

void TSessao::recebeAceite(Nivel n)
{
    if (FPartida.podeAceitar(n) != Recusa::Aceita)
        return;
    const bool devolveVez = FPartida.recebeAceite(n);
    FJogador.aceiteRecebido(n, devolveVez);
}

void TSessao::recebeJusto(const QString &comando)
{
    if (!FJusto || !FRetomada->justo())
        return;
    const TBaralhoJusto::Resposta r = FJusto->recebe(comando);
    for (const QString &c : r.envia)
        envia(c);
    switch (r.evento) {
    case TBaralhoJusto::Evento::Nenhum:
        break;
    case TBaralhoJusto::Evento::Trapaca:
        viola(FJusto->erro());
        break;
    case TBaralhoJusto::Evento::MaoPronta:
        maoJustaPronta();
        break;
    case TBaralhoJusto::Evento::CartaAberta:
        FPartida.revelaOponente(r.slot, FJusto->doAdversario(r.slot));
        break;
    }
}

void TSessao::maoJustaPronta()
{
    if (servidor()) {
        // A step begun for an earlier connection does not run on this one.
        if (FAposJusto && FConexaoAposJusto == FConexao->geracao()) {
            FPartida.daMaoJusta({QString(), FJusto->minha(1), FJusto->minha(2), FJusto->minha(3)}, FJusto->tombo());
            std::exchange(FAposJusto, {})();
        }
        return;
    }
    // The client's cards open where the deal used to arrive, and start the hand as its turned card did.
    FPartida.recebeMaoJusta({QString(), FJusto->minha(1), FJusto->minha(2), FJusto->minha(3)});
    recebeTombo(FJusto->tombo(), true);
}

void TSessao::quandoMaoJusta(bool corteDoPeer)
{
    std::function<void()> passo = [this, corteDoPeer] { distribui(corteDoPeer); };
    FAposJustoCorteDoPeer = corteDoPeer;
    const bool adiado = std::exchange(FSorteioAdiado, false);
    if (!FMaoJusta && FJusto && FRetomada->justo()) {
        // The client's announcement came after the hand began: the fair deal begins now.
        FMaoJusta = true;
        envia(FJusto->comecaMao());
    } else if (adiado) {
        FPartida.SorteaCartas(FSorteio);
    }
    if (!FMaoJusta || FJusto->maoPronta()) {
        if (FMaoJusta)
            FPartida.daMaoJusta({QString(), FJusto->minha(1), FJusto->minha(2), FJusto->minha(3)}, FJusto->tombo());
        passo();
        return;
    }
    FAposJusto = std::move(passo);
    FConexaoAposJusto = FConexao->geracao();
}

bool TSessao::comecaMao()
{
    if (FPartida.partidaAcabou()) {
        FPartida.zeraPlacar();
        envia(protocolo::comando(Comando::ZeraPlacar));
    }
    if (FPartida.placar() == std::array<int, Equipes>{})
        FRetomada->novaPartida();
    FPartida.CarregaCartas();
    FPartida.comecaMao();
    FMaoJusta = FJusto && FRetomada->justo();
    // A copy of ours whose announcement is still on its way may yet ask for
    // the fair deal: the cards are drawn when they are dealt.
    FSorteioAdiado = !FMaoJusta && FJusto && FRetomada->ofereceJusto() && !FRetomada->peerAnunciou()
                     && !FRetomada->peerOriginal();
    if (!FMaoJusta && !FSorteioAdiado)
        FPartida.SorteaCartas(FSorteio);
    FPartida.zeraFlagsDaMao();
    FPartida.limpaVazas();
    const bool proprio = FPartida.corteLocal();
    FPartida.alternaCorte();
    FCorteProprio = proprio;
    if (!proprio)
        FPartida.aguardaCorte();
    // Both copies shuffle while the cut goes on; the cards open after it.
    // The hand stands whole before its commands go, and they are saved
    // together: a copy started again never begins it a second time.
    QStringList comandos;
    if (FMaoJusta)
        comandos << FJusto->comecaMao();
    if (!proprio)
        comandos << protocolo::comando(Comando::CortaBaralho);
    envia(comandos);
    gravaArquivo();
    return proprio;
}

void TSessao::corteProprio()
{
    FCorteProprio = false;
    quandoMaoJusta(false);
}

// Server: whoever did not cut leads.
void TSessao::distribui(bool corteDoPeer)
{
    FJogador.antesDeDistribuir(corteDoPeer);
    if (corteDoPeer) {
        FPartida.zeraFlagsDaMao();
        FPartida.abreMao(Local);
        envia(protocolo::MarcaCorte);
        enviaDistribuicao();
    } else {
        FPartida.abreMao(seguinte(Local));
        enviaDistribuicao();
        envia(protocolo::comando(Comando::CortoBaralho));
    }
    FJogador.distribuiu(corteDoPeer);
}

void TSessao::enviaDistribuicao()
{
    // The fair deal sends no card: the keys that open the client's own.
    if (FMaoJusta) {
        if (const QString chaves = FJusto->chavesDoCliente(); !chaves.isEmpty())
            envia(chaves);
        return;
    }
    for (int i = 1; i <= 3; ++i)
        envia(protocolo::comando(protocolo::doSlot(Comando::SuaCarta1, i), FPartida.carta(seguinte(Local), i)));
    for (int i = 1; i <= 3; ++i)
        envia(protocolo::comando(protocolo::doSlot(Comando::OpCarta1, i), FPartida.carta(Local, i)));
    envia(protocolo::comando(Comando::Tombo, FPartida.tombo()));
}

void TSessao::jogaPropria(int slot, bool encoberta)
{
    FPartida.marcaJogada(Local, slot, encoberta);
    if (encoberta) {
        envia(protocolo::comando(protocolo::doSlot(Comando::EncobreCt1, slot)));
        return;
    }
    // The key that opens the card for the peer goes just before it.
    if (FMaoJusta)
        envia(FJusto->abreCarta(slot));
    envia(protocolo::comando(protocolo::doSlot(Comando::JogaCarta1, slot), FPartida.carta(Local, slot)));
}

TPartida::Posicao TSessao::poe(const QString &carta, const QString &jogador, bool proprio)
{
    FPartida.poeCarta(carta, jogador, proprio);
    const TPartida::Posicao p = FPartida.CalcPosicao();
    // After an own first card, and to the peer whenever it took the trick
    // (it counts on that one even when its own second card took it).
    if ((!p.fechou && p.passaVez) || (p.fechou && !p.peloEmpate && p.vencedor == regras::Lado::Oponente))
        envia(protocolo::comando(Comando::SuaVez));
    // The card on the table and the turn after it, whether or not a command went.
    gravaArquivo();
    return p;
}

TPartida::Pontuacao TSessao::pontua()
{
    const TPartida::Pontuacao p = FPartida.CalculaCampeao();
    gravaArquivo();
    return p;
}

Nivel TSessao::truca()
{
    const Nivel n = FPartida.Truca();
    if (n != Nivel::Nenhum)
        envia(regras::comandoAposta(n));
    return n;
}

bool TSessao::aceita(Nivel n)
{
    const bool devolveVez = FPartida.aceita(n);
    envia(regras::comandoAceite(n));
    return devolveVez;
}

void TSessao::aumenta(Nivel n)
{
    FPartida.aumenta(n);
    envia(regras::comandoAposta(regras::proximoNivel(n)));
}

bool TSessao::corre()
{
    if (!FPartida.maoEmJogo())
        return false;
    const bool correu = FPartida.Corre(Local);
    envia(protocolo::comando(Comando::Correu));
    return correu;
}

namespace {
constexpr quint8 VersaoGuarda = 1;
// In the deal pending field: the hand is begun and the server's own cut is owed.
constexpr quint8 CorteProprioDevido = 3;
}

QByteArray TSessao::guarda() const
{
    QByteArray dados;
    QDataStream d(&dados, QIODevice::WriteOnly);
    d.setVersion(QDataStream::Qt_6_4);
    d << VersaoGuarda << servidor() << FApelidoOponente << FRetratoOponente << quint8(FAlvo.tipo)
      << FAlvo.ip.toString() << FAlvo.nome << FPorta << FMaoJusta
      << quint8(FAposJusto ? 1 + FAposJustoCorteDoPeer : FCorteProprio ? CorteProprioDevido : 0)
      << FCortePendente << FPartida.guarda() << FRetomada->guarda() << (FJusto ? FJusto->guarda() : QByteArray());
    return dados;
}

bool TSessao::recupera(const QByteArray &dados)
{
    QDataStream d(dados);
    d.setVersion(QDataStream::Qt_6_4);
    quint8 versao = 0, tipo = 0, passo = 0;
    bool ehServidor = false, maoJusta = false, cortePendente = false;
    QString apelido, ip, nome;
    quint32 retrato = 0;
    quint16 porta = 0;
    QByteArray partida, retomada, justo;
    d >> versao >> ehServidor >> apelido >> retrato >> tipo >> ip >> nome >> porta >> maoJusta >> passo
      >> cortePendente >> partida >> retomada >> justo;
    if (versao != VersaoGuarda || d.status() != QDataStream::Ok || !d.atEnd() || passo > CorteProprioDevido
        || (passo > 0 && !ehServidor)
        || tipo > quint8(enderecos::Tipo::Nome) || (!ehServidor && (tipo == 0 || porta == 0)))
        return false;
    TPartida p;
    auto j = std::make_unique<TBaralhoJusto>(ehServidor);
    if (FOpcoes.embaralhamento)
        j->defineEmbaralhamento(FOpcoes.embaralhamento);
    if (FOpcoes.adulteraJusto)
        j->defineAdulteracao(FOpcoes.adulteraJusto);
    if (!p.recupera(partida) || (!justo.isEmpty() && !j->recupera(justo)) || !FRetomada->recupera(retomada, ehServidor))
        return false;
    FPapel = ehServidor ? Papel::Servidor : Papel::Cliente;
    FApelidoOponente = apelido;
    FRetratoOponente = retrato;
    FAlvo = {enderecos::Tipo(tipo), QHostAddress(ip), nome};
    FPorta = porta;
    FPartida = std::move(p);
    FJusto = std::move(j);
    FMaoJusta = maoJusta;
    FCortePendente = cortePendente;
    FSorteioAdiado = false;
    FAposJusto = {};
    FCorteProprio = passo == CorteProprioDevido;
    if (passo == 1 || passo == 2) {
        FAposJustoCorteDoPeer = passo == 2;
        FAposJusto = [this, corteDoPeer = passo == 2] { distribui(corteDoPeer); };
        FConexaoAposJusto = FConexao->geracao();
    }
    return true;
}

QString TSessao::apelidoGravado(const QByteArray &dados)
{
    QDataStream d(dados);
    d.setVersion(QDataStream::Qt_6_4);
    quint8 versao = 0;
    bool ehServidor = false;
    QString apelido;
    d >> versao >> ehServidor >> apelido;
    return versao == VersaoGuarda && d.status() == QDataStream::Ok ? apelido : QString();
}

void TSessao::volta()
{
    if (!servidor() && FRetomada->aguardando())
        disca(FAlvo, FPorta);
}

void TSessao::gravaArquivo()
{
    if (FArquivo.isEmpty())
        return;
    ++FGravacoes;
    if (!FRetomada->temPartida() || FPartida.partidaAcabou())
        arquivo::apaga(FArquivo);
    else
        arquivo::grava(FArquivo, guarda());
}

void TSessao::esqueceArquivo()
{
    arquivo::apaga(FArquivo);
}
