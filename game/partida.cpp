#include "game/partida.h"

#include <QDataStream>
#include <QIODevice>
#include <QStringList>
#include <type_traits>
#include <algorithm>
#include <utility>

using regras::Lado;
using regras::Nivel;

TPartida::TPartida()
{
    FNomeCarta.fill({});
}

void TPartida::CarregaCartas()
{
    cartas::carregaTabela(FNomeCarta, FValorCarta);
}

// The manilhas depend on the turned card, so FTombo must be set before this runs.
void TPartida::AtribuiManilhas()
{
    cartas::atribuiManilhas(FNomeCarta, FValorCarta, FTombo);
}

int TPartida::LocalizaCarta(const QString &nome, bool exato) const
{
    return cartas::localizaCarta(FNomeCarta, nome, exato);
}

bool TPartida::cartaDoBaralho(const QString &nome) const
{
    const int indice = LocalizaCarta(nome, true);
    return indice >= 1 && indice <= cartas::TotalCartas;
}

std::uint8_t TPartida::forca(const QString &nome) const
{
    return cartas::forca(FNomeCarta, FValorCarta, nome);
}

bool TPartida::maoDeOnze() const
{
    return regras::maoDeOnze(regras::placar(FPontos[0]), regras::placar(FPontos[1]));
}

bool TPartida::partidaAcabou() const
{
    for (int p : FPontos) {
        if (p >= regras::PontosPartida)
            return true;
    }
    return false;
}

void TPartida::zeraPlacar()
{
    FPontos.fill(0);
    FNumeroMao = 0;
}

Recusa TPartida::podeZerarPlacar() const
{
    return FMaoEmJogo ? Recusa::MaoEmCurso : Recusa::Aceita;
}

// Clears the table and any raise in the air, but not the ladder flags, which zeraFlagsDaMao()
// resets. FSuaVezAtrasadas is kept on purpose, since late turn messages may still arrive in the
// new hand.
void TPartida::comecaMao()
{
    FVazas = {};
    FResultadoMao = Lado::Nenhum;
    FJogou = {};
    FNPostas = 0;
    FMaoEmJogo = false;
    FAguardandoCorte = false;
    FVez = Ninguem;
    FApostaPendente = Nivel::Nenhum;
    FQuemApostou = Ninguem;
    ++FGeracaoMao;
}

void TPartida::zeraFlagsDaMao()
{
    FEncobrir = FTrucando = FCorreu = false;
    FNivel = Nivel::Nenhum;
    FJaTrucou = {};
    FFugiuDe = Nivel::Nenhum;
}

// Drops what belongs to the connection: turn messages still owed, a half-received deal and a cut
// already made. Ending the hand itself is the work of encerraSemPontos().
void TPartida::anula()
{
    FSuaVezAtrasadas = 0;
    FCartasRecebidas = 0;
    FCortou = false;
}

void TPartida::encerraSemPontos()
{
    FMaoEmJogo = false;
    FVez = Ninguem;
    ++FGeracaoMao;
}

void TPartida::SorteaCartas(cartas::Sorteio &sorteio)
{
    sorteio.semeia();
    daCartas(cartas::distribui(sorteio));
}

// The draw alternates between the players: d[0], d[2] and d[4] are our slots 1 to 3, d[1], d[3]
// and d[5] the opponent's, and d[6] is the turned card.
void TPartida::daCartas(const cartas::Distribuicao &d)
{
    for (int i = 1; i <= 3; ++i) {
        FMinhasCartas[i] = FNomeCarta[d[2 * (i - 1)]];
        FCartasOponente[i] = FNomeCarta[d[2 * (i - 1) + 1]];
    }
    FTombo = FNomeCarta[d[6]];
}

void TPartida::daMaoJusta(const std::array<QString, 4> &minhas, const QString &tombo)
{
    FMinhasCartas = minhas;
    // The opponent's slots stay empty until revelaOponente() fills each one.
    FCartasOponente = {};
    FTombo = tombo;
}

void TPartida::recebeMaoJusta(const std::array<QString, 4> &minhas)
{
    FMinhasRecebidas = minhas;
    FOponenteRecebidas = {};
    // Bits 1 to 3 mark the three own slots as dealt, which podeReceberTombo() requires before it
    // takes the turned card.
    FCartasRecebidas = 0b1110;
}

void TPartida::abreMao(Assento lider)
{
    FJogada = 1;
    FRodada = 1;
    // From the plain table: a match restored between hands holds the last hand's manilhas.
    CarregaCartas();
    AtribuiManilhas();
    FMaoEmJogo = true;
    FVez = lider;
    ++FNumeroMao;
}

Recusa TPartida::podeReceberCorte() const
{
    return FAguardandoCorte ? Recusa::Aceita : Recusa::CorteForaDeLugar;
}

Recusa TPartida::podeReceberCarta(const QString &nome) const
{
    if (!cartaDoBaralho(nome))
        return Recusa::ForaDoBaralho;
    return FMaoEmJogo ? Recusa::MaoEmCurso : Recusa::Aceita;
}

// Cards gather in the receiving arrays, so the hand in use is untouched until recebeTombo() copies
// them over. Slots run from 1 to 3; slot 2 sets bit 0b0100. The opponent's cards are not counted,
// as a fair deal leaves them unknown.
void TPartida::recebeCarta(bool propria, int slot, const QString &nome)
{
    (propria ? FMinhasRecebidas : FOponenteRecebidas)[slot] = nome;
    if (propria)
        FCartasRecebidas |= quint8(1u << slot);
}

Recusa TPartida::podeReceberTombo(const QString &nome) const
{
    if (!cartaDoBaralho(nome))
        return Recusa::ForaDoBaralho;
    if (FMaoEmJogo)
        return Recusa::MaoEmCurso;
    // The turned card starts the hand of the own three cards dealt before it, and of no others.
    constexpr quint8 TresCartas = 0b1110;
    if (FCartasRecebidas != TresCartas)
        return Recusa::CartasFaltando;
    // Seven different cards; a slot never dealt stays empty.
    QStringList vistas{nome};
    for (const auto *mao : {&FMinhasRecebidas, &FOponenteRecebidas}) {
        for (int i = 1; i <= 3; ++i) {
            const QString &c = (*mao)[i];
            if (c.isEmpty())
                continue;
            if (vistas.contains(c))
                return Recusa::Distribuicao;
            vistas << c;
        }
    }
    return Recusa::Aceita;
}

// Only a wrong or repeated card throws the received cards away. A turned card that comes too early
// or during a hand is refused with the cards received so far kept.
bool TPartida::admiteTombo(const QString &nome)
{
    switch (podeReceberTombo(nome)) {
    case Recusa::Aceita:
        return true;
    case Recusa::Distribuicao:
        descartaDistribuicao();
        return false;
    default:
        return false;
    }
}

void TPartida::descartaDistribuicao()
{
    FMinhasRecebidas = FMinhasCartas;
    FOponenteRecebidas = FCartasOponente;
    FCartasRecebidas = 0;
}

// The bits are cleared so that the next turned card needs three newly dealt cards. comecaMao()
// leaves FMaoEmJogo false, so no card can be played until abreMaoRecebida().
void TPartida::recebeTombo(const QString &nome)
{
    FMinhasCartas = FMinhasRecebidas;
    FCartasOponente = FOponenteRecebidas;
    FCartasRecebidas = 0;
    FTombo = nome;
    comecaMao();
}

void TPartida::abreMaoRecebida()
{
    FJogada = 1;
    FRodada = 1;
    FJoguei = false;
    AtribuiManilhas();
    FAmarrou = false;
    zeraFlagsDaMao();
    FMaoEmJogo = true;
    ++FNumeroMao;
    // Whoever cut does not lead; the server's cut is announced after the deal.
    FVez = FCortou ? seguinte(Local) : Ninguem;
    // The cut counts for one hand only; left set, it would make podePedirCorte() refuse the next
    // request.
    FCortou = false;
}

Recusa TPartida::podePedirCorte() const
{
    if (FMaoEmJogo)
        return Recusa::MaoEmCurso;
    return FCortou ? Recusa::CorteForaDeLugar : Recusa::Aceita;
}

Recusa TPartida::podeLiberarCorte() const
{
    // Only the server's cut of a hand just dealt gives us the lead.
    if (!FMaoEmJogo || FJogada != 1 || FRodada != 1 || FVez != Ninguem)
        return Recusa::CorteForaDeLugar;
    return Recusa::Aceita;
}

// Looks only at the hand and the slot. Turn, pending raise and face-down rules are checked by
// podeJogar().
bool TPartida::podeJogarPropria(int slot) const
{
    return FMaoEmJogo && !FJogou[Local][slot];
}

Recusa TPartida::podeJogar(Assento quem, int slot, bool encoberta, const QString &nome) const
{
    // A card that cannot apply (no hand under way, that card already down,
    // a fourth trick) is ignored, so a peer never pushes the table past the hand.
    if (!FMaoEmJogo || FRodada > 3)
        return Recusa::SemMao;
    if (FJogou[quem][slot])
        return Recusa::CartaJogada;
    // Nobody plays while a raise waits for its answer.
    if (FVez != quem || FApostaPendente != Nivel::Nenhum)
        return Recusa::ForaDaVez;
    if (encoberta && FRodada == 1)
        return Recusa::EncobertaNaPrimeira;
    // The name after the command is not needed; one of the deck's other cards is a lie.
    if (!encoberta && cartaDoBaralho(nome) && nome != carta(quem, slot))
        return Recusa::CartaAlheia;
    return Recusa::Aceita;
}

void TPartida::marcaJogada(Assento quem, int slot, bool encoberta)
{
    FJogou[quem][slot] = true;
    // Six places hold three cards from each of the two seats; the bound keeps the list from being
    // written past its end.
    if (FNPostas < int(FPostas.size()))
        FPostas[FNPostas++] = {quem, slot, encoberta};
    FJoguei = quem == Local;
}

// FJogada is still 1 or 2 here, the place of this card in the trick. CalcPosicao() advances it, so
// the card must be stored first.
void TPartida::poeCarta(const QString &carta, const QString &jogador, bool proprio)
{
    FMesa[FJogada] = {carta, jogador, proprio};
}

const QString &TPartida::carta(Assento quem, int slot) const
{
    return (quem == Local ? FMinhasCartas : FCartasOponente)[slot];
}

// Runs once after each card is put down. The first card of a trick only passes the turn; the
// second closes the trick, finds its winner and may decide the hand.
TPartida::Posicao TPartida::CalcPosicao()
{
    Posicao p;
    ++FJogada;
    if (FJogada == 2) {
        FVez = seguinte(donoDe(FMesa[1]));
        // marcaJogada() left FJoguei true if the card was ours. Clearing it lets aceitaSuaVez()
        // accept the peer's next turn message.
        if (FJoguei) {
            p.passaVez = true;
            FJoguei = false;
        }
        return p;
    }

    FJogada = 1;
    p.fechou = true;
    const auto lado = [](const TJogadaMesa &m) { return m.Proprio ? Lado::Proprio : Lado::Oponente; };
    p.vencedor = regras::vencedorVaza(forca(FMesa[1].Carta), lado(FMesa[1]), forca(FMesa[2].Carta), lado(FMesa[2]));
    p.liderEraProprio = FMesa[1].Proprio;
    // Needs FRodada before it advances: trick 1 is stored in FVazas[0]. FAmarrou carries an
    // earlier tie into this decision.
    const regras::Desfecho d = regras::fechaVaza(FRodada, p.vencedor, FVazas, FAmarrou);
    FAmarrou = d.amarrou;
    FVazas[FRodada - 1] = d.vaza;

    // The tie rule ends the hand at once, so FRodada stays on the deciding trick and nobody gets
    // the turn.
    if (d.peloEmpate) {
        p.peloEmpate = true;
        p.mao = d.mao;
        FResultadoMao = d.mao;
        FVez = Ninguem;
        return p;
    }

    // The loser of every trick we take answers "SuaVez;", but we take the
    // turn ourselves here; that message may come after our next card, when
    // it would hand us the turn a second time.
    if (p.vencedor == Lado::Proprio)
        ++FSuaVezAtrasadas;
    // Whoever led a tied trick leads again.
    FVez = p.vencedor == Lado::Proprio   ? Local
         : p.vencedor == Lado::Oponente ? seguinte(Local)
                                         : donoDe(FMesa[1]);
    // After the third trick this reaches 4, which podeJogar() refuses as past the hand.
    ++FRodada;
    if (d.mao != Lado::Nenhum) {
        p.mao = d.mao;
        FResultadoMao = d.mao;
        FVez = Ninguem;
    }
    return p;
}

// Late messages are used up first: after two tricks won by us the next two calls return false, and
// only the third is judged. Even then the message merely confirms a turn that FVez already gives
// us.
bool TPartida::aceitaSuaVez()
{
    if (FSuaVezAtrasadas > 0) {
        --FSuaVezAtrasadas;
        return false;
    }
    return !FJoguei && FResultadoMao == Lado::Nenhum && FMaoEmJogo && FVez == Local;
}

void TPartida::marcaNivel(Nivel n)
{
    FNivel = std::max(FNivel, n);
}

Nivel TPartida::Truca()
{
    if (FDoze() || !FMaoEmJogo)
        return Nivel::Nenhum;
    const Nivel n = regras::proximoNivel(nivel());
    FTrucando = true;
    FJaTrucou[Local] = true;
    FApostaPendente = n;
    FQuemApostou = Local;
    return n;
}

Recusa TPartida::podeApostar(Assento quem, Nivel n) const
{
    if (!FMaoEmJogo)
        return Recusa::SemMao;
    if (maoDeOnze())
        return Recusa::ApostaInvalida;
    // With our Truco pending, the peer may answer with Seis; a repeated Truco or a jump to Nove is
    // refused.
    if (FApostaPendente != Nivel::Nenhum) {
        // Only an answer to the other side's raise, one level above it.
        if (FQuemApostou == quem || n != regras::proximoNivel(FApostaPendente))
            return Recusa::ApostaInvalida;
        return Recusa::Aceita;
    }
    // The raise button: on one's turn, once a hand, one level above the settled one.
    if (FVez != quem || FJaTrucou[quem] || n == Nivel::Nenhum || n != regras::proximoNivel(nivel()))
        return Recusa::ApostaInvalida;
    return Recusa::Aceita;
}

void TPartida::recebeAposta(Nivel n)
{
    const Assento quem = seguinte(Local);
    // A raise given as an answer does not use up the peer's own raise button for this hand.
    if (FApostaPendente == Nivel::Nenhum)
        FJaTrucou[quem] = true;
    // Raising over a level accepts it, so all levels below n are marked: a Nove marks Truco and
    // Seis. The level n itself waits for its answer.
    for (Nivel abaixo = Nivel::Truco; abaixo != n; abaixo = regras::proximoNivel(abaixo))
        marcaNivel(abaixo);
    FApostaPendente = n;
    FQuemApostou = quem;
}

bool TPartida::aceita(Nivel n)
{
    marcaNivel(n);
    FApostaPendente = Nivel::Nenhum;
    FQuemApostou = Ninguem;
    // Reads and clears the flag in one step, so the turn is handed back once.
    return std::exchange(FTrucando, false);
}

// Accepts n and leaves the level above it pending as ours. FTrucando is not touched, because
// whoever opened the exchange keeps the turn once it is settled.
void TPartida::aumenta(Nivel n)
{
    marcaNivel(n);
    FApostaPendente = regras::proximoNivel(n);
    FQuemApostou = Local;
}

Nivel TPartida::apostaAResponder() const
{
    return FQuemApostou != Local ? FApostaPendente : Nivel::Nenhum;
}

Recusa TPartida::podeAceitar(Nivel n) const
{
    if (!FMaoEmJogo)
        return Recusa::SemMao;
    return FApostaPendente == n && FQuemApostou == Local ? Recusa::Aceita : Recusa::SemAposta;
}

bool TPartida::recebeAceite(Nivel n)
{
    // Either side's acceptance settles the ladder alike.
    return aceita(n);
}

// Decides the hand against the runner but leaves FMaoEmJogo set; CalculaCampeao() closes it. The
// pending raise has to be copied to FFugiuDe before it is cleared.
bool TPartida::Corre(Assento quem)
{
    if (!FMaoEmJogo)
        return false;
    FResultadoMao = quem == Local ? Lado::Oponente : Lado::Proprio;
    FCorreu = true;
    // Running from one's own raise refuses nothing.
    FFugiuDe = FQuemApostou != quem ? FApostaPendente : Nivel::Nenhum;
    FApostaPendente = Nivel::Nenhum;
    FQuemApostou = Ninguem;
    return true;
}

TPartida::Pontuacao TPartida::CalculaCampeao()
{
    Pontuacao p;
    p.mao = FNumeroMao;
    p.resultado = FResultadoMao;
    p.nivel = nivel();
    p.correu = FCorreu;
    p.fugiuDe = FCorreu ? FFugiuDe : Nivel::Nenhum;
    // Read before the points are added, since the scores decide whether this was a hand of eleven
    // and therefore its stake.
    p.maoDeOnze = maoDeOnze();
    p.pontos = regras::valorMao(p.nivel, FCorreu, p.maoDeOnze);
    // With any other result equipe stays Ninguem and the scores do not move, but the hand is still
    // closed below.
    if (FResultadoMao == Lado::Proprio || FResultadoMao == Lado::Oponente) {
        p.equipe = equipeDe(FResultadoMao == Lado::Proprio ? Local : seguinte(Local));
        const bool antes = partidaAcabou();
        FPontos[p.equipe] = regras::somaPontos(FPontos[p.equipe], p.pontos);
        // True only for the hand that first brings a score up to PontosPartida, not for a hand
        // scored after the match was already won.
        p.fechouPartida = !antes && partidaAcabou();
    }
    p.placar = FPontos;
    // Makes aceitaSuaVez() refuse turn messages once the hand is over.
    FJoguei = true;
    FMaoEmJogo = false;
    FVez = Ninguem;
    // A dialog opened during this hand compares this number when it returns and finds its answer
    // out of date.
    ++FGeracaoMao;
    return p;
}

namespace {
constexpr quint8 VersaoGuarda = 1;

bool nomeValido(const TPartida &p, const QString &nome, bool encobre = false)
{
    return nome.isEmpty() || p.cartaDoBaralho(nome) || (encobre && nome == cartas::NomeEncobre);
}

template <class E>
bool enumValido(E e, E ultimo)
{
    return quint8(e) <= quint8(ultimo);
}

struct Escrita
{
    QDataStream &d;
    template <class T>
    Escrita &operator&(const T &v)
    {
        if constexpr (std::is_enum_v<T>)
            d << quint8(v);
        else if constexpr (std::is_same_v<T, int>)
            d << qint32(v);
        else
            d << v;
        return *this;
    }
    template <class T, std::size_t N>
    Escrita &operator&(const std::array<T, N> &a)
    {
        for (const T &v : a)
            *this & v;
        return *this;
    }
};

struct Leitura
{
    QDataStream &d;
    template <class T>
    Leitura &operator&(T &v)
    {
        if constexpr (std::is_enum_v<T>) {
            quint8 b = 0;
            d >> b;
            v = T(b);
        } else if constexpr (std::is_same_v<T, int>) {
            qint32 n = 0;
            d >> n;
            v = n;
        } else {
            d >> v;
        }
        return *this;
    }
    template <class T, std::size_t N>
    Leitura &operator&(std::array<T, N> &a)
    {
        for (T &v : a)
            *this & v;
        return *this;
    }
};
} // namespace

// One list of fields for both directions keeps the two in step.
template <class S, class P>
void TPartida::campos(S &s, P &p)
{
    s & p.FMinhasCartas & p.FCartasOponente & p.FMinhasRecebidas & p.FOponenteRecebidas & p.FCartasRecebidas
        & p.FTombo & p.FCorteLocal & p.FAguardandoCorte & p.FCortou & p.FJogada & p.FRodada;
    for (auto &m : p.FMesa)
        s & m.Carta & m.Jogador & m.Proprio;
    for (auto &j : p.FJogou)
        s & j;
    for (auto &c : p.FPostas)
        s & c.assento & c.slot & c.encoberta;
    s & p.FNPostas & p.FVez & p.FJoguei & p.FAmarrou & p.FEncobrir & p.FVazas & p.FResultadoMao & p.FMaoEmJogo
        & p.FSuaVezAtrasadas & p.FNivel & p.FTrucando & p.FJaTrucou & p.FCorreu & p.FFugiuDe & p.FApostaPendente
        & p.FQuemApostou & p.FPontos & p.FNumeroMao;
}

QByteArray TPartida::guarda() const
{
    QByteArray dados;
    QDataStream d(&dados, QIODevice::WriteOnly);
    d.setVersion(QDataStream::Qt_6_4);
    d << VersaoGuarda;
    Escrita e{d};
    campos(e, *this);
    return dados;
}

bool TPartida::recupera(const QByteArray &dados)
{
    QDataStream d(dados);
    d.setVersion(QDataStream::Qt_6_4);
    quint8 versao = 0;
    d >> versao;
    if (versao != VersaoGuarda)
        return false;
    TPartida p;
    p.CarregaCartas();
    Leitura l{d};
    campos(l, p);
    if (d.status() != QDataStream::Ok || !d.atEnd() || !p.estadoValido())
        return false;
    if (!p.FTombo.isEmpty())
        p.AtribuiManilhas();
    p.FGeracaoMao = FGeracaoMao + 1;
    *this = std::move(p);
    return true;
}

bool TPartida::estadoValido() const
{
    const auto assento = [](Assento a) { return a >= Ninguem && a < Assentos; };
    for (const auto *mao : {&FMinhasCartas, &FCartasOponente, &FMinhasRecebidas, &FOponenteRecebidas})
        for (const QString &c : *mao)
            if (!nomeValido(*this, c))
                return false;
    for (const TJogadaMesa &m : FMesa)
        if (!nomeValido(*this, m.Carta, true))
            return false;
    for (const TCartaPosta &c : FPostas)
        if (!assento(c.assento) || c.slot < 0 || c.slot > 3)
            return false;
    for (regras::Lado v : FVazas)
        if (!enumValido(v, Lado::Amarro))
            return false;
    for (int pontos : FPontos)
        if (pontos < 0 || pontos > regras::PontosPartida)
            return false;
    return nomeValido(*this, FTombo) && (FCartasRecebidas & ~0b1110) == 0 && FJogada >= 1 && FJogada <= 2
           && FRodada >= 1 && FRodada <= 4 && FNPostas >= 0 && FNPostas <= int(FPostas.size()) && assento(FVez)
           && assento(FQuemApostou) && FSuaVezAtrasadas >= 0 && FSuaVezAtrasadas <= 3 && FNumeroMao >= 0
           && enumValido(FResultadoMao, Lado::Amarro) && enumValido(FNivel, Nivel::Doze)
           && enumValido(FFugiuDe, Nivel::Doze) && enumValido(FApostaPendente, Nivel::Doze);
}
