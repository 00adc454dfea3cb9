// The lines the received-chat memo keeps of a match, word for word.
#include "game/momentos.h"

#include <QTest>

using regras::Lado;
using regras::Nivel;

Q_DECLARE_METATYPE(TPartida::Pontuacao)

namespace {
const momentos::Nomes Ana{QStringLiteral("Ana"), QStringLiteral("Beto"), equipeDe(Local)};
const momentos::Nomes Beto{QStringLiteral("Beto"), QStringLiteral("Ana"), equipeDe(seguinte(Local))};

TPartida::Pontuacao fim(int mao, Equipe equipe, int pontos, std::array<int, Equipes> placar)
{
    TPartida::Pontuacao p;
    p.mao = mao;
    p.equipe = equipe;
    p.pontos = pontos;
    p.resultado = equipe == Ninguem ? Lado::Amarro : equipe == equipeDe(Local) ? Lado::Proprio : Lado::Oponente;
    p.placar = placar;
    return p;
}

TPartida::Pontuacao no(TPartida::Pontuacao p, Nivel n)
{
    p.nivel = n;
    return p;
}

TPartida::Pontuacao correu(TPartida::Pontuacao p, Nivel de)
{
    p.correu = true;
    p.fugiuDe = de;
    return p;
}

TPartida::Pontuacao onze(TPartida::Pontuacao p)
{
    p.maoDeOnze = true;
    return p;
}

// The same hand seen from the other copy: the sides swapped.
TPartida::Pontuacao doOutroLado(TPartida::Pontuacao p)
{
    if (p.equipe != Ninguem)
        p.equipe = 1 - p.equipe;
    std::swap(p.placar[0], p.placar[1]);
    return p;
}
} // namespace

class TstMomentos : public QObject
{
    Q_OBJECT

private slots:
    // Ana is this copy's player and deals; Beto's copy writes the same words.
    void fimDaMao_data()
    {
        const Equipe ana = equipeDe(Local), beto = equipeDe(seguinte(Local));
        QTest::addColumn<TPartida::Pontuacao>("p");
        QTest::addColumn<QString>("linha");
        QTest::newRow("sem aposta") << fim(3, ana, 1, {5, 4}) << "Mão 3: Ana venceu valendo 1 ponto. Ana 05 x 04 Beto";
        QTest::newRow("no seis") << no(fim(5, ana, 6, {8, 4}), Nivel::Seis)
                                 << "Mão 5: Ana venceu no Seis. Ana 08 x 04 Beto";
        QTest::newRow("o outro vence") << no(fim(2, beto, 3, {1, 7}), Nivel::Truco)
                                       << "Mão 2: Beto venceu no Truco. Beto 07 x 01 Ana";
        QTest::newRow("empate, quem dá primeiro") << fim(4, Ninguem, 1, {2, 6})
                                                  << "Mão 4: empate, ninguém pontua. Ana 02 x 06 Beto";
        QTest::newRow("correu do truco") << correu(fim(6, ana, 1, {3, 2}), Nivel::Truco)
                                         << "Mão 6: Beto correu do Truco e Ana leva 1 ponto. Ana 03 x 02 Beto";
        QTest::newRow("correu do nove") << correu(no(fim(7, beto, 6, {3, 10}), Nivel::Seis), Nivel::Nove)
                                        << "Mão 7: Ana correu do Nove e Beto leva 6 pontos. Beto 10 x 03 Ana";
        QTest::newRow("correu sem aposta") << correu(fim(1, ana, 1, {1, 0}), Nivel::Nenhum)
                                           << "Mão 1: Beto correu e Ana leva 1 ponto. Ana 01 x 00 Beto";
        QTest::newRow("mão de onze") << onze(fim(9, ana, 3, {12, 7}))
                                     << "Mão 9: Ana venceu a mão de onze. Ana 12 x 07 Beto";
        QTest::newRow("correu da mão de onze")
            << onze(correu(fim(9, beto, 1, {11, 8}), Nivel::Nenhum))
            << "Mão 9: Ana correu da mão de onze e Beto leva 1 ponto. Beto 08 x 11 Ana";
        QTest::newRow("o doze") << no(fim(1, beto, 12, {0, 12}), Nivel::Doze)
                                << "Mão 1: Beto venceu no Doze. Beto 12 x 00 Ana";
    }
    void fimDaMao()
    {
        QFETCH(TPartida::Pontuacao, p);
        QTEST(momentos::fimDaMao(p, Ana), "linha");
        QTEST(momentos::fimDaMao(doOutroLado(p), Beto), "linha");
    }

    void maoDeOnze_data()
    {
        QTest::addColumn<int>("meus");
        QTest::addColumn<int>("dele");
        QTest::addColumn<QString>("linha");
        QTest::newRow("eu") << 11 << 4 << "Mão de onze: Ana joga valendo 3 pontos";
        QTest::newRow("o outro") << 0 << 11 << "Mão de onze: Beto joga valendo 3 pontos";
        QTest::newRow("os dois, quem dá primeiro") << 11 << 11 << "Mão de onze: Ana e Beto jogam valendo 3 pontos";
        QTest::newRow("nenhum") << 10 << 12 << "";
    }
    void maoDeOnze()
    {
        QFETCH(int, meus);
        QFETCH(int, dele);
        QTEST(momentos::maoDeOnze({meus, dele}, Ana), "linha");
        QTEST(momentos::maoDeOnze({dele, meus}, Beto), "linha");
    }

    void partida()
    {
        QCOMPARE(momentos::partidaGanha(equipeDe(Local), Ana), QStringLiteral("Ana venceu a partida!"));
        QCOMPARE(momentos::partidaGanha(equipeDe(Local), Beto), QStringLiteral("Beto venceu a partida!"));
        // The winner of the last match first, even behind in the tally.
        QCOMPARE(momentos::partidas(equipeDe(Local), {2, 1}, Ana), QStringLiteral("Partidas: Ana 2 x 1 Beto"));
        QCOMPARE(momentos::partidas(equipeDe(seguinte(Local)), {1, 2}, Beto), QStringLiteral("Partidas: Ana 2 x 1 Beto"));
        QCOMPARE(momentos::partidas(equipeDe(seguinte(Local)), {2, 1}, Ana), QStringLiteral("Partidas: Beto 1 x 2 Ana"));
    }

    // A peer that sent no nickname is still named.
    void semApelido()
    {
        const momentos::Nomes n{QStringLiteral("Ana"), QString()};
        QCOMPARE(momentos::partidaGanha(equipeDe(seguinte(Local)), n), QStringLiteral("Adversário venceu a partida!"));
    }
};

QTEST_APPLESS_MAIN(TstMomentos)
#include "tst_momentos.moc"
