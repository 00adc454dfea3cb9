// The fair deal's object between an honest copy and one that cheats.
#include "apoio/justo.h"
#include "game/cartas.h"

#include <QRegularExpression>
#include <QSet>
#include <QTest>

using Evento = TBaralhoJusto::Evento;
using Permutacao = TBaralhoJusto::Permutacao;

namespace {
Permutacao identidade()
{
    Permutacao p;
    for (int i = 0; i < TBaralhoJusto::Cartas; ++i)
        p[i] = i;
    return p;
}

// The seven cards of a deal as both copies see them: client's 1-3, server's 1-3, turned.
QStringList mesa(const ParJusto &p)
{
    return {p.c.minha(1), p.c.minha(2), p.c.minha(3), p.s.minha(1), p.s.minha(2), p.s.minha(3), p.s.tombo()};
}

// Every card name of the deck.
QStringList nomes()
{
    QStringList l;
    for (int i = 0; i < TBaralhoJusto::Cartas; ++i)
        l << TBaralhoJusto::nome(i);
    return l;
}

// One digit of the 64-digit field `campo` of the command's section `secao` changed.
QString trocaDigito(QString comando, int secao, int campo, int deslocamento)
{
    qsizetype inicio = 0;
    for (int i = 0; i < secao; ++i)
        inicio = comando.indexOf(QLatin1Char(';'), inicio) + 1;
    inicio += 64 * campo + deslocamento;
    const QChar c = comando.at(inicio);
    comando[inicio] = c == QLatin1Char('0') ? QLatin1Char('1') : QLatin1Char('0');
    return comando;
}

QString tipo(const QString &comando)
{
    return comando.section(QLatin1Char(';'), 2, 2);
}
} // namespace

class TstJusto : public QObject
{
    Q_OBJECT

private slots:
    void maoHonesta()
    {
        ParJusto p;
        QVERIFY(p.distribui());
        const QStringList vistas = mesa(p);
        QCOMPARE(QSet<QString>(vistas.begin(), vistas.end()).size(), 7);
        for (const QString &c : vistas)
            QVERIFY2(nomes().contains(c), qPrintable(c));
        QCOMPARE(p.c.tombo(), p.s.tombo());
        // Nothing of the other's hand is known before it is played.
        for (int slot = 1; slot <= 3; ++slot) {
            QVERIFY(p.s.doAdversario(slot).isEmpty());
            QVERIFY(p.c.doAdversario(slot).isEmpty());
        }
        p.entrega(false, p.c.abreCarta(2));
        QCOMPARE(p.ultimaS.evento, Evento::CartaAberta);
        QCOMPARE(p.ultimaS.slot, 2);
        QCOMPARE(p.s.doAdversario(2), p.c.minha(2));
        p.entrega(true, p.s.abreCarta(3));
        QCOMPARE(p.c.doAdversario(3), p.s.minha(3));
        QVERIFY(p.encerra());
        QVERIFY(!p.s.violado() && !p.c.violado());
        // The next hand has fresh keys and goes just as well.
        QVERIFY(p.distribui());
        QVERIFY(p.encerra());
    }

    // The server may begin the next hand before the client's keys of the last one come.
    void proximaAntesDasChaves()
    {
        ParJusto p;
        QVERIFY(p.distribui());
        const QString fs = p.s.encerraMao(), fc = p.c.encerraMao();
        p.entrega(true, fs);
        QCOMPARE(p.ultimaC.evento, Evento::Conferida);
        const QString d1 = p.s.comecaMao();
        p.entrega(false, fc);
        QCOMPARE(p.ultimaS.evento, Evento::Conferida);
        p.entrega(true, d1);
        QVERIFY(p.s.maoPronta());
        p.entrega(true, p.s.chavesDoCliente());
        QVERIFY(p.c.maoPronta());
    }

    // No card name and no card's own point crosses before the card is played.
    void fioSemCartas()
    {
        ParJusto p;
        QVERIFY(p.distribui());
        static const QRegularExpression nome(QStringLiteral("(^|;)([A2-7QJK](zap|copas|espada|ouro))($|;)"));
        for (const auto &[deS, texto] : p.fio)
            QVERIFY2(!nome.match(texto).hasMatch(), qPrintable(texto.left(60)));
        QCOMPARE(p.fio.size(), std::size_t(5));
    }

    // The seam gives a fixed deal when the other copy leaves the order as it is.
    void embaralhamentoFixo()
    {
        ParJusto p;
        Permutacao q = identidade();
        std::reverse(q.begin(), q.end());
        p.s.defineEmbaralhamento([q] { return q; });
        p.c.defineEmbaralhamento(identidade);
        QVERIFY(p.distribui());
        QCOMPARE(p.c.minha(1), TBaralhoJusto::nome(39));
        QCOMPARE(p.s.minha(1), TBaralhoJusto::nome(36));
        QCOMPARE(p.s.tombo(), TBaralhoJusto::nome(33));
        QVERIFY(p.encerra());
    }

    void nomesDoJogo()
    {
        for (int i = 0; i < TBaralhoJusto::Cartas; ++i)
            QCOMPARE(TBaralhoJusto::nome(i), cartas::nomeCarta(i + 1));
    }

    void embaralhamentoUniforme()
    {
        for (int i = 0; i < 1000; ++i) {
            const Permutacao p = TBaralhoJusto::embaralhamento();
            QCOMPARE(QSet<int>(p.begin(), p.end()).size(), TBaralhoJusto::Cartas);
        }
    }

    // A peer that always shuffles the same way cannot bias the deal: the
    // honest copy's shuffle applied after it, every card reaches each of the
    // seven places about equally often (chi-square, 39 degrees of freedom). The
    // bound is far in the tail (about 1e-10 a place) so that chance never fails
    // a run; a shuffle that leaves the arranged order through scores millions.
    void baralhoArrumado_data()
    {
        QTest::addColumn<bool>("servidorArruma");
        QTest::newRow("o servidor arruma") << true;
        QTest::newRow("o cliente arruma") << false;
    }
    void baralhoArrumado()
    {
        QFETCH(bool, servidorArruma);
        constexpr int Maos = 200000;
        constexpr double Critico = 125.0;
        Permutacao arrumado = identidade();
        std::rotate(arrumado.begin(), arrumado.begin() + 7, arrumado.end());
        std::array<std::array<int, TBaralhoJusto::Cartas>, 7> contagem{};
        for (int m = 0; m < Maos; ++m) {
            const Permutacao honesto = TBaralhoJusto::embaralhamento();
            const Permutacao &s = servidorArruma ? arrumado : honesto;
            const Permutacao &c = servidorArruma ? honesto : arrumado;
            // The server's shuffle first, then the client's: place k holds card s[c[k]].
            for (int lugar = 0; lugar < 7; ++lugar)
                ++contagem[lugar][s[c[lugar]]];
        }
        const double esperado = Maos / double(TBaralhoJusto::Cartas);
        for (int lugar = 0; lugar < 7; ++lugar) {
            double qui = 0;
            for (int n : contagem[lugar])
                qui += (n - esperado) * (n - esperado) / esperado;
            QVERIFY2(qui < Critico, qPrintable(QStringLiteral("lugar %1: %2").arg(lugar).arg(qui)));
        }
    }

    // ... and the honest copy really applies its shuffle in the full exchange.
    void baralhoArrumadoDeVerdade_data()
    {
        baralhoArrumado_data();
    }
    void baralhoArrumadoDeVerdade()
    {
        QFETCH(bool, servidorArruma);
        constexpr int Maos = 120;
        QHash<QString, int> tombos, primeiras;
        ParJusto p;
        (servidorArruma ? p.s : p.c).defineEmbaralhamento(identidade);
        for (int m = 0; m < Maos; ++m) {
            QVERIFY(p.distribui());
            ++tombos[p.s.tombo()];
            ++primeiras[p.c.minha(1)];
            QVERIFY(p.encerra());
        }
        // 3 a card on average; a fixed deal would give one card 120 times.
        for (const QHash<QString, int> *h : {&tombos, &primeiras}) {
            QVERIFY(h->size() >= 25);
            for (int n : *h)
                QVERIFY(n < 15);
        }
    }

    // What a modified copy can do to its own commands, and what the honest one says.
    void trapaca_data()
    {
        QTest::addColumn<bool>("servidorTrapaceia");
        QTest::addColumn<QString>("alvo");           // which command is changed
        QTest::addColumn<int>("como");
        QTest::addColumn<QString>("mensagem");
        enum { Digito, Repete, PontoAlheio, Vazio };
        const QString baralho = QStringLiteral("O adversário embaralhou um baralho que não é o de 40 cartas.");
        const QString chave = QStringLiteral("O adversário revelou uma chave que não confere.");
        const QString malformada = QStringLiteral("O adversário enviou uma mensagem do baralho malformada.");
        const QString naoRecebeu = QStringLiteral("O adversário jogou uma carta que não recebeu.");
        QTest::newRow("servidor: ponto do baralho com um byte trocado") << true << "baralho" << int(Digito) << QString();
        QTest::newRow("servidor: uma carta duas vezes no baralho") << true << "baralho" << int(Repete) << baralho;
        QTest::newRow("servidor: um ponto que não é carta no baralho") << true << "baralho" << int(PontoAlheio) << baralho;
        QTest::newRow("servidor: troca com um byte trocado") << true << "trocado" << int(Digito) << QString();
        QTest::newRow("servidor: chave do cliente trocada") << true << "chaves" << int(Digito)
                                                             << QStringLiteral("O adversário deu uma carta que não é do baralho.");
        QTest::newRow("servidor: chave de uma carta jogada errada") << true << "carta" << int(Digito) << naoRecebeu;
        QTest::newRow("servidor: chave de uma posição errada no fim") << true << "fim" << int(Digito) << chave;
        QTest::newRow("servidor: mensagem vazia") << true << "trocado" << int(Vazio) << malformada;
        QTest::newRow("cliente: embaralhado com um byte trocado") << false << "embaralhado" << int(Digito) << QString();
        QTest::newRow("cliente: uma carta duas vezes") << false << "embaralhado" << int(Repete) << baralho;
        QTest::newRow("cliente: mascarado com um byte trocado") << false << "mascarado" << int(Digito) << QString();
        QTest::newRow("cliente: chave de uma carta jogada errada") << false << "carta" << int(Digito) << naoRecebeu;
        QTest::newRow("cliente: chave de uma posição errada no fim") << false << "fim" << int(Digito) << chave;
    }
    void trapaca()
    {
        QFETCH(bool, servidorTrapaceia);
        QFETCH(QString, alvo);
        QFETCH(int, como);
        QFETCH(QString, mensagem);
        ParJusto p;
        TBaralhoJusto &trapaceiro = servidorTrapaceia ? p.s : p.c;
        TBaralhoJusto &honesto = servidorTrapaceia ? p.c : p.s;
        // The honest copy keeps the order, so the changed last place stays undealt.
        honesto.defineEmbaralhamento(identidade);
        trapaceiro.defineAdulteracao([&](const QString &c) {
            if (tipo(c) != alvo)
                return c;
            switch (como) {
            case 0: // a digit of a point or a key past its first byte; in a deck,
                    // the last place, which nobody is dealt, so that only the checks can see it
                if (alvo == QLatin1String("carta") || alvo == QLatin1String("fim"))
                    return trocaDigito(c, 4, 0, 5);
                return trocaDigito(c, 3, alvo == QLatin1String("chaves") ? 1 : 39, 5);
            case 1: { // the last entry is the first again
                QString r = c;
                const qsizetype i = r.lastIndexOf(QLatin1Char(';')) + 1;
                r.replace(r.size() - 64, 64, r.mid(i, 64));
                return r;
            }
            case 2: { // the last entry a valid point that is no card's mask: the base point
                QString r = c;
                r.replace(r.size() - 64, 64, QStringLiteral("e2f2ae0a6abc4e71a884a961c500515f58e30b6aa582dd8db6a65945e08d2d76"));
                return r;
            }
            default:
                return c.section(QLatin1Char(';'), 0, 2) + QLatin1Char(';');
            }
        });
        // A whole hand, each copy playing its first card face up.
        p.entrega(true, p.s.comecaMao());
        if (p.s.maoPronta())
            p.entrega(true, p.s.chavesDoCliente());
        if (p.c.maoPronta()) {
            p.entrega(false, p.c.abreCarta(1));
            p.entrega(true, p.s.abreCarta(1));
        }
        if (!honesto.violado()) {
            const QString fs = p.s.encerraMao(), fc = p.c.encerraMao();
            p.entrega(!servidorTrapaceia, servidorTrapaceia ? fc : fs);
            p.entrega(servidorTrapaceia, servidorTrapaceia ? fs : fc);
        }
        QVERIFY2(honesto.violado(), "a trapaça passou");
        QVERIFY(honesto.erro().startsWith(QStringLiteral("O adversário ")));
        if (!mensagem.isEmpty())
            QCOMPARE(honesto.erro(), mensagem);
        // Nothing more is read from that peer.
        QCOMPARE(honesto.recebe(QStringLiteral("Justo;1;fim;")).evento, Evento::Trapaca);
    }

    // A command of an earlier hand, replayed, or one out of its place.
    void foraDeLugar_data()
    {
        QTest::addColumn<bool>("paraServidor");
        QTest::addColumn<int>("mao");        // hand the replayed command is taken from
        QTest::addColumn<int>("indice");     // its place in the wire of that hand
        QTest::addColumn<QString>("mensagem");
        const QString antiga = QStringLiteral("O adversário repetiu uma mensagem de uma mão anterior.");
        const QString foraDeHora = QStringLiteral("O adversário enviou uma mensagem do baralho fora de hora.");
        // The wire of a hand: 0 baralho, 1 embaralhado, 2 trocado, 3 mascarado, 4 chaves, 5 carta (c), 6 carta (s), 7 fim (c), 8 fim (s)
        QTest::newRow("baralho da mão anterior") << false << 1 << 0 << antiga;
        QTest::newRow("embaralhado da mão anterior") << true << 1 << 1 << antiga;
        QTest::newRow("chaves da mão anterior") << false << 1 << 4 << antiga;
        QTest::newRow("carta da mão anterior") << true << 1 << 5 << antiga;
        QTest::newRow("fim da mão anterior") << false << 1 << 8 << antiga;
        QTest::newRow("chaves repetidas") << false << 2 << 4 << foraDeHora;
        QTest::newRow("carta repetida") << true << 2 << 5 << foraDeHora;
        QTest::newRow("mascarado repetido") << true << 2 << 3 << foraDeHora;
    }
    void foraDeLugar()
    {
        QFETCH(bool, paraServidor);
        QFETCH(int, mao);
        QFETCH(int, indice);
        QFETCH(QString, mensagem);
        ParJusto p;
        std::array<std::vector<QString>, 3> fios;
        for (int m = 1; m <= 2; ++m) {
            p.fio.clear();
            QVERIFY(p.distribui());
            p.entrega(false, p.c.abreCarta(1));
            p.entrega(true, p.s.abreCarta(1));
            if (m == 2)
                break;
            const QString fs = p.s.encerraMao(), fc = p.c.encerraMao();
            p.entrega(false, fc);
            p.entrega(true, fs);
            for (const auto &e : p.fio)
                fios[m].push_back(e.second);
        }
        if (mao == 2)
            for (const auto &e : p.fio)
                fios[2].push_back(e.second);
        TBaralhoJusto &alvo = paraServidor ? p.s : p.c;
        QCOMPARE(alvo.recebe(fios[mao].at(std::size_t(indice))).evento, Evento::Trapaca);
        QCOMPARE(alvo.erro(), mensagem);
    }

    // Keys withheld at the end of a hand: the next hand's first command shows it.
    void chavesRetidas()
    {
        ParJusto p;
        QVERIFY(p.distribui());
        p.s.encerraMao();
        p.c.encerraMao();
        const QString d1 = p.s.comecaMao();
        QCOMPARE(p.c.recebe(d1).evento, Evento::Trapaca);
        QCOMPARE(p.c.erro(), QStringLiteral("O adversário enviou uma mensagem do baralho fora de hora."));
    }

    void malformada_data()
    {
        QTest::addColumn<QString>("comando");
        QTest::newRow("sem nada") << "Justo;";
        QTest::newRow("número com zero à frente") << "Justo;01;baralho;00";
        QTest::newRow("número enorme") << "Justo;99999999999999999999;baralho;00";
        QTest::newRow("tipo desconhecido") << "Justo;1;outra;00";
        QTest::newRow("baralho curto") << "Justo;1;baralho;abcd";
        QTest::newRow("hex maiúsculo") << QStringLiteral("Justo;1;baralho;") + QString(2560, QLatin1Char('A'));
        QTest::newRow("pontos zerados") << QStringLiteral("Justo;1;baralho;") + QString(2560, QLatin1Char('0'));
    }
    void malformada()
    {
        QFETCH(QString, comando);
        TBaralhoJusto c(false);
        QCOMPARE(c.recebe(comando).evento, Evento::Trapaca);
        QVERIFY(c.erro().startsWith(QStringLiteral("O adversário ")));
    }
};

QTEST_APPLESS_MAIN(TstJusto)
#include "tst_justo.moc"
