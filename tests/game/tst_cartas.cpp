/*
 * Checks the card table: names and strengths by index, lookup by name or by rank, the rank that
 * follows another, and the raising of the four manilhas. The name and strength tables are shared
 * by the tests and loaded again before each test and each data row, so a test may change strengths
 * without affecting the next. A lookup turns text into an index, with 0 for no match. Raising
 * manilhas rewrites strengths in a table that is already loaded, so the load has to come first.
 */
#include "game/cartas.h"

#include <QTest>

using namespace cartas;

class TstCartas : public QObject
{
    Q_OBJECT

    TabelaNomes nomes;
    TabelaValores valores{};

private slots:
    void init()
    {
        nomes = {};
        // 0xAA is 170, far above the top strength of 14, so an entry that the load left unwritten
        // would fail the comparisons. Slot 0 is set by hand, so the later check on it shows only
        // that the load keeps it at 0.
        valores.fill(0xAA);
        valores[0] = 0;
        carregaTabela(nomes, valores);
    }

    void tabela_data()
    {
        QTest::addColumn<int>("indice");
        QTest::addColumn<QString>("nome");
        QTest::addColumn<int>("forca");
        QTest::newRow("primeira") << 1 << "Azap" << 8;
        // Each rank fills four slots in the order zap, copas, espada, ouro: the aces take 1 to 4
        // and the twos start at 5, which puts 2copas at 6.
        QTest::newRow("ouro do as") << 4 << "Aouro" << 8;
        QTest::newRow("dois") << 6 << "2copas" << 9;
        QTest::newRow("tres") << 12 << "3ouro" << 10;
        QTest::newRow("quatro, a mais fraca") << 13 << "4zap" << 1;
        QTest::newRow("sete") << 26 << "7copas" << 4;
        QTest::newRow("dama") << 29 << "Qzap" << 5;
        QTest::newRow("valete") << 35 << "Jespada" << 6;
        QTest::newRow("rei") << 40 << "Kouro" << 7;
        QTest::newRow("encoberta") << 41 << "Encobre" << 0;
    }
    void tabela()
    {
        QFETCH(int, indice);
        QFETCH(QString, nome);
        QFETCH(int, forca);
        QCOMPARE(nomes[indice], nome);
        QCOMPARE(int(valores[indice]), forca);
        QCOMPARE(localizaCarta(nomes, nome, true), indice);
    }

    void tabelaCompleta()
    {
        QVERIFY(nomes[0].isEmpty());
        QCOMPARE(int(valores[0]), 0);
        QSet<QString> vistos;
        for (int i = 1; i <= 40; ++i) {
            QVERIFY2(nomes[i].size() <= 7, qPrintable(nomes[i]));
            vistos.insert(nomes[i]);
        }
        // A repeated name would leave the set with fewer than 40 entries.
        QCOMPARE(vistos.size(), 40);
        // Rank order 4 < 5 < 6 < 7 < Q < J < K < A < 2 < 3.
        const QString ordem = QStringLiteral("4567QJKA23");
        // The lower rank is tried in zap and the higher in ouro, the strongest and weakest manilha
        // suits, so suit must not count yet: 7zap at 4 stays below Qouro at 5.
        for (int i = 0; i + 1 < ordem.size(); ++i)
            QVERIFY(forca(nomes, valores, ordem[i] + QStringLiteral("zap"))
                    < forca(nomes, valores, ordem[i + 1] + QStringLiteral("ouro")));
    }

    void achaMaior_data()
    {
        QTest::addColumn<QString>("rank");
        QTest::addColumn<QString>("seguinte");
        const char *pares[][2] = {{"4", "5"}, {"5", "6"}, {"6", "7"}, {"7", "Q"}, {"Q", "J"}, {"J", "K"},
                                  {"K", "A"}, {"A", "2"}, {"2", "3"}, {"3", "4"}, {"7copas", "Q"},
                                  {"E", ""}, {"8", ""}, {"q", ""}, {"", ""}};
        // A full name such as 7copas is read by its rank, and 3 wraps round to 4. Covered,
        // unknown, lower-case and empty input have no successor.
        for (const auto &p : pares)
            QTest::newRow(p[0][0] ? p[0] : "vazio") << QString::fromLatin1(p[0]) << QString::fromLatin1(p[1]);
    }
    void achaMaior()
    {
        QFETCH(QString, rank);
        QFETCH(QString, seguinte);
        // The qualifier is needed because the slot of the same name hides the namespace's function
        // inside the class.
        QCOMPARE(cartas::achaMaior(rank), seguinte);
    }

    void localiza_data()
    {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<bool>("exato");
        QTest::addColumn<int>("indice");
        QTest::newRow("encobre exato") << "Encobre" << true << 41;
        QTest::newRow("fora da tabela") << "8copas" << true << 0;
        QTest::newRow("vazio") << "" << true << 0;
        QTest::newRow("maiusculas contam") << "kouro" << true << 0;
        // With exato false the first card of the rank is returned, so Q gives Qzap at 29, and the
        // covered card answers to its initial E.
        QTest::newRow("dama por rank") << "Q" << false << 29;
        QTest::newRow("E por rank") << "E" << false << 41;
        QTest::newRow("as por rank") << "A" << false << 1;
        QTest::newRow("rank inexistente") << "9" << false << 0;
    }
    void localiza()
    {
        QFETCH(QString, nome);
        QFETCH(bool, exato);
        QFETCH(int, indice);
        QCOMPARE(localizaCarta(nomes, nome, exato), indice);
    }

    void forcaForaDaTabela()
    {
        QCOMPARE(int(forca(nomes, valores, QStringLiteral("8copas"))), 0);
        // A covered card and an unknown name both score 0, so strength alone cannot tell them
        // apart.
        QCOMPARE(int(forca(nomes, valores, QStringLiteral("Encobre"))), 0);
    }

    void manilhas_data()
    {
        QTest::addColumn<QString>("tombo");
        QTest::addColumn<QString>("rankManilha");
        QTest::newRow("rei vira as") << "Kouro" << "A";
        QTest::newRow("tres vira quatro") << "3espada" << "4";
        QTest::newRow("sete vira dama") << "7ouro" << "Q";
        QTest::newRow("cinco vira seis") << "5copas" << "6";
        QTest::newRow("dois vira tres") << "2zap" << "3";
    }
    void manilhas()
    {
        QFETCH(QString, tombo);
        QFETCH(QString, rankManilha);
        atribuiManilhas(nomes, valores, tombo);
        const char *naipes[] = {"zap", "copas", "espada", "ouro"};
        // The strength falls with the order of naipes: zap 14, copas 13, espada 12, ouro 11.
        for (int n = 0; n < 4; ++n)
            QCOMPARE(int(forca(nomes, valores, rankManilha + QLatin1String(naipes[n]))), 14 - n);
        // Every other card keeps its base strength, the turned card included.
        for (int i = 1; i <= 41; ++i)
            if (!nomes[i].startsWith(rankManilha))
                QCOMPARE(valores[i], valorBase(i));
        QVERIFY(forca(nomes, valores, tombo) < 11);
    }

    void tresViraQuatroQueVenceAs()
    {
        atribuiManilhas(nomes, valores, QStringLiteral("3espada"));
        // 4ouro climbs from 1 to 11, past the ace's 8.
        QVERIFY(forca(nomes, valores, QStringLiteral("4ouro")) > forca(nomes, valores, QStringLiteral("Azap")));
    }

    void novaTabelaApagaManilhasAntigas()
    {
        atribuiManilhas(nomes, valores, QStringLiteral("Kouro"));
        // Kouro had raised Azap to 14; the reload brings it back to 8 before 7ouro raises the
        // queens, whose zap is at 29.
        carregaTabela(nomes, valores);
        QCOMPARE(int(valores[1]), 8);
        atribuiManilhas(nomes, valores, QStringLiteral("7ouro"));
        QCOMPARE(int(valores[1]), 8);
        QCOMPARE(int(valores[29]), 14);
    }

    void tomboInvalidoNaoMexe()
    {
        const TabelaValores antes = valores;
        atribuiManilhas(nomes, valores, QStringLiteral("Encobre"));
        atribuiManilhas(nomes, valores, QString());
        QCOMPARE(valores, antes);
    }
};

QTEST_APPLESS_MAIN(TstCartas)
#include "tst_cartas.moc"
