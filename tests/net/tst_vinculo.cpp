// A rejoin's private line bound to the last one of the match: the same code
// on both boards, a stranger without the last line's secret refused at the
// seat, and a side that lost the secret (a restarted program) brings a new
// code that both boards put in the memo and say.
#include "apoio/espia.h"
#include "apoio/partida.h"
#include "app/locutor.h"
#include "game/falas.h"
#include "robo/par.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalSpy>

namespace {
const QString Marca = QStringLiteral("Protegida · código ");
const QStringList Roteiro{"3copas", "4copas", "3espada", "4espada", "Kouro", "2ouro", "Qzap"};
const QByteArray Identificacao("TrucoBR01;\xFF", 11);

// The code on the padlock, or empty.
QString codigo(TfrmPrincipal *f)
{
    const QString t = f->lblProtecao->text();
    return f->lblProtecao->isVisible() && t.startsWith(Marca) ? t.mid(Marca.size()) : QString();
}

// The line of a new code in the board's memo.
bool anotou(TfrmPrincipal *f, const QString &codigo)
{
    return f->Chat2->toPlainText().contains(falas::codigoNovo(codigo));
}

void conversa(TfrmPrincipal *f, const QString &texto)
{
    f->txtChat->setText(texto);
    QTest::keyClick(f->txtChat, Qt::Key_Return);
}

bool disse(const QSignalSpy &falou, const QString &texto)
{
    return std::any_of(falou.begin(), falou.end(),
                       [&](const QList<QVariant> &f) { return f.first().toString().contains(texto); });
}

// The key lines of two lines in memory handed over in turn; `caminho` may
// change what crosses, each line of one side as it goes. Every line that came through.
using Caminho = std::function<QByteArrayList(bool doCliente, const QByteArray &linha)>;
QByteArrayList aperta(TLinhaPrivada &c, TLinhaPrivada &s, const Caminho &caminho = {})
{
    const QByteArray anuncio = Anuncio.chopped(1);
    for (TLinhaPrivada *l : {&c, &s}) {
        l->anotaAnuncio(true, anuncio);
        l->anotaAnuncio(false, anuncio);
    }
    QByteArrayList cruzou, paraServidor = c.comeca(), paraCliente = s.comeca();
    while (!paraServidor.isEmpty() || !paraCliente.isEmpty()) {
        for (const bool doCliente : {true, false}) {
            QByteArrayList &volta = doCliente ? paraCliente : paraServidor;
            for (const QByteArray &l : std::exchange(doCliente ? paraServidor : paraCliente, {})) {
                for (const QByteArray &x : caminho ? caminho(doCliente, l) : QByteArrayList{l}) {
                    QString erro;
                    (doCliente ? s : c).recebe(x, volta, erro);
                    cruzou.append(x);
                }
            }
        }
    }
    return cruzou;
}

// One command each way, sealed by one and opened by the other.
bool conversam(TLinhaPrivada &a, TLinhaPrivada &b)
{
    for (const auto &[de, para] : {std::pair{&a, &b}, std::pair{&b, &a}}) {
        QList<QByteArray> claros;
        QString erro;
        if (!para->abre(de->sela("Chat1;oi\xFF"), claros, erro) || claros != QList<QByteArray>{"Chat1;oi\xFF"})
            return false;
    }
    return true;
}

// A line of the match both sides confirmed: what the next one binds to.
struct Anterior
{
    TLinhaPrivada c{false}, s{true};
    Anterior()
    {
        aperta(c, s);
        conversam(c, s);
    }
};

bool vinculo(const QByteArray &l)
{
    return l.startsWith("Privado;vinculo;");
}
} // namespace

class TstVinculo : public QObject
{
    Q_OBJECT

private slots:
    // Both sides hold the same secret of the last line: the keys are bound to
    // it and the code stays. A side without it (a restarted program, an
    // earlier copy) or with another one: fresh keys and a new code, the line
    // still works, and the next rejoin binds again.
    void retomada_data()
    {
        QTest::addColumn<bool>("clienteGuarda");
        QTest::addColumn<bool>("servidorGuarda");
        QTest::addColumn<bool>("mesmo");
        QTest::addColumn<bool>("vinculada");
        QTest::newRow("os dois guardam") << true << true << true << true;
        QTest::newRow("o cliente perdeu") << false << true << true << false;
        QTest::newRow("o servidor perdeu") << true << false << true << false;
        QTest::newRow("nenhum guarda") << false << false << true << false;
        QTest::newRow("segredos de linhas diferentes") << true << true << false << false;
    }
    void retomada()
    {
        QFETCH(bool, clienteGuarda);
        QFETCH(bool, servidorGuarda);
        QFETCH(bool, mesmo);
        QFETCH(bool, vinculada);
        TLinhaPrivada c1(false), s1(true);
        QVERIFY(c1.vinculo().isEmpty());
        aperta(c1, s1);
        QVERIFY(conversam(c1, s1));
        QVERIFY(!c1.vinculo().isEmpty());
        QCOMPARE(c1.vinculo(), s1.vinculo());
        Anterior outra;
        QVERIFY(outra.s.vinculo() != s1.vinculo());

        TLinhaPrivada c2(false), s2(true);
        if (clienteGuarda)
            c2.defineVinculo(c1.vinculo());
        if (servidorGuarda)
            s2.defineVinculo(mesmo ? s1.vinculo() : outra.s.vinculo());
        const QByteArrayList cruzou = aperta(c2, s2);
        QCOMPARE(int(std::count_if(cruzou.begin(), cruzou.end(), vinculo)), int(clienteGuarda) + int(servidorGuarda));
        QVERIFY(c2.ativa() && s2.ativa());
        QCOMPARE(c2.vinculada(), vinculada);
        QCOMPARE(s2.vinculada(), vinculada);
        QCOMPARE(c2.codigo(), s2.codigo());
        QCOMPARE(c2.codigo() == c1.codigo(), vinculada);
        QVERIFY(conversam(c2, s2));
        QCOMPARE(c2.vinculo(), s2.vinculo());
        QVERIFY(c2.vinculo() != c1.vinculo());

        TLinhaPrivada c3(false), s3(true);
        c3.defineVinculo(c2.vinculo());
        s3.defineVinculo(s2.vinculo());
        aperta(c3, s3);
        QVERIFY(c3.vinculada() && s3.vinculada());
        QCOMPARE(c3.codigo(), c2.codigo());
        QCOMPARE(s3.codigo(), c2.codigo());
        QVERIFY(conversam(c3, s3));
    }

    // A man in the middle of the rejoin who was not in the last line, with a
    // line of his own to each side. Passing on the names of their binding,
    // which cross in clear, he cannot agree its keys: nothing sealed opens
    // between him and either side. Dropping them, each side takes fresh keys,
    // and the two codes differ from each other and from the last one.
    void intruso_data()
    {
        QTest::addColumn<bool>("repassa");
        QTest::newRow("repassa o vínculo") << true;
        QTest::newRow("tira o vínculo") << false;
    }
    void intruso()
    {
        QFETCH(bool, repassa);
        Anterior antes;
        TLinhaPrivada c(false), s(true), comCliente(true), comServidor(false);
        c.defineVinculo(antes.c.vinculo());
        s.defineVinculo(antes.s.vinculo());
        const QByteArray nome = TLinhaPrivada::linhaVinculo(antes.c.vinculo());
        const auto caminho = [&](bool ehCliente, const QByteArray &antesDe) {
            return [&, ehCliente, antesDe](bool doCliente, const QByteArray &l) {
                if (vinculo(l))
                    return QByteArrayList{};
                const bool nomeia = repassa && doCliente == ehCliente && l.startsWith(antesDe);
                return nomeia ? QByteArrayList{nome, l} : QByteArrayList{l};
            };
        };
        // He names the binding to the client before his key, to the server before his commitment.
        aperta(c, comCliente, caminho(false, "Privado;chave;"));
        aperta(comServidor, s, caminho(true, "Privado;compromisso;"));
        QVERIFY(c.ativa() && s.ativa() && comCliente.ativa() && comServidor.ativa());
        QCOMPARE(c.vinculada(), repassa);
        QCOMPARE(s.vinculada(), repassa);
        if (!repassa) {
            QVERIFY(conversam(c, comCliente));
            QVERIFY(conversam(comServidor, s));
            QVERIFY(c.codigo() != s.codigo());
            QVERIFY(c.codigo() != antes.c.codigo());
            QVERIFY(s.codigo() != antes.c.codigo());
            return;
        }
        const QByteArray pedido = "Retoma;volta;0123456789abcdef;0123456789abcdef0123456789abcdef;0\xFF";
        for (const auto &[de, para] : {std::pair{&comServidor, &s}, std::pair{&comCliente, &c},
                                       std::pair{&c, &comCliente}, std::pair{&s, &comServidor}}) {
            QList<QByteArray> claros;
            QString erro;
            QVERIFY(!para->abre(de->sela(pedido), claros, erro));
            QVERIFY(claros.isEmpty());
            QVERIFY(erro.startsWith(QStringLiteral("Uma mensagem da linha privada não confere")));
        }
        // A broken line leaves nothing to bind to.
        QVERIFY(s.vinculo().isEmpty() && c.vinculo().isEmpty());
    }

    // A drop, by either side, and another: the boards keep the code they showed, and say nothing new.
    void mesmoCodigo_data()
    {
        QTest::addColumn<bool>("servidorDerruba");
        QTest::newRow("o cliente cai") << false;
        QTest::newRow("o servidor derruba") << true;
    }
    void mesmoCodigo()
    {
        QFETCH(bool, servidorDerruba);
        Partida p(QStringLiteral("Servo"), QStringLiteral("Cli"), 0, [](Ambiente &a, bool) { a.rediscaMs = 30; });
        QVERIFY(p.conecta());
        QVERIFY(espera([&] { return !codigo(p.s).isEmpty() && !EspiaPrincipal{*p.c}.idPartida().isEmpty(); }));
        const QString antes = codigo(p.s);
        QCOMPARE(codigo(p.c), antes);
        QVERIFY(p.novaMao(Roteiro));
        QSignalSpy falouS(p.s->Locutor, &TLocutor::falou), falouC(p.c->Locutor, &TLocutor::falou);
        for (int queda = 0; queda < 2; ++queda) {
            QTcpSocket *s = servidorDerruba ? EspiaPrincipal{*p.s}.conexoes().value(0) : p.c->Client;
            QVERIFY(s);
            s->abort();
            QVERIFY(espera([&] { return p.s->SB->texto(0).startsWith(QStringLiteral("Conexão perdida.")); }));
            QVERIFY(espera([&] { return !p.caiu() && !codigo(p.s).isEmpty() && !codigo(p.c).isEmpty(); }, 10000));
            QCOMPARE(codigo(p.s), antes);
            QCOMPARE(codigo(p.c), antes);
        }
        conversa(p.c, QStringLiteral("ainda aqui"));
        QVERIFY(espera([&] { return p.s->Chat2->toPlainText().contains(QStringLiteral("ainda aqui")); }));
        for (TfrmPrincipal *f : {p.s, p.c})
            QVERIFY(!f->Chat2->toPlainText().contains(QStringLiteral("o código da linha privada mudou")));
        QVERIFY(!disse(falouS, falas::codigoNovo(antes)) && !disse(falouC, falas::codigoNovo(antes)));
    }

    // A side that lost the secret, as a program started again: the rejoin
    // goes on with a new code, the same on both boards, put in both memos and said.
    void codigoNovo_data()
    {
        QTest::addColumn<bool>("servidorPerdeu");
        QTest::newRow("o cliente perdeu") << false;
        QTest::newRow("o servidor perdeu") << true;
    }
    void codigoNovo()
    {
        QFETCH(bool, servidorPerdeu);
        Partida p(QStringLiteral("Servo"), QStringLiteral("Cli"), 0, [](Ambiente &a, bool) { a.rediscaMs = 30; });
        QVERIFY(p.conecta());
        QVERIFY(espera([&] { return !codigo(p.s).isEmpty() && !EspiaPrincipal{*p.c}.idPartida().isEmpty(); }));
        const QString antes = codigo(p.s);
        QVERIFY(p.novaMao(Roteiro));
        TfrmPrincipal *perdeu = servidorPerdeu ? p.s : p.c;
        // Gone once the drop is kept, before the next connection.
        connect(&EspiaPrincipal{*perdeu}.sessao(), &TSessao::mantida, this,
                [perdeu] { EspiaPrincipal{*perdeu}.conexao().esqueceVinculo(); });
        QSignalSpy falouS(p.s->Locutor, &TLocutor::falou), falouC(p.c->Locutor, &TLocutor::falou);
        p.c->Client->abort();
        QVERIFY(espera([&] {
            return !p.caiu() && !codigo(p.s).isEmpty() && codigo(p.s) == codigo(p.c) && anotou(p.s, codigo(p.s))
                   && anotou(p.c, codigo(p.c));
        }, 10000));
        const QString novo = codigo(p.s);
        QVERIFY(novo != antes);
        QVERIFY(espera([&] { return disse(falouS, falas::codigoNovo(novo)) && disse(falouC, falas::codigoNovo(novo)); }));
        // The match goes on over it.
        conversa(p.c, QStringLiteral("e agora"));
        QVERIFY(espera([&] { return p.s->Chat2->toPlainText().contains(QStringLiteral("e agora")); }));
        QVERIFY(p.caixas->textos.isEmpty());
    }

    // A stranger at the kept seat. Naming the binding that crossed in clear,
    // with the match's id and secret, but without the last line's secret: its
    // keys do not agree, and the server drops it without a word. With a fresh
    // line of its own and a wrong secret: refused. Either way the seat is
    // kept, its binding too, and the client comes back to the code of before.
    void estranhoNoAssento_data()
    {
        QTest::addColumn<bool>("nomeia");
        QTest::newRow("nomeia o vínculo") << true;
        QTest::newRow("linha nova") << false;
    }
    void estranhoNoAssento()
    {
        QFETCH(bool, nomeia);
        Partida p(QStringLiteral("Servo"), QStringLiteral("Cli"), 0, [](Ambiente &a, bool) { a.rediscaMs = 60 * 1000; });
        QVERIFY(p.conecta());
        QVERIFY(espera([&] { return !codigo(p.s).isEmpty() && !EspiaPrincipal{*p.c}.idPartida().isEmpty(); }));
        const QString antes = codigo(p.s);
        QVERIFY(p.novaMao(Roteiro));
        p.c->Client->abort();
        QVERIFY(espera([&] {
            return p.s->SB->texto(0).startsWith(QStringLiteral("Conexão perdida."))
                   && p.c->SB->texto(0).startsWith(QStringLiteral("Conexão perdida."))
                   && !EspiaPrincipal{*p.c}.vinculo().isEmpty() && !EspiaPrincipal{*p.s}.vinculo().isEmpty();
        }));
        const QByteArray nome = TLinhaPrivada::linhaVinculo(EspiaPrincipal{*p.c}.vinculo());

        QTcpSocket estranho;
        estranho.connectToHost(QHostAddress::LocalHost, p.s->Servidor->serverPort());
        QVERIFY(estranho.waitForConnected(3000));
        QVERIFY(recebeAte(estranho, Identificacao).startsWith(Identificacao));
        estranho.write(Identificacao);
        QByteArray recebido = recebeAte(estranho, Anuncio);
        QVERIFY(recebido.contains(Anuncio));
        TLinhaPrivada linha(false);
        linha.anotaAnuncio(true, Anuncio.chopped(1));
        linha.anotaAnuncio(false, Anuncio.chopped(1));
        estranho.write(Anuncio + (nomeia ? nome + '\xFF' : QByteArray()) + linha.comeca().first() + '\xFF');
        qsizetype fim = -1;
        QVERIFY(espera([&] {
            recebido += estranho.readAll();
            const qsizetype i = recebido.indexOf("Privado;chave;");
            return i >= 0 && (fim = recebido.indexOf('\xFF', i)) >= 0;
        }));
        // The server named the same binding, in clear, before its key.
        QVERIFY(recebido.contains(nome + '\xFF' + "Privado;chave;"));
        const qsizetype inicio = recebido.indexOf("Privado;chave;");
        QByteArrayList resposta;
        QString erro;
        QCOMPARE(linha.recebe(recebido.mid(inicio, fim - inicio), resposta, erro), TLinhaPrivada::Passo::Ativa);
        const QString segredo = nomeia ? EspiaPrincipal{*p.c}.segredoPartida() : QString(32, QLatin1Char('0'));
        const QString pedido = QStringLiteral("Retoma;volta;%1;%2;0").arg(EspiaPrincipal{*p.c}.idPartida(), segredo);
        estranho.write(resposta.first() + '\xFF' + linha.sela(pedido.toLatin1() + '\xFF'));
        QVERIFY(espera([&] { return estranho.state() == QAbstractSocket::UnconnectedState; }));
        QVERIFY(p.s->SB->texto(0).startsWith(QStringLiteral("Conexão perdida.")));
        QVERIFY(p.caixas->textos.isEmpty());

        p.c->btnConectar->click();
        QVERIFY(espera([&] { return !p.caiu() && !codigo(p.s).isEmpty() && !codigo(p.c).isEmpty(); }, 10000));
        QCOMPARE(codigo(p.s), antes);
        QCOMPARE(codigo(p.c), antes);
        QVERIFY(!anotou(p.s, antes) && !anotou(p.c, antes));
    }

    // The robot at the other end: a rejoin keeps the board's code, and a
    // board that lost the secret gets a new one that the robot tells too.
    void robo_data()
    {
        QTest::addColumn<bool>("perde");
        QTest::newRow("guarda") << false;
        QTest::newRow("o servidor perdeu") << true;
    }
    void robo()
    {
        QFETCH(bool, perde);
        FechaCaixas caixas;
        PastaTeste pasta;
        Programa prog(pasta.ambiente());
        TfrmPrincipal *s = prog.frmPrincipal;
        s->show();
        s->FormActivate();
        tornaServidor(s);
        s->btnConectar->click();
        robo::OpcoesPar opcoes;
        opcoes.esperaMs = 0;
        opcoes.rediscaMs = 30;
        robo::ParRobo r(opcoes);
        QSignalSpy avisos(&r, &robo::ParRobo::aviso);
        r.conecta(QHostAddress::LocalHost, s->Servidor->serverPort());
        QVERIFY(espera([&] { return !codigo(s).isEmpty() && !EspiaPrincipal{*s}.idPartida().isEmpty(); }, 5000));
        const QString antes = codigo(s);
        if (perde)
            connect(&EspiaPrincipal{*s}.sessao(), &TSessao::mantida, this,
                    [s] { EspiaPrincipal{*s}.conexao().esqueceVinculo(); });
        EspiaPrincipal{*s}.conexoes().value(0)->abort();
        QVERIFY(espera([&] { return s->SB->texto(0).startsWith(QStringLiteral("Conexão perdida.")); }));
        QVERIFY(espera([&] { return s->SB->texto(0) == QStringLiteral("Conectado... Ok!") && !codigo(s).isEmpty(); },
                       10000));
        if (!perde) {
            QCOMPARE(codigo(s), antes);
            QTest::qWait(50);
            QVERIFY(avisos.isEmpty());
            return;
        }
        QVERIFY(codigo(s) != antes);
        QVERIFY(espera([&] { return !avisos.isEmpty() && anotou(s, codigo(s)); }));
        QCOMPARE(avisos.first().first().toString(), falas::codigoNovo(codigo(s)));
    }
};

QTEST_MAIN(TstVinculo)
#include "tst_vinculo.moc"
