// The robots of four: whole matches on the match object with no move
// refused, no decision changed by a card its seat cannot see, and play with
// the partner on fixed tables.
#include "robo/quatro.h"
#include "robo/torneio.h"

#include <QTest>

using namespace robo;
using quatro::Assento;
using quatro::Sinal;
using quatro::TPartidaQuatro;
Q_DECLARE_METATYPE(quatro::Sinal)

namespace {

int indice(const QString &nome)
{
    static const cartas::TabelaNomes nomes = [] {
        cartas::TabelaNomes t;
        cartas::TabelaValores v{};
        cartas::carregaTabela(t, v);
        return t;
    }();
    return cartas::localizaCarta(nomes, nome, true);
}

using Maos = std::array<std::array<int, 3>, quatro::Assentos>;

// Seat 0 leads: the dealer is seat 3.
TPartidaQuatro mesa(const Maos &maos, int tombo, std::array<int, 2> placar, Assento distribuidor = 3)
{
    TPartidaQuatro p({}, distribuidor);
    p.definePlacar(placar);
    p.novaMao();
    p.corta(p.cortador());
    p.daCartas(maos, tombo);
    return p;
}

Maos maosDe(const QStringList &cartas)
{
    Maos m{};
    for (int i = 0; i < 12; ++i)
        m[i / 3][i % 3] = indice(cartas[i]);
    return m;
}

// A seat that shows nothing it holds after the first trick: it takes every
// raise and the hand of eleven on, and plays slot by slot, covered from trick 2.
Acao calado(const TPartidaQuatro &p, Assento a)
{
    if (p.fase() == TPartidaQuatro::Fase::Onze || p.apostaPendente() != regras::Nivel::Nenhum)
        return {Tipo::Aceitar};
    int slot = 0;
    while (p.jogou(a, slot))
        ++slot;
    return {Tipo::Carta, slot, p.rodada() >= 2};
}

} // namespace

class TstQuatro : public QObject
{
    Q_OBJECT

private slots:
    void partidasInteiras();
    void naoVeCartasOcultas_data();
    void naoVeCartasOcultas();
    void jogoComParceiro_data();
    void jogoComParceiro();
    void sinais_data();
    void sinais();
    void onzeComOParceiro_data();
    void onzeComOParceiro();
    void leOSinalDoParceiro();
};

// Any mix of levels and house rules: every match ends with a pair at 12 and
// the match object accepts every move of every robot.
void TstQuatro::partidasInteiras()
{
    for (int i = 0; i < 200; ++i) {
        const std::array<NivelRobo, quatro::Assentos> niveis{NivelRobo(i % 3), NivelRobo(i / 3 % 3), NivelRobo(i / 9 % 3),
                                                      NivelRobo(i / 27 % 3)};
        quatro::Configuracao c;
        c.aposEmpate = quatro::Configuracao::AposEmpate(i % 2);
        c.decisaoOnze = quatro::Configuracao::DecisaoOnze(i / 2 % 2);
        c.sinalPegoUmEm = i % 5 == 0 ? 0 : 6;
        const PartidaQuatro r = jogaPartidaQuatro(niveis, 1000 + i, c);
        QVERIFY2(r.recusas == 0, qPrintable(QStringLiteral("partida %1").arg(i)));
        QVERIFY(std::max(r.placar[0], r.placar[1]) >= regras::PontosPartida);
        QVERIFY(std::min(r.placar[0], r.placar[1]) < regras::PontosPartida);
    }
}

void TstQuatro::naoVeCartasOcultas_data()
{
    QTest::addColumn<int>("assento");
    QTest::addColumn<int>("nivel");
    QTest::addColumn<int>("nossos");
    QTest::addColumn<int>("deles");
    QTest::addColumn<quint64>("semente");
    const std::array<std::pair<int, int>, 3> placares{{{4, 7}, {11, 5}, {6, 11}}};
    for (int a = 0; a < quatro::Assentos; ++a)
        for (int n = 0; n < 3; ++n)
            for (const auto &[nossos, deles] : placares)
                for (quint64 s : {3u, 17u})
                    QTest::addRow("assento %d, nível %d, %d x %d, semente %llu", a, n, nossos, deles,
                                  static_cast<unsigned long long>(s))
                        << a << n << nossos << deles << s;
}

// Two deals that differ only in cards the robot's seat never sees (the other
// seats' second and third cards, which they play covered; the partner's
// stay when the pair at eleven sees them): the same decisions, step by step.
void TstQuatro::naoVeCartasOcultas()
{
    QFETCH(int, assento);
    QFETCH(int, nivel);
    QFETCH(int, nossos);
    QFETCH(int, deles);
    QFETCH(quint64, semente);
    SorteioSemente sorteio(semente);
    std::array<bool, cartas::TotalCartas + 1> usada{};
    Maos a{};
    for (auto &m : a)
        for (int &c : m) {
            do
                c = sorteio.sorteia();
            while (usada[c]);
            usada[c] = true;
        }
    int tombo = 0;
    do
        tombo = sorteio.sorteia();
    while (usada[tombo]);
    usada[tombo] = true;
    Maos b = a;
    const bool parceiroVisto = nossos == 11;
    int livre = 1;
    for (Assento s = 0; s < quatro::Assentos; ++s) {
        if (s == assento || (parceiroVisto && s == quatro::parceiro(assento)))
            continue;
        for (int k = 1; k < 3; ++k) {
            while (usada[livre])
                ++livre;
            b[s][k] = livre++;
        }
    }
    std::array<int, 2> placar{};
    placar[quatro::equipeDe(assento)] = nossos;
    placar[1 - quatro::equipeDe(assento)] = deles;
    TPartidaQuatro pa = mesa(a, tombo, placar, Assento(semente % quatro::Assentos));
    TPartidaQuatro pb = mesa(b, tombo, placar, Assento(semente % quatro::Assentos));
    // What the robot may read: its partner's sign, and an opponent's it caught.
    for (TPartidaQuatro *p : {&pa, &pb}) {
        p->sinaliza(quatro::parceiro(assento), Sinal::Copas);
        p->sinaliza(quatro::seguinte(assento), Sinal::Tres);
        p->pegaSinal(1, assento);
    }
    QCOMPARE(sinalQuatro(visaoQuatro(pa, assento)), sinalQuatro(visaoQuatro(pb, assento)));
    JogadorQuatro ra(NivelRobo(nivel), semente), rb(NivelRobo(nivel), semente);
    int decisoes = 0;
    while (pa.fase() != TPartidaQuatro::Fase::Espera) {
        const Assento quem = quemAge(pa);
        QCOMPARE(quemAge(pb), quem);
        Acao x = calado(pa, quem), y = x;
        if (quem == assento) {
            x = ra.decide(visaoQuatro(pa, quem));
            y = rb.decide(visaoQuatro(pb, quem));
            QCOMPARE(int(x.tipo), int(y.tipo));
            QCOMPARE(x.slot, y.slot);
            QCOMPARE(x.encoberta, y.encoberta);
            ++decisoes;
        }
        QCOMPARE(aplica(pa, quem, x), quatro::Recusa::Aceita);
        QCOMPARE(aplica(pb, quem, y), quatro::Recusa::Aceita);
    }
    QCOMPARE(pb.fase(), TPartidaQuatro::Fase::Espera);
    QVERIFY(decisoes >= 1);
}

void TstQuatro::jogoComParceiro_data()
{
    QTest::addColumn<QStringList>("cartas");   // seats 0..3, three each; the turned card 4ouro makes the fives manilhas
    QTest::addColumn<QString>("antes");        // the slots put down before the robot's turn, from seat 0
    QTest::addColumn<int>("slot");             // the robot's card, 1..3

    QTest::newRow("o parceiro leva com o zap: guarda a manilha")
        << QStringList{"5zap", "6zap", "7zap", "Kcopas", "Qcopas", "6copas", "5copas", "4espada", "Kespada", "3ouro",
                       "2ouro", "Aouro"}
        << "1 1" << 2;
    QTest::newRow("o parceiro leva e o robo e o ultimo: joga baixo")
        << QStringList{"6zap", "7zap", "Qzap", "Kcopas", "Qcopas", "6copas", "Qespada", "4espada", "Kespada", "5ouro",
                       "3ouro", "6ouro"}
        << "1 1 1" << 3;
    QTest::newRow("o adversario depois bateria o parceiro: o robo toma")
        << QStringList{"Kzap", "6zap", "7zap", "4copas", "Qcopas", "6copas", "5zap", "4espada", "6espada", "Jouro",
                       "2ouro", "Aouro"}
        << "1 1" << 1;
    QTest::newRow("toma com a menor que nada do resto bate")
        << QStringList{"Kzap", "6zap", "7zap", "4copas", "Qcopas", "6copas", "5zap", "5copas", "4espada", "Jouro",
                       "2ouro", "Aouro"}
        << "1 1" << 2;
    QTest::newRow("ultimo contra o adversario: a menor que vence")
        << QStringList{"Kzap", "6zap", "7zap", "Qcopas", "4copas", "6copas", "Jespada", "4espada", "Kespada", "3ouro",
                       "Aouro", "6ouro"}
        << "1 1 1" << 2;
    QTest::newRow("ultimo e nada vence: a menor")
        << QStringList{"Kzap", "6zap", "7zap", "Qcopas", "4copas", "6copas", "Jespada", "4espada", "Kespada", "Qouro",
                       "6ouro", "7ouro"}
        << "1 1 1" << 2;
}

// The card chosen at every level, whatever the seed; a raise is left out.
void TstQuatro::jogoComParceiro()
{
    QFETCH(QStringList, cartas);
    QFETCH(QString, antes);
    QFETCH(int, slot);
    TPartidaQuatro p = mesa(maosDe(cartas), indice("4ouro"), {2, 3});
    for (const QString &s : antes.split(' '))
        QCOMPARE(p.joga(p.vez(), s.toInt() - 1), quatro::Recusa::Aceita);
    VisaoQuatro v = visaoQuatro(p, p.vez());
    v.podeTrucar = false;
    for (int nivel = 0; nivel < 3; ++nivel) {
        for (std::uint64_t semente = 1; semente <= 5; ++semente) {
            const Acao a = decideQuatro(v, semente, NivelRobo(nivel));
            QCOMPARE(int(a.tipo), int(Tipo::Carta));
            QCOMPARE(a.slot + 1, slot);
        }
    }
}

void TstQuatro::sinais_data()
{
    QTest::addColumn<QStringList>("minhas");   // seat 0's cards; the turned card 4ouro
    QTest::addColumn<int>("nossos");
    QTest::addColumn<int>("sinal");            // -1: none

    QTest::newRow("o zap: piscada") << QStringList{"5espada", "5zap", "3copas"} << 0 << int(Sinal::Zap);
    QTest::newRow("copas") << QStringList{"3zap", "5copas", "5ouro"} << 0 << int(Sinal::Copas);
    QTest::newRow("espadas") << QStringList{"5espada", "Kzap", "3copas"} << 0 << int(Sinal::Espadas);
    QTest::newRow("ouros") << QStringList{"2zap", "5ouro", "Kcopas"} << 0 << int(Sinal::Ouros);
    QTest::newRow("um tres") << QStringList{"2zap", "3espada", "Kcopas"} << 0 << int(Sinal::Tres);
    QTest::newRow("nada") << QStringList{"2zap", "Aespada", "Kcopas"} << 0 << int(Sinal::Nada);
    QTest::newRow("na mao de onze o parceiro ja ve") << QStringList{"5zap", "Aespada", "Kcopas"} << 11 << -1;
}

void TstQuatro::sinais()
{
    QFETCH(QStringList, minhas);
    QFETCH(int, nossos);
    QFETCH(int, sinal);
    QStringList cartas = minhas;
    cartas << QStringList{"6zap", "7zap", "Qzap", "6copas", "7copas", "Qcopas", "6espada", "7espada", "Qespada"};
    const TPartidaQuatro p = mesa(maosDe(cartas), indice("4ouro"), {nossos, 4});
    const std::optional<Sinal> s = sinalQuatro(visaoQuatro(p, 0));
    QCOMPARE(s ? int(*s) : -1, sinal);
}

void TstQuatro::onzeComOParceiro_data()
{
    QTest::addColumn<QStringList>("parceiro");   // seat 2; seat 0 holds weak cards
    QTest::addColumn<int>("tipo");
    QTest::newRow("parceiro forte: jogam") << QStringList{"5zap", "5copas", "3zap"} << int(Tipo::Aceitar);
    QTest::newRow("os dois fracos: correm") << QStringList{"4copas", "6zap", "Qespada"} << int(Tipo::Correr);
}

// The pair at eleven decides with both its hands in view.
void TstQuatro::onzeComOParceiro()
{
    QFETCH(QStringList, parceiro);
    QFETCH(int, tipo);
    QStringList cartas{"4zap", "6copas", "7espada", "3copas", "2copas", "Acopas"};
    cartas << parceiro << QStringList{"3espada", "2espada", "5espada"};
    const TPartidaQuatro p = mesa(maosDe(cartas), indice("4ouro"), {11, 5});
    QCOMPARE(quemAge(p), 0);
    const VisaoQuatro v = visaoQuatro(p, 0);
    QCOMPARE(v.vistas[2][0], indice(parceiro[0]));
    for (int nivel = 0; nivel < 3; ++nivel)
        for (std::uint64_t semente = 1; semente <= 3; ++semente)
            QCOMPARE(int(decideQuatro(v, semente, NivelRobo(nivel)).tipo), tipo);
}

// A partner's wink (the zap) raises the robot's view of the hand; "nada" lowers it.
void TstQuatro::leOSinalDoParceiro()
{
    const QStringList cartas{"3zap", "Kcopas", "7espada", "6zap", "7zap", "Qzap",
                             "Jzap", "Jcopas", "Jespada", "6copas", "7copas", "Qcopas"};
    TPartidaQuatro p = mesa(maosDe(cartas), indice("4ouro"), {0, 0});
    const VisaoQuatro sem = visaoQuatro(p, 0);
    VisaoQuatro zap = sem, nada = sem;
    zap.sinais.push_back({2, Sinal::Zap, {true, false, true, false}});
    nada.sinais.push_back({2, Sinal::Nada, {true, false, true, false}});
    const double c = chanceDaMaoQuatro(sem, 7, 3000);
    QVERIFY2(chanceDaMaoQuatro(zap, 7, 3000) > c + 0.05, qPrintable(QString::number(c)));
    QVERIFY(chanceDaMaoQuatro(nada, 7, 3000) < c - 0.02);
}

QTEST_APPLESS_MAIN(TstQuatro)
#include "tst_quatro.moc"
