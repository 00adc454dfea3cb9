// What the screen reader is given to say of each moment.
#include "game/falas.h"

#include <QTest>

using regras::Lado;
using regras::Nivel;

class TstFalas : public QObject
{
    Q_OBJECT

private slots:
    void cartas_data()
    {
        QTest::addColumn<QString>("carta");
        QTest::addColumn<QString>("dito");
        // The spoken suit is not the suffix of the card's name: zap is said as paus and ouro as
        // ouros, while copas stays as it is.
        QTest::newRow("rei") << "Kcopas" << "Zeca jogou o rei de copas.";
        // The article follows the gender of the rank, so a queen takes "a" where a king takes "o".
        QTest::newRow("dama, feminina") << "Qouro" << "Zeca jogou a dama de ouros.";
        QTest::newRow("ás") << "Azap" << "Zeca jogou o ás de paus.";
        QTest::newRow("virada para baixo") << "Encobre" << "Zeca jogou uma carta virada para baixo.";
        // A rank outside the deck falls back to a sentence that names no card, even though the
        // suit is a real one.
        QTest::newRow("fora do baralho") << "9copas" << "Zeca jogou uma carta.";
    }
    void cartas()
    {
        QFETCH(QString, carta);
        QFETCH(QString, dito);
        QCOMPARE(falas::cartaJogada(QStringLiteral("Zeca"), carta), dito);
    }

    void fimDaMao_data()
    {
        QTest::addColumn<Lado>("vencedor");
        QTest::addColumn<int>("valor");
        QTest::addColumn<int>("meus");
        QTest::addColumn<int>("dele");
        QTest::addColumn<QString>("dito");
        // The scores passed in already include this hand and are spoken as given, padded to two
        // digits. A value of 1 takes the singular "ponto".
        QTest::newRow("minha") << Lado::Proprio << 1 << 5 << 8 << "Você ganhou a mão: 1 ponto. Placar: você 05, Zeca 08.";
        QTest::newRow("dele") << Lado::Oponente << 3 << 5 << 11 << "Zeca ganhou a mão: 3 pontos. Placar: você 05, Zeca 11.";
        // In a tie the value of the hand is left out, since nobody scores it.
        QTest::newRow("empate") << Lado::Amarro << 1 << 2 << 2 << "Mão empatada: ninguém pontua. Placar: você 02, Zeca 02.";
        // A score of 12 adds a closing sentence about the match; 11, two rows above, does not.
        QTest::newRow("partida minha") << Lado::Proprio << 3 << 12 << 4
                                       << "Você ganhou a mão: 3 pontos. Placar: você 12, Zeca 04. Você venceu a partida!";
        QTest::newRow("partida dele") << Lado::Oponente << 12 << 0 << 12
                                      << "Zeca ganhou a mão: 12 pontos. Placar: você 00, Zeca 12. Zeca venceu a partida.";
    }
    void fimDaMao()
    {
        QFETCH(Lado, vencedor);
        QFETCH(int, valor);
        QFETCH(int, meus);
        QFETCH(int, dele);
        QFETCH(QString, dito);
        QCOMPARE(falas::fimDaMao(vencedor, valor, meus, dele, QStringLiteral("Zeca")), dito);
    }

    void partidas()
    {
        // The tally of matches is spoken without padding, unlike the score of a hand.
        QCOMPARE(falas::partidas(2, 1, QStringLiteral("Zeca")), QStringLiteral("Partidas: você 2, Zeca 1."));
    }

    void rodadas()
    {
        QCOMPARE(falas::vaza(1, Lado::Proprio, QStringLiteral("Zeca")), QStringLiteral("Você ganhou a 1ª rodada."));
        QCOMPARE(falas::vaza(2, Lado::Oponente, QStringLiteral("Zeca")), QStringLiteral("Zeca ganhou a 2ª rodada."));
        // A tie makes the trick itself the subject, so the opponent's name goes unused.
        QCOMPARE(falas::vaza(3, Lado::Amarro, QStringLiteral("Zeca")), QStringLiteral("A 3ª rodada empatou."));
    }

    // The turned card and the player's own cards; the hand of eleven when a score is 11.
    void novaMao()
    {
        // Slot 0 is a placeholder: the cards sit at 1 to 3, and those indices are the numbers
        // spoken before each card.
        const std::array<QString, 4> minhas = {QString(), "7copas", "Azap", "Qespada"};
        QCOMPARE(falas::novaMao(QStringLiteral("5ouro"), minhas, false),
                 QStringLiteral("Nova mão. Vira: cinco de ouros. Suas cartas: 1, sete de copas; 2, ás de paus; 3, dama de espadas."));
        // The flag only has to append this sentence; the text before it is pinned by the exact
        // comparison above. The leading space separates the two.
        QVERIFY(falas::novaMao(QStringLiteral("5ouro"), minhas, true)
                    .endsWith(QStringLiteral(" Mão de onze: vale 3 pontos e ninguém truca.")));
    }

    void apostas()
    {
        // A request speaks the name of the level, while an acceptance also gives what the hand is
        // now worth, 3 points for Truco.
        QCOMPARE(falas::pedido(QStringLiteral("Zeca"), Nivel::Nove), QStringLiteral("Zeca pediu Nove !!"));
        QCOMPARE(falas::aceite(QStringLiteral("Zeca"), Nivel::Truco), QStringLiteral("Zeca aceitou o Truco: a mão vale 3 pontos."));
        QCOMPARE(falas::correu(QStringLiteral("Zeca")), QStringLiteral("Zeca correu."));
        // Before the peer said its name.
        QCOMPARE(falas::correu(QString()), QStringLiteral("O adversário correu."));
    }

    // Who deals and who cuts the next hand, from either seat; the client that
    // cannot tell names only the dealer.
    void proximaMao_data()
    {
        QTest::addColumn<bool>("dou");
        QTest::addColumn<Lado>("corta");
        QTest::addColumn<QString>("fala");
        QTest::newRow("dou e corto") << true << Lado::Proprio << "Próxima mão: você dá as cartas e corta.";
        QTest::newRow("dou, ele corta") << true << Lado::Oponente << "Próxima mão: você dá as cartas e Zeca corta.";
        QTest::newRow("ele dá, eu corto") << false << Lado::Proprio << "Próxima mão: Zeca dá as cartas e você corta.";
        QTest::newRow("ele dá e corta") << false << Lado::Oponente << "Próxima mão: Zeca dá as cartas e corta.";
        QTest::newRow("sem saber quem corta") << false << Lado::Nenhum << "Próxima mão: Zeca dá as cartas.";
    }
    void proximaMao()
    {
        QFETCH(bool, dou);
        QFETCH(Lado, corta);
        QFETCH(QString, fala);
        QCOMPARE(falas::proximaMao(dou, corta, QStringLiteral("Zeca")), fala);
    }

    void doJogador()
    {
        QCOMPARE(falas::aceiteProprio(Nivel::Doze), QStringLiteral("Você aceitou o Doze: a mão vale 12 pontos."));
        QCOMPARE(falas::encobrir(true), QStringLiteral("Encobrir ligado: a próxima carta vai virada para baixo."));
        QCOMPARE(falas::encobrir(false), QStringLiteral("Encobrir desligado."));
        QCOMPARE(falas::corteDe(QStringLiteral("Zeca")), QStringLiteral("Zeca corta o baralho."));
        QCOMPARE(falas::saiu(QString()), QStringLiteral("O adversário saiu da partida."));
    }

    void chatEConexao()
    {
        // The "> " in front of a chat line is dropped and the sender's name put in its place; a
        // line without it is kept whole.
        QCOMPARE(falas::chat(QStringLiteral("Zeca"), QStringLiteral("> boa sorte")), QStringLiteral("Zeca: boa sorte"));
        QCOMPARE(falas::chat(QStringLiteral("Zeca"), QStringLiteral("oi")), QStringLiteral("Zeca: oi"));
        QCOMPARE(falas::conexao(QStringLiteral("Conectado... Ok!")), QStringLiteral("Conectado."));
        QCOMPARE(falas::conexao(QStringLiteral("Desconectado...")), QStringLiteral("Desconectado."));
        QCOMPARE(falas::conexao(QStringLiteral("Erro de Conexão ao Cliente...")), QStringLiteral("Erro de conexão."));
        // An empty result means there is nothing to say: this intermediate status stays silent,
        // while the final ones are cut down to a short sentence.
        QCOMPARE(falas::conexao(QStringLiteral("Conectado...(Aguardando Identificação)")), QString());
    }

    void placares()
    {
        QCOMPARE(falas::meusPontos(QStringLiteral("05")), QStringLiteral("Seus pontos: 05"));
        QCOMPARE(falas::pontosDe(QStringLiteral("Zeca"), QStringLiteral("08")), QStringLiteral("Pontos de Zeca: 08"));
        // Without a name the preposition merges with the article, giving "do adversário" rather
        // than "de" and a name. The points arrive as text that is already padded and are repeated
        // unchanged.
        QCOMPARE(falas::pontosDe(QString(), QStringLiteral("00")), QStringLiteral("Pontos do adversário: 00"));
    }
};

QTEST_APPLESS_MAIN(TstFalas)
#include "tst_falas.moc"
