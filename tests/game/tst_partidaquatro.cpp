// The match of four on its own: fixed deals, scripts of every seat's moves,
// and what the match answers: turns, tricks, hands, the ladder by pairs, the
// hand of eleven, the mão de ferro, signals and the moves it refuses.
#include "game/partidaquatro.h"

#include <QTest>

using namespace quatro;
Q_DECLARE_METATYPE(quatro::Recusa)
Q_DECLARE_METATYPE(regras::Nivel)
Q_DECLARE_METATYPE(quatro::Configuracao::AposEmpate)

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

// Draws the listed cards in order.
class SorteioLista : public cartas::Sorteio
{
public:
    explicit SorteioLista(QList<int> c) : FCartas(std::move(c)) {}
    void semeia() override {}
    int sorteia() override { return FCartas.takeFirst(); }

private:
    QList<int> FCartas;
};

// Manilhas of a 4ouro turned card: the fives. Played slot by slot, pair 0
// takes tricks 1 and 2 when seat 0 leads.
const QStringList Mao = {"3zap",    "2zap",    "7zap",     // seat 0
                         "Kcopas",  "Qcopas",  "6copas",   // seat 1
                         "Aespada", "Jespada", "7espada",  // seat 2
                         "4copas",  "6espada", "Qouro"};   // seat 3
const QString Tombo = QStringLiteral("4ouro");

struct Mesa
{
    TPartidaQuatro p;
    Recusa recusa = Recusa::Aceita;   // the first move refused
    int passo = -1;                   // and its place in the script

    // Seat 0 leads: the dealer is seat 3. `cartas`: three by seat, seats 0..3.
    Mesa(const QStringList &cartas = Mao, const QString &tombo = Tombo, std::array<int, 2> placar = {},
         Configuracao c = {})
        : p(c, 3)
    {
        p.definePlacar(placar);
        p.novaMao();
        p.corta(p.cortador());
        std::array<std::array<int, 3>, Assentos> maos{};
        for (int i = 0; i < 12; ++i)
            maos[i / 3][i % 3] = indice(cartas[i]);
        QCOMPARE(p.daCartas(maos, indice(tombo)), Recusa::Aceita);
    }

    Recusa passa(const QString &m)
    {
        if (m == "*") {   // whoever is on turn puts down its first card left
            const Assento a = p.vez();
            int slot = 0;
            while (a != Ninguem && slot < 2 && p.jogou(a, slot))
                ++slot;
            return p.joga(a, slot);
        }
        const Assento a = m[0].digitValue();
        const QChar op = m[1];
        if (op == 'c' || op == 'e') {   // "2c1": seat 2, slot 1; "0c1=Kzap": the card named with it
            const int carta = m.size() > 3 ? indice(m.mid(4)) : 0;
            return p.joga(a, m[2].digitValue() - 1, op == 'e', carta);
        }
        switch (op.toLatin1()) {
        case 'T':
            return p.truca(a);
        case 'V':
            return p.aceita(a);
        case 'M':
            return p.aumenta(a);
        case 'C':
            return p.corre(a);
        case 'J':
            return p.decideOnze(a, true);
        case 'N':
            return p.decideOnze(a, false);
        case 'K':
            return p.corta(a);
        case 'S':
            return p.sinaliza(a, Sinal(m[2].digitValue()));
        }
        return Recusa::AssentoInvalido;
    }

    // Steps split by spaces; a refused step changes nothing and the script goes on.
    void joga(const QString &roteiro)
    {
        const QStringList passos = roteiro.split(' ', Qt::SkipEmptyParts);
        for (int i = 0; i < passos.size(); ++i) {
            const Recusa r = passa(passos[i]);
            if (r != Recusa::Aceita && recusa == Recusa::Aceita) {
                recusa = r;
                passo = i;
            }
        }
    }

    QString vazas() const
    {
        QString r;
        for (regras::Lado l : p.vazas())
            r += l == regras::Lado::Proprio ? '0' : l == regras::Lado::Oponente ? '1' : l == regras::Lado::Amarro ? 'A' : '-';
        return r;
    }
};

} // namespace

class TstPartidaQuatro : public QObject
{
    Q_OBJECT

private slots:
    void rotacao_data();
    void rotacao();
    void vazas_data();
    void vazas();
    void maos_data();
    void maos();
    void roteiros_data();
    void roteiros();
    void onzeVeAsCartasDoParceiro();
    void maoDeFerro_data();
    void maoDeFerro();
    void sinais_data();
    void sinais();
    void distribuicaoRecusada();
};

void TstPartidaQuatro::rotacao_data()
{
    QTest::addColumn<int>("primeiro");
    for (int d = 0; d < Assentos; ++d)
        QTest::addRow("distribui primeiro o assento %d", d) << d;
}

// Over five hands: the deal passes to the right, the dealer's left cuts, the
// dealer's right gets the first card and leads, the dealer plays last.
void TstPartidaQuatro::rotacao()
{
    QFETCH(int, primeiro);
    TPartidaQuatro p({}, primeiro);
    for (int mao = 0; mao < 5; ++mao) {
        QCOMPARE(p.novaMao(), Recusa::Aceita);
        const Assento d = (primeiro + mao) % Assentos;
        QCOMPARE(p.distribuidor(), d);
        QCOMPARE(p.cortador(), (d + 3) % Assentos);
        QCOMPARE(p.corta(d), Recusa::CorteForaDeLugar);
        QCOMPARE(p.corta(seguinte(d)), Recusa::CorteForaDeLugar);
        QCOMPARE(p.corta(p.cortador()), Recusa::Aceita);
        QList<int> cartas;
        for (int c = 1; c <= 13; ++c)
            cartas << c + 2 * mao;
        SorteioLista s(cartas);
        QCOMPARE(p.distribui(s), Recusa::Aceita);
        // One card at a time, counter-clockwise from the dealer's right.
        for (int k = 0; k < 12; ++k)
            QCOMPARE(p.carta((d + 1 + k) % Assentos, k / 4), cartas[k]);
        QCOMPARE(p.tombo(), cartas[12]);
        for (int i = 0; i < Assentos; ++i) {
            const Assento a = (d + 1 + i) % Assentos;
            QCOMPARE(p.vez(), a);
            QCOMPARE(p.joga(seguinte(a), 2), Recusa::ForaDaVez);
            QCOMPARE(p.joga(a, 0), Recusa::Aceita);
        }
        QVERIFY(p.vez() != Ninguem);
        QCOMPARE(p.corre(p.vez()), Recusa::Aceita);
    }
}

void TstPartidaQuatro::vazas_data()
{
    QTest::addColumn<QString>("tombo");
    QTest::addColumn<QStringList>("cartas");   // seats 0..3, in the order put down
    QTest::addColumn<Configuracao::AposEmpate>("regra");
    QTest::addColumn<QString>("vaza");          // '0', '1' or 'A'
    QTest::addColumn<int>("lider");             // who leads the next trick

    const auto abriu = Configuracao::AposEmpate::QuemAbriu;
    const auto empatou = Configuracao::AposEmpate::QuemEmpatou;
    QTest::newRow("a maior carta leva") << "4ouro" << QStringList{"3zap", "Kcopas", "2ouro", "7espada"} << abriu << "0" << 0;
    QTest::newRow("a ultima carta leva") << "4ouro" << QStringList{"Kzap", "Qcopas", "Jouro", "Aespada"} << abriu << "1" << 3;
    QTest::newRow("manilha vence o tres") << "4ouro" << QStringList{"3zap", "5ouro", "3copas", "2ouro"} << abriu << "1" << 1;
    QTest::newRow("manilhas pelo naipe") << "4ouro" << QStringList{"3zap", "4zap", "5copas", "5zap"} << abriu << "1" << 3;
    QTest::newRow("o quatro e manilha do tres") << "3ouro" << QStringList{"3copas", "2zap", "4ouro", "Azap"} << abriu << "0" << 2;
    QTest::newRow("empate entre adversarios") << "4ouro" << QStringList{"3zap", "3copas", "4copas", "6ouro"} << abriu << "A" << 0;
    QTest::newRow("empate: torna quem empatou") << "4ouro" << QStringList{"3zap", "3copas", "4copas", "6ouro"} << empatou << "A" << 1;
    QTest::newRow("empate mais tarde") << "4ouro" << QStringList{"6zap", "Kcopas", "Kouro", "7espada"} << abriu << "A" << 0;
    QTest::newRow("empate mais tarde, torna quem empatou") << "4ouro" << QStringList{"6zap", "Kcopas", "Kouro", "7espada"}
                                                          << empatou << "A" << 2;
    QTest::newRow("tres iguais de duas duplas") << "4ouro" << QStringList{"3zap", "3copas", "3espada", "Qouro"} << empatou
                                                << "A" << 2;
    QTest::newRow("parceiros iguais levam") << "4ouro" << QStringList{"7zap", "2copas", "Kespada", "2zap"} << abriu << "1" << 1;
    QTest::newRow("parceiros iguais, o primeiro torna") << "4ouro" << QStringList{"Azap", "6copas", "Aespada", "Jouro"}
                                                        << empatou << "0" << 0;
    QTest::newRow("parceiros iguais acima do empate") << "4ouro" << QStringList{"2zap", "Kcopas", "2espada", "Kouro"} << abriu
                                                      << "0" << 0;
}

void TstPartidaQuatro::vazas()
{
    QFETCH(QString, tombo);
    QFETCH(QStringList, cartas);
    QFETCH(Configuracao::AposEmpate, regra);
    QFETCH(QString, vaza);
    QFETCH(int, lider);
    // The trick's cards in slot 1, distinct fillers behind them.
    QStringList maos;
    QStringList resto;
    for (int c = 1; c <= cartas::TotalCartas && resto.size() < 8; ++c) {
        const QString n = cartas::nomeCarta(c);
        if (!cartas.contains(n) && n != tombo)
            resto << n;
    }
    for (int s = 0; s < Assentos; ++s)
        maos << cartas[s] << resto[2 * s] << resto[2 * s + 1];
    Configuracao c;
    c.aposEmpate = regra;
    Mesa m(maos, tombo, {}, c);
    m.joga("0c1 1c1 2c1 3c1");
    QCOMPARE(m.recusa, Recusa::Aceita);
    QCOMPARE(m.vazas(), vaza + "--");
    QCOMPARE(m.p.fase(), TPartidaQuatro::Fase::Jogo);
    QCOMPARE(m.p.vez(), lider);
    QCOMPARE(m.p.rodada(), 2);
}

void TstPartidaQuatro::maos_data()
{
    QTest::addColumn<QStringList>("cartas");   // trick by trick, slot k of seats 0..3 in trick k
    QTest::addColumn<QString>("vazas");
    QTest::addColumn<int>("equipe");           // the pair that took the hand; -1: nobody
    QTest::addColumn<int>("postas");           // cards put down when it was decided

    const auto porVaza = [](const QStringList &v) {
        QStringList maos;
        for (int s = 0; s < Assentos; ++s)
            for (int k = 0; k < 3; ++k)
                maos << v[4 * k + s];
        return maos;
    };
    QTest::newRow("duas vazas levam") << porVaza({"3zap", "Kcopas", "Aespada", "4copas", "2zap", "Qcopas", "Jespada",
                                                 "6espada", "7zap", "6copas", "7espada", "Qouro"})
                                      << "00-" << 0 << 8;
    QTest::newRow("empate na primeira, a segunda decide")
        << porVaza({"3zap", "3copas", "4copas", "Qouro", "Kzap", "2copas", "Jespada", "6espada", "7zap", "6copas",
                    "7espada", "Qzap"})
        << "A1-" << 1 << 8;
    QTest::newRow("vencida a primeira, empate na segunda") << porVaza({"3zap", "Kcopas", "Aespada", "4copas", "Kzap", "Kouro",
                                                                       "Jespada", "6espada", "7zap", "6copas", "7espada",
                                                                       "Qouro"})
                                                           << "0A-" << 0 << 8;
    QTest::newRow("uma a uma, empate na terceira") << porVaza({"3zap", "Kcopas", "Aespada", "4copas", "Kzap", "2copas",
                                                               "Jespada", "6espada", "7zap", "7copas", "Qespada",
                                                               "Qouro"})
                                                   << "01A" << 0 << 12;
    QTest::newRow("tres empates, ninguem leva") << porVaza({"3zap", "3copas", "4copas", "6ouro", "Kzap", "Kcopas", "Jespada",
                                                           "6espada", "7zap", "7copas", "Qespada", "Qouro"})
                                                << "AAA" << -1 << 12;
    QTest::newRow("empate na primeira, parceiros iguais na segunda")
        << porVaza({"3zap", "3copas", "4copas", "Qouro", "Kzap", "2copas", "Jespada", "2ouro", "7zap", "6copas",
                    "7espada", "Qzap"})
        << "A1-" << 1 << 8;
}

// Each trick led by its winner (the leader again after a tie), every seat
// playing its slot of that trick.
void TstPartidaQuatro::maos()
{
    QFETCH(QStringList, cartas);
    QFETCH(QString, vazas);
    QFETCH(int, equipe);
    QFETCH(int, postas);
    Mesa m(cartas);
    for (int k = 0; k < 3 && m.p.fase() == TPartidaQuatro::Fase::Jogo; ++k)
        for (int i = 0; i < Assentos; ++i)
            QCOMPARE(m.p.joga(m.p.vez(), k), Recusa::Aceita);
    QCOMPARE(m.vazas(), vazas);
    QCOMPARE(m.p.fase(), TPartidaQuatro::Fase::Espera);
    QCOMPARE(int(m.p.postas().size()), postas);
    QCOMPARE(m.p.resultado().equipe, equipe);
    QCOMPARE(m.p.resultado().pontos, equipe < 0 ? 0 : 1);
    const std::array<int, 2> esperado{equipe == 0 ? 1 : 0, equipe == 1 ? 1 : 0};
    QCOMPARE(m.p.placar(), esperado);
}

void TstPartidaQuatro::roteiros_data()
{
    QTest::addColumn<QString>("roteiro");
    QTest::addColumn<int>("pontos0");
    QTest::addColumn<int>("pontos1");
    QTest::addColumn<Recusa>("recusa");
    QTest::addColumn<int>("passo");
    QTest::addColumn<regras::Nivel>("nivel");
    QTest::addColumn<int>("equipe");    // the pair that scored; -1 while the hand goes on
    QTest::addColumn<int>("pontos");

    using N = regras::Nivel;
    using R = Recusa;
    // The ladder by pairs; seat 0 on turn.
    QTest::newRow("truco aceito, corrida depois vale tres") << "0T 1V 0C" << 0 << 5 << R::Aceita << -1 << N::Truco << 1 << 3;
    QTest::newRow("truco ganho nas vazas") << "0T 3V * * * * * * * *" << 0 << 5 << R::Aceita << -1 << N::Truco << 0 << 3;
    QTest::newRow("a primeira resposta conta") << "0T 3V 1V" << 0 << 5 << R::SemAposta << 2 << N::Truco << -1 << 0;
    QTest::newRow("o parceiro nao responde") << "0T 2V" << 0 << 5 << R::MesmaDupla << 1 << N::Nenhum << -1 << 0;
    QTest::newRow("truco corrido vale um") << "0T 1C" << 0 << 5 << R::Aceita << -1 << N::Nenhum << 0 << 1;
    QTest::newRow("seis corrido vale tres") << "0T 1M 2C" << 0 << 5 << R::Aceita << -1 << N::Truco << 1 << 3;
    QTest::newRow("qualquer um da dupla aumenta") << "0T 3M 0M 1M 2V 0C" << 0 << 5 << R::Aceita << -1 << N::Doze << 1 << 12;
    QTest::newRow("nada acima do doze") << "0T 1M 2M 3M 0M" << 0 << 5 << R::ApostaInvalida << 4 << N::Nove << -1 << 0;
    QTest::newRow("truco fora da vez") << "1T" << 0 << 5 << R::ForaDaVez << 0 << N::Nenhum << -1 << 0;
    QTest::newRow("carta com aposta pendente") << "0T 0c1" << 0 << 5 << R::ApostaPendente << 1 << N::Nenhum << -1 << 0;
    QTest::newRow("a dupla que trucou nao aumenta de novo") << "0T 1V 0T" << 0 << 5 << R::ApostaTravada << 2 << N::Truco << -1 << 0;
    QTest::newRow("nem o parceiro") << "0T 1V * * 2T" << 0 << 5 << R::ApostaTravada << 4 << N::Truco << -1 << 0;
    QTest::newRow("a outra dupla aumenta na sua vez") << "0T 1V * 1T 2V" << 0 << 5 << R::Aceita << -1 << N::Seis << -1 << 0;
    QTest::newRow("e destrava a primeira") << "0T 1V * 1T 0V * 2T 3C" << 0 << 5 << R::Aceita << -1 << N::Seis << 0 << 6;
    QTest::newRow("quem aumentou por ultimo fica travado") << "0T 1M 0V * 1T" << 0 << 5 << R::ApostaTravada << 4 << N::Seis << -1 << 0;
    QTest::newRow("aumento devolve a vez de trucar") << "0T 1M 0V 0T 1C" << 0 << 5 << R::Aceita << -1 << N::Seis << 0 << 6;
    // Running and cards.
    QTest::newRow("correr na vez") << "0C" << 0 << 5 << R::Aceita << -1 << N::Nenhum << 1 << 1;
    QTest::newRow("correr fora da vez") << "2C" << 0 << 5 << R::ForaDaVez << 0 << N::Nenhum << -1 << 0;
    QTest::newRow("carta fora da vez") << "1c1" << 0 << 5 << R::ForaDaVez << 0 << N::Nenhum << -1 << 0;
    QTest::newRow("carta que nao e a do lugar") << "0c1=Kcopas 0c1=3zap" << 0 << 5 << R::CartaAlheia << 0 << N::Nenhum << -1 << 0;
    QTest::newRow("encoberta na primeira") << "0e1" << 0 << 5 << R::EncobertaNaPrimeira << 0 << N::Nenhum << -1 << 0;
    QTest::newRow("encoberta depois da primeira") << "* * * * 0e2 * * *" << 0 << 5 << R::Aceita << -1 << N::Nenhum << 0 << 1;
    QTest::newRow("a mesma carta duas vezes") << "* * * * 0c1" << 0 << 5 << R::CartaJogada << 4 << N::Nenhum << -1 << 0;
    QTest::newRow("corte com a mao em jogo") << "2K" << 0 << 5 << R::CorteForaDeLugar << 0 << N::Nenhum << -1 << 0;
    QTest::newRow("resposta sem aposta") << "1V" << 0 << 5 << R::SemAposta << 0 << N::Nenhum << -1 << 0;
    // The hand of eleven: pair 0 at 11 decides, worth 3, no raising.
    QTest::newRow("onze jogada vale tres") << "0J * * * * * * * *" << 11 << 5 << R::Aceita << -1 << N::Nenhum << 0 << 3;
    QTest::newRow("onze: o parceiro decide") << "2J * * * * * * * *" << 11 << 5 << R::Aceita << -1 << N::Nenhum << 0 << 3;
    QTest::newRow("onze corrida da um ao outro") << "0N" << 11 << 5 << R::Aceita << -1 << N::Nenhum << 1 << 1;
    QTest::newRow("onze: a outra dupla nao decide") << "1J" << 11 << 5 << R::NaoDecideOnze << 0 << N::Nenhum << -1 << 0;
    QTest::newRow("onze: a primeira decisao conta") << "0J 2N" << 11 << 5 << R::NaoDecideOnze << 1 << N::Nenhum << -1 << 0;
    QTest::newRow("onze: carta antes da decisao") << "0c1 0J" << 11 << 5 << R::AguardaOnze << 0 << N::Nenhum << -1 << 0;
    QTest::newRow("onze: ninguem truca") << "0J 0T" << 11 << 5 << R::ApostaNaOnze << 1 << N::Nenhum << -1 << 0;
    QTest::newRow("onze: corrida no jogo vale um") << "0J 0C" << 11 << 5 << R::Aceita << -1 << N::Nenhum << 1 << 1;
    QTest::newRow("onze da dupla 1, jogada") << "1J * * * * * * * *" << 5 << 11 << R::Aceita << -1 << N::Nenhum << 0 << 3;
    QTest::newRow("onze da dupla 1, corrida") << "3N" << 5 << 11 << R::Aceita << -1 << N::Nenhum << 0 << 1;
    QTest::newRow("onze da dupla 1: a dupla 0 nao decide") << "0J 2N" << 5 << 11 << R::NaoDecideOnze << 0 << N::Nenhum << -1 << 0;
    QTest::newRow("sem onze nao ha decisao") << "0J" << 0 << 5 << R::NaoDecideOnze << 0 << N::Nenhum << -1 << 0;
}

void TstPartidaQuatro::roteiros()
{
    QFETCH(QString, roteiro);
    QFETCH(int, pontos0);
    QFETCH(int, pontos1);
    QFETCH(Recusa, recusa);
    QFETCH(int, passo);
    QFETCH(regras::Nivel, nivel);
    QFETCH(int, equipe);
    QFETCH(int, pontos);
    Mesa m(Mao, Tombo, {pontos0, pontos1});
    QCOMPARE(m.p.fase(), (pontos0 == 11) != (pontos1 == 11) ? TPartidaQuatro::Fase::Onze : TPartidaQuatro::Fase::Jogo);
    m.joga(roteiro);
    QCOMPARE(m.recusa, recusa);
    QCOMPARE(m.passo, passo);
    QCOMPARE(m.p.nivel(), nivel);
    const bool acabou = m.p.fase() == TPartidaQuatro::Fase::Espera;
    QCOMPARE(acabou ? m.p.resultado().equipe : -1, equipe);
    QCOMPARE(acabou ? m.p.resultado().pontos : 0, pontos);
    if (acabou) {
        std::array<int, 2> esperado{pontos0, pontos1};
        esperado[equipe] = regras::somaPontos(esperado[equipe], pontos);
        QCOMPARE(m.p.placar(), esperado);
        QCOMPARE(m.p.resultado().fechouPartida, esperado[equipe] == 12);
    }
}

// Only the pair at eleven sees each other's hands, before and after it decides;
// with both decisions required, one wish to play is not enough.
void TstPartidaQuatro::onzeVeAsCartasDoParceiro()
{
    for (const auto equipe : {0, 1}) {
        Configuracao c;
        c.decisaoOnze = Configuracao::DecisaoOnze::Unanime;
        Mesa m(Mao, Tombo, {equipe == 0 ? 11 : 3, equipe == 1 ? 11 : 3}, c);
        const auto confere = [&] {
            for (Assento quem = 0; quem < Assentos; ++quem)
                for (Assento dono = 0; dono < Assentos; ++dono) {
                    const bool ve = dono == quem || (dono == parceiro(quem) && equipeDe(quem) == equipe);
                    QCOMPARE(m.p.cartaVista(quem, dono, 1), ve ? m.p.carta(dono, 1) : 0);
                }
        };
        confere();
        QCOMPARE(m.p.decideOnze(equipe, true), Recusa::Aceita);
        QCOMPARE(m.p.joga(m.p.primeiro(), 0), Recusa::AguardaOnze);
        QCOMPARE(m.p.decideOnze(equipe + 2, true), Recusa::Aceita);
        QCOMPARE(m.p.fase(), TPartidaQuatro::Fase::Jogo);
        confere();
        QCOMPARE(m.p.joga(m.p.primeiro(), 0), Recusa::Aceita);
    }
    // One partner's wish to run ends it at once.
    Configuracao c;
    c.decisaoOnze = Configuracao::DecisaoOnze::Unanime;
    Mesa m(Mao, Tombo, {11, 3}, c);
    QCOMPARE(m.p.decideOnze(0, true), Recusa::Aceita);
    QCOMPARE(m.p.decideOnze(2, false), Recusa::Aceita);
    QCOMPARE(m.p.placar(), (std::array<int, 2>{11, 4}));
}

void TstPartidaQuatro::maoDeFerro_data()
{
    QTest::addColumn<QStringList>("cartas");
    QTest::addColumn<int>("equipe");
    QStringList perde = Mao;
    perde.swapItemsAt(0, 3);   // seat 1 holds the three of zap, seat 0 the king of copas
    perde.swapItemsAt(1, 4);
    QTest::newRow("a dupla 0 leva a partida") << Mao << 0;
    QTest::newRow("a dupla 1 leva a partida") << perde << 1;
}

// Both pairs at eleven: no decision, nobody sees a card before it is put
// down, no raise, no signal; the winner takes the match.
void TstPartidaQuatro::maoDeFerro()
{
    QFETCH(QStringList, cartas);
    QFETCH(int, equipe);
    Mesa m(cartas, Tombo, {11, 11});
    QVERIFY(m.p.maoDeFerro());
    QCOMPARE(m.p.fase(), TPartidaQuatro::Fase::Jogo);
    QCOMPARE(m.p.decideOnze(0, true), Recusa::NaoDecideOnze);
    QCOMPARE(m.p.truca(0), Recusa::ApostaNaOnze);
    QCOMPARE(m.p.sinaliza(0, Sinal::Zap), Recusa::SinalInvalido);
    for (Assento quem = 0; quem < Assentos; ++quem)
        for (Assento dono = 0; dono < Assentos; ++dono)
            for (int slot = 0; slot < 3; ++slot)
                QCOMPARE(m.p.cartaVista(quem, dono, slot), 0);
    m.joga("*");
    for (Assento quem = 0; quem < Assentos; ++quem) {
        QCOMPARE(m.p.cartaVista(quem, 0, 0), m.p.carta(0, 0));
        QCOMPARE(m.p.cartaVista(quem, 0, 1), 0);
    }
    m.joga("* * * * * * *");
    QCOMPARE(m.recusa, Recusa::Aceita);
    QCOMPARE(m.p.resultado().equipe, equipe);
    QVERIFY(m.p.resultado().maoDeFerro);
    QVERIFY(m.p.resultado().fechouPartida);
    QCOMPARE(m.p.placar()[equipe], 12);
    QCOMPARE(m.p.placar()[1 - equipe], 11);
    QCOMPARE(m.p.novaMao(), Recusa::PartidaAcabou);
    QCOMPARE(m.p.zeraPlacar(), Recusa::Aceita);
    QCOMPARE(m.p.novaMao(), Recusa::Aceita);
}

void TstPartidaQuatro::sinais_data()
{
    QTest::addColumn<int>("de");
    QTest::addColumn<QList<int>>("pegos");     // opponents told they caught it
    QTest::addColumn<QList<int>>("recusados"); // catches refused: the sender's own pair
    QTest::addColumn<QString>("viram");        // seats 0..3 that saw it

    QTest::newRow("so o parceiro ve") << 0 << QList<int>{} << QList<int>{} << "1010";
    QTest::newRow("um adversario pega") << 1 << QList<int>{2} << QList<int>{} << "0111";
    QTest::newRow("os dois pegam") << 3 << QList<int>{0, 2} << QList<int>{} << "1111";
    QTest::newRow("a propria dupla nao pega") << 2 << QList<int>{} << QList<int>{0, 2} << "1010";
}

void TstPartidaQuatro::sinais()
{
    QFETCH(int, de);
    QFETCH(QList<int>, pegos);
    QFETCH(QList<int>, recusados);
    QFETCH(QString, viram);
    Mesa m;
    QCOMPARE(m.p.sinaliza(parceiro(de), Sinal::Nada), Recusa::Aceita);
    QCOMPARE(m.p.sinaliza(de, Sinal::Espadas), Recusa::Aceita);
    for (int a : pegos)
        QCOMPARE(m.p.pegaSinal(1, a), Recusa::Aceita);
    for (int a : recusados)
        QCOMPARE(m.p.pegaSinal(1, a), Recusa::SinalInvalido);
    QCOMPARE(m.p.pegaSinal(2, seguinte(de)), Recusa::AssentoInvalido);
    for (Assento a = 0; a < Assentos; ++a) {
        const std::vector<SinalFeito> vistos = m.p.sinaisVistos(a);
        const bool viu = std::any_of(vistos.begin(), vistos.end(),
                                     [&](const SinalFeito &f) { return f.de == de && f.sinal == Sinal::Espadas; });
        QCOMPARE(viu, viram[a] == '1');
    }
    QCOMPARE(nomeDoSinal(Sinal::Espadas), QStringLiteral("boca torta"));
    // A new hand starts with no signals.
    m.joga("0C");
    QCOMPARE(m.p.sinaliza(de, Sinal::Zap), Recusa::SinalInvalido);
    QCOMPARE(m.p.novaMao(), Recusa::Aceita);
    QVERIFY(m.p.sinais().empty());
}

// A deal before the cut, with a card twice or during a hand changes nothing.
void TstPartidaQuatro::distribuicaoRecusada()
{
    TPartidaQuatro p({}, 1);
    std::array<std::array<int, 3>, Assentos> maos{};
    for (int i = 0; i < 12; ++i)
        maos[i / 3][i % 3] = i + 1;
    QCOMPARE(p.daCartas(maos, 13), Recusa::SemMao);
    QCOMPARE(p.novaMao(), Recusa::Aceita);
    QCOMPARE(p.novaMao(), Recusa::MaoEmCurso);
    QCOMPARE(p.daCartas(maos, 13), Recusa::Distribuicao);
    QCOMPARE(p.corta(0), Recusa::Aceita);
    QCOMPARE(p.daCartas(maos, 12), Recusa::Distribuicao);
    QCOMPARE(p.daCartas(maos, 41), Recusa::Distribuicao);
    QCOMPARE(p.fase(), TPartidaQuatro::Fase::Distribuicao);
    QCOMPARE(p.daCartas(maos, 13), Recusa::Aceita);
    QCOMPARE(p.daCartas(maos, 13), Recusa::MaoEmCurso);
    QCOMPARE(p.zeraPlacar(), Recusa::MaoEmCurso);
    QCOMPARE(p.vez(), 2);
}

QTEST_APPLESS_MAIN(TstPartidaQuatro)
#include "tst_partidaquatro.moc"
