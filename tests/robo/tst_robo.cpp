// The robot's mind: it never uses what its player cannot see, it picks the
// only sound action in clear positions, and it beats simple players.
#include "robo/mente.h"
#include "robo/torneio.h"

#include <QTest>

using namespace robo;
Q_DECLARE_METATYPE(robo::Tipo)

namespace {

int indice(const QString &nome)
{
    cartas::TabelaNomes nomes;
    cartas::TabelaValores valores{};
    cartas::carregaTabela(nomes, valores);
    return cartas::localizaCarta(nomes, nome, true);
}

// A position from text: own cards by slot ("" for one already played), the
// turned card, the cards on the table ("+7copas" own, "-Kzap" the
// opponent's, "-?" the opponent's face down).
Visao posicao(const QStringList &minhas, const QString &tombo, const QStringList &mesa)
{
    Visao v;
    for (int i = 0; i < minhas.size(); ++i)
        v.minhas[i] = minhas[i].isEmpty() ? 0 : indice(minhas[i]);
    v.tombo = indice(tombo);
    v.valores = valoresDaMao(v.tombo);
    int dele = 3;
    for (const QString &m : mesa) {
        CartaNaMesa c;
        c.propria = m.startsWith(QLatin1Char('+'));
        c.encoberta = m.mid(1) == QLatin1String("?");
        c.carta = c.encoberta ? 0 : indice(m.mid(1));
        v.mesa[v.nMesa++] = c;
        dele -= c.propria ? 0 : 1;
    }
    v.cartasDele = dele;
    v.naVaza = v.nMesa % 2;
    v.rodada = v.nMesa / 2 + 1;
    return v;
}

} // namespace

class TestRobo : public QObject
{
    Q_OBJECT

private slots:
    void naoVeAsCartasDoOponente_data();
    void naoVeAsCartasDoOponente();
    void posicoes_data();
    void posicoes();
    void torneioCurto();
};

void TestRobo::naoVeAsCartasDoOponente_data()
{
    QTest::addColumn<quint64>("semente");
    for (quint64 s : {1u, 2u, 3u, 5u, 8u, 13u, 21u, 34u})
        QTest::addRow("semente %llu", static_cast<unsigned long long>(s)) << s;
}

// Two deals that differ only in the opponent's second and third cards, which
// it plays face down: the robot's decisions are the same, step for step.
void TestRobo::naoVeAsCartasDoOponente()
{
    QFETCH(quint64, semente);
    SorteioSemente sorteio(semente);
    const cartas::Distribuicao d = cartas::distribui(sorteio);
    cartas::Distribuicao outra = d;
    int trocadas = 0;
    for (int c = 1; c <= cartas::TotalCartas && trocadas < 2; ++c) {
        if (std::find(d.begin(), d.end(), c) == d.end())
            outra[3 + 2 * trocadas++] = c;   // the opponent's cards 2 and 3
    }
    QVERIFY(outra != d);
    for (int lider = 0; lider < 2; ++lider) {
        Mao a(d, lider, {4, 7}), b(outra, lider, {4, 7});
        JogadorRobo ra(semente), rb(semente);
        int passos = 0;
        while (!a.acabou()) {
            QCOMPARE(b.acabou(), false);
            const int quem = a.quemAge();
            QCOMPARE(b.quemAge(), quem);
            Acao x, y;
            if (quem == 0) {
                x = ra.decide(a.visaoDe(0));
                y = rb.decide(b.visaoDe(0));
                QCOMPARE(int(x.tipo), int(y.tipo));
                QCOMPARE(x.slot, y.slot);
                QCOMPARE(x.encoberta, y.encoberta);
            } else {
                // The opponent accepts, and plays slot by slot, covering from trick 2.
                const Visao v = a.visaoDe(1);
                x = v.aposta != Nivel::Nenhum ? Acao{Tipo::Aceitar} : Acao{Tipo::Carta, 3 - v.cartasDele, false};
                if (x.tipo == Tipo::Carta) {
                    int slot = 0;
                    while (!v.minhas[slot])
                        ++slot;
                    x = {Tipo::Carta, slot, v.rodada >= 2};
                }
                y = x;
            }
            QVERIFY(a.aplica(quem, x));
            QVERIFY(b.aplica(quem, y));
            ++passos;
        }
        QVERIFY(b.acabou());
        QVERIFY(passos >= 2);
    }
}

void TestRobo::posicoes_data()
{
    QTest::addColumn<QStringList>("minhas");
    QTest::addColumn<QString>("tombo");
    QTest::addColumn<QStringList>("mesa");
    QTest::addColumn<int>("meus");
    QTest::addColumn<int>("dele");
    QTest::addColumn<int>("nivel");     // settled level
    QTest::addColumn<int>("aposta");    // raise to answer, 0 for none
    QTest::addColumn<robo::Tipo>("tipo");
    QTest::addColumn<int>("slot");      // for a card; -1: any action but `tipo`

    const auto tl = [](std::initializer_list<const char *> l) {
        QStringList r;
        for (const char *s : l)
            r << QString::fromLatin1(s);
        return r;
    };
    // Sixes are manilhas under a 5.
    QTest::newRow("empatou a primeira, só um cobre o rei")
        << tl({"4ouro", "Azap", ""}) << "5ouro" << tl({"-3zap", "+3copas", "-Kcopas"}) << 0 << 0 << 0 << 0
        << Tipo::Carta << 1;
    QTest::newRow("perdeu a primeira, só o três cobre o dois")
        << tl({"Azap", "3copas", ""}) << "5ouro" << tl({"-3zap", "+Kouro", "-2copas"}) << 0 << 0 << 0 << 0
        << Tipo::Carta << 1;
    QTest::newRow("terceira vaza, a manilha decide")
        << tl({"", "6copas", ""}) << "5ouro" << tl({"+3zap", "-2copas", "-3copas", "+4ouro", "-6espada"}) << 0 << 0
        << 0 << 0 << Tipo::Carta << 1;
    QTest::newRow("truco sem nada na mão: corre")
        << tl({"4copas", "5zap", "7ouro"}) << "Kouro" << QStringList() << 0 << 3 << 0 << 1 << Tipo::Correr << 0;
    QTest::newRow("doze sem nada, o outro perto do fim: corre")
        << tl({"4copas", "5zap", "7ouro"}) << "Kouro" << QStringList() << 2 << 2 << 3 << 4 << Tipo::Correr << 0;
    QTest::newRow("truco com zap e copas: não corre")
        << tl({"6zap", "6copas", "3ouro"}) << "5ouro" << QStringList() << 0 << 0 << 0 << 1 << Tipo::Correr << -1;
    QTest::newRow("mão ganha na mesa: pede mais")
        << tl({"4copas", "", "5espada"}) << "5ouro" << tl({"-4zap", "+3zap", "+6zap"}) << 0 << 0 << 0 << 1
        << Tipo::Aumentar << 0;
    QTest::newRow("mão de onze sem nada: corre")
        << tl({"4copas", "5zap", "4ouro"}) << "Kouro" << QStringList() << 11 << 0 << 0 << 0 << Tipo::Correr << 0;
    QTest::newRow("mão de onze com as manilhas: joga")
        << tl({"Azap", "Acopas", "3ouro"}) << "Kouro" << QStringList() << 11 << 5 << 0 << 0 << Tipo::Correr << -1;
}

// Each position has one sound answer; a broken evaluation misses it.
void TestRobo::posicoes()
{
    QFETCH(QStringList, minhas);
    QFETCH(QString, tombo);
    QFETCH(QStringList, mesa);
    QFETCH(int, meus);
    QFETCH(int, dele);
    QFETCH(int, nivel);
    QFETCH(int, aposta);
    QFETCH(robo::Tipo, tipo);
    QFETCH(int, slot);
    Visao v = posicao(minhas, tombo, mesa);
    v.meusPontos = meus;
    v.pontosDele = dele;
    v.maoDeOnze = regras::maoDeOnze(regras::placar(meus), regras::placar(dele));
    v.nivel = Nivel(nivel);
    v.aposta = Nivel(aposta);
    v.jaTrucou = true;   // only the card or the answer is in question
    v.minhaVez = aposta == 0;   // a raise to answer came on the opponent's turn
    // The trick results follow from the table, by the rules.
    for (int r = 0; r < v.nMesa / 2; ++r) {
        const CartaNaMesa &p = v.mesa[2 * r], &s = v.mesa[2 * r + 1];
        const auto f = [&v](const CartaNaMesa &c) { return v.valores[c.encoberta ? cartas::IndiceEncobre : c.carta]; };
        const regras::Desfecho d = regras::fechaVaza(
            r + 1, regras::vencedorVaza(f(p), p.propria ? Lado::Proprio : Lado::Oponente, f(s),
                                        s.propria ? Lado::Proprio : Lado::Oponente),
            v.vazas, v.amarrou);
        v.vazas[r] = d.vaza;
        v.amarrou = d.amarrou;
    }
    for (quint64 semente = 1; semente <= 10; ++semente) {
        const Acao a = decideRobo(v, semente);
        if (slot < 0) {
            QVERIFY2(a.tipo != tipo, qPrintable(QStringLiteral("semente %1").arg(semente)));
            continue;
        }
        QVERIFY2(a.tipo == tipo, qPrintable(QStringLiteral("semente %1: ação %2").arg(semente).arg(int(a.tipo))));
        if (tipo == Tipo::Carta) {
            QCOMPARE(a.slot, slot);
            QCOMPARE(a.encoberta, false);
        }
    }
}

// A few hundred seeded matches, with bounds far from the measured rates.
void TestRobo::torneioCurto()
{
    const Placar aleatorio = torneio(fabricaRobo(), fabricaAleatorio(), 300, 7);
    QVERIFY2(aleatorio.taxa() >= 0.9, qPrintable(QString::number(aleatorio.taxa())));
    const Placar guloso = torneio(fabricaRobo(), fabricaGuloso(), 300, 7);
    QVERIFY2(guloso.taxa() >= 0.75, qPrintable(QString::number(guloso.taxa())));
    const Placar espelho = torneio(fabricaRobo(), fabricaRobo(), 300, 7, true);
    QVERIFY2(espelho.taxa() >= 0.38 && espelho.taxa() <= 0.62, qPrintable(QString::number(espelho.taxa())));
}

QTEST_GUILESS_MAIN(TestRobo)
#include "tst_robo.moc"
