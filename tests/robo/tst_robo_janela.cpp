// The robot against a real board over 127.0.0.1, and the board's menu item
// that starts it.
#include "apoio/caixas.h"
#include "apoio/espia.h"
#include "apoio/historico.h"
#include "apoio/partida.h"
#include "apoio/pasta.h"
#include "apoio/rede.h"
#include "app/controles.h"
#include "app/frmprincipal.h"
#include "app/programa.h"
#include "game/frmcorta.h"
#include "game/frmtruco.h"
#include "robo/par.h"

#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

namespace {
void escreveApelido(PastaTeste &p, const QString &apelido)
{
    QFile f(p.caminho(QStringLiteral("Truco.ini")));
    if (f.open(QIODevice::WriteOnly))
        f.write("[Truco]\r\nApelido=" + apelido.toLatin1() + "\r\n");
}
} // namespace

class TestRoboJanela : public QObject
{
    Q_OBJECT

private slots:
    void maosInteirasContraJanela();
    void janelaComoClienteDoRobo();
    void lixoDoPeerEhIgnorado();
    void semAtrasoDeNagle_data();
    void semAtrasoDeNagle();
    void itemDoMenu();
    void niveisDoMenu();
    void quedaNoMeioDaMao_data();
    void quedaNoMeioDaMao();
    void viraForaDoBaralho_data();
    void viraForaDoBaralho();
    void menuDuranteUmaPartida();
    void roboSemCodigo();
};

// The board plays its first card whenever it is on turn, raises now and
// then, accepts every raise; after every hand both sides show the same score.
void TestRoboJanela::maosInteirasContraJanela()
{
    FechaCaixas caixas;
    PastaTeste pasta;
    escreveApelido(pasta, QStringLiteral("Pessoa"));
    Ambiente a = pasta.ambiente();
    a.sorteio = std::make_shared<robo::SorteioSemente>(3);   // the same deals every run
    // ... under the fair deal too.
    a.embaralhamento = [s = a.sorteio] { return embaralhamentoDoSorteio(*s); };
    Programa prog(a);
    TfrmPrincipal *s = prog.frmPrincipal;
    s->show();
    s->FormActivate();
    tornaServidor(s);
    s->btnConectar->click();

    robo::OpcoesPar opcoes;
    opcoes.semente = 11;
    opcoes.esperaMs = 0;
    opcoes.embaralhamento = mesmaOrdem;
    robo::ParRobo r(opcoes);
    QSignalSpy fim(&r, &robo::ParRobo::terminou);
    r.conecta(QHostAddress::LocalHost, s->Servidor->serverPort());
    QVERIFY(QTest::qWaitFor([&] { return s->lblJogador2->text() == QStringLiteral("Computador"); }, 5000));
    QCOMPARE(r.apelidoOponente(), QStringLiteral("Pessoa"));

    int maos = 0;
    int respostas = 0;
    bool trucar = false;
    QTimer mao;
    mao.setInterval(2);
    connect(&mao, &QTimer::timeout, this, [&] {
        if (prog.frmCorta->isVisible())
            QTest::mouseClick(prog.frmCorta->Image[19], Qt::LeftButton);
        // Every third raise of the robot is run from, the others accepted.
        if (prog.frmTruco->isVisible())
            (++respostas % 3 == 0 ? prog.frmTruco->btnCorre : prog.frmTruco->btnVem)->click();
        if (!s->suaCarta1->isEnabled())
            return;
        if (trucar && s->btnTruco->isEnabled()) {
            trucar = false;
            s->btnTruco->click();
            return;
        }
        for (TImage *c : {s->suaCarta1, s->suaCarta2, s->suaCarta3}) {
            if (c->isVisible()) {
                QTest::mouseClick(c, Qt::LeftButton);
                return;
            }
        }
    });
    mao.start();
    for (int i = 0; i < 7; ++i) {
        QVERIFY(QTest::qWaitFor([&] { return s->btnNovoJogo->isEnabled(); }, 5000));
        trucar = i % 3 == 1;
        s->btnNovoJogo->click();
        ++maos;
        QVERIFY2(QTest::qWaitFor([&] { return r.maos() == maos && s->btnNovoJogo->isEnabled(); }, 5000),
                 qPrintable(QStringLiteral("mão %1").arg(maos)));
        QCOMPARE(s->lblPontos1->text(), regras::placar(r.placar()[1]));
        QCOMPARE(s->lblPontos2->text(), regras::placar(r.placar()[0]));
    }
    mao.stop();
    // One chat line of the robot with each of its raises.
    const QStringList linhas = chatRecebido(s->Chat2);
    QVERIFY2(respostas >= 3, qPrintable(QString::number(respostas)));   // one of them run from
    QVERIFY(linhas.size() >= respostas);
    for (const QString &l : linhas)
        QVERIFY2(l.startsWith(QStringLiteral("> ")), qPrintable(l));
    // And a line of the board's own for the end of every hand.
    static const QRegularExpression fimDeMao(QStringLiteral("^Mão [1-7]: "));
    QCOMPARE(momentosAnotados(s->Chat2).filter(fimDeMao).size(), maos);
    // The board leaves: the robot ends its match with a message.
    s->btnDesconectar->click();
    QVERIFY(fim.wait(3000));
    QVERIFY(!fim.first().first().toString().isEmpty());
    QVERIFY(caixas.textos.isEmpty());
}

// The robot deals (--servidor) and the board plays as its client; every
// hand's score is the same on both sides.
void TestRoboJanela::janelaComoClienteDoRobo()
{
    FechaCaixas caixas;
    PastaTeste pasta;
    escreveApelido(pasta, QStringLiteral("Pessoa"));
    robo::OpcoesPar opcoes;
    opcoes.semente = 5;
    opcoes.esperaMs = 10;   // room to read the board's score between hands
    robo::ParRobo r(opcoes);
    QVERIFY(r.escuta(QHostAddress::LocalHost, 0));
    QList<std::array<int, 2>> doRobo;
    connect(&r, &robo::ParRobo::maoEncerrada, this, [&] { doRobo << r.placar(); });

    Programa prog(pasta.ambiente(r.portaEscuta()));
    TfrmPrincipal *c = prog.frmPrincipal;
    c->show();
    c->FormActivate();
    c->txtServidor->setText(QStringLiteral("127.0.0.1"));
    c->btnConectar->click();

    QList<std::array<int, 2>> daJanela;
    std::array<int, 2> anotado{0, 0};
    QTimer mao;
    mao.setInterval(2);
    connect(&mao, &QTimer::timeout, this, [&] {
        // The score changes once per hand; the result caption may be gone
        // again before a tick when the robot deals the next hand at once.
        const std::array<int, 2> placar{regras::lePlacar(c->lblPontos2->text()), regras::lePlacar(c->lblPontos1->text())};
        if (placar != anotado && placar != std::array<int, 2>{0, 0})
            daJanela << placar;
        anotado = placar;
        jogaComoPessoa(prog);
    });
    mao.start();
    QVERIFY(QTest::qWaitFor([&] { return doRobo.size() >= 4 && daJanela.size() >= 4; }, 10000));
    mao.stop();
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(daJanela[i][0], doRobo[i][0]);
        QCOMPARE(daJanela[i][1], doRobo[i][1]);
    }
    c->btnDesconectar->click();
    QVERIFY(caixas.textos.isEmpty());
}

// Commands that cannot apply are ignored; a peer that goes away ends the match.
void TestRoboJanela::lixoDoPeerEhIgnorado()
{
    QTcpServer servidor;
    QVERIFY(servidor.listen(QHostAddress::LocalHost, 0));
    robo::OpcoesPar opcoes;
    opcoes.esperaMs = 0;
    robo::ParRobo r(opcoes);
    QSignalSpy fim(&r, &robo::ParRobo::terminou);
    r.conecta(QHostAddress::LocalHost, servidor.serverPort());
    QVERIFY(servidor.waitForNewConnection(3000));
    QTcpSocket *peer = servidor.nextPendingConnection();
    QVERIFY(recebeAte(*peer, "TrucoBR01;\xFF").contains("TrucoBR01;"));
    peer->write(protocolo::codificaComando(QStringLiteral("TrucoBR01;")));
    QVERIFY(recebeAte(*peer, "Apelido;Computador\xFF").contains("Apelido;Computador"));
    // A nickname ends at a NUL, as on the board.
    peer->write(QByteArrayLiteral("Apelido;Ana\0x\xFF"));
    QVERIFY(QTest::qWaitFor([&] { return r.apelidoOponente() == QStringLiteral("Ana"); }, 3000));
    for (const char *c : {"JogaCarta2;Azap", "Seis;", "AceitoDoze;", "Correu;", "Tombo;Xpto", "suaCarta9;Azap",
                          "SuaVez;", "EncobreCt1;", "CortoBaralho;", "truco;", ""})
        peer->write(protocolo::codificaComando(QString::fromLatin1(c)));
    // A deal with a name not of the deck: the hand starts only with real cards.
    for (const char *c : {"suaCarta1;4zap", "suaCarta2;5zap", "suaCarta3;6zap", "opCarta1;7zap", "opCarta2;Qzap",
                          "opCarta3;Jzap", "Tombo;Kzap", "CortoBaralho;"})
        peer->write(protocolo::codificaComando(QString::fromLatin1(c)));
    // The robot leads: its card and the turn message arrive.
    QByteArray resposta;
    QVERIFY(QTest::qWaitFor([&] {
        resposta += peer->readAll();
        return resposta.contains("JogaCarta") || resposta.contains("Truco;") || resposta.contains("Correu;");
    }, 3000));
    QCOMPARE(fim.count(), 0);
    peer->close();
    QVERIFY(fim.wait(3000));
}

// A turned card whose name is not of the deck is ignored alone: the robot
// keeps the cards dealt before it and plays one of them after the good one.
void TestRoboJanela::viraForaDoBaralho_data()
{
    QTest::addColumn<QString>("vira");
    QTest::newRow("letra a mais") << QStringLiteral("2copasX");
    QTest::newRow("minuscula") << QStringLiteral("kouro");
    QTest::newRow("vazia") << QString();
    QTest::newRow("encoberta") << QStringLiteral("Encobre");
}

void TestRoboJanela::viraForaDoBaralho()
{
    QFETCH(QString, vira);
    QTcpServer servidor;
    QVERIFY(servidor.listen(QHostAddress::LocalHost, 0));
    robo::OpcoesPar opcoes;
    opcoes.esperaMs = 0;
    robo::ParRobo r(opcoes);
    r.conecta(QHostAddress::LocalHost, servidor.serverPort());
    QVERIFY(servidor.waitForNewConnection(3000));
    QTcpSocket *peer = servidor.nextPendingConnection();
    QVERIFY(recebeAte(*peer, "TrucoBR01;\xFF").contains("TrucoBR01;"));
    peer->write(protocolo::codificaComando(QStringLiteral("TrucoBR01;")));
    QVERIFY(recebeAte(*peer, "Apelido;Computador\xFF").contains("Apelido;Computador"));
    // The server cut, so the robot leads.
    const QStringList proprias = {"2copas", "4ouro", "6copas"};
    for (const char *c : {"suaCarta1;2copas", "suaCarta2;4ouro", "suaCarta3;6copas", "opCarta1;Azap", "opCarta2;3espada",
                          "opCarta3;5zap"})
        peer->write(protocolo::codificaComando(QString::fromLatin1(c)));
    peer->write(protocolo::codificaComando(QStringLiteral("Tombo;") + vira));
    peer->write(protocolo::codificaComando(QStringLiteral("Tombo;Kouro")));
    peer->write(protocolo::codificaComando(QStringLiteral("CortoBaralho;")));
    // Its raises are taken, until its first card comes.
    static const QRegularExpression jogada(QStringLiteral("JogaCarta([123]);([^\xFF]*)\xFF"));
    QByteArray resposta;
    QRegularExpressionMatch m;
    QVERIFY(QTest::qWaitFor([&] {
        const QByteArray novo = peer->readAll();
        resposta += novo;
        for (const char *aposta : {"Truco;\xFF", "Seis;\xFF", "Nove;\xFF", "Doze;\xFF"})
            if (novo.contains(aposta))
                peer->write(protocolo::codificaComando(QStringLiteral("Aceito") + QString::fromLatin1(aposta).chopped(1)));
        m = jogada.match(QString::fromLatin1(resposta));
        return m.hasMatch() || resposta.contains("Correu;");
    }, 3000));
    QVERIFY2(m.hasMatch(), resposta.constData());
    QCOMPARE(m.captured(2), proprias[m.captured(1).toInt() - 1]);
}

// A card and the turn message after it are two small writes: the robot's
// socket sends each at once, as client and as server.
void TestRoboJanela::semAtrasoDeNagle_data()
{
    QTest::addColumn<bool>("roboServidor");
    QTest::newRow("robô cliente") << false;
    QTest::newRow("robô servidor") << true;
}

void TestRoboJanela::semAtrasoDeNagle()
{
    QFETCH(bool, roboServidor);
    robo::OpcoesPar opcoes;
    opcoes.esperaMs = 0;
    robo::ParRobo r(opcoes);
    QTcpServer servidor;
    QTcpSocket cliente;
    QTcpSocket *peer = &cliente;
    if (roboServidor) {
        QVERIFY(r.escuta(QHostAddress::LocalHost, 0));
        cliente.connectToHost(QHostAddress::LocalHost, r.portaEscuta());
        QVERIFY(cliente.waitForConnected(3000));
    } else {
        QVERIFY(servidor.listen(QHostAddress::LocalHost, 0));
        r.conecta(QHostAddress::LocalHost, servidor.serverPort());
        QVERIFY(servidor.waitForNewConnection(3000));
        peer = servidor.nextPendingConnection();
    }
    QVERIFY(recebeAte(*peer, "TrucoBR01;\xFF").contains("TrucoBR01;"));
    auto *s = r.findChild<QTcpSocket *>();
    QVERIFY(s);
    QCOMPARE(s->state(), QAbstractSocket::ConnectedState);
    QCOMPARE(s->socketOption(QAbstractSocket::LowDelayOption).toInt(), 1);
}

// "Jogar contra o Computador" after "Servidor?": the board serves on
// 127.0.0.1 on a free port, even when its usual port is taken.
void TestRoboJanela::itemDoMenu()
{
    FechaCaixas caixas;
    QTcpServer ocupante;
    QVERIFY(ocupante.listen(QHostAddress::AnyIPv4));
    PastaTeste pasta;
    Programa prog(pasta.ambiente(ocupante.serverPort()));
    TfrmPrincipal *s = prog.frmPrincipal;
    s->show();
    s->FormActivate();

    const QList<QAction *> itens = s->Arquivo1->actions();
    QCOMPARE(itens.indexOf(s->Computador1), itens.indexOf(s->Servidor1) + 1);
    QCOMPARE(s->Computador1->text(), QStringLiteral("Jogar contra o &Computador"));

    s->Computador1->trigger();
    QVERIFY(QTest::qWaitFor([&] { return s->SB->texto(0) == QStringLiteral("Conectado... Ok!")
                                         && s->lblJogador2->text() == QStringLiteral("Computador (Médio)"); }, 5000));
    QCOMPARE(s->SB->texto(1), QStringLiteral("Servidor"));
    QCOMPARE(s->Servidor->serverAddress(), QHostAddress(QHostAddress::LocalHost));
    QVERIFY(s->Servidor->serverPort() != ocupante.serverPort());
    QVERIFY(s->btnNovoJogo->isEnabled());

    s->btnDesconectar->click();
    QCOMPARE(s->SB->texto(0), QStringLiteral("Desconectado..."));
    QVERIFY(!s->Servidor->isListening());
    QVERIFY(caixas.textos.isEmpty());
}

// The menu item opens the levels; the one chosen is remembered in the
// settings, written only then, and the robot plays at it.
void TestRoboJanela::niveisDoMenu()
{
    FechaCaixas caixas;
    PastaTeste pasta;
    const QString ini = pasta.caminho(QStringLiteral("Truco.ini"));
    const auto nivelNoIni = [&] {
        QFile f(ini);
        if (!f.open(QIODevice::ReadOnly))
            return QString();
        for (const QString &linha : QString::fromLatin1(f.readAll()).split(QLatin1Char('\n')))
            if (linha.startsWith(QLatin1String("NivelComputador=")))
                return linha.mid(16).trimmed();
        return QString();
    };
    const auto joga = [&](Programa &prog, QAction *item, robo::NivelRobo esperado) {
        TfrmPrincipal *s = prog.frmPrincipal;
        item->trigger();
        // The name says the level.
        const QString nome = QStringLiteral("Computador (%1)").arg(robo::nomeDoNivel(esperado));
        QVERIFY(QTest::qWaitFor([&] { return s->lblJogador2->text() == nome; }, 5000));
        auto *r = s->findChild<robo::ParRobo *>();
        QVERIFY(r);
        QCOMPARE(r->nivel(), esperado);
        s->btnDesconectar->click();
        QVERIFY(!s->Servidor->isListening());
    };
    {
        Programa prog(pasta.ambiente());
        TfrmPrincipal *s = prog.frmPrincipal;
        s->show();
        s->FormActivate();
        QMenu *m = s->Computador1->menu();
        QVERIFY(m);
        QStringList textos;
        for (QAction *a : m->actions())
            textos << a->text();
        QCOMPARE(textos, (QStringList{QStringLiteral("Fácil"), QStringLiteral("Médio"), QStringLiteral("Difícil")}));
        // Never chosen: Médio, and nothing written.
        joga(prog, s->Computador1, robo::NivelRobo::Medio);
        QCOMPARE(nivelNoIni(), QString());
        joga(prog, m->actions().at(2), robo::NivelRobo::Dificil);
        QCOMPARE(nivelNoIni(), QStringLiteral("Dificil"));
        joga(prog, m->actions().at(0), robo::NivelRobo::Facil);
        QCOMPARE(nivelNoIni(), QStringLiteral("Facil"));
    }
    // The next start plays at the level chosen last, and marks it.
    Programa prog(pasta.ambiente());
    TfrmPrincipal *s = prog.frmPrincipal;
    s->show();
    s->FormActivate();
    joga(prog, s->Computador1, robo::NivelRobo::Facil);
    QMenu *m = s->Computador1->menu();
    emit m->aboutToShow();
    QVERIFY(m->actions().at(0)->isChecked());
    QVERIFY(!m->actions().at(2)->isChecked());
    QVERIFY(caixas.textos.isEmpty());
}

// The connection to the robot drops in the middle of hands; each time the two
// get back to the match, and every hand's score is the same on both sides.
void TestRoboJanela::quedaNoMeioDaMao_data()
{
    QTest::addColumn<bool>("roboServidor");
    QTest::newRow("robô cliente") << false;
    QTest::newRow("robô servidor") << true;
}

void TestRoboJanela::quedaNoMeioDaMao()
{
    QFETCH(bool, roboServidor);
    FechaCaixas caixas;
    PastaTeste pasta;
    escreveApelido(pasta, QStringLiteral("Pessoa"));
    robo::OpcoesPar opcoes;
    opcoes.semente = 7;
    opcoes.esperaMs = 20;
    opcoes.rediscaMs = 20;
    robo::ParRobo r(opcoes);
    Ambiente a = pasta.ambiente();
    a.rediscaMs = 20;
    if (roboServidor) {
        QVERIFY(r.escuta(QHostAddress::LocalHost, 0));
        a.porta = r.portaEscuta();
    }
    Programa prog(a);
    TfrmPrincipal *f = prog.frmPrincipal;
    f->show();
    f->FormActivate();
    if (roboServidor) {
        f->txtServidor->setText(QStringLiteral("127.0.0.1"));
        f->btnConectar->click();
    } else {
        tornaServidor(f);
        f->btnConectar->click();
        r.conecta(QHostAddress::LocalHost, f->Servidor->serverPort());
    }
    const QString ok = QStringLiteral("Conectado... Ok!");

    int esperas = 0;
    bool esperando = false;
    QTimer mao;
    mao.setInterval(2);
    connect(&mao, &QTimer::timeout, this, [&] {
        const bool agora = f->SB->texto(0).startsWith(QStringLiteral("Conexão perdida. Aguardando o adversário..."));
        esperas += agora && !esperando;
        esperando = agora;
        jogaComoPessoa(prog);
    });
    mao.start();
    // Identified, and the match has its id; the line is up, so the peer has it too.
    QVERIFY(QTest::qWaitFor([&] {
        return f->SB->texto(0) == ok && !EspiaPrincipal{*f}.idPartida().isEmpty() && !EspiaPrincipal{*f}.codigoPrivado().isEmpty();
    }, 5000));
    const auto derruba = [&] {
        QTcpSocket *s = roboServidor ? f->Client : EspiaPrincipal{*f}.conexoes().value(0);
        if (s)
            s->abort();
    };
    for (int i = 0; i < 6; ++i) {
        const int maos = r.maos();
        if (!roboServidor) {
            QVERIFY(QTest::qWaitFor([&] { return f->btnNovoJogo->isEnabled() && f->SB->texto(0) == ok; }, 5000));
            f->btnNovoJogo->click();
        }
        QTimer::singleShot(5 + 15 * i, this, derruba);
        QVERIFY2(QTest::qWaitFor([&] { return r.maos() > maos && f->SB->texto(0) == ok && !f->suaCarta1->isEnabled(); }, 10000),
                 qPrintable(QStringLiteral("mão %1: %2").arg(i).arg(f->SB->texto(0))));
        QVERIFY(QTest::qWaitFor([&] {
            return f->lblPontos1->text() == regras::placar(r.placar()[1]) && f->lblPontos2->text() == regras::placar(r.placar()[0]);
        }, 2000) || r.maos() > maos + 1);
    }
    mao.stop();
    QVERIFY2(esperas >= 3, qPrintable(QString::number(esperas)));
    QVERIFY(caixas.textos.isEmpty());
}

// While a person is at the table the levels cannot be picked: nothing is
// started and nothing is saved. Once the person has gone, the robot takes
// the seat. Against that person's copy the code of the private line shows.
void TestRoboJanela::menuDuranteUmaPartida()
{
    FechaCaixas caixas;
    PastaTeste pasta;
    const QString ini = pasta.caminho(QStringLiteral("Truco.ini"));
    Programa prog(pasta.ambiente());
    TfrmPrincipal *f = prog.frmPrincipal;
    f->show();
    f->FormActivate();
    QVERIFY(f->Computador1->isEnabled());
    tornaServidor(f);
    f->btnConectar->click();
    QVERIFY(f->Servidor->isListening());
    QVERIFY(!f->Computador1->isEnabled());

    robo::OpcoesPar opcoes;
    opcoes.esperaMs = 0;
    opcoes.apelido = QStringLiteral("Pessoa");
    auto pessoa = std::make_unique<robo::ParRobo>(opcoes);
    pessoa->conecta(QHostAddress::LocalHost, f->Servidor->serverPort());
    QVERIFY(QTest::qWaitFor([&] { return f->lblJogador2->text() == QStringLiteral("Pessoa")
                                         && !EspiaPrincipal{*f}.codigoPrivado().isEmpty(); }, 5000));
    QVERIFY(QTest::qWaitFor([&] { return f->lblProtecao->isVisible(); }, 2000));
    QVERIFY(f->lblProtecao->text().endsWith(EspiaPrincipal{*f}.codigoPrivado()));
    QVERIFY(!f->Computador1->isEnabled());
    for (QAction *nivel : f->Computador1->menu()->actions())
        nivel->trigger();
    f->Computador1->trigger();
    QTest::qWait(50);
    QCOMPARE(f->lblJogador2->text(), QStringLiteral("Pessoa"));
    QVERIFY(!f->findChild<robo::ParRobo *>());
    QFile arquivo(ini);
    QVERIFY(!arquivo.open(QIODevice::ReadOnly) || !arquivo.readAll().contains("NivelComputador"));
    arquivo.close();

    // The person leaves on purpose; the board still serves, and the robot may come.
    pessoa->sai();
    QVERIFY2(QTest::qWaitFor([&] { return f->SB->texto(0) == QStringLiteral("Aguardando Conexão..."); }, 5000), qPrintable(f->SB->texto(0)));
    QVERIFY(f->Servidor->isListening());
    QVERIFY(f->Computador1->isEnabled());
    f->Computador1->trigger();
    QVERIFY(QTest::qWaitFor([&] { return f->lblJogador2->text() == QStringLiteral("Computador (Médio)"); }, 5000));
    QCOMPARE(f->Servidor->serverAddress(), QHostAddress(QHostAddress::LocalHost));
    QVERIFY(!f->Computador1->isEnabled());
    f->btnDesconectar->click();
    QVERIFY(f->Computador1->isEnabled());
    QVERIFY(caixas.textos.isEmpty());
}

// Against the robot of this same copy no code shows: not on the padlock, not
// in the title, not in the memos; the opponent's name carries the level.
void TestRoboJanela::roboSemCodigo()
{
    FechaCaixas caixas;
    PastaTeste pasta;
    Programa prog(pasta.ambiente());
    TfrmPrincipal *f = prog.frmPrincipal;
    f->show();
    f->FormActivate();
    f->Computador1->menu()->actions().at(2)->trigger();
    QVERIFY(QTest::qWaitFor([&] { return f->lblJogador2->text() == QStringLiteral("Computador (Difícil)")
                                         && !EspiaPrincipal{*f}.codigoPrivado().isEmpty(); }, 5000));
    const QString codigo = EspiaPrincipal{*f}.codigoPrivado();
    // The mark would show right after the line is up.
    QTest::qWait(100);
    QVERIFY(!f->lblProtecao->isVisible());
    QCOMPARE(f->windowTitle(), TfrmPrincipal::Titulo);
    for (const QPlainTextEdit *memo : f->findChildren<QPlainTextEdit *>())
        QVERIFY2(!memo->toPlainText().contains(codigo), qPrintable(memo->objectName()));
    QVERIFY(caixas.textos.isEmpty());
}

QTEST_MAIN(TestRoboJanela)
#include "tst_robo_janela.moc"
