#include "net/justo.h"

#include "net/bibliotecas.h"
#include "net/prova.h"

#include <QHash>
#include <QtEndian>
#include <algorithm>
#include <cstring>
#include <vector>

using bibliotecas::sodium;

namespace {

constexpr int N = TBaralhoJusto::Cartas;
constexpr int Tamanho = 32;
using Bytes = std::array<unsigned char, Tamanho>;
using Lista = std::array<Bytes, N>;

const QString Prefixo = QStringLiteral("Justo;");
const QString Baralho = QStringLiteral("baralho");
const QString Embaralhado = QStringLiteral("embaralhado");
const QString Chaves = QStringLiteral("chaves");
const QString Carta = QStringLiteral("carta");

// Positions whose shares go with the client's deck (the server's cards and
// the turned card) and with the server's answer (the client's and the turned card).
constexpr std::array<int, 4> DoServidor = {3, 4, 5, TBaralhoJusto::PosicaoTombo};
// The order in these lists is also the order of the keys on the wire, so both peers must agree on
// it. The turned card's position is in both lists because both sides open it at the deal.
constexpr std::array<int, 4> DoCliente = {0, 1, 2, TBaralhoJusto::PosicaoTombo};

// Slots run from 1 to 3 and are not checked here. Slot 2 is position 4 for the server and position
// 1 for the client.
int posicao(bool doServidor, int slot)
{
    return (doServidor ? 3 : 0) + slot - 1;
}

QString motivoMalformado()
{
    return QStringLiteral("O adversário enviou uma mensagem do baralho malformada.");
}
QString motivoForaDeHora()
{
    return QStringLiteral("O adversário enviou uma mensagem do baralho fora de hora.");
}
QString motivoAntiga()
{
    return QStringLiteral("O adversário repetiu uma mensagem de uma mão anterior.");
}
QString motivoBaralho()
{
    return QStringLiteral("O adversário embaralhou um baralho que não é o de 40 cartas.");
}
QString motivoParte()
{
    return QStringLiteral("O adversário deu uma chave que não abre a carta daquela posição.");
}
QString motivoCarta()
{
    return QStringLiteral("O adversário deu uma carta que não é do baralho.");
}
QString motivoJogada()
{
    return QStringLiteral("O adversário jogou uma carta que não recebeu.");
}

QString hex(const unsigned char *b, size_t n)
{
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char *>(b), qsizetype(n)).toHex());
}

QString hex(const Bytes &b)
{
    return hex(b.data(), b.size());
}

QString hex(const QByteArray &b)
{
    return QString::fromLatin1(b.toHex());
}

// Lower-case hex of exactly `n` bytes, nothing else.
bool deHex(QStringView texto, unsigned char *saida, qsizetype n)
{
    // The length and alphabet are checked first because fromHex skips characters it cannot read.
    // It would then return fewer than n bytes and the memcpy would read past them.
    if (texto.size() != 2 * n)
        return false;
    for (QChar c : texto) {
        const char16_t u = c.unicode();
        if (!((u >= '0' && u <= '9') || (u >= 'a' && u <= 'f')))
            return false;
    }
    const QByteArray b = QByteArray::fromHex(texto.toLatin1());
    memcpy(saida, b.constData(), size_t(n));
    return true;
}

bool deHex(QStringView texto, QByteArray &saida, qsizetype n)
{
    saida.resize(n);
    return deHex(texto, reinterpret_cast<unsigned char *>(saida.data()), n);
}

// A group element from outside: canonical, and not the identity.
bool lePonto(QStringView texto, Bytes &p)
{
    return deHex(texto, p.data(), Tamanho) && prova::pontoValido(p);
}

template <size_t M>
bool lePontos(QStringView texto, std::array<Bytes, M> &l)
{
    if (texto.size() != 2 * Tamanho * qsizetype(M))
        return false;
    for (size_t i = 0; i < M; ++i)
        if (!lePonto(texto.mid(2 * Tamanho * qsizetype(i), 2 * Tamanho), l[i]))
            return false;
    return true;
}

QString hexLista(const Bytes *l, size_t n)
{
    return hex(l[0].data(), n * Tamanho);
}

std::vector<prova::Ponto> vetor(const Lista &l)
{
    return {l.begin(), l.end()};
}

// Keys get inverted later, and zero has no inverse.
Bytes escalarNovo()
{
    Bytes s;
    do
        sodium().crypto_core_ristretto255_scalar_random(s.data());
    while (sodium().sodium_is_zero(s.data(), Tamanho));
    return s;
}

Bytes inverso(const Bytes &s)
{
    Bytes r;
    sodium().crypto_core_ristretto255_scalar_invert(r.data(), s.data());
    return r;
}

// False only when the result is the identity, which no card's mask can be.
bool vezes(Bytes &r, const Bytes &k, const Bytes &p)
{
    return sodium().crypto_scalarmult_ristretto255(r.data(), k.data(), p.data()) == 0;
}

struct Deck
{
    Lista pontos;
    QHash<QByteArray, int> indice;
};

// The 40 cards as group elements, drawn from their names.
const Deck &deck()
{
    // Built once and shared. Both peers must derive the same points, so a change to the text
    // hashed here or to the names from nome makes the two copies incompatible.
    static const Deck d = [] {
        Deck d;
        for (int i = 0; i < N; ++i) {
            const QByteArray texto = "Truco carta " + TBaralhoJusto::nome(i).toLatin1();
            unsigned char resumo[crypto_core_ristretto255_HASHBYTES];
            sodium().crypto_generichash(resumo, sizeof resumo, reinterpret_cast<const unsigned char *>(texto.constData()),
                               size_t(texto.size()), nullptr, 0);
            // Hashing to the group gives points with no known scalar linking one card to another,
            // so a masked card can't be recognised through such a relation.
            sodium().crypto_core_ristretto255_from_hash(d.pontos[i].data(), resumo);
            d.indice.insert(QByteArray(reinterpret_cast<const char *>(d.pontos[i].data()), Tamanho), i);
        }
        return d;
    }();
    return d;
}

// The lookup by bytes works because a ristretto255 element has exactly one encoding. A point that
// is no card gives -1.
int cartaDe(const Bytes &p)
{
    return deck().indice.value(QByteArray(reinterpret_cast<const char *>(p.data()), Tamanho), -1);
}

bool permutacaoValida(const TBaralhoJusto::Permutacao &p)
{
    std::array<bool, N> visto{};
    for (int i : p) {
        if (i < 0 || i >= N || visto[i])
            return false;
        visto[i] = true;
    }
    return true;
}

const prova::Ponto &base()
{
    static const prova::Ponto b = prova::vezesBase(prova::Escalar{1});
    return b;
}

// Eighteen digits stay below the quint64 limit, so the conversion can't overflow. Refusing a
// leading zero leaves one spelling for a number and also rules out hand 0.
bool numero(const QString &s, quint64 &n)
{
    if (s.isEmpty() || s.size() > 18 || s.front() == QLatin1Char('0'))
        return false;
    for (QChar c : s)
        if (!c.isDigit() || c.unicode() > '9')
            return false;
    n = s.toULongLong();
    return true;
}

} // namespace

struct TBaralhoJusto::Mao
{
    // Server: Embaralhado (its deck out) → Pronta (its cards open) → Jogo (the client's shares out).
    // Client: Chaves (its deck out) → Jogo (its cards open).
    enum class Passo : quint8 { Embaralhado, Pronta, Chaves, Jogo };

    quint64 numero = 0;
    Passo passo = Passo::Embaralhado;
    Bytes chave{};       // own, for the whole hand
    Bytes publica{};     // chave·B
    Bytes dele{};        // the peer's chave·B
    Lista d1{}, d2{};    // the server's masked deck, the client's
    std::array<int, N> aberta;   // the card opened at each position; -1 while closed

    // Closed positions hold -1 because 0 is a real card.
    Mao() { aberta.fill(-1); }
    // The whole object is overwritten so that its keys don't linger in memory. This depends on the
    // members being plain values: one that owned memory would be zeroed before its own destructor
    // ran.
    ~Mao() { sodium().sodium_memzero(this, sizeof *this); }

    // This copy's share of position j: its key taken off the entry.
    Bytes parte(int j) const
    {
        Bytes s;
        vezes(s, inverso(chave), d2[size_t(j)]);
        return s;
    }
    // Opens position j with the peer's share; false when it is no card or one already open.
    bool abre(int j, const Bytes &parteDele)
    {
        Bytes p;
        if (!vezes(p, inverso(chave), parteDele))
            return false;
        const int c = cartaDe(p);
        if (c < 0 || std::find(aberta.begin(), aberta.end(), c) != aberta.end())
            return false;
        aberta[size_t(j)] = c;
        return true;
    }
    // Shares of `posicoes` and one proof for them all, as the wire has them.
    QString partes(const std::array<int, 4> &posicoes, const QString &passo) const
    {
        std::vector<prova::Ponto> s, e;
        for (int j : posicoes) {
            s.push_back(parte(j));
            e.push_back(d2[size_t(j)]);
        }
        const prova::Igualdade p = prova::provaIgualdadeLote(contexto(numero, passo), base(),
                                                              publica, s, e, chave);
        return hexLista(s.data(), s.size()) + QLatin1Char(';') + hex(p.bytes());
    }
    // The peer's shares of `posicoes`, checked against its key before any opens.
    bool confereParte(const std::array<int, 4> &posicoes, const std::array<Bytes, 4> &s, const QString &provaHex,
                      const QString &passo) const
    {
        QByteArray bytes;
        prova::Igualdade p;
        if (!deHex(provaHex, bytes, 64) || !prova::Igualdade::le(bytes, p))
            return false;
        std::vector<prova::Ponto> e;
        for (int j : posicoes)
            e.push_back(d2[size_t(j)]);
        return prova::confereIgualdadeLote(contexto(numero, passo), base(), dele,
                                           {s.begin(), s.end()}, e, p);
    }
};

namespace {
// `de` shuffled by `p` and masked by `chave`, with the proof of it: "<K>;<deck>;<proof>".
QString mascara(Lista &saida, const Lista &de, const Bytes &chave, const Bytes &publica,
                const TBaralhoJusto::Permutacao &p, const QByteArray &contexto)
{
    for (int k = 0; k < N; ++k)
        vezes(saida[size_t(k)], chave, de[size_t(p[size_t(k)])]);
    const prova::Embaralhamento e = prova::provaEmbaralhamento(contexto, vetor(de), vetor(saida), publica, chave,
                                                               std::vector<int>(p.begin(), p.end()));
    return hex(publica) + QLatin1Char(';') + hexLista(saida.data(), N) + QLatin1Char(';') + hex(e.bytes());
}

// "<K>;<deck>;<proof>" from the peer: false when malformed; `prova` false when
// the deck is not `de` shuffled and masked by the key of K.
bool leMascara(const QStringList &partes, int i, const Lista &de, Bytes &publica, Lista &saida,
               const QByteArray &contexto, bool &provada)
{
    QByteArray bytes;
    prova::Embaralhamento e;
    if (!lePonto(partes[i], publica) || !lePontos(partes[i + 1], saida)
        || !deHex(partes[i + 2], bytes, prova::Embaralhamento::tamanho(N)))
        return false;
    provada = prova::Embaralhamento::le(bytes, N, e)
              && prova::confereEmbaralhamento(contexto, vetor(de), vetor(saida), publica, e);
    return true;
}
} // namespace

TBaralhoJusto::TBaralhoJusto(bool servidor) : FServidor(servidor)
{
    deck();
}

TBaralhoJusto::~TBaralhoJusto() = default;

QString TBaralhoJusto::nome(int carta)
{
    // The deck's order as the wire names it: rank by rank, four suits each.
    static const char Ranks[] = "A234567QJK";
    static const char *const Naipes[] = {"zap", "copas", "espada", "ouro"};
    if (carta < 0 || carta >= N)
        return {};
    return QLatin1Char(Ranks[carta / 4]) + QLatin1String(Naipes[carta % 4]);
}

QByteArray TBaralhoJusto::contexto(quint64 mao, const QString &passo)
{
    return "Truco justo;" + QByteArray::number(mao) + ';' + passo.toLatin1();
}

bool TBaralhoJusto::ehComando(const QString &comando)
{
    return comando.startsWith(Prefixo);
}

TBaralhoJusto::Permutacao TBaralhoJusto::embaralhamento()
{
    Permutacao p;
    for (int i = 0; i < N; ++i)
        p[i] = i;
    // One draw from the system for the whole shuffle; a value that would
    // bias its range is drawn again.
    std::array<uint32_t, N> sorteio;
    sodium().randombytes_buf(sorteio.data(), sizeof sorteio);
    for (int i = N - 1; i > 0; --i) {
        const uint32_t n = uint32_t(i + 1);
        // This is 2^32 mod n. For n = 40 it is 16, and the values from 16 up are an exact multiple
        // of 40 in number, so the remainder below favours no position.
        const uint32_t minimo = (0u - n) % n;
        uint32_t r = sorteio[i];
        while (r < minimo)
            r = sodium().randombytes_random();
        // Position i swaps with one from 0 to i, itself included, which makes every ordering
        // equally likely.
        std::swap(p[i], p[r % n]);
    }
    return p;
}

// Commands pass through here as the last step, so a set FAdultera changes the text sent while the
// hand's own state keeps the computed values.
QString TBaralhoJusto::sai(const QString &comando) const
{
    return FAdultera ? FAdultera(comando) : comando;
}

TBaralhoJusto::Resposta TBaralhoJusto::trapaca(const QString &motivo)
{
    if (FErro.isEmpty())
        FErro = motivo;
    FMao.reset();
    Resposta r;
    r.evento = Evento::Trapaca;
    return r;
}

QString TBaralhoJusto::comecaMao()
{
    if (!FServidor || violado())
        return {};
    FMao = std::make_unique<Mao>();
    Mao &m = *FMao;
    m.numero = ++FNumero;
    m.chave = escalarNovo();
    m.publica = prova::vezesBase(m.chave);
    Permutacao p = FEmbaralha ? FEmbaralha() : embaralhamento();
    if (!permutacaoValida(p))
        p = embaralhamento();
    const QString corpo = mascara(m.d1, deck().pontos, m.chave, m.publica, p, contexto(m.numero, Baralho));
    m.passo = Mao::Passo::Embaralhado;
    return sai(Prefixo + QString::number(m.numero) + QLatin1Char(';') + Baralho + QLatin1Char(';') + corpo);
}

bool TBaralhoJusto::maoPronta() const
{
    return FMao && (FMao->passo == Mao::Passo::Pronta || FMao->passo == Mao::Passo::Jogo);
}

QString TBaralhoJusto::minha(int slot) const
{
    if (!maoPronta() || slot < 1 || slot > 3)
        return {};
    return nome(FMao->aberta[size_t(posicao(FServidor, slot))]);
}

QString TBaralhoJusto::tombo() const
{
    return maoPronta() ? nome(FMao->aberta[PosicaoTombo]) : QString();
}

QString TBaralhoJusto::doAdversario(int slot) const
{
    if (!FMao || slot < 1 || slot > 3)
        return {};
    const int c = FMao->aberta[size_t(posicao(!FServidor, slot))];
    return c < 0 ? QString() : nome(c);
}

QString TBaralhoJusto::devido() const
{
    if (!FMao || violado())
        return {};
    if (FMao->passo == Mao::Passo::Embaralhado)
        return QStringLiteral("faltou o embaralhamento do baralho.");
    if (FMao->passo == Mao::Passo::Chaves)
        return QStringLiteral("faltaram as chaves das suas cartas.");
    return {};
}

QString TBaralhoJusto::chavesDoCliente()
{
    if (!FServidor || !FMao || FMao->passo != Mao::Passo::Pronta)
        return {};
    FMao->passo = Mao::Passo::Jogo;
    return sai(Prefixo + QString::number(FMao->numero) + QLatin1Char(';') + Chaves + QLatin1Char(';')
               + FMao->partes(DoCliente, Chaves));
}

QString TBaralhoJusto::abreCarta(int slot)
{
    if (!FMao || FMao->passo != Mao::Passo::Jogo || slot < 1 || slot > 3)
        return {};
    const Mao &m = *FMao;
    const int j = posicao(FServidor, slot);
    const QString passo = Carta + QLatin1Char(';') + QString::number(slot);
    const Bytes s = m.parte(j);
    const prova::Igualdade p = prova::provaIgualdade(contexto(m.numero, passo), base(),
                                                     m.publica, s, m.d2[size_t(j)], m.chave);
    return sai(Prefixo + QString::number(m.numero) + QLatin1Char(';') + passo + QLatin1Char(';') + hex(s)
               + QLatin1Char(';') + hex(p.bytes()));
}

TBaralhoJusto::Resposta TBaralhoJusto::recebe(const QString &comando)
{
    if (violado())
        return trapaca(FErro);
    const QStringList partes = comando.split(QLatin1Char(';'));
    quint64 n = 0;
    if (partes.size() < 4 || !numero(partes[1], n))
        return trapaca(motivoMalformado());
    const QString &tipo = partes[2];
    if (!FServidor && tipo == Baralho)
        return recebeBaralho(n, partes);
    // Every other command belongs to the hand under way.
    if (!FMao || n != FMao->numero)
        return trapaca(n < FNumero ? motivoAntiga() : motivoForaDeHora());
    if (FServidor && tipo == Embaralhado)
        return recebeEmbaralhado(*FMao, partes);
    if (!FServidor && tipo == Chaves)
        return recebeChaves(*FMao, partes);
    if (tipo == Carta)
        return recebeCarta(*FMao, partes);
    return trapaca(motivoMalformado());
}

// Client: the server's masked deck of a new hand; its own, and the shares
// that open the server's cards and the turned card.
TBaralhoJusto::Resposta TBaralhoJusto::recebeBaralho(quint64 n, const QStringList &partes)
{
    if (n <= FNumero)
        return trapaca(motivoAntiga());
    // The hand under way has no end of its own on the wire: its cards must be open.
    if (FMao && FMao->passo != Mao::Passo::Jogo)
        return trapaca(motivoForaDeHora());
    if (partes.size() != 6)
        return trapaca(motivoMalformado());
    auto m = std::make_unique<Mao>();
    m->numero = n;
    bool provada = false;
    if (!leMascara(partes, 3, deck().pontos, m->dele, m->d1, contexto(n, Baralho), provada))
        return trapaca(motivoMalformado());
    if (!provada)
        return trapaca(motivoBaralho());
    FNumero = n;
    FMao = std::move(m);
    Mao &h = *FMao;
    h.chave = escalarNovo();
    h.publica = prova::vezesBase(h.chave);
    Permutacao p = FEmbaralha ? FEmbaralha() : embaralhamento();
    if (!permutacaoValida(p))
        p = embaralhamento();
    const QString corpo = mascara(h.d2, h.d1, h.chave, h.publica, p, contexto(n, Embaralhado));
    h.passo = Mao::Passo::Chaves;
    Resposta r;
    r.envia << sai(Prefixo + QString::number(n) + QLatin1Char(';') + Embaralhado + QLatin1Char(';') + corpo
                   + QLatin1Char(';') + h.partes(DoServidor, Embaralhado));
    return r;
}

// Server: the client's deck and its shares of the server's cards and the turned card.
TBaralhoJusto::Resposta TBaralhoJusto::recebeEmbaralhado(Mao &m, const QStringList &partes)
{
    if (m.passo != Mao::Passo::Embaralhado)
        return trapaca(motivoForaDeHora());
    std::array<Bytes, 4> s;
    bool provada = false;
    if (partes.size() != 8 || !leMascara(partes, 3, m.d1, m.dele, m.d2, contexto(m.numero, Embaralhado), provada)
        || !lePontos(partes[6], s))
        return trapaca(motivoMalformado());
    if (!provada)
        return trapaca(motivoBaralho());
    if (!m.confereParte(DoServidor, s, partes[7], Embaralhado))
        return trapaca(motivoParte());
    for (size_t i = 0; i < s.size(); ++i)
        if (!m.abre(DoServidor[i], s[i]))
            return trapaca(motivoCarta());
    m.passo = Mao::Passo::Pronta;
    Resposta r;
    r.evento = Evento::MaoPronta;
    return r;
}

// Client: the server's shares of the client's cards and the turned card.
TBaralhoJusto::Resposta TBaralhoJusto::recebeChaves(Mao &m, const QStringList &partes)
{
    if (m.passo != Mao::Passo::Chaves)
        return trapaca(motivoForaDeHora());
    std::array<Bytes, 4> s;
    if (partes.size() != 5 || !lePontos(partes[3], s))
        return trapaca(motivoMalformado());
    if (!m.confereParte(DoCliente, s, partes[4], Chaves))
        return trapaca(motivoParte());
    for (size_t i = 0; i < s.size(); ++i)
        if (!m.abre(DoCliente[i], s[i]))
            return trapaca(motivoCarta());
    m.passo = Mao::Passo::Jogo;
    Resposta r;
    r.evento = Evento::MaoPronta;
    return r;
}

TBaralhoJusto::Resposta TBaralhoJusto::recebeCarta(Mao &m, const QStringList &partes)
{
    if (m.passo != Mao::Passo::Jogo)
        return trapaca(motivoForaDeHora());
    bool ok = false;
    const int slot = partes.size() == 6 ? partes[3].toInt(&ok) : 0;
    Bytes s;
    QByteArray bytes;
    prova::Igualdade p;
    if (!ok || slot < 1 || slot > 3 || partes[3].size() != 1 || !lePonto(partes[4], s) || !deHex(partes[5], bytes, 64)
        || !prova::Igualdade::le(bytes, p))
        return trapaca(motivoMalformado());
    const int j = posicao(!FServidor, slot);
    if (m.aberta[size_t(j)] >= 0)
        return trapaca(motivoForaDeHora());
    if (!prova::confereIgualdade(contexto(m.numero, Carta + QLatin1Char(';') + partes[3]),
                                 base(), m.dele, s, m.d2[size_t(j)], p)
        || !m.abre(j, s))
        return trapaca(motivoJogada());
    Resposta r;
    r.evento = Evento::CartaAberta;
    r.slot = slot;
    return r;
}

namespace {
constexpr char VersaoGuardada = 1;
constexpr qsizetype TamanhoGuardado = 1 + 1 + 8 + 8 + 1 + 3 * Tamanho + 2 * N * Tamanho + N;

void anexa(QByteArray &b, const unsigned char *d, size_t n)
{
    b.append(reinterpret_cast<const char *>(d), qsizetype(n));
}

void tira(const QByteArray &b, qsizetype &pos, unsigned char *d, size_t n)
{
    memcpy(d, b.constData() + pos, n);
    pos += qsizetype(n);
}
} // namespace

// The hand's key is in it: whoever keeps it keeps it as secret as the hand.
QByteArray TBaralhoJusto::guarda() const
{
    if (!FMao || violado())
        return {};
    const Mao &m = *FMao;
    QByteArray b;
    b.append(VersaoGuardada);
    b.append(char(FServidor));
    char n[8];
    qToBigEndian<quint64>(FNumero, n);
    b.append(n, 8);
    qToBigEndian<quint64>(m.numero, n);
    b.append(n, 8);
    b.append(char(m.passo));
    for (const Bytes *e : {&m.chave, &m.publica, &m.dele})
        anexa(b, e->data(), Tamanho);
    anexa(b, m.d1[0].data(), sizeof(Lista));
    anexa(b, m.d2[0].data(), sizeof(Lista));
    for (int c : m.aberta)
        b.append(char(c));
    return b;
}

bool TBaralhoJusto::recupera(const QByteArray &dados)
{
    if (dados.size() != TamanhoGuardado || dados[0] != VersaoGuardada || dados[1] != char(FServidor))
        return false;
    auto m = std::make_unique<Mao>();
    const quint64 ultima = qFromBigEndian<quint64>(dados.constData() + 2);
    m->numero = qFromBigEndian<quint64>(dados.constData() + 10);
    const quint8 passo = quint8(dados[18]);
    if (m->numero == 0 || m->numero != ultima || passo > quint8(Mao::Passo::Jogo))
        return false;
    m->passo = Mao::Passo(passo);
    qsizetype pos = 19;
    for (Bytes *e : {&m->chave, &m->publica, &m->dele})
        tira(dados, pos, e->data(), Tamanho);
    tira(dados, pos, m->d1[0].data(), sizeof(Lista));
    tira(dados, pos, m->d2[0].data(), sizeof(Lista));
    for (int &c : m->aberta) {
        c = qint8(dados[pos++]);
        if (c < -1 || c >= N)
            return false;
    }
    // A server whose deck is still out has no key of the peer's yet.
    const bool semDele = FServidor && m->passo == Mao::Passo::Embaralhado;
    if (!prova::escalarCanonico(m->chave) || prova::vezesBase(m->chave) != m->publica
        || (semDele ? m->dele != Bytes{} : !prova::pontoValido(m->dele)))
        return false;
    FNumero = ultima;
    FMao = std::move(m);
    FErro.clear();
    return true;
}

std::array<unsigned char, 32> TBaralhoJusto::ponto(int carta)
{
    return deck().pontos[size_t(carta)];
}
