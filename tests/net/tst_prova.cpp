// The proofs over ristretto255: honest ones check, and each forgery the
// fair deal must catch is refused: a deck that is not a masked permutation
// (the tagged deck, an entry changed or repeated, entries swapped after
// proving), a proof moved to another context, a wrong key, a batch with one
// pair wrong, and encodings that are not canonical.
#include "net/justo.h"
#include "net/prova.h"

#include <QTest>
#include <algorithm>
#include <numeric>
#include <random>

using namespace prova;

Q_DECLARE_METATYPE(std::vector<int>)

namespace {
constexpr int N = TBaralhoJusto::Cartas;

// The group's order ℓ, little-endian: the smallest scalar that is not reduced.
const Escalar Ordem = {0xed, 0xd3, 0xf5, 0x5c, 0x1a, 0x63, 0x12, 0x58, 0xd6, 0x9c, 0xf7, 0xa2, 0xde, 0xf9, 0xde, 0x14,
                       0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10};

std::vector<Ponto> cartas()
{
    std::vector<Ponto> l(N);
    for (int i = 0; i < N; ++i)
        l[size_t(i)] = TBaralhoJusto::ponto(i);
    return l;
}

Ponto pontoAleatorio()
{
    return vezesBase(escalarAleatorio());
}

std::vector<int> permutacao(unsigned semente)
{
    std::vector<int> p(N);
    std::iota(p.begin(), p.end(), 0);
    std::mt19937 g(semente);
    std::shuffle(p.begin(), p.end(), g);
    return p;
}

// Y_i = k·X_pi[i].
std::vector<Ponto> embaralha(const std::vector<Ponto> &x, const Escalar &k, const std::vector<int> &pi)
{
    std::vector<Ponto> y(x.size());
    for (size_t i = 0; i < x.size(); ++i)
        y[i] = vezes(k, x[size_t(pi[i])]);
    return y;
}

Escalar inteiro(unsigned v)
{
    Escalar e{};
    e[0] = uchar(v);
    return e;
}

const QByteArray Contexto("conexao 1f2e;mao 3;baralho");
} // namespace

class TstProva : public QObject
{
    Q_OBJECT

private slots:
    // Chaum-Pedersen for one pair: H = x·G, Q = x·P.
    void igualdade_data()
    {
        QTest::addColumn<QString>("caso");
        QTest::addColumn<bool>("confere");
        QTest::newRow("honesta") << "honesta" << true;
        QTest::newRow("honesta sobre a base") << "base" << true;
        QTest::newRow("outra chave em Q") << "outraChaveQ" << false;
        QTest::newRow("outra chave em H") << "outraChaveH" << false;
        QTest::newRow("P trocado") << "outroP" << false;
        QTest::newRow("outro contexto") << "contexto" << false;
        QTest::newRow("desafio alterado") << "desafio" << false;
        QTest::newRow("resposta alterada") << "resposta" << false;
        QTest::newRow("resposta sem reduzir") << "naoReduzida" << false;
        QTest::newRow("Q identidade") << "identidade" << false;
        QTest::newRow("P sem codificação canônica") << "naoCanonico" << false;
    }
    void igualdade()
    {
        QFETCH(QString, caso);
        QFETCH(bool, confere);
        const Escalar x = escalarAleatorio();
        Ponto g = caso == "base" ? vezesBase(inteiro(1)) : pontoAleatorio();
        Ponto p = TBaralhoJusto::ponto(7);
        Ponto h = vezes(x, g), q = vezes(x, p);
        const Ponto qCerto = q;
        if (caso == "outraChaveQ")
            q = vezes(escalarAleatorio(), p);
        if (caso == "outraChaveH")
            h = vezes(escalarAleatorio(), g);
        Igualdade prova = provaIgualdade(Contexto, g, h, p, q, x);
        QByteArray contexto = Contexto;
        if (caso == "outroP")
            p = TBaralhoJusto::ponto(8);
        if (caso == "contexto")
            contexto = "conexao 1f2e;mao 4;baralho";
        if (caso == "desafio")
            prova.c[0] ^= 1;
        if (caso == "resposta")
            prova.r[0] ^= 1;
        if (caso == "naoReduzida") {
            // r + ℓ: the same residue, not the canonical encoding.
            unsigned carry = 0;
            for (size_t i = 0; i < 32; ++i) {
                const unsigned s = prova.r[i] + Ordem[i] + carry;
                prova.r[i] = uchar(s);
                carry = s >> 8;
            }
            QVERIFY(carry == 0);
            QVERIFY(!Igualdade::le(prova.bytes(), prova));
        }
        if (caso == "identidade")
            q = Ponto{};
        if (caso == "naoCanonico")
            p.fill(0xff);
        QCOMPARE(confereIgualdade(contexto, g, h, p, q, prova), confere);
        if (confere) {
            Igualdade lida;
            QVERIFY(Igualdade::le(prova.bytes(), lida));
            QVERIFY(confereIgualdade(contexto, g, h, p, qCerto, lida));
        }
    }

    // The batched form: every Q_j = x·P_j under the one H = x·G.
    void lote_data()
    {
        QTest::addColumn<QString>("caso");
        QTest::addColumn<bool>("confere");
        QTest::newRow("honesta") << "honesta" << true;
        QTest::newRow("um par com outra chave") << "umPar" << false;
        QTest::newRow("dois Q trocados") << "trocados" << false;
        QTest::newRow("um Q a menos") << "menos" << false;
        QTest::newRow("outro contexto") << "contexto" << false;
        QTest::newRow("um Q identidade") << "identidade" << false;
        QTest::newRow("chave errada em H") << "outraChaveH" << false;
    }
    void lote()
    {
        QFETCH(QString, caso);
        QFETCH(bool, confere);
        const Escalar x = escalarAleatorio();
        const Ponto g = vezesBase(inteiro(1));
        Ponto h = vezes(x, g);
        const std::vector<Ponto> p = cartas();
        std::vector<Ponto> q = embaralha(p, x, [] {
            std::vector<int> i(N);
            std::iota(i.begin(), i.end(), 0);
            return i;
        }());
        if (caso == "umPar")
            q[13] = vezes(escalarAleatorio(), p[13]);
        if (caso == "outraChaveH")
            h = vezesBase(escalarAleatorio());
        const Igualdade prova = provaIgualdadeLote(Contexto, g, h, p, q, x);
        QByteArray contexto = Contexto;
        if (caso == "trocados")
            std::swap(q[2], q[30]);
        if (caso == "menos")
            q.pop_back();
        if (caso == "contexto")
            contexto += '.';
        if (caso == "identidade")
            q[0] = Ponto{};
        QCOMPARE(confereIgualdadeLote(contexto, g, h, p, q, prova), confere);
    }

    // The shuffle under one key: Y_i = k·X_π(i) and K = k·B.
    void embaralhamento_data()
    {
        QTest::addColumn<QString>("caso");
        QTest::addColumn<bool>("confere");
        QTest::newRow("honesta") << "honesta" << true;
        QTest::newRow("honesta sobre um baralho já mascarado") << "mascarado" << true;
        QTest::newRow("sem embaralhar") << "identidade" << true;
        // An entry replaced by a known multiple of another: the dealer would
        // find that card after the other copy masks the deck.
        QTest::newRow("baralho marcado") << "marcado" << false;
        QTest::newRow("uma entrada trocada") << "umaEntrada" << false;
        QTest::newRow("uma entrada repetida") << "repetida" << false;
        QTest::newRow("uma entrada com outra chave") << "outraChaveNumaEntrada" << false;
        QTest::newRow("duas trocadas depois da prova") << "trocadasDepois" << false;
        QTest::newRow("outro contexto") << "contexto" << false;
        QTest::newRow("K de outra chave") << "outraChave" << false;
        QTest::newRow("outro baralho de entrada") << "outroX" << false;
        QTest::newRow("resposta alterada") << "resposta" << false;
        QTest::newRow("resposta do produto alterada") << "respostaProduto" << false;
        QTest::newRow("compromisso trocado") << "compromisso" << false;
        // One entry the sum of two cards, with vectors the forger solves so
        // that the output weighs right: only the permutation's product tells.
        QTest::newRow("entrada somada a outra, vetores forjados") << "somada" << false;
    }
    void embaralhamento()
    {
        QFETCH(QString, caso);
        QFETCH(bool, confere);
        std::vector<Ponto> x = cartas();
        if (caso == "mascarado")
            x = embaralha(x, escalarAleatorio(), permutacao(5));
        const Escalar k = escalarAleatorio();
        std::vector<int> pi = permutacao(11);
        if (caso == "identidade")
            std::iota(pi.begin(), pi.end(), 0);
        std::vector<Ponto> y = embaralha(x, k, pi);
        Ponto chave = vezesBase(k);
        if (caso == "marcado")
            y[9] = vezes(inteiro(7), y[4]);
        if (caso == "umaEntrada")
            y[21] = pontoAleatorio();
        if (caso == "repetida")
            y[3] = y[17];
        if (caso == "outraChaveNumaEntrada")
            y[0] = vezes(escalarAleatorio(), x[size_t(pi[0])]);
        if (caso == "outraChave")
            chave = vezesBase(escalarAleatorio());
        // Y_0 = k·(X_π(0) + X_π(1)): the forger takes the first weight off the
        // second in both vectors, so that the output weighs what it should.
        Forja forja;
        if (caso == "somada") {
            y[0] = vezes(k, soma(x[size_t(pi[0])], x[size_t(pi[1])]));
            for (int i : pi)
                forja.a.push_back(inteiro(unsigned(i + 1)));
            forja.a[1] = diferenca(forja.a[1], forja.a[0]);
            forja.b = [pi](const std::vector<Escalar> &xs) {
                std::vector<Escalar> b;
                for (int i : pi)
                    b.push_back(xs[size_t(i)]);
                b[1] = diferenca(b[1], b[0]);
                return b;
            };
        }
        Embaralhamento prova = provaEmbaralhamento(Contexto, x, y, chave, k, pi, caso == "somada" ? &forja : nullptr);
        QByteArray contexto = Contexto;
        if (caso == "trocadasDepois")
            std::swap(y[5], y[6]);
        if (caso == "contexto")
            contexto = "conexao 1f2f;mao 3;baralho";
        if (caso == "outroX")
            x[39] = pontoAleatorio();
        if (caso == "resposta")
            prova.t = prova.t == inteiro(1) ? inteiro(2) : inteiro(1);
        if (caso == "respostaProduto")
            prova.b[5] = prova.b[5] == inteiro(1) ? inteiro(2) : inteiro(1);
        if (caso == "compromisso")
            prova.cB = pontoAleatorio();
        QCOMPARE(confereEmbaralhamento(contexto, x, y, chave, prova), confere);
        // What crosses the wire checks the same.
        Embaralhamento lida;
        QVERIFY(Embaralhamento::le(prova.bytes(), N, lida));
        QCOMPARE(confereEmbaralhamento(contexto, x, y, chave, lida), confere);
    }

    // A proof's bytes: a field that is not canonical, a point that is the
    // identity, or a length other than the deck's, is not read at all.
    void leitura_data()
    {
        QTest::addColumn<int>("campo");      // 32-byte field index, -1 for none
        QTest::addColumn<QByteArray>("valor");
        QTest::addColumn<int>("cartas");
        QTest::addColumn<bool>("le");
        const QByteArray ordem(reinterpret_cast<const char *>(Ordem.data()), 32);
        QTest::newRow("inteira") << -1 << QByteArray() << N << true;
        QTest::newRow("ponto identidade") << 1 << QByteArray(32, '\0') << N << false;
        QTest::newRow("ponto não canônico") << 6 << QByteArray(32, '\xff') << N << false;
        QTest::newRow("escalar igual à ordem") << 8 << ordem << N << false;
        QTest::newRow("último escalar sem reduzir") << 7 + 2 * N + 2 << QByteArray(32, '\xff') << N << false;
        QTest::newRow("para outro tamanho de baralho") << -1 << QByteArray() << N - 1 << false;
    }
    void leitura()
    {
        QFETCH(int, campo);
        QFETCH(QByteArray, valor);
        QFETCH(int, cartas);
        QFETCH(bool, le);
        const std::vector<Ponto> x = ::cartas();
        const Escalar k = escalarAleatorio();
        const std::vector<int> pi = permutacao(3);
        QByteArray bytes = provaEmbaralhamento(Contexto, x, embaralha(x, k, pi), vezesBase(k), k, pi).bytes();
        QCOMPARE(bytes.size(), Embaralhamento::tamanho(N));
        if (campo >= 0)
            bytes.replace(campo * 32, 32, valor);
        Embaralhamento prova;
        QCOMPARE(Embaralhamento::le(bytes, cartas, prova), le);
        QVERIFY(!Embaralhamento::le(bytes.chopped(1), N, prova));
    }
};

QTEST_MAIN(TstProva)
#include "tst_prova.moc"
