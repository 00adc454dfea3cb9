// The match object on its own: a fixed deal, a script of moves of both
// seats, and what the match answers: the tricks, the hand, the score, the
// ladder, and the moves of the peer it refuses.
#include "game/partida.h"

#include <QTest>

Q_DECLARE_METATYPE(Recusa)
Q_DECLARE_METATYPE(regras::Nivel)

namespace {
// Draws the named cards in order: own 1, peer 1, own 2, peer 2, own 3, peer 3, turned card.
class SorteioNomes : public cartas::Sorteio
{
public:
    explicit SorteioNomes(const QStringList &nomes)
    {
        cartas::TabelaNomes t;
        cartas::TabelaValores v{};
        cartas::carregaTabela(t, v);
        for (const QString &n : nomes)
            FIndices << cartas::localizaCarta(t, n, true);
    }
    void semeia() override {}
    int sorteia() override { return FIndices.takeFirst(); }

private:
    QList<int> FIndices;
};

const QStringList Deal = {"3copas", "4copas", "Kouro", "5espada", "7zap", "6ouro", "Qzap"};

struct Mesa
{
    TPartida p;
    Recusa recusa = Recusa::Aceita;   // the first move refused
    QString recusado;
    regras::Nivel aposta = regras::Nivel::Nenhum;   // the peer's raise we answer
    TPartida::Pontuacao fim;                        // what scoring the hand said

    Mesa(const QStringList &cartas, Assento lider, std::array<int, Equipes> pontos = {})
    {
        p.CarregaCartas();
        p.definePlacar(pontos);
        p.comecaMao();
        SorteioNomes s(cartas);
        p.SorteaCartas(s);
        p.zeraFlagsDaMao();
        p.limpaVazas();
        p.abreMao(lider);
    }

    void poe(Assento quem, int slot, bool encoberta)
    {
        p.marcaJogada(quem, slot);
        p.poeCarta(encoberta ? cartas::NomeEncobre : p.carta(quem, slot), quem == Local ? "Eu" : "Ele", quem == Local);
        const TPartida::Posicao pos = p.CalcPosicao();
        if (pos.fechou && p.resultadoMao() != regras::Lado::Nenhum)
            fim = p.CalculaCampeao();
    }

    bool confere(Recusa r, const QString &passo)
    {
        if (r == Recusa::Aceita)
            return true;
        if (recusa == Recusa::Aceita) {
            recusa = r;
            recusado = passo;
        }
        return false;
    }

    // Steps split by spaces. Own: "c1" card, "e2" face down, "T" raise button,
    // "V" accept the peer's raise, "M" raise it again, "C" run.
    // Peer, in capitals after '>': ">c1", ">e2", ">Truco" .. ">Doze", ">Aceito" + level, ">C".
    void joga(const QString &roteiro)
    {
        using regras::Nivel;
        const Nivel niveis[] = {Nivel::Truco, Nivel::Seis, Nivel::Nove, Nivel::Doze};
        const auto nivelDe = [&](const QString &nome) {
            for (Nivel n : niveis)
                if (regras::nomeNivel(n) == nome)
                    return n;
            return Nivel::Nenhum;
        };
        for (const QString &passo : roteiro.split(' ', Qt::SkipEmptyParts)) {
            const bool dele = passo.startsWith('>');
            const QString m = dele ? passo.mid(1) : passo;
            const Assento quem = dele ? seguinte(Local) : Local;
            if (m.size() == 2 && (m[0] == 'c' || m[0] == 'e')) {
                const int slot = m[1].digitValue();
                const bool encoberta = m[0] == 'e';
                if (dele ? confere(p.podeJogar(quem, slot, encoberta), passo) : p.podeJogarPropria(slot))
                    poe(quem, slot, encoberta);
            } else if (m.startsWith("nome")) {   // ">nome1Kouro": the peer's card with a name after it
                const int slot = m[4].digitValue();
                if (confere(p.podeJogar(quem, slot, false, m.mid(5)), passo))
                    poe(quem, slot, false);
            } else if (!dele && m == "T") {
                p.Truca();
            } else if (!dele && m == "V") {
                p.aceita(aposta);
            } else if (!dele && m == "M") {
                p.aumenta(aposta);
            } else if (m == "C") {
                if (p.Corre(quem))
                    fim = p.CalculaCampeao();
            } else if (dele && m.startsWith("Aceito")) {
                const Nivel n = nivelDe(m.mid(6));
                if (confere(p.podeAceitar(n), passo))
                    p.recebeAceite(n);
            } else if (dele) {
                const Nivel n = nivelDe(m);
                if (confere(p.podeApostar(quem, n), passo)) {
                    p.recebeAposta(n);
                    aposta = n;
                }
            }
        }
    }

    QString vazas() const
    {
        QString r;
        for (int i = 1; i <= 3; ++i) {
            switch (p.vazaDa(i)) {
            case regras::Lado::Nenhum:
                r += '-';
                break;
            case regras::Lado::Proprio:
                r += 'P';
                break;
            case regras::Lado::Oponente:
                r += 'O';
                break;
            case regras::Lado::Amarro:
                r += 'A';
                break;
            }
        }
        return r;
    }
};
// The hand of the current row: its deal, leader, scores and script.
Mesa daLinha()
{
    QFETCH(QStringList, cartas);
    QFETCH(int, lider);
    QFETCH(int, meus);
    QFETCH(int, dele);
    QFETCH(QString, roteiro);
    Mesa m(cartas, lider, {meus, dele});
    m.joga(roteiro);
    return m;
}
} // namespace

class TstPartida : public QObject
{
    Q_OBJECT

private slots:
    void maos_data()
    {
        QTest::addColumn<QStringList>("cartas");
        QTest::addColumn<int>("lider");
        QTest::addColumn<int>("meus");
        QTest::addColumn<int>("dele");
        QTest::addColumn<QString>("roteiro");
        QTest::addColumn<QString>("vazas");
        QTest::addColumn<int>("placarMeu");
        QTest::addColumn<int>("placarDele");
        QTest::addColumn<bool>("emJogo");

        // Manilhas of a Qzap turned card: the jacks. 3copas beats 4copas, Kouro beats 5espada, 6ouro beats 7zap.
        QTest::newRow("duas vazas levam a mao") << Deal << 0 << 0 << 0 << "c1 >c1 c2 >c2" << "PP-" << 1 << 0 << false;
        QTest::newRow("o outro comeca") << Deal << 1 << 0 << 0 << ">c1 c1 c2 >c2" << "PP-" << 1 << 0 << false;
        QTest::newRow("terceira vaza decide") << Deal << 0 << 0 << 0 << "c1 >c1 e2 >c2 >c3 c3" << "POP" << 1 << 0 << false;
        QTest::newRow("encoberta perde") << Deal << 0 << 0 << 0 << "c1 >c1 e2 >c2" << "PO-" << 0 << 0 << true;
        QTest::newRow("empate na primeira, decide a segunda")
            << QStringList{"7copas", "7ouro", "Kouro", "5espada", "4zap", "6ouro", "Qzap"} << 0 << 0 << 0
            << "c1 >c1 c2 >c2" << "AP-" << 1 << 0 << false;
        QTest::newRow("empate depois de vencida a primeira")
            << QStringList{"3copas", "4copas", "7ouro", "7copas", "4zap", "6ouro", "Qzap"} << 0 << 0 << 0
            << "c1 >c1 c2 >c2" << "PA-" << 1 << 0 << false;
        QTest::newRow("truco aceito vale tres") << Deal << 0 << 0 << 0 << "T >AceitoTruco c1 >c1 c2 >c2" << "PP-" << 3
                                                << 0 << false;
        QTest::newRow("truco corrido vale um") << Deal << 0 << 0 << 0 << "T >C" << "---" << 1 << 0 << false;
        QTest::newRow("seis do outro e eu corro") << Deal << 0 << 0 << 0 << "T >Seis C" << "---" << 0 << 3 << false;
        QTest::newRow("escada inteira") << Deal << 0 << 0 << 0 << "T >Seis M >Doze V c1 >c1 c2 >c2" << "PP-" << 12 << 0
                                        << false;
        QTest::newRow("o outro truca na vez dele depois de aceitar")
            << Deal << 0 << 0 << 0 << "T >AceitoTruco c1 >Seis V >c1 c2 >c2" << "PP-" << 6 << 0 << false;
        QTest::newRow("mao de onze vale tres") << Deal << 0 << 11 << 4 << "c1 >c1 c2 >c2" << "PP-" << 12 << 4 << false;
        QTest::newRow("mao de onze corrida vale um") << Deal << 0 << 4 << 11 << ">C" << "---" << 5 << 11 << false;
        QTest::newRow("a partida nao passa de doze") << Deal << 0 << 10 << 0 << "T >AceitoTruco c1 >c1 c2 >c2" << "PP-"
                                                     << 12 << 0 << false;
    }
    void maos()
    {
        const Mesa m = daLinha();
        QCOMPARE(m.recusado, QString());
        QTEST(m.vazas(), "vazas");
        QTEST(m.p.placar()[0], "placarMeu");
        QTEST(m.p.placar()[1], "placarDele");
        QTEST(m.p.maoEmJogo(), "emJogo");
    }

    // How a hand went, as the history of the match tells it.
    void desfecho_data()
    {
        using regras::Nivel;
        QTest::addColumn<QStringList>("cartas");
        QTest::addColumn<int>("lider");
        QTest::addColumn<int>("meus");
        QTest::addColumn<int>("dele");
        QTest::addColumn<QString>("roteiro");
        QTest::addColumn<int>("equipe");
        QTest::addColumn<int>("pontos");
        QTest::addColumn<Nivel>("nivel");
        QTest::addColumn<bool>("correu");
        QTest::addColumn<Nivel>("fugiuDe");
        QTest::addColumn<bool>("onze");
        QTest::addColumn<bool>("fechou");

        const QStringList empates = {"3copas", "3ouro", "2copas", "2ouro", "Acopas", "Aouro", "4espada"};
        QTest::newRow("sem aposta") << Deal << 0 << 0 << 0 << "c1 >c1 c2 >c2" << 0 << 1 << Nivel::Nenhum << false
                                    << Nivel::Nenhum << false << false;
        QTest::newRow("no truco") << Deal << 0 << 0 << 0 << "T >AceitoTruco c1 >c1 c2 >c2" << 0 << 3 << Nivel::Truco
                                  << false << Nivel::Nenhum << false << false;
        QTest::newRow("tres empates") << empates << 0 << 2 << 2 << "c1 >c1 c2 >c2 c3 >c3" << int(Ninguem) << 1
                                      << Nivel::Nenhum << false << Nivel::Nenhum << false << false;
        QTest::newRow("ele corre do meu truco") << Deal << 0 << 0 << 0 << "T >C" << 0 << 1 << Nivel::Nenhum << true
                                                << Nivel::Truco << false << false;
        QTest::newRow("corro do seis dele") << Deal << 0 << 0 << 0 << "T >Seis C" << 1 << 3 << Nivel::Truco << true
                                            << Nivel::Seis << false << false;
        QTest::newRow("corro sem aposta") << Deal << 0 << 0 << 0 << "C" << 1 << 1 << Nivel::Nenhum << true
                                          << Nivel::Nenhum << false << false;
        QTest::newRow("ele corre do proprio truco") << Deal << 1 << 0 << 0 << ">Truco >C" << 0 << 1 << Nivel::Nenhum
                                                    << true << Nivel::Nenhum << false << false;
        QTest::newRow("mao de onze fecha a partida") << Deal << 0 << 11 << 4 << "c1 >c1 c2 >c2" << 0 << 3
                                                     << Nivel::Nenhum << false << Nivel::Nenhum << true << true;
        QTest::newRow("mao de onze corrida") << Deal << 0 << 4 << 11 << ">C" << 0 << 1 << Nivel::Nenhum << true
                                             << Nivel::Nenhum << true << false;
        QTest::newRow("doze passa de doze") << Deal << 0 << 10 << 0 << "T >AceitoTruco c1 >c1 c2 >c2" << 0 << 3
                                            << Nivel::Truco << false << Nivel::Nenhum << false << true;
        QTest::newRow("minha corrida fecha a partida dele") << Deal << 0 << 0 << 11 << "C" << 1 << 1 << Nivel::Nenhum
                                                            << true << Nivel::Nenhum << true << true;
    }
    void desfecho()
    {
        const Mesa m = daLinha();
        QCOMPARE(m.recusado, QString());
        QVERIFY(!m.p.maoEmJogo());
        QTEST(m.fim.equipe, "equipe");
        QTEST(m.fim.pontos, "pontos");
        QTEST(m.fim.nivel, "nivel");
        QTEST(m.fim.correu, "correu");
        QTEST(m.fim.fugiuDe, "fugiuDe");
        QTEST(m.fim.maoDeOnze, "onze");
        QTEST(m.fim.fechouPartida, "fechou");
        QCOMPARE(m.fim.placar, m.p.placar());
        QCOMPARE(m.fim.mao, 1);
    }

    // A score of 12 already on show closes no match again.
    void partidaFechadaUmaVez()
    {
        Mesa m(Deal, 0, {12, 3});
        m.joga("c1 >c1 c2 >c2");
        QCOMPARE(m.fim.placar[0], 12);
        QVERIFY(!m.fim.fechouPartida);
    }

    // Hands are counted from the first of the match, on the dealer and on the client alike.
    void numeroDaMao()
    {
        TPartida d;
        d.CarregaCartas();
        QCOMPARE(d.numeroMao(), 0);
        for (int i = 1; i <= 3; ++i) {
            d.comecaMao();
            d.abreMao(Local);
            QCOMPARE(d.numeroMao(), i);
            d.Corre(Local);
            QCOMPARE(d.CalculaCampeao().mao, i);
        }
        d.zeraPlacar();
        QCOMPARE(d.numeroMao(), 0);
        d.comecaMao();
        d.abreMao(Local);
        QCOMPARE(d.numeroMao(), 1);

        TPartida c;
        c.CarregaCartas();
        const QStringList cartas = {"Azap", "2copas", "3espada", "4ouro", "5zap", "6copas"};
        for (int mao = 1; mao <= 2; ++mao) {
            for (int i = 0; i < 6; ++i)
                c.recebeCarta(i < 3, i % 3 + 1, cartas[i]);
            c.recebeTombo(QStringLiteral("7espada"));
            c.abreMaoRecebida();
            QCOMPARE(c.numeroMao(), mao);
            c.Corre(Local);
            c.CalculaCampeao();
        }
    }

    // Every move the peer may not make is refused, and changes nothing.
    void recusas_data()
    {
        QTest::addColumn<int>("lider");
        QTest::addColumn<int>("meus");
        QTest::addColumn<QString>("roteiro");
        QTest::addColumn<Recusa>("recusa");
        QTest::addColumn<QString>("passo");

        QTest::newRow("carta fora da vez") << 0 << 0 << ">c1" << Recusa::ForaDaVez << ">c1";
        QTest::newRow("segunda carta seguida") << 1 << 0 << ">c1 >c2" << Recusa::ForaDaVez << ">c2";
        QTest::newRow("carta ja jogada") << 0 << 0 << "c1 >c1 c2 >c1" << Recusa::CartaJogada << ">c1";
        QTest::newRow("carta de outro nome") << 1 << 0 << ">nome1Kouro" << Recusa::CartaAlheia << ">nome1Kouro";
        QTest::newRow("nome que nao e carta vale") << 1 << 0 << ">nome1qualquer >c2" << Recusa::ForaDaVez << ">c2";
        QTest::newRow("encoberta na primeira") << 1 << 0 << ">e1" << Recusa::EncobertaNaPrimeira << ">e1";
        QTest::newRow("aceite sem aposta") << 0 << 0 << ">AceitoTruco" << Recusa::SemAposta << ">AceitoTruco";
        QTest::newRow("aceite de outro nivel") << 0 << 0 << "T >AceitoSeis" << Recusa::SemAposta << ">AceitoSeis";
        QTest::newRow("aceite da propria aposta") << 1 << 0 << ">Truco >AceitoTruco" << Recusa::SemAposta
                                                  << ">AceitoTruco";
        QTest::newRow("doze primeiro") << 1 << 0 << ">Doze" << Recusa::ApostaInvalida << ">Doze";
        QTest::newRow("pula um nivel") << 0 << 0 << "T >Nove" << Recusa::ApostaInvalida << ">Nove";
        QTest::newRow("depois do doze") << 0 << 0 << "T >Seis M >Doze V >Truco" << Recusa::ApostaInvalida << ">Truco";
        QTest::newRow("truco fora da vez") << 0 << 0 << ">Truco" << Recusa::ApostaInvalida << ">Truco";
        QTest::newRow("na mao de onze") << 1 << 11 << ">Truco" << Recusa::ApostaInvalida << ">Truco";
        QTest::newRow("quem apostou por ultimo") << 1 << 0 << ">Truco >Seis" << Recusa::ApostaInvalida << ">Seis";
        QTest::newRow("botao duas vezes") << 1 << 0 << ">Truco V >c1 c1 c2 >Seis" << Recusa::ApostaInvalida << ">Seis";
    }
    void recusas()
    {
        QFETCH(int, lider);
        QFETCH(int, meus);
        QFETCH(QString, roteiro);
        Mesa m(Deal, lider, {meus, 0});
        m.joga(roteiro);
        QTEST(m.recusa, "recusa");
        QTEST(m.recusado, "passo");
    }

    // What the refused move would have changed stays as it was.
    void recusaNaoMuda()
    {
        Mesa m(Deal, 1);
        m.joga(">Truco");
        const regras::Nivel antes = m.p.nivel();
        m.joga(">Seis >AceitoTruco >c1 >e2");
        QCOMPARE(m.p.nivel(), antes);
        QCOMPARE(m.p.jogada(), 1);
        QCOMPARE(m.p.vez(), seguinte(Local));
        m.joga("V >c1 c1");
        QCOMPARE(m.recusado, QStringLiteral(">Seis"));
        QCOMPARE(m.vazas(), QStringLiteral("P--"));
    }

    void distribuicao_data()
    {
        QTest::addColumn<QStringList>("cartas");   // own 1..3, peer 1..3
        QTest::addColumn<QString>("tombo");
        QTest::addColumn<bool>("emJogo");
        QTest::addColumn<Recusa>("recusa");
        QTest::newRow("sete diferentes") << QStringList{"Azap", "2copas", "3espada", "4ouro", "5zap", "6copas"}
                                         << "7espada" << false << Recusa::Aceita;
        QTest::newRow("carta repetida") << QStringList{"Azap", "2copas", "3espada", "Azap", "5zap", "6copas"}
                                        << "7espada" << false << Recusa::Distribuicao;
        QTest::newRow("vira numa mao") << QStringList{"Azap", "2copas", "3espada", "4ouro", "5zap", "6copas"}
                                       << "2copas" << false << Recusa::Distribuicao;
        QTest::newRow("vira fora do baralho") << QStringList{"Azap", "2copas", "3espada", "4ouro", "5zap", "6copas"}
                                              << "Encobre" << false << Recusa::ForaDoBaralho;
        QTest::newRow("vira com letra a mais") << QStringList{"Azap", "2copas", "3espada", "4ouro", "5zap", "6copas"}
                                               << "7espadaX" << false << Recusa::ForaDoBaralho;
        QTest::newRow("no meio de uma mao") << QStringList{"Azap", "2copas", "3espada", "4ouro", "5zap", "6copas"}
                                            << "7espada" << true << Recusa::MaoEmCurso;
    }
    void distribuicao()
    {
        QFETCH(QStringList, cartas);
        QFETCH(QString, tombo);
        QFETCH(bool, emJogo);
        TPartida p;
        p.CarregaCartas();
        if (emJogo)
            p.abreMao(Local);
        for (int i = 0; i < 6; ++i) {
            if (!emJogo)
                QCOMPARE(p.podeReceberCarta(cartas[i]), Recusa::Aceita);
            p.recebeCarta(i < 3, i % 3 + 1, cartas[i]);
        }
        QTEST(p.podeReceberTombo(tombo), "recusa");
    }

    // Turned cards one after another on the same six cards: a name outside the
    // deck leaves the deal as it came; a card twice drops it whole, and then a
    // turned card alone starts nothing.
    void viraSobreADistribuicao_data()
    {
        QTest::addColumn<QStringList>("cartas");   // own 1..3, peer 1..3
        QTest::addColumn<QStringList>("viras");    // in order
        QTest::addColumn<QString>("aceita");       // the turned card that opens the hand; empty: none
        const QStringList seis = {"Azap", "2copas", "3espada", "4ouro", "5zap", "6copas"};
        QTest::newRow("letra a mais e depois a certa") << seis << QStringList{"2copasX", "Kouro"} << "Kouro";
        QTest::newRow("minuscula e depois a certa") << seis << QStringList{"kouro", "Kouro"} << "Kouro";
        QTest::newRow("vazia e depois a certa") << seis << QStringList{"", "Kouro"} << "Kouro";
        QTest::newRow("encoberta e depois a certa") << seis << QStringList{"Encobre", "Kouro"} << "Kouro";
        QTest::newRow("varias erradas e depois a certa")
            << seis << QStringList{"2copasX", "Kour", "Kouro ", "Kouro\n", "Kouro"} << "Kouro";
        QTest::newRow("vira numa mao e depois outra") << seis << QStringList{"2copas", "Kouro"} << "";
        QTest::newRow("carta repetida e depois a vira")
            << QStringList{"Azap", "2copas", "3espada", "Azap", "5zap", "6copas"} << QStringList{"Qzap", "Kouro"} << "";
    }
    void viraSobreADistribuicao()
    {
        QFETCH(QStringList, cartas);
        QFETCH(QStringList, viras);
        QFETCH(QString, aceita);
        TPartida p;
        p.CarregaCartas();
        for (int i = 0; i < 6; ++i)
            p.recebeCarta(i < 3, i % 3 + 1, cartas[i]);
        QString aberta;
        for (const QString &v : viras) {
            if (aberta.isEmpty() && p.admiteTombo(v)) {
                p.recebeTombo(v);
                p.abreMaoRecebida();
                aberta = v;
            }
        }
        QCOMPARE(aberta, aceita);
        QCOMPARE(p.maoEmJogo(), !aceita.isEmpty());
        if (!aceita.isEmpty()) {
            QCOMPARE(p.minhasCartas(), (std::array<QString, 4>{QString(), cartas[0], cartas[1], cartas[2]}));
            QCOMPARE(p.carta(seguinte(Local), 3), cartas[5]);
            QCOMPARE(p.tombo(), aceita);
        }
    }

    // A match saved at any point of a hand and restored plays on exactly as
    // the one that kept running.
    void guardaERecupera_data()
    {
        QTest::addColumn<QStringList>("cartas");
        QTest::addColumn<int>("lider");
        QTest::addColumn<int>("meus");
        QTest::addColumn<int>("dele");
        QTest::addColumn<QString>("roteiro");
        QTest::addColumn<QString>("depois");

        const QStringList empate = {"7copas", "7ouro", "Kouro", "5espada", "4zap", "6ouro", "Qzap"};
        QTest::newRow("mao aberta") << Deal << 0 << 0 << 0 << "" << "c1 >c1 c2 >c2";
        QTest::newRow("uma carta na mesa") << Deal << 1 << 3 << 5 << ">c1" << "c1 c2 >c2";
        QTest::newRow("encoberta na mesa") << Deal << 0 << 0 << 0 << "c1 >c1 e2" << ">c2 >c3 c3";
        QTest::newRow("nossa aposta espera") << Deal << 0 << 2 << 7 << "T" << ">Seis M >AceitoNove c1 >c1 c2 >c2";
        QTest::newRow("aposta dele a responder") << Deal << 0 << 0 << 0 << "T >Seis" << "V c1 >c1 c2 >c2";
        QTest::newRow("empate na primeira") << empate << 0 << 0 << 0 << "c1 >c1" << "c2 >c2";
        QTest::newRow("mao de onze") << Deal << 0 << 11 << 9 << "c1 >c1" << "c2 >c2";
        QTest::newRow("mao decidida") << Deal << 0 << 4 << 4 << "c1 >c1 c2 >c2" << "";
        QTest::newRow("partida fechada") << Deal << 0 << 10 << 0 << "T >AceitoTruco c1 >c1 c2 >c2" << "";
    }
    void guardaERecupera()
    {
        QFETCH(QString, depois);
        Mesa a = daLinha();
        const QByteArray salvo = a.p.guarda();
        Mesa b(Deal, seguinte(Local), {1, 1});
        QVERIFY(b.p.recupera(salvo));
        b.aposta = a.aposta;
        QCOMPARE(b.p.guarda(), salvo);
        for (int slot = 1; slot <= 3; ++slot)
            QCOMPARE(b.p.forca(b.p.carta(Local, slot)), a.p.forca(a.p.carta(Local, slot)));
        a.joga(depois);
        b.joga(depois);
        QCOMPARE(b.recusa, a.recusa);
        QCOMPARE(b.vazas(), a.vazas());
        QCOMPARE(b.p.placar(), a.p.placar());
        if (!depois.isEmpty()) {
            QCOMPARE(b.fim.placar, a.fim.placar);
            QCOMPARE(b.fim.pontos, a.fim.pontos);
        }
        QCOMPARE(b.p.guarda(), a.p.guarda());
    }

    // Saved once the next hand began but before its cards came (the fair
    // deal's), restored and dealt: the last hand's manilhas are plain cards again.
    void recuperaAntesDaDistribuicao()
    {
        Mesa a(Deal, 0, {2, 3});
        a.joga("c1 >c1 c2 >c2");
        QVERIFY(a.p.resultadoMao() != regras::Lado::Nenhum);
        a.p.comecaMao();
        TPartida b;
        QVERIFY(b.recupera(a.p.guarda()));
        const std::array<QString, 4> minhas = {QString(), "Jouro", "Kcopas", "4espada"};
        TPartida fresca;
        fresca.CarregaCartas();
        for (TPartida *p : {&b, &fresca}) {
            p->daMaoJusta(minhas, "7zap");
            p->abreMao(Local);
        }
        for (const char *carta : {"Jouro", "Jzap", "Qcopas", "Kcopas", "4espada"})
            QCOMPARE(b.forca(carta), fresca.forca(carta));
    }

    // Anything but a whole, well-formed state is refused and changes nothing.
    void recuperaRecusa_data()
    {
        QTest::addColumn<int>("corte");      // bytes cut off the end
        QTest::addColumn<int>("posicao");    // from the end; -1: the first byte
        QTest::addColumn<char>("valor");
        QTest::newRow("vazio") << 100000 << 0 << '\0';
        QTest::newRow("cortado") << 3 << 0 << '\0';
        QTest::newRow("outra versao") << 0 << -1 << '\x07';
        QTest::newRow("placar acima de doze") << 0 << 9 << '\x0d';
        QTest::newRow("byte a mais") << -1 << 0 << '\0';
    }
    void recuperaRecusa()
    {
        QFETCH(int, corte);
        QFETCH(int, posicao);
        QFETCH(char, valor);
        Mesa a(Deal, 0, {5, 6});
        a.joga("c1 >c1 T");
        QByteArray dados = a.p.guarda();
        if (corte > 0)
            dados.chop(corte);
        else if (corte < 0)
            dados.append('\0');
        if (posicao < 0)
            dados[0] = valor;
        else if (posicao > 0)
            dados[dados.size() - posicao] = valor;
        Mesa b(Deal, 1, {2, 3});
        b.joga(">c1");
        const QByteArray antes = b.p.guarda();
        QVERIFY(!b.p.recupera(dados));
        QCOMPARE(b.p.guarda(), antes);
    }

    // The client's cut: the one who cut does not lead, and no cut comes twice.
    void corteDoCliente_data()
    {
        QTest::addColumn<bool>("cortou");
        QTest::addColumn<Assento>("vez");
        QTest::addColumn<Recusa>("corteDoServidor");
        QTest::newRow("o cliente cortou: o servidor comeca") << true << seguinte(Local) << Recusa::CorteForaDeLugar;
        QTest::newRow("o servidor cortou: o cliente comeca") << false << Ninguem << Recusa::Aceita;
    }
    void corteDoCliente()
    {
        QFETCH(bool, cortou);
        TPartida p;
        p.CarregaCartas();
        QCOMPARE(p.podePedirCorte(), Recusa::Aceita);
        if (cortou) {
            p.cortou();
            QCOMPARE(p.podePedirCorte(), Recusa::CorteForaDeLugar);
        }
        const QStringList c = {"Azap", "2copas", "3espada", "4ouro", "5zap", "6copas"};
        for (int i = 0; i < 6; ++i)
            p.recebeCarta(i < 3, i % 3 + 1, c[i]);
        p.recebeTombo(QStringLiteral("7espada"));
        p.abreMaoRecebida();
        QTEST(p.vez(), "vez");
        QTEST(p.podeLiberarCorte(), "corteDoServidor");
        QCOMPARE(p.podePedirCorte(), Recusa::MaoEmCurso);
        QCOMPARE(p.podeZerarPlacar(), Recusa::MaoEmCurso);
    }
};

QTEST_APPLESS_MAIN(TstPartida)
#include "tst_partida.moc"
