#include "net/justo.h"

#include "net/bibliotecas.h"

#include <QDataStream>
#include <QHash>
#include <QIODevice>
#include <algorithm>
#include <cstring>
#include <optional>

using bibliotecas::sodium;

namespace {

constexpr int N = TBaralhoJusto::Cartas;
constexpr int Tamanho = 32;
using Bytes = std::array<unsigned char, Tamanho>;
using Lista = std::array<Bytes, N>;

const QString Prefixo = QStringLiteral("Justo;");
const QString Baralho = QStringLiteral("baralho");
const QString Embaralhado = QStringLiteral("embaralhado");
const QString Trocado = QStringLiteral("trocado");
const QString Mascarado = QStringLiteral("mascarado");
const QString Chaves = QStringLiteral("chaves");
const QString Carta = QStringLiteral("carta");
const QString Fim = QStringLiteral("fim");

// Positions whose keys go with the masked deck (the server's cards and the
// turned card) and with the server's answer (the client's and the turned card).
constexpr std::array<int, 4> DoServidor = {3, 4, 5, TBaralhoJusto::PosicaoTombo};
constexpr std::array<int, 4> DoCliente = {0, 1, 2, TBaralhoJusto::PosicaoTombo};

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
QString motivoChave()
{
    return QStringLiteral("O adversário revelou uma chave que não confere.");
}
QString motivoCarta()
{
    return QStringLiteral("O adversário deu uma carta que não é do baralho.");
}


QString hex(const unsigned char *b, size_t n)
{
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char *>(b), qsizetype(n)).toHex());
}

QString hex(const Bytes &b)
{
    return hex(b.data(), b.size());
}

// Lower-case hex of exactly `n` bytes, nothing else.
bool deHex(QStringView texto, unsigned char *saida, qsizetype n)
{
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

// A group element from outside: canonical, and not the identity.
bool lePonto(QStringView texto, Bytes &p)
{
    return deHex(texto, p.data(), Tamanho) && sodium().crypto_core_ristretto255_is_valid_point(p.data()) == 1
           && !sodium().sodium_is_zero(p.data(), Tamanho);
}

// A scalar from outside: reduced, and not zero.
bool leEscalar(QStringView texto, Bytes &s)
{
    if (!deHex(texto, s.data(), Tamanho) || sodium().sodium_is_zero(s.data(), Tamanho))
        return false;
    unsigned char largo[crypto_core_ristretto255_NONREDUCEDSCALARBYTES] = {};
    memcpy(largo, s.data(), Tamanho);
    Bytes reduzido;
    sodium().crypto_core_ristretto255_scalar_reduce(reduzido.data(), largo);
    return reduzido == s;
}

bool leLista(QStringView texto, Lista &l)
{
    if (texto.size() != 2 * Tamanho * N)
        return false;
    for (int i = 0; i < N; ++i)
        if (!lePonto(texto.mid(2 * Tamanho * i, 2 * Tamanho), l[i]))
            return false;
    return true;
}

QString hexLista(const Lista &l)
{
    return hex(l[0].data(), sizeof(Lista));
}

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

Bytes produto(const Bytes &a, const Bytes &b)
{
    Bytes r;
    sodium().crypto_core_ristretto255_scalar_mul(r.data(), a.data(), b.data());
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
    static const Deck d = [] {
        Deck d;
        for (int i = 0; i < N; ++i) {
            const QByteArray texto = "Truco carta " + TBaralhoJusto::nome(i).toLatin1();
            unsigned char resumo[crypto_core_ristretto255_HASHBYTES];
            sodium().crypto_generichash(resumo, sizeof resumo, reinterpret_cast<const unsigned char *>(texto.constData()),
                               size_t(texto.size()), nullptr, 0);
            sodium().crypto_core_ristretto255_from_hash(d.pontos[i].data(), resumo);
            d.indice.insert(QByteArray(reinterpret_cast<const char *>(d.pontos[i].data()), Tamanho), i);
        }
        return d;
    }();
    return d;
}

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
    enum class Passo { Embaralhado, Trocado, Mascarado, Chaves, Pronta, Jogo };

    quint64 numero = 0;
    Passo passo = Passo::Embaralhado;
    Bytes global{};
    Lista chaves{};                 // own, one a position
    Lista d1{}, d2{}, d3{}, d4{};
    Lista dele{};                   // the peer's position keys given during the hand
    std::array<bool, N> temDele{};
    std::array<int, N> aberta;      // the card opened at each position; -1 while closed
    bool encerrada = false;         // this copy's hand is over and its keys went out

    Mao() { aberta.fill(-1); }
    ~Mao() { sodium().sodium_memzero(this, sizeof *this); }

    void chavesNovas()
    {
        global = escalarNovo();
        for (Bytes &k : chaves)
            k = escalarNovo();
    }
    // Opens position j with both its keys; false when it is no card or one already open.
    bool abre(int j)
    {
        Bytes p;
        if (!vezes(p, inverso(produto(chaves[j], dele[j])), d4[j]))
            return false;
        const int c = cartaDe(p);
        if (c < 0 || std::find(aberta.begin(), aberta.end(), c) != aberta.end())
            return false;
        aberta[j] = c;
        return true;
    }
    // Each entry of `de` times the matching `fator`, shuffled by `p`.
    static bool mascara(Lista &saida, const Lista &de, const Bytes &fator, const Permutacao &p)
    {
        for (int k = 0; k < N; ++k)
            if (!vezes(saida[k], fator, de[p[k]]))
                return false;
        return true;
    }
    // (chave_j / global) times each entry: one global key swapped for one key a position.
    bool troca(Lista &saida, const Lista &de) const
    {
        const Bytes inv = inverso(global);
        for (int j = 0; j < N; ++j)
            if (!vezes(saida[j], produto(chaves[j], inv), de[j]))
                return false;
        return true;
    }
};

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
        const uint32_t minimo = (0u - n) % n;
        uint32_t r = sorteio[i];
        while (r < minimo)
            r = sodium().randombytes_random();
        std::swap(p[i], p[r % n]);
    }
    return p;
}

QString TBaralhoJusto::sai(const QString &comando) const
{
    return FAdultera ? FAdultera(comando) : comando;
}

TBaralhoJusto::Mao *TBaralhoJusto::atual() const
{
    return FMaos.empty() || FMaos.back()->numero != FNumero ? nullptr : FMaos.back().get();
}

TBaralhoJusto::Resposta TBaralhoJusto::trapaca(const QString &motivo)
{
    if (FErro.isEmpty())
        FErro = motivo;
    FMaos.clear();
    Resposta r;
    r.evento = Evento::Trapaca;
    return r;
}

QString TBaralhoJusto::comecaMao()
{
    if (!FServidor || violado())
        return {};
    auto m = std::make_unique<Mao>();
    m->numero = ++FNumero;
    m->chavesNovas();
    Permutacao p = FEmbaralha ? FEmbaralha() : embaralhamento();
    if (!permutacaoValida(p))
        p = embaralhamento();
    Mao::mascara(m->d1, deck().pontos, m->global, p);
    m->passo = Mao::Passo::Embaralhado;
    const QString c = Prefixo + QString::number(m->numero) + QLatin1Char(';') + Baralho + QLatin1Char(';') + hexLista(m->d1);
    FMaos.push_back(std::move(m));
    return sai(c);
}

bool TBaralhoJusto::maoPronta() const
{
    const Mao *m = atual();
    return m && (m->passo == Mao::Passo::Pronta || m->passo == Mao::Passo::Jogo);
}

QString TBaralhoJusto::minha(int slot) const
{
    if (!maoPronta() || slot < 1 || slot > 3)
        return {};
    return nome(atual()->aberta[posicao(FServidor, slot)]);
}

QString TBaralhoJusto::tombo() const
{
    return maoPronta() ? nome(atual()->aberta[PosicaoTombo]) : QString();
}

QString TBaralhoJusto::doAdversario(int slot) const
{
    const Mao *m = atual();
    if (!m || slot < 1 || slot > 3)
        return {};
    const int c = m->aberta[posicao(!FServidor, slot)];
    return c < 0 ? QString() : nome(c);
}

QString TBaralhoJusto::chavesDoCliente()
{
    Mao *m = atual();
    if (!FServidor || !m || m->passo != Mao::Passo::Pronta)
        return {};
    m->passo = Mao::Passo::Jogo;
    QString c = Prefixo + QString::number(m->numero) + QLatin1Char(';') + Chaves + QLatin1Char(';');
    for (int j : DoCliente)
        c += hex(m->chaves[j]);
    return sai(c);
}

QString TBaralhoJusto::abreCarta(int slot)
{
    Mao *m = atual();
    if (!m || m->passo != Mao::Passo::Jogo || m->encerrada || slot < 1 || slot > 3)
        return {};
    return sai(Prefixo + QString::number(m->numero) + QLatin1Char(';') + Carta + QLatin1Char(';') + QString::number(slot)
               + QLatin1Char(';') + hex(m->chaves[posicao(FServidor, slot)]));
}

QString TBaralhoJusto::encerraMao()
{
    Mao *m = atual();
    if (!m || m->passo != Mao::Passo::Jogo || m->encerrada)
        return {};
    m->encerrada = true;
    return sai(Prefixo + QString::number(m->numero) + QLatin1Char(';') + Fim + QLatin1Char(';') + hex(m->global)
               + QLatin1Char(';') + hexLista(m->chaves));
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

    // Every other command belongs to a hand this copy knows.
    Mao *m = nullptr;
    for (const auto &h : FMaos)
        if (h->numero == n)
            m = h.get();
    if (!m)
        return trapaca(n <= FNumero ? motivoAntiga() : motivoForaDeHora());

    if (tipo == Fim)
        return recebeFim(*m, partes);
    // Only the newest hand is in play; the peer's keys for an older one come first.
    if (m != FMaos.back().get() || m->encerrada)
        return trapaca(motivoForaDeHora());
    if (FServidor && tipo == Embaralhado)
        return recebeEmbaralhado(*m, partes);
    if (!FServidor && tipo == Trocado)
        return recebeTrocado(*m, partes);
    if (FServidor && tipo == Mascarado)
        return recebeChavesDaMao(*m, partes, true);
    if (!FServidor && tipo == Chaves)
        return recebeChavesDaMao(*m, partes, false);
    if (tipo == Carta)
        return recebeCarta(*m, partes);
    return trapaca(motivoMalformado());
}

// Client: the server's masked deck of a new hand.
TBaralhoJusto::Resposta TBaralhoJusto::recebeBaralho(quint64 n, const QStringList &partes)
{
    if (n <= FNumero)
        return trapaca(motivoAntiga());
    // The last hand's keys come before the next deck.
    if (!FMaos.empty())
        return trapaca(motivoForaDeHora());
    if (partes.size() != 4)
        return trapaca(motivoMalformado());
    auto m = std::make_unique<Mao>();
    if (!leLista(partes[3], m->d1))
        return trapaca(motivoMalformado());
    // The server's deck must not repeat an entry (a repeat would be a card twice).
    Lista ordenada = m->d1;
    std::sort(ordenada.begin(), ordenada.end());
    if (std::adjacent_find(ordenada.begin(), ordenada.end()) != ordenada.end())
        return trapaca(motivoBaralho());
    m->numero = FNumero = n;
    m->chavesNovas();
    Permutacao p = FEmbaralha ? FEmbaralha() : embaralhamento();
    if (!permutacaoValida(p))
        p = embaralhamento();
    if (!Mao::mascara(m->d2, m->d1, m->global, p))
        return trapaca(motivoBaralho());
    m->passo = Mao::Passo::Trocado;
    Resposta r;
    r.envia << sai(Prefixo + QString::number(n) + QLatin1Char(';') + Embaralhado + QLatin1Char(';') + hexLista(m->d2));
    FMaos.push_back(std::move(m));
    return r;
}

TBaralhoJusto::Resposta TBaralhoJusto::recebeEmbaralhado(Mao &m, const QStringList &partes)
{
    if (m.passo != Mao::Passo::Embaralhado || FMaos.size() != 1)
        return trapaca(motivoForaDeHora());
    if (partes.size() != 4 || !leLista(partes[3], m.d2))
        return trapaca(motivoMalformado());
    if (!m.troca(m.d3, m.d2))
        return trapaca(motivoBaralho());
    m.passo = Mao::Passo::Mascarado;
    Resposta r;
    r.envia << sai(Prefixo + QString::number(m.numero) + QLatin1Char(';') + Trocado + QLatin1Char(';') + hexLista(m.d3));
    return r;
}

TBaralhoJusto::Resposta TBaralhoJusto::recebeTrocado(Mao &m, const QStringList &partes)
{
    if (m.passo != Mao::Passo::Trocado)
        return trapaca(motivoForaDeHora());
    if (partes.size() != 4 || !leLista(partes[3], m.d3))
        return trapaca(motivoMalformado());
    if (!m.troca(m.d4, m.d3))
        return trapaca(motivoBaralho());
    m.passo = Mao::Passo::Chaves;
    QString c = Prefixo + QString::number(m.numero) + QLatin1Char(';') + Mascarado + QLatin1Char(';') + hexLista(m.d4)
                + QLatin1Char(';');
    for (int j : DoServidor)
        c += hex(m.chaves[j]);
    Resposta r;
    r.envia << sai(c);
    return r;
}

// The keys that open this copy's own cards and the turned card: the server's
// come with the client's last deck, the client's in a command of their own.
TBaralhoJusto::Resposta TBaralhoJusto::recebeChavesDaMao(Mao &m, const QStringList &partes, bool comBaralho)
{
    if (m.passo != (comBaralho ? Mao::Passo::Mascarado : Mao::Passo::Chaves))
        return trapaca(motivoForaDeHora());
    const auto &posicoes = comBaralho ? DoServidor : DoCliente;
    const QString &chaves = partes.value(comBaralho ? 4 : 3);
    if (partes.size() != (comBaralho ? 5 : 4) || (comBaralho && !leLista(partes[3], m.d4))
        || chaves.size() != 2 * Tamanho * int(posicoes.size()))
        return trapaca(motivoMalformado());
    for (int i = 0; i < int(posicoes.size()); ++i) {
        const int j = posicoes[i];
        if (!leEscalar(QStringView(chaves).mid(2 * Tamanho * i, 2 * Tamanho), m.dele[j]))
            return trapaca(motivoMalformado());
        m.temDele[j] = true;
    }
    for (int j : posicoes)
        if (!m.abre(j))
            return trapaca(motivoCarta());
    m.passo = comBaralho ? Mao::Passo::Pronta : Mao::Passo::Jogo;
    Resposta r;
    r.evento = Evento::MaoPronta;
    return r;
}

TBaralhoJusto::Resposta TBaralhoJusto::recebeCarta(Mao &m, const QStringList &partes)
{
    if (m.passo != Mao::Passo::Jogo)
        return trapaca(motivoForaDeHora());
    bool ok = false;
    const int slot = partes.size() == 5 ? partes[3].toInt(&ok) : 0;
    if (!ok || slot < 1 || slot > 3 || partes[3].size() != 1)
        return trapaca(motivoMalformado());
    const int j = posicao(!FServidor, slot);
    if (m.temDele[j])
        return trapaca(motivoForaDeHora());
    if (!leEscalar(partes[4], m.dele[j]))
        return trapaca(motivoMalformado());
    m.temDele[j] = true;
    if (!m.abre(j))
        return trapaca(QStringLiteral("O adversário jogou uma carta que não recebeu."));
    Resposta r;
    r.evento = Evento::CartaAberta;
    r.slot = slot;
    return r;
}

TBaralhoJusto::Resposta TBaralhoJusto::recebeFim(Mao &m, const QStringList &partes)
{
    // Keys for the oldest hand whose end this copy has reached, and for no other.
    if (&m != FMaos.front().get() || !m.encerrada)
        return trapaca(motivoForaDeHora());
    Bytes global;
    Lista chaves;
    if (partes.size() != 5 || !leEscalar(partes[3], global) || partes[4].size() != 2 * Tamanho * N)
        return trapaca(motivoMalformado());
    for (int j = 0; j < N; ++j)
        if (!leEscalar(QStringView(partes[4]).mid(2 * Tamanho * j, 2 * Tamanho), chaves[j]))
            return trapaca(motivoMalformado());
    // Keys given during the hand are the keys now.
    for (int j = 0; j < N; ++j)
        if (m.temDele[j] && m.dele[j] != chaves[j])
            return trapaca(motivoChave());
    const Bytes inv = inverso(global);
    // The peer's masking step took the deck before it and shuffled it: the
    // server's first deck must be the 40 cards, the client's a reordering of it.
    const Lista &antes = FServidor ? m.d1 : deck().pontos;
    const Lista &depois = FServidor ? m.d2 : m.d1;
    Lista desfeito;
    for (int k = 0; k < N; ++k)
        if (!vezes(desfeito[k], inv, depois[k]))
            return trapaca(motivoBaralho());
    Lista a = antes;
    std::sort(a.begin(), a.end());
    std::sort(desfeito.begin(), desfeito.end());
    if (a != desfeito)
        return trapaca(motivoBaralho());
    // The peer's swap of its global key for one key a position.
    const Lista &de = FServidor ? m.d3 : m.d2;
    const Lista &para = FServidor ? m.d4 : m.d3;
    for (int j = 0; j < N; ++j) {
        Bytes p;
        if (!vezes(p, produto(chaves[j], inv), de[j]) || p != para[j])
            return trapaca(motivoChave());
    }
    FMaos.pop_front();
    Resposta r;
    r.evento = Evento::Conferida;
    return r;
}

std::array<unsigned char, 32> TBaralhoJusto::ponto(int carta)
{
    return deck().pontos[size_t(carta)];
}

// The saved hands, in one place: the fields of Mao as they are today.
namespace {
constexpr quint8 VersaoGuarda = 1;

void escreveLista(QDataStream &d, const Lista &l)
{
    d.writeRawData(reinterpret_cast<const char *>(l.data()), int(sizeof l));
}

bool leLista(QDataStream &d, Lista &l)
{
    return d.readRawData(reinterpret_cast<char *>(l.data()), int(sizeof l)) == int(sizeof l);
}
} // namespace

QByteArray TBaralhoJusto::guarda() const
{
    QByteArray dados;
    QDataStream d(&dados, QIODevice::WriteOnly);
    d << VersaoGuarda << FNumero << quint32(FMaos.size());
    for (const auto &m : FMaos) {
        d << m->numero << quint8(m->passo) << m->encerrada;
        d.writeRawData(reinterpret_cast<const char *>(m->global.data()), Tamanho);
        for (const Lista *l : {&m->chaves, &m->d1, &m->d2, &m->d3, &m->d4, &m->dele})
            escreveLista(d, *l);
        for (int j = 0; j < N; ++j)
            d << m->temDele[j] << qint8(m->aberta[j]);
    }
    return dados;
}

bool TBaralhoJusto::recupera(const QByteArray &dados)
{
    QDataStream d(dados);
    quint8 versao = 0;
    quint64 numero = 0;
    quint32 maos = 0;
    d >> versao >> numero >> maos;
    if (versao != VersaoGuarda || maos > 4 || !FErro.isEmpty())
        return false;
    std::deque<std::unique_ptr<Mao>> lidas;
    for (quint32 i = 0; i < maos; ++i) {
        auto m = std::make_unique<Mao>();
        quint8 passo = 0;
        d >> m->numero >> passo >> m->encerrada;
        bool ok = d.readRawData(reinterpret_cast<char *>(m->global.data()), Tamanho) == Tamanho;
        for (Lista *l : {&m->chaves, &m->d1, &m->d2, &m->d3, &m->d4, &m->dele})
            ok = ok && leLista(d, *l);
        for (int j = 0; j < N; ++j) {
            qint8 carta = -1;
            d >> m->temDele[j] >> carta;
            m->aberta[j] = carta;
            ok = ok && carta >= -1 && carta < N;
        }
        if (!ok || passo > quint8(Mao::Passo::Jogo) || m->numero == 0 || m->numero > numero)
            return false;
        m->passo = Mao::Passo(passo);
        lidas.push_back(std::move(m));
    }
    if (d.status() != QDataStream::Ok || !d.atEnd())
        return false;
    FNumero = numero;
    FMaos = std::move(lidas);
    return true;
}
