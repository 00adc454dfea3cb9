// The fair deal's object between an honest copy and one that cheats.
#include "apoio/justo.h"
#include "game/cartas.h"
#include "net/bibliotecas.h"
#include "net/prova.h"

#include <QRegularExpression>
#include <QSet>
#include <QTest>

using Evento = TBaralhoJusto::Evento;
using Permutacao = TBaralhoJusto::Permutacao;

namespace {
Permutacao identidade()
{
    Permutacao p;
    for (int i = 0; i < TBaralhoJusto::Cartas; ++i)
        p[i] = i;
    return p;
}

// The seven cards of a deal as both copies see them: client's 1-3, server's 1-3, turned.
QStringList mesa(const ParJusto &p)
{
    return {p.c.minha(1), p.c.minha(2), p.c.minha(3), p.s.minha(1), p.s.minha(2), p.s.minha(3), p.s.tombo()};
}

// Every card name of the deck.
QStringList nomes()
{
    QStringList l;
    for (int i = 0; i < TBaralhoJusto::Cartas; ++i)
        l << TBaralhoJusto::nome(i);
    return l;
}

// One digit of the 64-digit field `campo` of the command's section `secao` changed.
QString trocaDigito(QString comando, int secao, int campo, int deslocamento)
{
    qsizetype inicio = 0;
    for (int i = 0; i < secao; ++i)
        inicio = comando.indexOf(QLatin1Char(';'), inicio) + 1;
    inicio += 64 * campo + deslocamento;
    const QChar c = comando.at(inicio);
    comando[inicio] = c == QLatin1Char('0') ? QLatin1Char('1') : QLatin1Char('0');
    return comando;
}

QString tipo(const QString &comando)
{
    return comando.section(QLatin1Char(';'), 2, 2);
}

QString hexDe(const std::array<unsigned char, 32> &b)
{
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char *>(b.data()), 32).toHex());
}

QString hexDe(const std::vector<prova::Ponto> &l)
{
    QString r;
    for (const prova::Ponto &p : l)
        r += hexDe(p);
    return r;
}

std::vector<prova::Ponto> pontosDe(const QString &campo)
{
    const QByteArray b = QByteArray::fromHex(campo.toLatin1());
    std::vector<prova::Ponto> l(size_t(b.size() / 32));
    for (size_t i = 0; i < l.size(); ++i)
        memcpy(l[i].data(), b.constData() + 32 * qsizetype(i), 32);
    return l;
}

// The modified dealer: the fair deal's server spoken from the tests, with its own key.
class Falso
{
public:
    enum class Truque {
        MarcadoProvaHonesta, MarcadoProvado, SomadoForjado, ProvaDeOutraMao,   // caught at the deck
        Honesto, Rota, ParteTrocada, ProvaDeOutraChave, CartaDeOutraPosicao,
    };
    explicit Falso(Truque t) : FTruque(t), FChave(prova::escalarAleatorio()), FPublica(prova::vezesBase(FChave)) {}

    QString baralho()
    {
        using namespace prova;
        std::vector<Ponto> x;
        for (int i = 0; i < TBaralhoJusto::Cartas; ++i)
            x.push_back(TBaralhoJusto::ponto(i));
        const TBaralhoJusto::Permutacao permutacao = TBaralhoJusto::embaralhamento();
        const std::vector<int> pi(permutacao.begin(), permutacao.end());
        std::vector<Ponto> d1;
        for (int i : pi)
            d1.push_back(vezes(FChave, x[size_t(i)]));
        const Escalar sete = Escalar{7};
        // 7 times the first card's entry in place of the last card's: the dealer finds that pair again.
        const Ponto marca = vezes(sete, d1[0]);
        Forja forja;
        const Forja *usada = nullptr;
        QByteArray contexto = TBaralhoJusto::contexto(1, QStringLiteral("baralho"));
        if (FTruque == Truque::MarcadoProvado)
            d1.back() = marca;
        if (FTruque == Truque::ProvaDeOutraMao)
            contexto = TBaralhoJusto::contexto(2, QStringLiteral("baralho"));
        if (FTruque == Truque::SomadoForjado) {
            // D1_0 = k·(X_π(0) + X_π(1)), both weights taken off each other in the forged vectors.
            d1[0] = vezes(FChave, soma(x[size_t(pi[0])], x[size_t(pi[1])]));
            for (int i : pi)
                forja.a.push_back(Escalar{quint8(i + 1)});
            forja.a[1] = diferenca(forja.a[1], forja.a[0]);
            forja.b = [pi](const std::vector<Escalar> &xs) {
                std::vector<Escalar> b;
                for (int i : pi)
                    b.push_back(xs[size_t(i)]);
                b[1] = diferenca(b[1], b[0]);
                return b;
            };
            usada = &forja;
        }
        const Embaralhamento e = provaEmbaralhamento(contexto, x, d1, FPublica, FChave, pi, usada);
        if (FTruque == Truque::MarcadoProvaHonesta)
            d1.back() = marca;
        FD1 = d1;
        return QStringLiteral("Justo;1;baralho;") + hexDe(FPublica) + QLatin1Char(';') + hexDe(d1) + QLatin1Char(';')
               + QString::fromLatin1(e.bytes().toHex());
    }
    // The honest copy's deck and its shares of the dealer's cards.
    bool le(const QString &embaralhado)
    {
        const QStringList f = embaralhado.split(QLatin1Char(';'));
        FD2 = pontosDe(f.value(4));
        FPartes = pontosDe(f.value(6));
        return FD2.size() == size_t(TBaralhoJusto::Cartas) && FPartes.size() == 4;
    }
    // The card at a position of the dealer's (3-6), as it opens it.
    QString carta(int j) const
    {
        const prova::Ponto p = prova::vezes(inverso(FChave), FPartes[size_t(j == TBaralhoJusto::PosicaoTombo ? 3 : j - 3)]);
        for (int i = 0; i < TBaralhoJusto::Cartas; ++i)
            if (TBaralhoJusto::ponto(i) == p)
                return TBaralhoJusto::nome(i);
        return {};
    }
    QString chaves() const
    {
        using namespace prova;
        std::vector<int> posicoes = {0, 1, 2, TBaralhoJusto::PosicaoTombo};
        // Routed: the shares of three places nobody was dealt, each proven for its own entry.
        if (FTruque == Truque::Rota)
            posicoes = {7, 8, 9, TBaralhoJusto::PosicaoTombo};
        Escalar chave = FChave;
        if (FTruque == Truque::ProvaDeOutraChave)
            chave = escalarAleatorio();
        std::vector<Ponto> partes, entradas;
        for (int j : posicoes) {
            entradas.push_back(FD2[size_t(j)]);
            partes.push_back(vezes(inverso(chave), FD2[size_t(j)]));
        }
        const Igualdade p = provaIgualdadeLote(TBaralhoJusto::contexto(1, QStringLiteral("chaves")), base(),
                                               vezesBase(chave), partes, entradas, chave);
        if (FTruque == Truque::ParteTrocada)
            partes[0] = vezes(inverso(FChave), FD2[7]);
        return QStringLiteral("Justo;1;chaves;") + hexDe(partes) + QLatin1Char(';') + QString::fromLatin1(p.bytes().toHex());
    }
    // The dealer's card of `slot`, played face up; routed, another place's.
    QString joga(int slot) const
    {
        using namespace prova;
        const int j = FTruque == Truque::CartaDeOutraPosicao ? 8 : 3 + slot - 1;
        const Ponto parte = vezes(inverso(FChave), FD2[size_t(j)]);
        const QString passo = QStringLiteral("carta;%1").arg(slot);
        const Igualdade p = provaIgualdade(TBaralhoJusto::contexto(1, passo), base(), FPublica, parte, FD2[size_t(j)], FChave);
        return QStringLiteral("Justo;1;") + passo + QLatin1Char(';') + hexDe(parte) + QLatin1Char(';')
               + QString::fromLatin1(p.bytes().toHex());
    }

private:
    static prova::Ponto base() { return prova::vezesBase(prova::Escalar{1}); }
    static prova::Escalar inverso(const prova::Escalar &k)
    {
        prova::Escalar r;
        bibliotecas::sodium().crypto_core_ristretto255_scalar_invert(r.data(), k.data());
        return r;
    }

    Truque FTruque;
    prova::Escalar FChave;
    prova::Ponto FPublica;
    std::vector<prova::Ponto> FD1, FD2, FPartes;
};
} // namespace

class TstJusto : public QObject
{
    Q_OBJECT

private slots:
    void maoHonesta()
    {
        ParJusto p;
        QVERIFY(p.distribui());
        const QStringList vistas = mesa(p);
        QCOMPARE(QSet<QString>(vistas.begin(), vistas.end()).size(), 7);
        for (const QString &c : vistas)
            QVERIFY2(nomes().contains(c), qPrintable(c));
        QCOMPARE(p.c.tombo(), p.s.tombo());
        // Nothing of the other's hand is known before it is played.
        for (int slot = 1; slot <= 3; ++slot) {
            QVERIFY(p.s.doAdversario(slot).isEmpty());
            QVERIFY(p.c.doAdversario(slot).isEmpty());
        }
        p.entrega(false, p.c.abreCarta(2));
        QCOMPARE(p.ultimaS.evento, Evento::CartaAberta);
        QCOMPARE(p.ultimaS.slot, 2);
        QCOMPARE(p.s.doAdversario(2), p.c.minha(2));
        p.entrega(true, p.s.abreCarta(3));
        QCOMPARE(p.c.doAdversario(3), p.s.minha(3));
        // The cards not played stay closed: the hand ends with nothing more on the wire.
        for (int slot : {1, 3})
            QVERIFY(p.s.doAdversario(slot).isEmpty());
        for (int slot : {1, 2})
            QVERIFY(p.c.doAdversario(slot).isEmpty());
        QVERIFY(!p.s.violado() && !p.c.violado());
        // The next hand has fresh keys and goes just as well.
        QVERIFY(p.distribui());
        QVERIFY(p.jogaTudo());
    }

    // What the peer still owes of the hand, step by step.
    void devido()
    {
        ParJusto p;
        QVERIFY(p.s.devido().isEmpty());
        const QString d1 = p.s.comecaMao();
        QCOMPARE(p.s.devido(), QStringLiteral("faltou o embaralhamento do baralho."));
        const TBaralhoJusto::Resposta r = p.c.recebe(d1);
        QCOMPARE(p.c.devido(), QStringLiteral("faltaram as chaves das suas cartas."));
        p.entrega(false, r.envia.value(0));
        QVERIFY(p.s.maoPronta());
        QVERIFY(p.s.devido().isEmpty());
        p.entrega(true, p.s.chavesDoCliente());
        QVERIFY(p.c.devido().isEmpty());
    }

    // A copy restarted in the middle of a hand goes on with it from what it kept.
    void guardaERecupera()
    {
        ParJusto p;
        QVERIFY(p.distribui());
        p.entrega(false, p.c.abreCarta(1));
        TBaralhoJusto s(true), c(false);
        QVERIFY(s.recupera(p.s.guarda()));
        QVERIFY(c.recupera(p.c.guarda()));
        for (int slot = 1; slot <= 3; ++slot) {
            QCOMPARE(s.minha(slot), p.s.minha(slot));
            QCOMPARE(c.minha(slot), p.c.minha(slot));
        }
        QCOMPARE(s.tombo(), p.s.tombo());
        QCOMPARE(s.doAdversario(1), p.c.minha(1));
        // Each restarted copy talks to the other's old self.
        QCOMPARE(p.c.recebe(s.abreCarta(2)).evento, Evento::CartaAberta);
        QCOMPARE(p.c.doAdversario(2), s.minha(2));
        QCOMPARE(p.s.recebe(c.abreCarta(3)).evento, Evento::CartaAberta);
        QCOMPARE(p.s.doAdversario(3), c.minha(3));
        // The next hand deals between the restarted copies.
        const TBaralhoJusto::Resposta r = c.recebe(s.comecaMao());
        QCOMPARE(s.recebe(r.envia.value(0)).evento, Evento::MaoPronta);
        QCOMPARE(c.recebe(s.chavesDoCliente()).evento, Evento::MaoPronta);

        // What is not this role's own hand is refused.
        const QByteArray guardado = p.s.guarda();
        QByteArray chaveTrocada = guardado;
        chaveTrocada[19] = char(chaveTrocada[19] ^ 1);
        for (const QByteArray &ruim : {QByteArray(), guardado.left(guardado.size() - 1), chaveTrocada})
            QVERIFY(!TBaralhoJusto(true).recupera(ruim));
        QVERIFY(!TBaralhoJusto(false).recupera(guardado));
    }

    // A deck comes only once the hand before has its cards open.
    void baralhoAntesDasChaves()
    {
        ParJusto p;
        p.entrega(true, p.s.comecaMao());
        QVERIFY(!p.c.maoPronta());
        QCOMPARE(p.c.recebe(p.s.comecaMao()).evento, Evento::Trapaca);
        QCOMPARE(p.c.erro(), QStringLiteral("O adversário enviou uma mensagem do baralho fora de hora."));
    }

    // No card name and no card's own point crosses before the card is played.
    void fioSemCartas()
    {
        ParJusto p;
        QVERIFY(p.distribui());
        static const QRegularExpression nome(QStringLiteral("(^|;)([A2-7QJK](zap|copas|espada|ouro))($|;)"));
        QSet<QString> pontos;
        for (int i = 0; i < TBaralhoJusto::Cartas; ++i)
            pontos << hexDe(TBaralhoJusto::ponto(i));
        for (const auto &[deS, texto] : p.fio) {
            QVERIFY2(!nome.match(texto).hasMatch(), qPrintable(texto.left(60)));
            for (const QString &campo : texto.split(QLatin1Char(';')))
                for (qsizetype i = 0; i + 64 <= campo.size(); i += 64)
                    QVERIFY(!pontos.contains(campo.mid(i, 64)));
        }
        // Deck, deck and shares, shares: one round trip and the deal.
        QCOMPARE(p.fio.size(), std::size_t(3));
    }

    // The seam gives a fixed deal when the other copy leaves the order as it is.
    void embaralhamentoFixo()
    {
        ParJusto p;
        Permutacao q = identidade();
        std::reverse(q.begin(), q.end());
        p.s.defineEmbaralhamento([q] { return q; });
        p.c.defineEmbaralhamento(identidade);
        QVERIFY(p.distribui());
        QCOMPARE(p.c.minha(1), TBaralhoJusto::nome(39));
        QCOMPARE(p.s.minha(1), TBaralhoJusto::nome(36));
        QCOMPARE(p.s.tombo(), TBaralhoJusto::nome(33));
        QVERIFY(p.jogaTudo());
    }

    void nomesDoJogo()
    {
        for (int i = 0; i < TBaralhoJusto::Cartas; ++i)
            QCOMPARE(TBaralhoJusto::nome(i), cartas::nomeCarta(i + 1));
    }

    void embaralhamentoUniforme()
    {
        for (int i = 0; i < 1000; ++i) {
            const Permutacao p = TBaralhoJusto::embaralhamento();
            QCOMPARE(QSet<int>(p.begin(), p.end()).size(), TBaralhoJusto::Cartas);
        }
    }

    // A peer that always shuffles the same way cannot bias the deal: the
    // honest copy's shuffle applied after it, every card reaches each of the
    // seven places about equally often (chi-square, 39 degrees of freedom). The
    // bound is far in the tail (about 1e-10 a place) so that chance never fails
    // a run; a shuffle that leaves the arranged order through scores millions.
    void baralhoArrumado_data()
    {
        QTest::addColumn<bool>("servidorArruma");
        QTest::newRow("o servidor arruma") << true;
        QTest::newRow("o cliente arruma") << false;
    }
    void baralhoArrumado()
    {
        QFETCH(bool, servidorArruma);
        constexpr int Maos = 200000;
        constexpr double Critico = 125.0;
        Permutacao arrumado = identidade();
        std::rotate(arrumado.begin(), arrumado.begin() + 7, arrumado.end());
        std::array<std::array<int, TBaralhoJusto::Cartas>, 7> contagem{};
        for (int m = 0; m < Maos; ++m) {
            const Permutacao honesto = TBaralhoJusto::embaralhamento();
            const Permutacao &s = servidorArruma ? arrumado : honesto;
            const Permutacao &c = servidorArruma ? honesto : arrumado;
            // The server's shuffle first, then the client's: place k holds card s[c[k]].
            for (int lugar = 0; lugar < 7; ++lugar)
                ++contagem[lugar][s[c[lugar]]];
        }
        const double esperado = Maos / double(TBaralhoJusto::Cartas);
        for (int lugar = 0; lugar < 7; ++lugar) {
            double qui = 0;
            for (int n : contagem[lugar])
                qui += (n - esperado) * (n - esperado) / esperado;
            QVERIFY2(qui < Critico, qPrintable(QStringLiteral("lugar %1: %2").arg(lugar).arg(qui)));
        }
    }

    // ... and the honest copy really applies its shuffle in the full exchange.
    void baralhoArrumadoDeVerdade_data()
    {
        baralhoArrumado_data();
    }
    void baralhoArrumadoDeVerdade()
    {
        QFETCH(bool, servidorArruma);
        constexpr int Maos = 120;
        QHash<QString, int> tombos, primeiras;
        ParJusto p;
        (servidorArruma ? p.s : p.c).defineEmbaralhamento(identidade);
        for (int m = 0; m < Maos; ++m) {
            QVERIFY(p.distribui());
            ++tombos[p.s.tombo()];
            ++primeiras[p.c.minha(1)];
        }
        // 3 a card on average; a fixed deal would give one card 120 times.
        for (const QHash<QString, int> *h : {&tombos, &primeiras}) {
            QVERIFY(h->size() >= 25);
            for (int n : *h)
                QVERIFY(n < 15);
        }
    }

    // What a modified copy can do to its own commands, and what the honest one says.
    void trapaca_data()
    {
        QTest::addColumn<bool>("servidorTrapaceia");
        QTest::addColumn<QString>("alvo");   // which command is changed
        QTest::addColumn<int>("secao");      // which of its ';' fields
        QTest::addColumn<int>("entrada");    // which 64-digit piece of it
        QTest::addColumn<int>("como");
        QTest::addColumn<QString>("mensagem");
        enum { Digito, Repete, PontoAlheio, Vazio };
        const QString baralho = QStringLiteral("O adversário embaralhou um baralho que não é o de 40 cartas.");
        const QString parte = QStringLiteral("O adversário deu uma chave que não abre a carta daquela posição.");
        const QString malformada = QStringLiteral("O adversário enviou uma mensagem do baralho malformada.");
        const QString naoRecebeu = QStringLiteral("O adversário jogou uma carta que não recebeu.");
        QTest::newRow("servidor: ponto do baralho com um byte trocado") << true << "baralho" << 4 << 39 << int(Digito) << QString();
        QTest::newRow("servidor: uma carta duas vezes no baralho") << true << "baralho" << 4 << 39 << int(Repete) << baralho;
        QTest::newRow("servidor: um ponto que não é carta no baralho") << true << "baralho" << 4 << 39 << int(PontoAlheio) << baralho;
        QTest::newRow("servidor: chave pública trocada") << true << "baralho" << 3 << 0 << int(PontoAlheio) << baralho;
        QTest::newRow("servidor: prova do baralho trocada") << true << "baralho" << 5 << 9 << int(Digito) << baralho;
        QTest::newRow("servidor: chave de uma carta do cliente trocada") << true << "chaves" << 3 << 1 << int(PontoAlheio) << parte;
        QTest::newRow("servidor: prova das chaves trocada") << true << "chaves" << 4 << 0 << int(Digito) << parte;
        QTest::newRow("servidor: chave de uma carta jogada trocada") << true << "carta" << 4 << 0 << int(PontoAlheio) << naoRecebeu;
        QTest::newRow("servidor: prova de uma carta jogada trocada") << true << "carta" << 5 << 1 << int(Digito) << naoRecebeu;
        QTest::newRow("servidor: mensagem vazia") << true << "chaves" << 3 << 0 << int(Vazio) << malformada;
        QTest::newRow("cliente: embaralhado com um byte trocado") << false << "embaralhado" << 4 << 39 << int(Digito) << QString();
        QTest::newRow("cliente: uma carta duas vezes") << false << "embaralhado" << 4 << 39 << int(Repete) << baralho;
        QTest::newRow("cliente: prova do embaralhado trocada") << false << "embaralhado" << 5 << 12 << int(Digito) << baralho;
        QTest::newRow("cliente: chave de uma carta do servidor trocada") << false << "embaralhado" << 6 << 3 << int(PontoAlheio) << parte;
        QTest::newRow("cliente: prova das chaves trocada") << false << "embaralhado" << 7 << 1 << int(Digito) << parte;
        QTest::newRow("cliente: prova de uma carta jogada trocada") << false << "carta" << 5 << 0 << int(Digito) << naoRecebeu;
    }
    void trapaca()
    {
        QFETCH(bool, servidorTrapaceia);
        QFETCH(QString, alvo);
        QFETCH(int, secao);
        QFETCH(int, entrada);
        QFETCH(int, como);
        QFETCH(QString, mensagem);
        ParJusto p;
        TBaralhoJusto &trapaceiro = servidorTrapaceia ? p.s : p.c;
        TBaralhoJusto &honesto = servidorTrapaceia ? p.c : p.s;
        // The honest copy keeps the order, so a changed last place stays undealt.
        honesto.defineEmbaralhamento(identidade);
        trapaceiro.defineAdulteracao([&](const QString &c) {
            if (tipo(c) != alvo)
                return c;
            QStringList f = c.split(QLatin1Char(';'));
            QString &campo = f[secao];
            switch (como) {
            case 0: // a digit past the piece's first byte
                campo = trocaDigito(campo, 0, entrada, 5);
                break;
            case 1: // the piece is the first again
                campo.replace(64 * entrada, 64, campo.left(64));
                break;
            case 2: // a valid point that is no card's mask: the base point
                campo.replace(64 * entrada, 64, QStringLiteral("e2f2ae0a6abc4e71a884a961c500515f58e30b6aa582dd8db6a65945e08d2d76"));
                break;
            default:
                return c.section(QLatin1Char(';'), 0, 2) + QLatin1Char(';');
            }
            return f.join(QLatin1Char(';'));
        });
        // A deal, each copy playing its first card face up.
        p.entrega(true, p.s.comecaMao());
        if (p.s.maoPronta())
            p.entrega(true, p.s.chavesDoCliente());
        if (p.c.maoPronta()) {
            p.entrega(false, p.c.abreCarta(1));
            p.entrega(true, p.s.abreCarta(1));
        }
        QVERIFY2(honesto.violado(), "a trapaça passou");
        QVERIFY(honesto.erro().startsWith(QStringLiteral("O adversário ")));
        if (!mensagem.isEmpty())
            QCOMPARE(honesto.erro(), mensagem);
        // Caught at the changed command itself: the honest copy answered nothing to it.
        QCOMPARE(tipo(p.fio.back().second), alvo);
        QCOMPARE(p.fio.back().first, servidorTrapaceia);
        // Nothing more is read from that peer.
        QCOMPARE(honesto.recebe(QStringLiteral("Justo;1;chaves;")).evento, Evento::Trapaca);
    }

    // A dealer of the tests' own that knows its key, and so can make valid
    // proofs of what it should not do: tag its deck, route a card it found
    // to another place, forge a proof.
    void servidorTrapaceiro_data()
    {
        QTest::addColumn<int>("truque");
        QTest::addColumn<QString>("mensagem");
        const QString baralho = QStringLiteral("O adversário embaralhou um baralho que não é o de 40 cartas.");
        const QString parte = QStringLiteral("O adversário deu uma chave que não abre a carta daquela posição.");
        const QString naoRecebeu = QStringLiteral("O adversário jogou uma carta que não recebeu.");
        QTest::newRow("baralho marcado, com a prova do baralho honesto") << int(Falso::Truque::MarcadoProvaHonesta) << baralho;
        QTest::newRow("baralho marcado, com a prova feita para ele") << int(Falso::Truque::MarcadoProvado) << baralho;
        QTest::newRow("baralho com uma entrada somada, prova forjada") << int(Falso::Truque::SomadoForjado) << baralho;
        QTest::newRow("prova do baralho de outra mão") << int(Falso::Truque::ProvaDeOutraMao) << baralho;
        QTest::newRow("honesto") << int(Falso::Truque::Honesto) << QString();
        QTest::newRow("chaves de outras posições, provadas para elas") << int(Falso::Truque::Rota) << parte;
        QTest::newRow("chaves certas, uma trocada depois da prova") << int(Falso::Truque::ParteTrocada) << parte;
        QTest::newRow("chaves com a prova de outra chave") << int(Falso::Truque::ProvaDeOutraChave) << parte;
        QTest::newRow("carta jogada de outra posição, provada para ela") << int(Falso::Truque::CartaDeOutraPosicao) << naoRecebeu;
    }
    void servidorTrapaceiro()
    {
        QFETCH(int, truque);
        QFETCH(QString, mensagem);
        Falso s{Falso::Truque(truque)};
        TBaralhoJusto c(false);
        const TBaralhoJusto::Resposta r1 = c.recebe(s.baralho());
        if (truque < int(Falso::Truque::Honesto)) {
            // The tagged deck is caught at its first message: nothing went back.
            QCOMPARE(r1.evento, Evento::Trapaca);
            QVERIFY(r1.envia.isEmpty());
            QCOMPARE(c.erro(), mensagem);
            return;
        }
        QCOMPARE(r1.evento, Evento::Nenhum);
        QVERIFY(s.le(r1.envia.value(0)));
        const TBaralhoJusto::Resposta r2 = c.recebe(s.chaves());
        if (truque == int(Falso::Truque::CartaDeOutraPosicao) || truque == int(Falso::Truque::Honesto)) {
            QCOMPARE(r2.evento, Evento::MaoPronta);
            // The turned card is the one the dealer opens from the honest copy's share.
            QCOMPARE(c.tombo(), s.carta(TBaralhoJusto::PosicaoTombo));
            const TBaralhoJusto::Resposta r3 = c.recebe(s.joga(1));
            if (truque == int(Falso::Truque::Honesto)) {
                QCOMPARE(r3.evento, Evento::CartaAberta);
                QCOMPARE(c.doAdversario(1), s.carta(3));
                return;
            }
            QCOMPARE(r3.evento, Evento::Trapaca);
        } else {
            QCOMPARE(r2.evento, Evento::Trapaca);
            QVERIFY(c.minha(1).isEmpty());
        }
        QCOMPARE(c.erro(), mensagem);
    }

    // A command of an earlier hand, replayed, or one out of its place.
    void foraDeLugar_data()
    {
        QTest::addColumn<bool>("paraServidor");
        QTest::addColumn<int>("mao");        // hand the replayed command is taken from
        QTest::addColumn<int>("indice");     // its place in the wire of that hand
        QTest::addColumn<QString>("mensagem");
        const QString antiga = QStringLiteral("O adversário repetiu uma mensagem de uma mão anterior.");
        const QString foraDeHora = QStringLiteral("O adversário enviou uma mensagem do baralho fora de hora.");
        // The wire of a hand: 0 baralho, 1 embaralhado, 2 chaves, 3 carta (c), 4 carta (s)
        QTest::newRow("baralho da mão anterior") << false << 1 << 0 << antiga;
        QTest::newRow("embaralhado da mão anterior") << true << 1 << 1 << antiga;
        QTest::newRow("chaves da mão anterior") << false << 1 << 2 << antiga;
        QTest::newRow("carta da mão anterior") << true << 1 << 3 << antiga;
        QTest::newRow("carta do servidor da mão anterior") << false << 1 << 4 << antiga;
        QTest::newRow("chaves repetidas") << false << 2 << 2 << foraDeHora;
        QTest::newRow("carta repetida") << true << 2 << 3 << foraDeHora;
        QTest::newRow("embaralhado repetido") << true << 2 << 1 << foraDeHora;
        QTest::newRow("baralho repetido") << false << 2 << 0 << antiga;
    }
    void foraDeLugar()
    {
        QFETCH(bool, paraServidor);
        QFETCH(int, mao);
        QFETCH(int, indice);
        QFETCH(QString, mensagem);
        ParJusto p;
        std::array<std::vector<QString>, 3> fios;
        for (int m = 1; m <= 2; ++m) {
            p.fio.clear();
            QVERIFY(p.distribui());
            p.entrega(false, p.c.abreCarta(1));
            p.entrega(true, p.s.abreCarta(1));
            for (const auto &e : p.fio)
                fios[m].push_back(e.second);
        }
        TBaralhoJusto &alvo = paraServidor ? p.s : p.c;
        QCOMPARE(alvo.recebe(fios[mao].at(std::size_t(indice))).evento, Evento::Trapaca);
        QCOMPARE(alvo.erro(), mensagem);
    }

    void malformada_data()
    {
        QTest::addColumn<QString>("comando");
        QTest::newRow("sem nada") << "Justo;";
        QTest::newRow("número com zero à frente") << "Justo;01;baralho;00";
        QTest::newRow("número enorme") << "Justo;99999999999999999999;baralho;00";
        QTest::newRow("tipo desconhecido") << "Justo;1;outra;00";
        QTest::newRow("baralho curto") << "Justo;1;baralho;abcd";
        QTest::newRow("hex maiúsculo") << QStringLiteral("Justo;1;baralho;") + QString(2560, QLatin1Char('A'));
        QTest::newRow("pontos zerados") << QStringLiteral("Justo;1;baralho;") + QString(2560, QLatin1Char('0'));
    }
    void malformada()
    {
        QFETCH(QString, comando);
        TBaralhoJusto c(false);
        QCOMPARE(c.recebe(comando).evento, Evento::Trapaca);
        QVERIFY(c.erro().startsWith(QStringLiteral("O adversário ")));
    }
};

QTEST_APPLESS_MAIN(TstJusto)
#include "tst_justo.moc"
