// ./bench_robo: CPU time of one decision of the robot, at the heaviest points
// of a hand (the first card, a raise to answer at trick 1, trick 2).
#include "robo/mente.h"
#include "robo/torneio.h"

#include <QTest>
#include <ctime>

using namespace robo;

class BenchRobo : public QObject
{
    Q_OBJECT

private slots:
    void decisao_data()
    {
        QTest::addColumn<int>("passos");   // actions played before the decision
        QTest::newRow("primeira carta") << 0;
        QTest::newRow("responde ao truco na primeira vaza") << -1;
        QTest::newRow("segunda vaza") << 2;
    }

    void decisao()
    {
        QFETCH(int, passos);
        // Many deals, so that the figure is not one lucky position.
        std::vector<Visao> visoes;
        for (std::uint64_t s = 1; s <= 64; ++s) {
            SorteioSemente sorteio(s);
            Mao m(cartas::distribui(sorteio), 0, {3, 5});
            if (passos < 0) {
                m.aplica(0, {Tipo::Trucar});
            } else {
                for (int i = 0; i < passos; ++i) {
                    const int quem = m.quemAge();
                    m.aplica(quem, JogadorGuloso().decide(m.visaoDe(quem)));
                }
            }
            const int quem = m.quemAge();
            if (quem >= 0)
                visoes.push_back(m.visaoDe(quem));
        }
        std::uint64_t semente = 0;
        const std::clock_t antes = std::clock();
        long decisoes = 0;
        QBENCHMARK {
            for (const Visao &v : visoes)
                (void)decideRobo(v, ++semente);
            decisoes += long(visoes.size());
        }
        const double ms = 1000.0 * double(std::clock() - antes) / CLOCKS_PER_SEC / double(decisoes);
        qInfo("%s: %.3f ms de CPU por decisão (%ld decisões)", QTest::currentDataTag(), ms, decisoes);
    }
};

QTEST_GUILESS_MAIN(BenchRobo)
#include "bench_robo.moc"
