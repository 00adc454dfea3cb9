// The fair deal between two boards: no card crosses the wire before it is
// played, and a copy that cheats (through the deal's own seam, or a relay
// that changes its commands in clear) ends the match with what was wrong.
#include "apoio/espia.h"
#include "apoio/partida.h"
#include "apoio/ponte.h"

#include "app/locutor.h"
#include "net/prova.h"

#include <QPlainTextEdit>
#include <QProcess>

#include <QRegularExpression>

namespace {
const QStringList Roteiro{"3copas", "4copas", "3espada", "4espada", "Kouro", "2ouro", "Qzap"};

// Between the client and the server, in clear: passes every command on,
// keeps them, and lets a test change one on its way.
class Ponte : public PonteLocal
{
public:
    // (from the server?, the command without its terminator) -> what goes instead; empty: as it came.
    std::function<QByteArray(bool, const QByteArray &)> muda;
    // (from the server?, the command) -> true: it goes no further.
    std::function<bool(bool, const QByteArray &)> segura;
    QList<QByteArray> doCliente, doServidor, seguros;

private:
    void doServidorChegou(const QByteArray &b) override { passa(true, b); }
    void doClienteChegou(const QByteArray &b) override { passa(false, b); }

    void passa(bool doServidor, const QByteArray &b)
    {
        QByteArray &resto = doServidor ? FRestoS : FRestoC;
        resto += b;
        qsizetype fim;
        while ((fim = resto.indexOf('\xFF')) >= 0) {
            QByteArray comando = resto.left(fim);
            resto.remove(0, fim + 1);
            if (muda)
                if (const QByteArray outro = muda(doServidor, comando); !outro.isEmpty())
                    comando = outro;
            if (segura && segura(doServidor, comando)) {
                seguros << comando;
                continue;
            }
            (doServidor ? this->doServidor : doCliente) << comando;
            (doServidor ? FC : FS)->write(comando + '\xFF');
        }
    }

    QByteArray FRestoS, FRestoC;
};

// In clear, so that the relay reads the commands.
void semLinha(Ambiente &a, bool)
{
    a.privado = false;
}

QString hexDe(const prova::Ponto &p)
{
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char *>(p.data()), 32).toHex());
}

prova::Ponto pontoDe(const QString &hex)
{
    const QByteArray b = QByteArray::fromHex(hex.toLatin1());
    prova::Ponto p{};
    memcpy(p.data(), b.constData(), 32);
    return p;
}

bool recebeuCaixa(Partida &p, const QString &mensagem)
{
    return espera([&] {
        return std::any_of(p.caixas->textos.begin(), p.caixas->textos.end(),
                           [&](const QString &t) { return t == mensagem; });
    });
}

// One digit of the last 64-digit field of a command changed.
QString trocaUltimoDigito(const QString &c)
{
    QString r = c;
    const qsizetype i = r.size() - 7;
    r[i] = r.at(i) == QLatin1Char('0') ? QLatin1Char('1') : QLatin1Char('0');
    return r;
}
} // namespace

class TstJustoRede : public QObject
{
    Q_OBJECT

private slots:
    // Every card name on the wire is in the play that puts it down, and
    // nothing of the design's deal is sent; both boards play the hand as before.
    void fioSemCartas_data()
    {
        QTest::addColumn<bool>("corteNoServidor");
        QTest::newRow("corte no cliente") << false;
        QTest::newRow("corte no servidor") << true;
    }
    void fioSemCartas()
    {
        QFETCH(bool, corteNoServidor);
        Partida p(QStringLiteral("Servo"), QStringLiteral("Cli"), 0, semLinha);
        Ponte ponte;
        QVERIFY(conectaPelaPonte(p, ponte));
        if (corteNoServidor) {
            // One hand with the client's cut first: the next cut is the server's.
            QVERIFY(p.novaMao(Roteiro));
            QVERIFY(p.vaza(1, 1, 1));
            QVERIFY(p.vaza(2, 2, 2));
            QVERIFY(p.fim());
            ponte.doServidor.clear();
            ponte.doCliente.clear();
        }
        QVERIFY(p.novaMao(Roteiro));
        // The fixed deal holds, through both shuffles.
        QCOMPARE(p.s->suaCarta1->accessibleName(), QStringLiteral("Sua carta 1: três de copas"));
        QTRY_COMPARE(p.c->suaCarta1->accessibleName(), QStringLiteral("Sua carta 1: quatro de copas"));
        QTRY_COMPARE(p.c->tombCarta->accessibleName(), QStringLiteral("Vira: dama de paus"));
        QCOMPARE(p.s->tombCarta->accessibleName(), QStringLiteral("Vira: dama de paus"));
        QVERIFY(p.vaza(1, 1, 1));
        QVERIFY(p.vaza(2, 2, 2));
        QVERIFY(p.fim());
        QCOMPARE(p.s->lblResultado->text(), QStringLiteral("Servo"));
        QCOMPARE(p.c->lblResultado->text(), QStringLiteral("Servo"));
        static const QRegularExpression nome(QStringLiteral("(^|;)[A2-7QJK](zap|copas|espada|ouro)($|;)"));
        static const QRegularExpression jogada(QStringLiteral("^JogaCarta[123];[A2-7QJK](zap|copas|espada|ouro)$"));
        for (const QList<QByteArray> *fio : {&ponte.doServidor, &ponte.doCliente}) {
            bool justo = false;
            for (const QByteArray &b : *fio) {
                const QString c = QString::fromLatin1(b);
                justo = justo || c.startsWith(QLatin1String("Justo;"));
                QVERIFY2(!c.startsWith(QLatin1String("suaCarta")) && !c.startsWith(QLatin1String("opCarta"))
                             && !c.startsWith(QLatin1String("Tombo;")),
                         qPrintable(c));
                if (nome.match(c).hasMatch())
                    QVERIFY2(jogada.match(c).hasMatch(), qPrintable(c));
            }
            QVERIFY(justo);
        }
    }

    // A modified copy, caught by the honest one: the match ends with the
    // message, the seat is not kept, and nothing of the hand is scored.
    void trapaca_data()
    {
        QTest::addColumn<bool>("servidorTrapaceia");
        QTest::addColumn<int>("truque");
        QTest::addColumn<QString>("mensagem");
        enum { ChaveDaCarta, OutraCarta, MaoAnterior, PontoTrocado, CartaRepetida, BaralhoMarcado, PartesTrocadas };
        const QString naoRecebeu = QStringLiteral("O adversário jogou uma carta que não recebeu.");
        const QString antiga = QStringLiteral("O adversário repetiu uma mensagem de uma mão anterior.");
        const QString baralho = QStringLiteral("O adversário embaralhou um baralho que não é o de 40 cartas.");
        const QString parte = QStringLiteral("O adversário deu uma chave que não abre a carta daquela posição.");
        for (bool s : {true, false}) {
            const char *quem = s ? "servidor" : "cliente";
            QTest::addRow("%s: chave errada numa carta jogada", quem) << s << int(ChaveDaCarta) << naoRecebeu;
            QTest::addRow("%s: joga uma carta que não recebeu", quem) << s << int(OutraCarta) << naoRecebeu;
            QTest::addRow("%s: repete uma mensagem da mão anterior", quem) << s << int(MaoAnterior) << antiga;
            QTest::addRow("%s: um byte trocado num ponto", quem) << s << int(PontoTrocado) << QString();
            QTest::addRow("%s: as chaves de duas cartas trocadas de lugar", quem) << s << int(PartesTrocadas) << parte;
        }
        QTest::addRow("servidor: uma carta duas vezes no baralho") << true << int(CartaRepetida) << baralho;
        QTest::addRow("servidor: baralho marcado") << true << int(BaralhoMarcado) << baralho;
    }
    void trapaca()
    {
        QFETCH(bool, servidorTrapaceia);
        QFETCH(int, truque);
        QFETCH(QString, mensagem);
        const auto ehDo = [](const QString &c, const char *tipo) { return c.section(QLatin1Char(';'), 2, 2) == QLatin1String(tipo); };
        Partida p(QStringLiteral("Servo"), QStringLiteral("Cli"), 0, [&](Ambiente &a, bool servidor) {
            a.privado = false;
            if (servidor != servidorTrapaceia)
                return;
            a.adulteraJusto = [=](const QString &c) {
                if (truque == 0 && ehDo(c, "carta"))
                    return trocaUltimoDigito(c);
                if (truque == 3 && (ehDo(c, "baralho") || ehDo(c, "embaralhado")))
                    return trocaUltimoDigito(c);
                QStringList f = c.split(QLatin1Char(';'));
                if ((truque == 4 || truque == 5) && ehDo(c, "baralho")) {
                    // The last entry the first again, or a known multiple of it: a tag.
                    QString primeira = f[4].left(64);
                    if (truque == 5)
                        primeira = hexDe(prova::vezes(prova::Escalar{7}, pontoDe(primeira)));
                    f[4].replace(f[4].size() - 64, 64, primeira);
                }
                // The shares of the first two cards each in the other's place.
                if (truque == 6 && (ehDo(c, "chaves") || ehDo(c, "embaralhado"))) {
                    QString &partes = f[ehDo(c, "chaves") ? 3 : 6];
                    partes = partes.mid(64, 64) + partes.left(64) + partes.mid(128);
                }
                return f.join(QLatin1Char(';'));
            };
        });
        Ponte ponte;
        QByteArray primeira;   // the cheater's first fair-deal command of the first hand
        int maos = 0;
        ponte.muda = [&](bool doServidor, const QByteArray &c) -> QByteArray {
            if (doServidor != servidorTrapaceia)
                return {};
            if (truque == 1 && c.startsWith("JogaCarta")) {
                // Another card of the deck, named as this one.
                const QByteArray carta = c.mid(c.indexOf(';') + 1);
                return c.left(c.indexOf(';') + 1) + (carta == "Jouro" ? "Kouro" : "Jouro");
            }
            if (truque == 2 && c.startsWith("Justo;") && (c.contains(";baralho;") || c.contains(";embaralhado;"))) {
                if (++maos == 1)
                    primeira = c;
                else
                    return primeira;
            }
            return {};
        };
        QVERIFY(conectaPelaPonte(p, ponte));
        p.paraSeCair = true;
        TfrmPrincipal *honesto = servidorTrapaceia ? p.c : p.s;
        for (int mao = 0; mao < 2 && p.caixas->textos.isEmpty(); ++mao) {
            if (!p.novaMao(Roteiro))
                break;
            if (!p.vaza(1, 1, 1) || !p.vaza(2, 2, 2))
                break;
            p.fim();
        }
        if (mensagem.isEmpty())
            QVERIFY(espera([&] { return !p.caixas->textos.isEmpty(); }));
        else
            QVERIFY2(recebeuCaixa(p, mensagem), qPrintable(p.caixas->textos.join(QLatin1Char('|'))));
        QVERIFY(p.caixas->textos.first().startsWith(QStringLiteral("O adversário ")));
        // The tagged deck is caught at its first message: the honest copy answered nothing.
        if (truque == 5)
            QVERIFY(std::none_of(ponte.doCliente.begin(), ponte.doCliente.end(),
                                 [](const QByteArray &c) { return c.startsWith("Justo;"); }));
        const QStringList fim = {QStringLiteral("Desconectado..."), QStringLiteral("Aguardando Conexão...")};
        QVERIFY(espera([&] { return fim.contains(honesto->SB->texto(0)); }));
        QTest::qWait(50);
        QVERIFY(fim.contains(honesto->SB->texto(0)));
    }

    // A copy that leaves for good with a step of the deal's proofs owed: the
    // other says so in the chat memo and aloud, and nothing of the hand counts.
    void saiSemProvar_data()
    {
        QTest::addColumn<bool>("servidorSai");
        QTest::addColumn<QString>("mensagem");
        QTest::newRow("o cliente sai sem embaralhar")
            << false << QStringLiteral("O adversário saiu sem provar a mão: faltou o embaralhamento do baralho.");
        QTest::newRow("o servidor sai sem dar as chaves")
            << true << QStringLiteral("O adversário saiu sem provar a mão: faltaram as chaves das suas cartas.");
    }
    void saiSemProvar()
    {
        QFETCH(bool, servidorSai);
        QFETCH(QString, mensagem);
        Partida p(QStringLiteral("Servo"), QStringLiteral("Cli"), 0, semLinha);
        Ponte ponte;
        const QByteArray devido = servidorSai ? ";chaves;" : ";embaralhado;";
        ponte.segura = [&](bool doServidor, const QByteArray &c) {
            return doServidor == servidorSai && c.startsWith("Justo;") && c.contains(devido);
        };
        QVERIFY(conectaPelaPonte(p, ponte));
        QStringList falas;
        TfrmPrincipal *fica = servidorSai ? p.c : p.s;
        connect(fica->Locutor, &TLocutor::falou, this, [&](const QString &t) { falas << t; });
        p.sorteio->proximaMao(Roteiro);
        QTest::mouseClick(p.s->btnNovoJogo, Qt::LeftButton);
        QVERIFY(espera([&] { return !ponte.seguros.isEmpty(); }, 5000));
        (servidorSai ? p.s : p.c)->btnDesconectar->click();
        QVERIFY2(espera([&] { return fica->Chat2->toPlainText().contains(mensagem); }, 5000),
                 qPrintable(fica->Chat2->toPlainText()));
        QVERIFY(espera([&] { return falas.join(QLatin1Char(' ')).contains(mensagem); }));
        QCOMPARE(fica->lblPontos1->text(), QStringLiteral("00"));
        QCOMPARE(fica->lblPontos2->text(), QStringLiteral("00"));
        QCOMPARE(fica->Chat2->toPlainText().count(mensagem), 1);
    }

    // The connection breaks with the client's deck on its way: the rejoin
    // sends it again, and the hand deals, plays and scores as usual.
    void retomadaTrazAProva()
    {
        Partida p(QStringLiteral("Servo"), QStringLiteral("Cli"), 0, [](Ambiente &a, bool) {
            a.privado = false;
            a.rediscaMs = 30;
        });
        Ponte ponte;
        // The deck and all the client sends after it on that connection are lost with it.
        bool perdendo = false;
        ponte.segura = [&](bool doServidor, const QByteArray &c) {
            if (!doServidor && ponte.seguros.isEmpty() && c.startsWith("Justo;") && c.contains(";embaralhado;"))
                perdendo = true;
            if (!doServidor && c.startsWith("TrucoBR01;"))
                perdendo = false;
            return !doServidor && perdendo;
        };
        QVERIFY(conectaPelaPonte(p, ponte));
        p.sorteio->proximaMao(Roteiro);
        QTest::mouseClick(p.s->btnNovoJogo, Qt::LeftButton);
        QVERIFY(espera([&] { return !ponte.seguros.isEmpty(); }, 5000));
        p.c->Client->abort();
        QVERIFY(espera([&] { return p.vez() != nullptr; }, 10000));
        QVERIFY(p.vaza(1, 1, 1) && p.vaza(2, 2, 2) && p.fim());
        QVERIFY(p.s->lblPontos1->text() != QLatin1String("00") || p.s->lblPontos2->text() != QLatin1String("00"));
        QCOMPARE(p.c->lblPontos2->text(), p.s->lblPontos1->text());
        QVERIFY(!p.s->Chat2->toPlainText().contains(QStringLiteral("sem provar")));
        QVERIFY(p.caixas->textos.isEmpty());
    }

    // truco-robo from the command line against the board, over the private
    // line and the fair deal: hands deal, play and score as usual.
    void roboDaLinha()
    {
        FechaCaixas caixas;
        PastaTeste pasta;
        Programa prog(pasta.ambiente());
        TfrmPrincipal *s = prog.frmPrincipal;
        s->show();
        s->FormActivate();
        tornaServidor(s);
        s->btnConectar->click();
        QVERIFY(s->Servidor->isListening());
        QProcess robo;
        robo.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        robo.start(QStringLiteral(ROBO_PORTA), {QString::number(s->Servidor->serverPort()), QStringLiteral("127.0.0.1"),
                                                QStringLiteral("--espera"), QStringLiteral("0"), QStringLiteral("--semente"),
                                                QStringLiteral("7")});
        QVERIFY(robo.waitForStarted(5000));
        QVERIFY(espera([&] { return s->windowTitle().contains(QStringLiteral("Partida protegida")); }, 5000));
        int maos = 0, justas = 0;
        // A person at the board, also inside the cut dialog's own loop.
        QTimer pessoa;
        connect(&pessoa, &QTimer::timeout, this, [&] { jogaComoPessoa(prog); });
        pessoa.start(1);
        QVERIFY(espera(
            [&] {
                if (!s->btnNovoJogo->isEnabled())
                    return false;
                if (maos == 3)
                    return true;
                ++maos;
                QTest::mouseClick(s->btnNovoJogo, Qt::LeftButton);
                justas += EspiaPrincipal{*s}.maoJusta();
                return false;
            },
            30000));
        pessoa.stop();
        QCOMPARE(justas, 3);
        QVERIFY2(caixas.textos.isEmpty(), qPrintable(caixas.textos.join(QLatin1Char('|'))));
        QCOMPARE(s->SB->texto(0), QStringLiteral("Conectado... Ok!"));
        QVERIFY(s->lblPontos1->text() != QLatin1String("00") || s->lblPontos2->text() != QLatin1String("00"));
        s->btnDesconectar->click();
        QVERIFY(robo.waitForFinished(5000));
    }
};

QTEST_MAIN(TstJustoRede)
#include "tst_justo_rede.moc"
