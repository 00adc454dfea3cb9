// The robot's compact hand (robo::Mao, which the search replays thousands of
// times a decision) and the match object the board keeps stay the same game:
// over many seeded hands, random legal moves are applied to one Mao and to
// two matches, one per seat as the two copies keep them. Each seat's view
// is the same from both at every step, every move of one seat is one the
// other seat's match accepts from its peer, and the hands end alike.
#include "apoio/arquivos.h"
#include "robo/mente.h"

#include <QTest>
#include <random>

namespace {
// Hands out a given deal card by card. There is no check past the seventh draw, so each copy of
// the match gets a fresh one.
class SorteioFixo : public cartas::Sorteio
{
public:
    explicit SorteioFixo(const std::array<int, 7> &d) : FCartas(d) {}
    // Empty, so that a reseed cannot disturb the fixed order.
    void semeia() override {}
    int sorteia() override { return FCartas[FProxima++]; }

private:
    std::array<int, 7> FCartas;
    int FProxima = 0;
};

// Puts a seat's view into one line, so that a single == compares it and a failure can print both
// sides in full. A field left out here is not compared by the test.
QString descreve(const robo::Visao &v)
{
    QString s;
    for (int c : v.minhas)
        s += QString::number(c) + ',';
    s += QStringLiteral(" tombo %1 mesa").arg(v.tombo);
    // Entries from nMesa on are not part of the table and are not compared. A face-down card 5 of
    // the seat's own reads "5ep".
    for (int i = 0; i < v.nMesa; ++i)
        s += QStringLiteral(" %1%2%3").arg(v.mesa[i].carta).arg(v.mesa[i].encoberta ? "e" : "").arg(v.mesa[i].propria ? "p" : "");
    s += QStringLiteral(" naVaza %1 vazas %2%3%4 amarrou %5 rodada %6 pontos %7x%8 nivel %9")
             .arg(v.naVaza)
             .arg(int(v.vazas[0]))
             .arg(int(v.vazas[1]))
             .arg(int(v.vazas[2]))
             .arg(v.amarrou)
             .arg(v.rodada)
             .arg(v.meusPontos)
             .arg(v.pontosDele)
             .arg(int(v.nivel));
    // The values are written in hex only when they differ from a default view's, which keeps the
    // usual message short.
    s += QStringLiteral(" aposta %1 jaTrucou %2 onze %3 vez %4 dele %5 valores %6")
             .arg(int(v.aposta))
             .arg(v.jaTrucou)
             .arg(v.maoDeOnze)
             .arg(v.minhaVez)
             .arg(v.cartasDele)
             .arg(v.valores == robo::Visao{}.valores ? QString() : QString::fromLatin1(QByteArray(
                      reinterpret_cast<const char *>(v.valores.data()), int(v.valores.size())).toHex()));
    return s;
}

// One hand kept three ways. The Mao numbers the seats 0 and 1 for everyone, while in partidas[s]
// seat s is Local and the other seat is seguinte(Local), so scores, cards and leader are turned
// round for seat 1.
struct Mesa
{
    robo::Mao mao;
    std::array<TPartida, 2> partidas;   // seat 0's copy, seat 1's copy

    Mesa(const std::array<int, 7> &d, int lider, std::array<int, 2> pontos) : mao(d, lider, pontos)
    {
        for (int s = 0; s < 2; ++s) {
            // Each copy draws its own cards first.
            std::array<int, 7> propria = d;
            // In the deal, even positions belong to seat 0 and odd ones to seat 1. Swapping each
            // pair turns a b c d e f g into b a d c f e g; the seventh card is common to both and
            // stays.
            if (s == 1) {
                for (int i = 0; i < 3; ++i)
                    std::swap(propria[2 * i], propria[2 * i + 1]);
            }
            TPartida &p = partidas[s];
            p.CarregaCartas();
            // Own score first: with {11, 4}, seat 1's copy gets {4, 11}.
            p.definePlacar({pontos[s], pontos[1 - s]});
            p.comecaMao();
            SorteioFixo sorteio(propria);
            p.SorteaCartas(sorteio);
            p.zeraFlagsDaMao();
            p.limpaVazas();
            p.abreMao(s == lider ? Local : seguinte(Local));
        }
    }

    // Plays one card on one copy, and settles the hand when that card closes a trick that decides
    // it. The result is asked for only after a trick has closed.
    static void poe(TPartida &p, Assento quem, int slot, bool encoberta)
    {
        p.marcaJogada(quem, slot, encoberta);
        p.poeCarta(encoberta ? cartas::NomeEncobre : p.carta(quem, slot), QString(), quem == Local);
        if (p.CalcPosicao().fechou && p.resultadoMao() != regras::Lado::Nenhum)
            p.CalculaCampeao();
    }

    // Applies seat `s`'s move to the Mao and to both copies; empty when all agree.
    QString aplica(int s, const robo::Acao &a)
    {
        using robo::Tipo;
        TPartida &eu = partidas[s], &ele = partidas[1 - s];
        const Assento peer = seguinte(Local);
        // Both levels are read before the Mao applies the move, since the move changes them and
        // the copies below still need the old ones.
        const regras::Nivel pendente = mao.aposta();
        const regras::Nivel proxima = mao.proximaAposta();
        if (!mao.aplica(s, a))
            return QStringLiteral("a Mao recusou uma ação legal");
        switch (a.tipo) {
        case Tipo::Carta: {
            // The robot counts slots from 0, the match from 1.
            const int slot = a.slot + 1;
            if (!eu.podeJogarPropria(slot))
                return QStringLiteral("a cópia do jogador recusou a própria carta");
            // A face-down card goes to the peer without its name, so the other copy has to accept
            // the slot alone.
            const QString nome = a.encoberta ? QString() : eu.carta(Local, slot);
            // The other copy judges the card before either copy is changed, as it would on
            // receiving it.
            if (ele.podeJogar(peer, slot, a.encoberta, nome) != Recusa::Aceita)
                return QStringLiteral("a outra cópia recusou a carta %1").arg(int(ele.podeJogar(peer, slot, a.encoberta, nome)));
            poe(eu, Local, slot, a.encoberta);
            poe(ele, peer, slot, a.encoberta);
            break;
        }
        case Tipo::Trucar: {
            // Truca both makes the raise and returns its level, which must be the one the Mao
            // announced beforehand.
            const regras::Nivel n = eu.Truca();
            if (n != proxima)
                return QStringLiteral("o botão trucou outro nível");
            if (ele.podeApostar(peer, n) != Recusa::Aceita)
                return QStringLiteral("a outra cópia recusou o truco");
            ele.recebeAposta(n);
            break;
        }
        case Tipo::Aumentar:
            // The player's copy is given the pending level it answers, the other copy the new
            // level it receives.
            eu.aumenta(pendente);
            if (ele.podeApostar(peer, proxima) != Recusa::Aceita)
                return QStringLiteral("a outra cópia recusou o aumento");
            ele.recebeAposta(proxima);
            break;
        case Tipo::Aceitar:
            eu.aceita(pendente);
            if (ele.podeAceitar(pendente) != Recusa::Aceita)
                return QStringLiteral("a outra cópia recusou o aceite");
            ele.recebeAceite(pendente);
            break;
        case Tipo::Correr:
            // Each copy names the runner from its own side. Running ends the hand with no card
            // played, so the score is settled here and not in poe.
            if (!eu.Corre(Local) || !ele.Corre(peer))
                return QStringLiteral("uma cópia recusou a corrida");
            eu.CalculaCampeao();
            ele.CalculaCampeao();
            break;
        }
        return {};
    }
};
} // namespace

class TstEquivalencia : public QObject
{
    Q_OBJECT

private slots:
    // Before every move both seats' views are compared, then the seat whose turn it is picks a
    // random legal move from its own view alone. The views are not compared after the last move;
    // the scores and the way the hand ended are.
    void maosSorteadas()
    {
        // The environment can ask for more or fewer hands than the usual 3000.
        const int maos = inteiroDoAmbiente("TRUCO_EQUIVALENCIA", 3000);
        // The fixed seed makes a failing hand come back under the same number. Scores, deals,
        // leaders and the players' seeds all draw from this one generator, so an extra draw
        // anywhere changes the hands that follow.
        std::mt19937_64 gerador(20261225);
        int acoes = 0;
        for (int m = 0; m < maos; ++m) {
            // Scores near the end of a match, so that hands of eleven come up often.
            std::uniform_int_distribution<int> pontos(0, 11);
            const std::array<int, 2> placar{pontos(gerador), pontos(gerador)};
            struct Semeado : cartas::Sorteio
            {
                // A reference, not a copy: a copy would leave the shared generator where it was
                // and repeat its numbers.
                std::mt19937_64 &g;
                explicit Semeado(std::mt19937_64 &g) : g(g) {}
                void semeia() override {}
                int sorteia() override { return std::uniform_int_distribution<int>(1, 40)(g); }
            } sorteio(gerador);
            const cartas::Distribuicao d = cartas::distribui(sorteio);
            const int lider = int(gerador() % 2);
            Mesa mesa(d, lider, placar);
            robo::JogadorAleatorio aleatorio(gerador());
            while (!mesa.mao.acabou()) {
                for (int s = 0; s < 2; ++s) {
                    const QString deMao = descreve(mesa.mao.visaoDe(s));
                    const QString daPartida = descreve(robo::visaoDe(mesa.partidas[s]));
                    QVERIFY2(deMao == daPartida, qPrintable(QStringLiteral("mão %1, assento %2:\n  Mao     %3\n  partida %4")
                                                                 .arg(m).arg(s).arg(deMao, daPartida)));
                }
                const int s = mesa.mao.quemAge();
                const robo::Acao a = aleatorio.decide(mesa.mao.visaoDe(s));
                const QString erro = mesa.aplica(s, a);
                QVERIFY2(erro.isEmpty(), qPrintable(QStringLiteral("mão %1: %2").arg(m).arg(erro)));
                ++acoes;
            }
            for (int s = 0; s < 2; ++s) {
                const TPartida &p = mesa.partidas[s];
                QVERIFY(!p.maoEmJogo());
                // The Mao's score is indexed by seat and the copy's by side, so seat 1's copy is
                // read the other way round.
                QCOMPARE(p.placar()[0], mesa.mao.pontos()[s]);
                QCOMPARE(p.placar()[1], mesa.mao.pontos()[1 - s]);
                QCOMPARE(p.correu(), mesa.mao.correu());
            }
        }
        qInfo("%d mãos, %d ações", maos, acoes);
    }
};

// Only game logic runs here, so no application object is created.
QTEST_APPLESS_MAIN(TstEquivalencia)
#include "tst_equivalencia.moc"
