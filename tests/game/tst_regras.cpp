// The rules of a hand as plain functions: tricks, the hand's outcome, the
// stake, the scores, the ladder, and the fairness of the deal.
#include "game/cartas.h"
#include "game/regras.h"
#include "game/sorteio.h"

#include <QSet>
#include <QTest>

using namespace regras;

// Test columns and QFETCH carry these two types inside Qt's metatype system. The macro has to
// stand at global scope with the qualified name, because it specialises a template of Qt's own.
Q_DECLARE_METATYPE(regras::Lado)
Q_DECLARE_METATYPE(regras::Nivel)

namespace {
// Turns one letter of a row into a trick winner, so that a hand reads as a short word: "POA" is
// own, opponent, tie. A letter outside the three leaves the switch and gives Nenhum.
Lado lado(QChar c)
{
    switch (c.toLatin1()) {
    case 'P':
        return Lado::Proprio;
    case 'O':
        return Lado::Oponente;
    case 'A':
        return Lado::Amarro;
    }
    return Lado::Nenhum;
}

// Fixed seed, same draw as the program's: a uniform index 1..40.
class SorteioFixo : public cartas::Sorteio
{
public:
    // Reseeding does nothing, so the draws run on from deal to deal. Going back to the fixed seed
    // here would repeat one hand and ruin the count in sorteioJusto.
    void semeia() override {}
    int sorteia() override { return FDistribuicao(FGerador); }

private:
    // The seed fixes the engine's numbers on every platform. How the distribution maps them to
    // 1..40 is left to the standard library, so the deals themselves can differ between
    // toolchains.
    std::mt19937_64 FGerador{20261222};
    std::uniform_int_distribution<int> FDistribuicao{1, 40};
};
} // namespace

// Qt Test runs each private slot as a test. A slot with a partner ending in _data runs once for
// each row of that partner, and QFETCH finds the columns by name, so name and type must match
// addColumn exactly.
class TstRegras : public QObject
{
    Q_OBJECT

private slots:
    void vencedorVaza_data()
    {
        QTest::addColumn<QString>("primeira");
        QTest::addColumn<QString>("segunda");
        QTest::addColumn<QString>("tombo");
        QTest::addColumn<Lado>("vencedor");
        // The first card is the own one.
        QTest::newRow("tres vence as") << "3copas" << "Aouro" << "Qzap" << Lado::Proprio;
        // The turned K makes the aces manilhas, so the two sevens are plain cards and their suits
        // do not count.
        QTest::newRow("mesmo valor empata") << "7zap" << "7ouro" << "Kzap" << Lado::Amarro;
        // K turned makes the ace the manilha. Both cards are aces, so the suit decides, and zap
        // beats ouro.
        QTest::newRow("manilhas pelo naipe") << "Aouro" << "Azap" << "Kcopas" << Lado::Oponente;
        // The rank after 3 wraps round to 4. With a 3 turned, the otherwise lowest card beats a 3.
        QTest::newRow("quatro vira manilha") << "4ouro" << "3zap" << "3espada" << Lado::Proprio;
        QTest::newRow("encoberta perde para um quatro") << "Encobre" << "4copas" << "Kzap" << Lado::Oponente;
        QTest::newRow("duas encobertas empatam") << "Encobre" << "Encobre" << "Kzap" << Lado::Amarro;
        // The manilha is the rank after the turned card, not the turned rank itself: a turned 5
        // raises the sixes, and two fives still tie.
        QTest::newRow("vira nao e manilha") << "5copas" << "5zap" << "5ouro" << Lado::Amarro;
    }
    void vencedorVaza()
    {
        QFETCH(QString, primeira);
        QFETCH(QString, segunda);
        QFETCH(QString, tombo);
        QFETCH(Lado, vencedor);
        // The tables are built anew for each row, so manilhas from one turned card cannot leak
        // into the next row. The order counts: the cards are loaded first, then the manilhas are
        // set on the loaded values, and only then are strengths read.
        cartas::TabelaNomes nomes;
        cartas::TabelaValores valores{};
        cartas::carregaTabela(nomes, valores);
        cartas::atribuiManilhas(nomes, valores, tombo);
        QCOMPARE(regras::vencedorVaza(cartas::forca(nomes, valores, primeira), Lado::Proprio,
                                      cartas::forca(nomes, valores, segunda), Lado::Oponente),
                 vencedor);
    }

    // Each row: the winners of the tricks as they are played (P own, O
    // opponent, A tie), the hand's result and the trick after which it is known.
    void desfechoDaMao_data()
    {
        QTest::addColumn<QString>("vazas");
        QTest::addColumn<Lado>("mao");
        QTest::addColumn<int>("decididaNa");
        QTest::newRow("X X") << "PP" << Lado::Proprio << 2;
        QTest::newRow("X Y X") << "POP" << Lado::Proprio << 3;
        QTest::newRow("X Y Y") << "POO" << Lado::Oponente << 3;
        // With one trick each and the third tied, the first trick decides. The next row is the
        // same hand seen from the other side.
        QTest::newRow("X Y empate") << "POA" << Lado::Proprio << 3;
        QTest::newRow("Y X empate") << "OPA" << Lado::Oponente << 3;
        QTest::newRow("X empate") << "PA" << Lado::Proprio << 2;
        QTest::newRow("empate X") << "AP" << Lado::Proprio << 2;
        QTest::newRow("empate Y") << "AO" << Lado::Oponente << 2;
        QTest::newRow("empate empate X") << "AAP" << Lado::Proprio << 3;
        QTest::newRow("empate empate Y") << "AAO" << Lado::Oponente << 3;
        // Three ties are the one row where the hand ends without a winner. Amarro is a finished
        // result here, unlike Nenhum, which means the hand is still open.
        QTest::newRow("tres empates") << "AAA" << Lado::Amarro << 3;
    }
    void desfechoDaMao()
    {
        QFETCH(QString, vazas);
        QFETCH(Lado, mao);
        QFETCH(int, decididaNa);
        // The winners so far and the tie flag are kept by the caller and handed back to fechaVaza
        // at each trick. For "AAP" the third call gets two ties and the flag as the second call
        // returned it.
        std::array<Lado, 3> anteriores{};
        bool amarrou = false;
        for (int r = 1; r <= vazas.size(); ++r) {
            const Desfecho d = fechaVaza(r, lado(vazas[r - 1]), anteriores, amarrou);
            QCOMPARE(d.vaza, lado(vazas[r - 1]));
            anteriores[r - 1] = d.vaza;
            amarrou = d.amarrou;
            // Before the deciding trick the hand must stay open. In "POO" tricks 1 and 2 give
            // Nenhum, and trick 3 gives Oponente.
            if (r < decididaNa) {
                QCOMPARE(d.mao, Lado::Nenhum);
                QVERIFY(!d.peloEmpate);
            } else {
                QCOMPARE(d.mao, mao);
            }
        }
        // Each row has to stop at its deciding trick, as no trick is played after the hand is
        // known.
        QCOMPARE(vazas.size(), decididaNa);
    }

    void empateDecidePelaPrimeira()
    {
        // A tie after a won first trick ends the hand without opening the next trick.
        const Desfecho d = fechaVaza(2, Lado::Amarro, {Lado::Oponente, Lado::Nenhum, Lado::Nenhum}, false);
        QVERIFY(d.peloEmpate);
        QCOMPARE(d.mao, Lado::Oponente);
        // A tie in trick 1, or in trick 2 after a tied trick 1, plays on.
        QVERIFY(!fechaVaza(1, Lado::Amarro, {}, false).peloEmpate);
        // The array and the flag have to agree: a tied trick 1 goes in both as Amarro and as true.
        // The flag must come back set, for the third trick to decide alone.
        const Desfecho dupla = fechaVaza(2, Lado::Amarro, {Lado::Amarro, Lado::Nenhum, Lado::Nenhum}, true);
        QVERIFY(!dupla.peloEmpate);
        QVERIFY(dupla.amarrou);
        QCOMPARE(dupla.mao, Lado::Nenhum);
    }

    void valorMao_data()
    {
        QTest::addColumn<Nivel>("nivel");
        QTest::addColumn<bool>("correu");
        QTest::addColumn<bool>("onze");
        QTest::addColumn<int>("valor");
        QTest::newRow("sem aposta") << Nivel::Nenhum << false << false << 1;
        QTest::newRow("truco") << Nivel::Truco << false << false << 3;
        QTest::newRow("seis") << Nivel::Seis << false << false << 6;
        QTest::newRow("nove") << Nivel::Nove << false << false << 9;
        QTest::newRow("doze") << Nivel::Doze << false << false << 12;
        // The level passed in is the last one accepted, not the one refused. Running from six
        // after an accepted truco therefore costs 3.
        QTest::newRow("correu do seis com truco aceito") << Nivel::Truco << true << false << 3;
        // A hand of eleven is worth 3 without any bet, and running from it costs 1, as the next
        // row shows.
        QTest::newRow("mao de onze") << Nivel::Nenhum << false << true << 3;
        QTest::newRow("correu na mao de onze") << Nivel::Nenhum << true << true << 1;
    }
    void valorMao()
    {
        QFETCH(Nivel, nivel);
        QFETCH(bool, correu);
        QFETCH(bool, onze);
        QFETCH(int, valor);
        QCOMPARE(regras::valorMao(nivel, correu, onze), valor);
    }

    // The flags stand in ladder order, from truco to doze, and the highest one set gives the
    // level. Doze has no level above it, so proximoNivel returns Nenhum, for which comandoAposta
    // gives an empty command.
    void nivelPelosFlags()
    {
        QCOMPARE(nivelAlcancado(false, false, false, false), Nivel::Nenhum);
        QCOMPARE(nivelAlcancado(true, true, false, false), Nivel::Seis);
        QCOMPARE(nivelAlcancado(true, true, true, true), Nivel::Doze);
        QCOMPARE(proximoNivel(Nivel::Nove), Nivel::Doze);
        QCOMPARE(proximoNivel(Nivel::Doze), Nivel::Nenhum);
        QCOMPARE(comandoAposta(Nivel::Seis), QStringLiteral("Seis;"));
        QCOMPARE(comandoAceite(Nivel::Truco), QStringLiteral("AceitoTruco;"));
        QVERIFY(comandoAposta(Nivel::Nenhum).isEmpty());
    }

    // The title names the bet to be answered, but it is derived from the next raise on offer: if
    // "Seis" can be offered, truco was called. An empty next raise means the top of the ladder,
    // Doze.
    void tituloResposta_data()
    {
        QTest::addColumn<QString>("proxima");
        QTest::addColumn<QString>("titulo");
        QTest::newRow("truco") << "Seis" << "Truco !!";
        QTest::newRow("seis") << "Nove" << "Seis !!";
        QTest::newRow("nove") << "Doze" << "Nove !!";
        QTest::newRow("doze") << "" << "Doze !!";
    }
    void tituloResposta()
    {
        QFETCH(QString, proxima);
        QFETCH(QString, titulo);
        QCOMPARE(regras::tituloResposta(proxima), titulo);
    }

    void placar_data()
    {
        QTest::addColumn<QString>("antes");
        QTest::addColumn<int>("valor");
        QTest::addColumn<QString>("depois");
        QTest::newRow("00 + 1") << "00" << 1 << "01";
        QTest::newRow("09 + 1") << "09" << 1 << "10";
        QTest::newRow("03 + 3") << "03" << 3 << "06";
        // The sum is capped at 12: 11 + 3 would be 14, and 10 + 12 below would be 22.
        QTest::newRow("11 + 3 para em 12") << "11" << 3 << "12";
        QTest::newRow("00 + 12") << "00" << 12 << "12";
        QTest::newRow("10 + 12") << "10" << 12 << "12";
    }
    void placar()
    {
        QFETCH(QString, antes);
        QFETCH(int, valor);
        QFETCH(QString, depois);
        // The score makes the whole round from text to number and back, which also checks that the
        // leading zero survives: "03" and 3 give "06".
        QCOMPARE(regras::placar(somaPontos(lePlacar(antes), valor)), depois);
    }

    void maoDeOnze()
    {
        QVERIFY(regras::maoDeOnze(QStringLiteral("11"), QStringLiteral("04")));
        QVERIFY(regras::maoDeOnze(QStringLiteral("00"), QStringLiteral("11")));
        // The test is for exactly 11 on either side, so a score of 12 does not count as a hand of
        // eleven.
        QVERIFY(!regras::maoDeOnze(QStringLiteral("10"), QStringLiteral("12")));
    }

    void nomeFalado_data()
    {
        QTest::addColumn<QString>("carta");
        QTest::addColumn<QString>("falado");
        QTest::newRow("sete de copas") << "7copas" << "sete de copas";
        QTest::newRow("as de paus") << "Azap" << "ás de paus";
        QTest::newRow("dama de espadas") << "Qespada" << "dama de espadas";
        QTest::newRow("rei de ouros") << "Kouro" << "rei de ouros";
        QTest::newRow("encoberta") << "Encobre" << "carta virada para baixo";
        // A name outside the 40-card deck gives an empty text.
        QTest::newRow("fora do baralho") << "8copas" << "";
    }
    void nomeFalado()
    {
        QFETCH(QString, carta);
        QFETCH(QString, falado);
        QCOMPARE(cartas::nomeFalado(carta), falado);
    }

    // Every card reaches each of the seven places about equally often:
    // chi-square over the 40 cards, 39 degrees of freedom, at 0.1 %.
    void sorteioJusto()
    {
        constexpr int Maos = 200000;
        constexpr double Critico = 72.05;
        // There are 41 counters per place so that a card number 1..40 is its own index, and index
        // 0 stays at zero.
        std::array<std::array<int, 41>, 7> contagem{};
        SorteioFixo sorteio;
        for (int m = 0; m < Maos; ++m) {
            const cartas::Distribuicao d = cartas::distribui(sorteio);
            QSet<int> distintas;
            for (int lugar = 0; lugar < 7; ++lugar) {
                QVERIFY(d[lugar] >= 1 && d[lugar] <= 40);
                ++contagem[lugar][d[lugar]];
                distintas.insert(d[lugar]);
            }
            // Seven different numbers show that no card is dealt twice in one hand.
            QCOMPARE(distintas.size(), 7);
        }
        // 200000 hands over 40 cards give 5000 per card in each place. A card seen 5100 times adds
        // 100 * 100 / 5000 = 2 to the sum below.
        const double esperado = Maos / 40.0;
        for (int lugar = 0; lugar < 7; ++lugar) {
            double qui = 0;
            for (int carta = 1; carta <= 40; ++carta)
                qui += (contagem[lugar][carta] - esperado) * (contagem[lugar][carta] - esperado) / esperado;
            QVERIFY2(qui < Critico, qPrintable(QStringLiteral("lugar %1: %2").arg(lugar).arg(qui)));
        }
    }

    void sorteioDoRelogio()
    {
        cartas::SorteioRelogio sorteio;
        QSet<QList<int>> maos;
        for (int m = 0; m < 2000; ++m) {
            sorteio.semeia();
            const cartas::Distribuicao d = cartas::distribui(sorteio);
            QCOMPARE(QSet<int>(d.begin(), d.end()).size(), 7);
            // The list keeps the order of the places, so the same seven cards in other places
            // count as another deal. Up to 9 repeats among the 2000 deals are let through.
            maos.insert(QList<int>(d.begin(), d.end()));
        }
        // Reseeded at every deal, and never to the same deal twice in a row.
        QVERIFY(maos.size() > 1990);
    }
};

// No application object is created, which is enough as long as the slots here need no event loop.
QTEST_APPLESS_MAIN(TstRegras)
#include "tst_regras.moc"
