// The private line between two copies of ours: both boards show the same
// code, nothing of the game crosses in clear, and a message changed,
// repeated, reordered, dropped or cut on the way ends the connection with a
// message instead of a wrong game; one cut short is never handled. A copy without it plays in clear.
#include "apoio/espia.h"
#include "apoio/partida.h"

#include <QAction>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QtEndian>

namespace {
const QString Marca = QStringLiteral(" — Partida protegida · código ");
const QStringList Roteiro{"3copas", "4copas", "3espada", "4espada", "Kouro", "2ouro", "Qzap"};

// Between the client and the server: passes every byte on and keeps them;
// once the client's line is sealed it can tamper with its next record.
class Ponte : public QObject
{
public:
    enum class Truque { Nenhum, Troca, Repete, Reordena, Omite, Corta };

    QByteArray doCliente, doServidor;
    Truque truque = Truque::Nenhum;

    bool abre(quint16 portaServidor)
    {
        FPorta = portaServidor;
        connect(&FOuvinte, &QTcpServer::newConnection, this, [this] {
            FC = FOuvinte.nextPendingConnection();
            FS = new QTcpSocket(this);
            connect(FS, &QTcpSocket::readyRead, this, [this] {
                const QByteArray b = FS->readAll();
                doServidor += b;
                FC->write(b);
            });
            connect(FC, &QTcpSocket::readyRead, this, [this] { passaCliente(FC->readAll()); });
            connect(FC, &QTcpSocket::disconnected, this, [this] { FS->disconnectFromHost(); });
            connect(FS, &QTcpSocket::disconnected, this, [this] { FC->disconnectFromHost(); });
            FS->connectToHost(QHostAddress::LocalHost, FPorta);
            FS->waitForConnected(3000);
        });
        return FOuvinte.listen(QHostAddress::LocalHost, 0);
    }
    quint16 porta() const { return FOuvinte.serverPort(); }
    ~Ponte() override
    {
        for (QTcpSocket *s : {FC.data(), FS.data()})
            if (s)
                s->disconnect(this);
    }

private:
    // Clear up to the client's key line; then the header, then records.
    void passaCliente(const QByteArray &b)
    {
        doCliente += b;
        FPendente += b;
        if (!FSelado) {
            const qsizetype i = FPendente.indexOf("Privado;chave;");
            const qsizetype fim = i < 0 ? -1 : FPendente.indexOf('\xFF', i);
            if (fim < 0) {
                if (i < 0) {
                    FS->write(FPendente);
                    FPendente.clear();
                }
                return;
            }
            FS->write(FPendente.left(fim + 1));
            FPendente.remove(0, fim + 1);
            FSelado = true;
        }
        if (FCabecalho > 0) {
            const qsizetype n = std::min(FCabecalho, FPendente.size());
            FS->write(FPendente.left(n));
            FPendente.remove(0, n);
            FCabecalho -= n;
        }
        while (FPendente.size() >= 4) {
            const qsizetype n = 4 + qFromBigEndian<quint32>(FPendente.constData());
            if (FPendente.size() < n)
                return;
            QByteArray registro = FPendente.left(n);
            FPendente.remove(0, n);
            passaRegistro(registro);
        }
    }

    void passaRegistro(QByteArray registro)
    {
        switch (std::exchange(truque, Truque::Nenhum)) {
        case Truque::Nenhum:
            if (!FGuardado.isEmpty()) {
                FS->write(registro);
                registro = std::exchange(FGuardado, {});
            }
            break;
        case Truque::Troca:
            registro[registro.size() / 2] = char(registro[registro.size() / 2] ^ 0x01);
            break;
        case Truque::Repete:
            FS->write(registro);
            break;
        case Truque::Reordena:
            FGuardado = registro;
            return;
        case Truque::Omite:
            return;
        case Truque::Corta:
            FS->write(registro.left(registro.size() / 2));
            FS->flush();
            FS->disconnectFromHost();
            return;
        }
        FS->write(registro);
    }

    QTcpServer FOuvinte;
    QPointer<QTcpSocket> FC, FS;
    quint16 FPorta = 0;
    bool FSelado = false;
    qsizetype FCabecalho = 24;
    QByteArray FPendente, FGuardado;
};

QString codigo(TfrmPrincipal *f)
{
    const QString t = f->windowTitle();
    const qsizetype i = t.indexOf(Marca);
    return i < 0 ? QString() : t.mid(i + Marca.size());
}

void conversa(TfrmPrincipal *f, const QString &texto)
{
    f->txtChat->setText(texto);
    QTest::keyClick(f->txtChat, Qt::Key_Return);
}

bool conectaPelaPonte(Partida &p, Ponte &ponte)
{
    tornaServidor(p.s);
    p.s->btnConectar->click();
    if (!ponte.abre(p.s->Servidor->serverPort()))
        return false;
    apontaPara(p.c, ponte.porta());
    p.c->txtServidor->setText(QStringLiteral("127.0.0.1"));
    p.c->btnConectar->click();
    const QString ok = QStringLiteral("Conectado... Ok!");
    return espera([&] { return p.s->SB->texto(0) == ok && p.c->SB->texto(0) == ok; }, 5000);
}
} // namespace

class TstPrivada : public QObject
{
    Q_OBJECT

private slots:
    // Both boards show the mark and the same code; a new connection has a new one.
    void mesmoCodigo()
    {
        Partida p;
        QVERIFY(p.conecta());
        QVERIFY(espera([&] { return !codigo(p.s).isEmpty() && !codigo(p.c).isEmpty(); }));
        QCOMPARE(codigo(p.s), codigo(p.c));
        QVERIFY(QRegularExpression(QStringLiteral("^[0-9]{3} [0-9]{3} [0-9]{3}$")).match(codigo(p.s)).hasMatch());
        const QString primeiro = codigo(p.s);
        QVERIFY(p.novaMao(Roteiro));
        conversa(p.c, QStringLiteral("oi"));
        QVERIFY(espera([&] { return p.s->Chat2->toPlainText().contains(QStringLiteral("oi")); }));

        p.c->btnDesconectar->click();
        QVERIFY(espera([&] { return p.s->windowTitle() == TfrmPrincipal::Titulo; }));
        QCOMPARE(p.c->windowTitle(), TfrmPrincipal::Titulo);
        QVERIFY(conectaCliente(p.s, p.c));
        QVERIFY(espera([&] { return !codigo(p.s).isEmpty() && codigo(p.s) == codigo(p.c); }));
        QVERIFY(codigo(p.s) != primeiro);
    }

    // A raw peer that names the line and sends a key that cannot be used.
    void chaveInvalida_data()
    {
        QTest::addColumn<QByteArray>("chave");
        QTest::newRow("curta") << QByteArray(62, 'a');
        QTest::newRow("maiusculas") << QByteArray(64, 'A');
        QTest::newRow("ponto nulo") << QByteArray(64, '0');
    }
    void chaveInvalida()
    {
        QFETCH(QByteArray, chave);
        FechaCaixas caixas;
        PastaTeste pasta;
        Programa prog(pasta.ambiente());
        TfrmPrincipal *f = prog.frmPrincipal;
        f->show();
        f->FormActivate();
        QTcpSocket peer;
        QVERIFY(peerIdentificado(f, peer));
        peer.write(QByteArray("Extensoes;retoma,privado\xFF") + "Privado;chave;" + chave + "\xFF");
        QVERIFY(espera([&] {
            return caixas.textos.contains(QStringLiteral("O adversário enviou uma chave inválida para a linha privada."));
        }));
        QVERIFY(espera([&] { return f->SB->texto(0) == QStringLiteral("Aguardando Conexão..."); }));
        QCOMPARE(f->windowTitle(), TfrmPrincipal::Titulo);
    }

    // The robot of the menu speaks it too.
    void robo()
    {
        FechaCaixas caixas;
        PastaTeste pasta;
        Programa prog(pasta.ambiente());
        TfrmPrincipal *s = prog.frmPrincipal;
        s->show();
        s->FormActivate();
        s->Computador1->trigger();
        QVERIFY(espera([&] { return s->lblJogador2->text() == QStringLiteral("Computador"); }, 5000));
        QVERIFY(espera([&] { return !codigo(s).isEmpty(); }));
        s->btnDesconectar->click();
        QCOMPARE(s->windowTitle(), TfrmPrincipal::Titulo);
    }

    // A copy without the line (either side): the game in clear, no mark.
    void semLinha_data()
    {
        QTest::addColumn<bool>("servidorSem");
        QTest::newRow("servidor sem") << true;
        QTest::newRow("cliente sem") << false;
    }
    void semLinha()
    {
        QFETCH(bool, servidorSem);
        Partida p(QStringLiteral("Servo"), QStringLiteral("Cli"), 0,
                  [&](Ambiente &a, bool servidor) {
                      a.privado = servidor != servidorSem;
                      // The cards in clear show that the match goes on without the line.
                      a.justo = false;
                  });
        Ponte ponte;
        QVERIFY(conectaPelaPonte(p, ponte));
        QVERIFY(p.novaMao(Roteiro));
        QVERIFY(espera([&] { return ponte.doServidor.contains("suaCarta1;"); }));
        QVERIFY(!ponte.doServidor.contains("Privado;") && !ponte.doCliente.contains("Privado;"));
        QCOMPARE(p.s->windowTitle(), TfrmPrincipal::Titulo);
        QCOMPARE(p.c->windowTitle(), TfrmPrincipal::Titulo);
    }

    // On the bytes: after the key lines, no command, card or chat in clear.
    void nadaEmClaro()
    {
        Partida p;
        Ponte ponte;
        QVERIFY(conectaPelaPonte(p, ponte));
        QVERIFY(espera([&] { return !codigo(p.c).isEmpty(); }));
        QVERIFY(p.novaMao(Roteiro));
        conversa(p.c, QStringLiteral("segredo do cliente"));
        conversa(p.s, QStringLiteral("segredo do servidor"));
        QVERIFY(espera([&] { return p.s->Chat2->toPlainText().contains(QStringLiteral("segredo do cliente"))
                                    && p.c->Chat2->toPlainText().contains(QStringLiteral("segredo do servidor")); }));
        for (const QByteArray *b : {&ponte.doServidor, &ponte.doCliente}) {
            const qsizetype i = b->indexOf("Privado;chave;");
            QVERIFY(i >= 0);
            const QByteArray selado = b->mid(b->indexOf('\xFF', i) + 1);
            QVERIFY(selado.size() > 100);
            for (const char *claro : {"Carta", "Tombo", "Chat1", "segredo", "copas", "espada", "ouro", "zap", "Retoma"})
                QVERIFY2(!selado.contains(claro), claro);
        }
        // The match's secret too.
        QVERIFY(!ponte.doServidor.contains("Retoma;partida;"));
    }

    // A record of the client's changed, repeated, reordered, dropped or cut:
    // the server says so and drops the connection for good.
    void adulterado_data()
    {
        QTest::addColumn<int>("truque");
        QTest::addColumn<QString>("mensagem");
        const QString naoConfere = QStringLiteral("Uma mensagem da linha privada não confere");
        QTest::newRow("byte trocado") << int(Ponte::Truque::Troca) << naoConfere;
        QTest::newRow("repetida") << int(Ponte::Truque::Repete) << naoConfere;
        QTest::newRow("fora de ordem") << int(Ponte::Truque::Reordena) << naoConfere;
        QTest::newRow("omitida") << int(Ponte::Truque::Omite) << naoConfere;
        // A cut is a drop: the half message is never handled, the seat is kept.
        QTest::newRow("cortada") << int(Ponte::Truque::Corta) << QString();
    }
    void adulterado()
    {
        QFETCH(int, truque);
        QFETCH(QString, mensagem);
        Partida p;
        Ponte ponte;
        QVERIFY(conectaPelaPonte(p, ponte));
        QVERIFY(espera([&] { return !codigo(p.s).isEmpty(); }));
        QVERIFY(p.novaMao(Roteiro));
        ponte.truque = Ponte::Truque(truque);
        conversa(p.c, QStringLiteral("um"));
        conversa(p.c, QStringLiteral("dois"));
        if (mensagem.isEmpty()) {
            QVERIFY(espera([&] { return p.s->SB->texto(0).startsWith(QStringLiteral("Conexão perdida.")); }));
            QVERIFY(!p.s->Chat2->toPlainText().contains(QStringLiteral("um")));
            QVERIFY(p.caixas->textos.isEmpty());
            return;
        }
        QVERIFY(espera([&] {
            return std::any_of(p.caixas->textos.begin(), p.caixas->textos.end(),
                               [&](const QString &t) { return t.startsWith(mensagem); });
        }));
        QVERIFY(espera([&] { return p.s->SB->texto(0) == QStringLiteral("Aguardando Conexão..."); }));
        QVERIFY(!p.s->Chat2->toPlainText().contains(QStringLiteral("dois")));
        QCOMPARE(p.s->windowTitle(), TfrmPrincipal::Titulo);
    }
};

QTEST_MAIN(TstPrivada)
#include "tst_privada.moc"
