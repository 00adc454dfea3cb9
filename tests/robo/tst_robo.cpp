// The robot's mind: it never uses what its player cannot see, it picks the
// only sound action in clear positions, and it beats simple players.
#include "robo/adversarios.h"
#include "robo/mente.h"
#include "robo/par.h"
#include "robo/torneio.h"

#include <QEventLoop>
#include <QTcpSocket>
#include <QTimer>
#include <QTest>
#include <cmath>
#include <map>
#include <mutex>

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
    return v;
}

// A manilha and a three or better among own cards, held or played.
bool maoForte(const Visao &v)
{
    int manilhas = 0, fortes = 0;
    const auto conta = [&](int carta) {
        manilhas += v.valores[carta] >= 11;
        fortes += v.valores[carta] >= 10;
    };
    for (int c : v.minhas)
        if (c)
            conta(c);
    for (int i = 0; i < v.nMesa; ++i)
        if (v.mesa[i].propria && !v.mesa[i].encoberta)
            conta(v.mesa[i].carta);
    return manilhas >= 1 && fortes >= 2;
}

// What the watched players of a tournament did.
struct Registro
{
    std::mutex trava;
    int corridas = 0;
    QStringList presentes;                          // runs that handed over the match, as text
    std::map<std::pair<int, bool>, int> acoes;      // (action, strong hand) -> count
    std::map<std::tuple<int, bool, QString>, int> linhas;   // (action, strong hand, line) -> count
};

// A level's player under watch: its runs, and the chat line each own action
// brings (chosen as the peer on the wire chooses it), by the hand's strength.
class Vigiado : public Jogador
{
public:
    Vigiado(NivelRobo n, std::uint64_t s, Registro &r) : FDentro(n, s), FNivel(n), FGerador(s ^ 0x5bd1e995u), FRegistro(r) {}
    Acao decide(const Visao &v) override
    {
        const Acao a = FDentro.decide(v);
        const std::optional<Conversa::Momento> m = Conversa::momentoDe(a.tipo, FNivel, FGerador);
        const QString linha = m ? FConversa.frase(*m, FGerador) : QString();
        const bool forte = maoForte(v);
        // Raise and counter-raise are one moment of the chat.
        const int acao = a.tipo == Tipo::Aumentar ? int(Tipo::Trucar) : int(a.tipo);
        const std::lock_guard<std::mutex> t(FRegistro.trava);
        if (a.tipo == Tipo::Correr) {
            ++FRegistro.corridas;
            if (correrPerdeAPartida(v))
                FRegistro.presentes << QStringLiteral("nível %1: %2 x %3, nível %4, aposta %5, onze %6")
                                           .arg(int(FNivel)).arg(v.meusPontos).arg(v.pontosDele)
                                           .arg(int(v.nivel)).arg(int(v.aposta)).arg(v.maoDeOnze);
        }
        ++FRegistro.acoes[{acao, forte}];
        if (!linha.isEmpty())
            ++FRegistro.linhas[{acao, forte, linha}];
        return a;
    }
    void fimDaMao(const Visao &v, bool correu) override { FDentro.fimDaMao(v, correu); }

private:
    JogadorNivel FDentro;
    NivelRobo FNivel;
    std::mt19937_64 FGerador;
    Conversa FConversa;
    Registro &FRegistro;
};

// Each level, watched, against the players that press it most: raises to
// answer, counter-raises, and itself.
void torneioVigiado(NivelRobo n, Registro &r, int partidas)
{
    const Fabrica vigiado = [n, &r](std::uint64_t s) { return std::make_unique<Vigiado>(n, s, r); };
    for (const Fabrica &outro : {fabricaRegras(), fabricaTrucaDeCara(), fabricaNivel(n)})
        torneio(vigiado, outro, partidas, 29);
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
    void maoGanhaNaoCorre_data();
    void maoGanhaNaoCorre();
    void nomesDosNiveis();
    void torneioCurto();
    void niveisCurtos();
    void semJogadaIlegal();
    void aprendeNaPartida();
    void conversa();
    void naoDaAPartida_data();
    void naoDaAPartida();
    void torneioSemPresentes();
    void conversaNaoContaAMao();
    void partidaInteiraSemAvisos_data();
    void partidaInteiraSemAvisos();
    void saiSemProvar();
};

void TestRobo::naoVeAsCartasDoOponente_data()
{
    QTest::addColumn<quint64>("semente");
    QTest::addColumn<int>("nivel");   // -1: the first release's robot
    for (int nivel = -1; nivel <= 2; ++nivel)
        for (quint64 s : {1u, 2u, 3u, 5u, 8u, 13u, 21u, 34u})
            QTest::addRow("nível %d, semente %llu", nivel, static_cast<unsigned long long>(s)) << s << nivel;
}

// Two deals that differ only in the opponent's second and third cards, which
// it plays face down: the robot's decisions are the same, step for step.
void TestRobo::naoVeAsCartasDoOponente()
{
    QFETCH(quint64, semente);
    QFETCH(int, nivel);
    const auto robo = [&]() -> std::unique_ptr<Jogador> {
        if (nivel < 0)
            return std::make_unique<JogadorRobo>(semente);
        return std::make_unique<JogadorNivel>(NivelRobo(nivel), semente);
    };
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
        const std::unique_ptr<Jogador> ra = robo(), rb = robo();
        int passos = 0;
        while (!a.acabou()) {
            QCOMPARE(b.acabou(), false);
            const int quem = a.quemAge();
            QCOMPARE(b.quemAge(), quem);
            Acao x, y;
            if (quem == 0) {
                x = ra->decide(a.visaoDe(0));
                y = rb->decide(b.visaoDe(0));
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

void TestRobo::maoGanhaNaoCorre_data()
{
    QTest::addColumn<QStringList>("minhas");
    QTest::addColumn<QStringList>("mesa");
    QTest::addColumn<int>("aposta");
    const auto tl = [](std::initializer_list<const char *> l) {
        QStringList r;
        for (const char *s : l)
            r << QString::fromLatin1(s);
        return r;
    };
    // Sixes are manilhas under a 5; the six of clubs (zap) takes anything.
    QTest::newRow("ganhou a primeira, tem o zap") << tl({"", "6zap", "4copas"}) << tl({"+3zap", "-2copas"}) << 1;
    QTest::newRow("empatou a primeira, tem o zap") << tl({"", "6zap", "4copas"}) << tl({"-3copas", "+3zap"}) << 2;
    QTest::newRow("terceira vaza, zap contra a carta dele")
        << tl({"", "", "6zap"}) << tl({"+3zap", "-2copas", "-3copas", "+4ouro", "-Kespada"}) << 3;
}

// No level runs from a hand it has already won, whatever the seed.
void TestRobo::maoGanhaNaoCorre()
{
    QFETCH(QStringList, minhas);
    QFETCH(QStringList, mesa);
    QFETCH(int, aposta);
    Visao v = posicao(minhas, QStringLiteral("5ouro"), mesa);
    v.nivel = Nivel(aposta - 1);
    v.aposta = Nivel(aposta);
    v.meusPontos = 3;
    v.pontosDele = 9;
    for (int n = 0; n <= 2; ++n) {
        for (quint64 s = 1; s <= 40; ++s) {
            JogadorNivel j(NivelRobo(n), s);
            QVERIFY2(j.decide(v).tipo != Tipo::Correr, qPrintable(QStringLiteral("nível %1, semente %2").arg(n).arg(s)));
        }
    }
}

void TestRobo::nomesDosNiveis()
{
    QCOMPARE(nomeDoNivel(NivelRobo::Facil), QStringLiteral("Fácil"));
    QCOMPARE(nomeDoNivel(NivelRobo::Medio), QStringLiteral("Médio"));
    QCOMPARE(nomeDoNivel(NivelRobo::Dificil), QStringLiteral("Difícil"));
    QCOMPARE(nivelDoNome(QStringLiteral("Difícil")), NivelRobo::Dificil);
    QCOMPARE(nivelDoNome(QStringLiteral("dificil")), NivelRobo::Dificil);
    QCOMPARE(nivelDoNome(QStringLiteral("FACIL")), NivelRobo::Facil);
    QCOMPARE(nivelDoNome(QStringLiteral("Medio")), NivelRobo::Medio);
    QCOMPARE(nivelDoNome(QStringLiteral("médio")), NivelRobo::Medio);
    QVERIFY(!nivelDoNome(QStringLiteral("difícil demais")));
    QVERIFY(!nivelDoNome(QString()));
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

// Each level against the opponents that set it apart: fixed seeds, and
// bounds well inside the rates the long tournaments measure.
void TestRobo::niveisCurtos()
{
    const auto taxa = [](NivelRobo n, const Fabrica &b) { return torneio(fabricaNivel(n), b, 400, 11).taxa(); };
    const double dificilRegras = taxa(NivelRobo::Dificil, fabricaRegras());
    const double medioRegras = taxa(NivelRobo::Medio, fabricaRegras());
    const double facilRegras = taxa(NivelRobo::Facil, fabricaRegras());
    qInfo("Difícil x regras %.3f, Médio %.3f, Fácil %.3f", dificilRegras, medioRegras, facilRegras);
    QVERIFY2(dificilRegras >= 0.6, qPrintable(QString::number(dificilRegras)));
    QVERIFY2(facilRegras < 0.5, qPrintable(QString::number(facilRegras)));
    QVERIFY2(medioRegras > facilRegras + 0.05 && medioRegras < dificilRegras,
             qPrintable(QStringLiteral("%1 %2 %3").arg(facilRegras).arg(medioRegras).arg(dificilRegras)));
    const double anterior = taxa(NivelRobo::Dificil, fabricaRobo());
    QVERIFY2(anterior > 0.5, qPrintable(QString::number(anterior)));
    const double aposPrimeira = taxa(NivelRobo::Dificil, fabricaTrucaAposPrimeira());
    QVERIFY2(aposPrimeira >= 0.58, qPrintable(QString::number(aposPrimeira)));
    const double deCara = taxa(NivelRobo::Dificil, fabricaTrucaDeCara());
    qInfo("Difícil x anterior %.3f, após a primeira %.3f, de cara %.3f", anterior, aposPrimeira, deCara);
    QVERIFY2(deCara >= 0.65, qPrintable(QString::number(deCara)));
}

// Every decision of every level is legal, against players that press it.
void TestRobo::semJogadaIlegal()
{
    struct Vigiado : Jogador
    {
        JogadorNivel dentro;
        int *ilegais;
        Vigiado(NivelRobo n, std::uint64_t s, int *i) : dentro(n, s), ilegais(i) {}
        Acao decide(const Visao &v) override
        {
            const Acao a = dentro.decide(v);
            const std::vector<Acao> legais = acoesLegais(v);
            if (std::find(legais.begin(), legais.end(), a) == legais.end())
                ++*ilegais;
            return a;
        }
        void fimDaMao(const Visao &v, bool correu) override { dentro.fimDaMao(v, correu); }
    };
    for (int n = 0; n <= 2; ++n) {
        int ilegais = 0;
        for (std::uint64_t s = 1; s <= 30; ++s) {
            Vigiado eu(NivelRobo(n), s, &ilegais);
            JogadorPadrao ele(s % 2 ? JogadorPadrao::Quando::DeCara : JogadorPadrao::Quando::AposPrimeira, s);
            jogaPartida(eu, ele, s);
            JogadorAleatorio outro(s);
            jogaPartida(outro, eu, s + 100);
        }
        QCOMPARE(ilegais, 0);
    }
}

// What the robot learns in a match: a player that raises every hand at once
// is read as bluffing, one that raises only on strong hands is not.
void TestRobo::aprendeNaPartida()
{
    double contraBlefe = 0, contraRegras = 0;
    for (std::uint64_t s = 1; s <= 6; ++s) {
        JogadorNivel a(NivelRobo::Dificil, s), b(NivelRobo::Dificil, s);
        JogadorPadrao deCara(JogadorPadrao::Quando::DeCara, s);
        JogadorRegras regras(s);
        jogaPartida(a, deCara, s);
        jogaPartida(b, regras, s);
        QVERIFY(a.leitura().apostas > 0);
        contraBlefe += a.leitura().razaoDeForca();
        contraRegras += b.leitura().razaoDeForca();
    }
    QVERIFY2(contraBlefe < contraRegras, qPrintable(QStringLiteral("%1 %2").arg(contraBlefe).arg(contraRegras)));
    QVERIFY(contraBlefe / 6 < Leitura{}.razaoDeForca());
}

// Lines by the moment, several for each, never the same twice in a row.
void TestRobo::conversa()
{
    using M = Conversa::Momento;
    std::mt19937_64 g(3);
    Conversa c;
    QString anterior;
    for (M m : {M::Aposta, M::Corrida, M::Confianca, M::MaoGanha, M::PartidaGanha, M::PartidaPerdida}) {
        QVERIFY(Conversa::frases(m).size() >= 4);
        for (int i = 0; i < 200; ++i) {
            const QString f = c.frase(m, g);
            QVERIFY(Conversa::frases(m).contains(f));
            QVERIFY(f != anterior);
            anterior = f;
        }
    }
    // Moments share no line, so a line says what happened.
    QStringList todas;
    for (M m : {M::Aposta, M::Corrida, M::Confianca, M::MaoGanha, M::PartidaGanha, M::PartidaPerdida})
        todas += Conversa::frases(m);
    QCOMPARE(todas.removeDuplicates(), 0);
}

void TestRobo::naoDaAPartida_data()
{
    QTest::addColumn<QStringList>("minhas");
    QTest::addColumn<QStringList>("mesa");
    QTest::addColumn<int>("meus");
    QTest::addColumn<int>("dele");
    QTest::addColumn<int>("nivel");     // settled level
    QTest::addColumn<int>("aposta");    // raise to answer, 0 for none
    const auto tl = [](std::initializer_list<const char *> l) {
        QStringList r;
        for (const char *s : l)
            r << QString::fromLatin1(s);
        return r;
    };
    // Aces are manilhas under a king; these hands hold nothing.
    const QStringList nada = tl({"4copas", "5zap", "7ouro"});
    QTest::newRow("mão de onze a 11 x 11") << nada << QStringList() << 11 << 11 << 0 << 0;
    QTest::newRow("mão de onze a 11 x 11, perdeu a primeira")
        << tl({"", "5zap", "7ouro"}) << tl({"-3copas", "+4copas"}) << 11 << 11 << 0 << 0;
    QTest::newRow("mão de onze dele, 5 x 11") << nada << QStringList() << 5 << 11 << 0 << 0;
    QTest::newRow("mão de onze dele a 11 x 10, perdeu a primeira")
        << tl({"", "5zap", "7ouro"}) << tl({"-3copas", "+4copas"}) << 10 << 11 << 0 << 0;
    QTest::newRow("seis com o outro a 10") << nada << QStringList() << 0 << 10 << 1 << 2;
    QTest::newRow("seis com o outro a 9") << nada << QStringList() << 3 << 9 << 1 << 2;
    QTest::newRow("nove com o outro a 6") << nada << QStringList() << 8 << 6 << 2 << 3;
    QTest::newRow("doze com o outro a 3") << nada << QStringList() << 10 << 3 << 3 << 4;
    QTest::newRow("doze com o outro a 5") << nada << QStringList() << 0 << 5 << 3 << 4;
    QTest::newRow("na vez, seis aceito, o outro a 6")
        << tl({"", "5zap", "7ouro"}) << tl({"-3copas", "+4copas"}) << 2 << 6 << 2 << 0;
    QTest::newRow("na vez, truco aceito, o outro a 10")
        << tl({"", "5zap", "7ouro"}) << tl({"-3copas", "+4copas"}) << 2 << 10 << 1 << 0;
}

// Running hands the match over where playing on can only lose it: no level
// runs there, whatever the seed.
void TestRobo::naoDaAPartida()
{
    QFETCH(QStringList, minhas);
    QFETCH(QStringList, mesa);
    QFETCH(int, meus);
    QFETCH(int, dele);
    QFETCH(int, nivel);
    QFETCH(int, aposta);
    Visao v = posicao(minhas, QStringLiteral("Kouro"), mesa);
    v.meusPontos = meus;
    v.pontosDele = dele;
    v.maoDeOnze = regras::maoDeOnze(regras::placar(meus), regras::placar(dele));
    v.nivel = Nivel(nivel);
    v.aposta = Nivel(aposta);
    v.jaTrucou = true;
    v.minhaVez = aposta == 0;   // a raise to answer came on the opponent's turn
    QVERIFY(correrPerdeAPartida(v));
    const std::vector<Acao> legais = acoesLegais(v);
    QVERIFY(std::find(legais.begin(), legais.end(), Acao{Tipo::Correr}) != legais.end());
    for (int n = 0; n <= 2; ++n) {
        for (quint64 s = 1; s <= 60; ++s) {
            JogadorNivel j(NivelRobo(n), s);
            const Acao a = j.decide(v);
            QVERIFY2(a.tipo != Tipo::Correr, qPrintable(QStringLiteral("nível %1, semente %2").arg(n).arg(s)));
            QVERIFY(std::find(legais.begin(), legais.end(), a) != legais.end());
        }
    }
}

// Over seeded tournaments no level runs when running loses the match at once.
void TestRobo::torneioSemPresentes()
{
    for (int n = 0; n <= 2; ++n) {
        Registro r;
        torneioVigiado(NivelRobo(n), r, 150);
        qInfo("%s: %d corridas, %d que deram a partida", qPrintable(nomeDoNivel(NivelRobo(n))), r.corridas,
              int(r.presentes.size()));
        QVERIFY(r.corridas > 50);
        QVERIFY2(r.presentes.isEmpty(), qPrintable(r.presentes.mid(0, 5).join(QStringLiteral("; "))));
    }
}

// Each chat line comes as often with a weak hand as with a strong one, for
// the same action: hearing it tells the opponent nothing of the hidden cards.
void TestRobo::conversaNaoContaAMao()
{
    for (int n = 0; n <= 2; ++n) {
        Registro r;
        torneioVigiado(NivelRobo(n), r, 200);
        QStringList todas;
        for (Conversa::Momento m : {Conversa::Momento::Aposta, Conversa::Momento::Corrida, Conversa::Momento::Confianca})
            todas += Conversa::frases(m);
        for (Tipo t : {Tipo::Trucar, Tipo::Aceitar, Tipo::Correr}) {
            const int nf = r.acoes[{int(t), true}], nw = r.acoes[{int(t), false}];
            // Hardly anyone runs with a strong hand: too few runs to compare, and the run itself is seen.
            if (t == Tipo::Correr && std::min(nf, nw) < 100)
                continue;
            // A strong hand is mostly raised again, seldom just accepted: fewer of those.
            QVERIFY2(nf >= 50 && nw >= 150, qPrintable(QStringLiteral("nível %1, ação %2: %3 e %4").arg(n).arg(int(t)).arg(nf).arg(nw)));
            // A line, and a moment's lines together (the moment as a whole).
            std::vector<QStringList> grupos;
            for (const QString &l : todas)
                grupos.push_back({l});
            grupos.push_back(Conversa::frases(Conversa::Momento::Confianca));
            grupos.push_back(Conversa::frases(Conversa::Momento::Aposta));
            for (const QStringList &g : grupos) {
                int kf = 0, kw = 0;
                for (const QString &l : g) {
                    kf += r.linhas[{int(t), true, l}];
                    kw += r.linhas[{int(t), false, l}];
                }
                const double pf = double(kf) / nf, pw = double(kw) / nw, p = double(kf + kw) / (nf + nw);
                // Four standard errors of the difference under "the same rate":
                // a deterministic run that a real leak of a few points exceeds.
                const double limite = 4 * std::sqrt(p * (1 - p) * (1.0 / nf + 1.0 / nw));
                if (g.size() == 1 && kf + kw > 0)
                    qInfo("nível %d, ação %d, \"%s\": forte %.3f (%d/%d), fraca %.3f (%d/%d)", n, int(t),
                          qPrintable(g.front()), pf, kf, nf, pw, kw, nw);
                QVERIFY2(std::abs(pf - pw) <= limite,
                         qPrintable(QStringLiteral("nível %1, ação %2, \"%3\": forte %4, fraca %5, limite %6")
                                        .arg(n).arg(int(t)).arg(g.join(QStringLiteral(" | "))).arg(pf).arg(pw).arg(limite)));
            }
        }
    }
}

void TestRobo::partidaInteiraSemAvisos_data()
{
    QTest::addColumn<quint64>("semente");
    QTest::addColumn<bool>("justo");
    for (quint64 s = 1; s <= 6; ++s)
        QTest::addRow("semente %llu%s", static_cast<unsigned long long>(s), s % 2 ? "" : ", sem baralho justo")
            << s << bool(s % 2);
}

namespace {
QStringList avisosQt;
void guardaAviso(QtMsgType tipo, const QMessageLogContext &, const QString &texto)
{
    if (tipo != QtDebugMsg && tipo != QtInfoMsg)
        avisosQt << texto;
}
} // namespace

// Two robots play a whole match over 127.0.0.1 and leave: Qt has nothing to
// warn about, neither on the side that leaves first nor on the other.
void TestRobo::partidaInteiraSemAvisos()
{
    QFETCH(quint64, semente);
    QFETCH(bool, justo);
    OpcoesPar a, b;
    a.semente = semente;
    b.semente = semente + 100;
    a.esperaMs = b.esperaMs = 0;
    a.partidas = b.partidas = 1;
    a.justo = b.justo = justo;
    b.nivel = NivelRobo(semente % 3);
    ParRobo servidor(a), cliente(b);
    int fins = 0;
    QEventLoop laco;
    for (ParRobo *r : {&servidor, &cliente})
        connect(r, &ParRobo::terminou, &laco, [&] {
            if (++fins == 2)
                laco.quit();
        });
    QTimer::singleShot(30000, &laco, &QEventLoop::quit);
    QVERIFY(servidor.escuta(QHostAddress::LocalHost, 0));
    avisosQt.clear();
    const QtMessageHandler antes = qInstallMessageHandler(guardaAviso);
    cliente.conecta(QHostAddress::LocalHost, servidor.portaEscuta());
    // A loop of its own: a polling wait would pace every command of the match.
    laco.exec();
    // Whatever comes right after the end is caught too.
    QTest::qWait(50);
    qInstallMessageHandler(antes);
    QCOMPARE(fins, 2);
    QCOMPARE(servidor.partidasJogadas(), 1);
    QCOMPARE(cliente.partidasJogadas(), 1);
    QCOMPARE(avisosQt, QStringList());
}

// A client that takes the robot's fair deck and leaves without its own: the
// robot ends with the hand's proof owed, as it ends on a cheat.
void TestRobo::saiSemProvar()
{
    OpcoesPar a;
    a.esperaMs = 0;
    ParRobo servidor(a);
    QString motivo;
    connect(&servidor, &ParRobo::terminou, this, [&](const QString &m) { motivo = m; });
    QVERIFY(servidor.escuta(QHostAddress::LocalHost, 0));
    QTcpSocket peer;
    peer.connectToHost(QHostAddress::LocalHost, servidor.portaEscuta());
    QVERIFY(peer.waitForConnected(5000));
    // A copy of ours with the fair deal only: a departure is final.
    peer.write(QByteArray("TrucoBR01;\xFF", 11) + "Extensoes;justo2\xFF");
    QByteArray vindo;
    QVERIFY(QTest::qWaitFor(
        [&] {
            vindo += peer.readAll();
            return vindo.contains("Justo;1;baralho;");
        },
        20000));
    peer.abort();
    QVERIFY(QTest::qWaitFor([&] { return !motivo.isEmpty(); }, 20000));
    QCOMPARE(motivo, QStringLiteral("O adversário saiu sem provar a mão: faltou o embaralhamento do baralho."));
}

QTEST_GUILESS_MAIN(TestRobo)
#include "tst_robo.moc"
