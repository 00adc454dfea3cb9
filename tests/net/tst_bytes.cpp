// The bytes on the wire, seen by a raw socket peer of a copy of the game.
#include "apoio/caixas.h"
#include "apoio/espia.h"
#include "apoio/pasta.h"
#include "apoio/rede.h"
#include "app/programa.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>

namespace {
const QByteArray FF("\xFF", 1);
const QByteArray Identificacao = QByteArray("TrucoBR01;") + FF;
} // namespace

class TstBytes : public QObject
{
    Q_OBJECT

    std::unique_ptr<PastaTeste> pasta;
    std::unique_ptr<Programa> prog;
    TfrmPrincipal *f = nullptr;
    std::unique_ptr<FechaCaixas> caixas;
    quint16 porta = 0;

    // The copy listens as server; `peer` connects and identifies itself.
    void servidorComPeer(QTcpSocket &peer, bool identifica = true)
    {
        tornaServidor(f);
        f->btnConectar->click();
        peer.connectToHost(QHostAddress::LocalHost, porta);
        QVERIFY(peer.waitForConnected(3000));
        QCOMPARE(recebeAte(peer, Identificacao), Identificacao);
        if (identifica) {
            peer.write(Identificacao);
            const QByteArray esperado = QByteArray("Perso;1") + FF + "Apelido;Jogador1" + FF;
            QCOMPARE(recebeAte(peer, esperado), esperado);
            QCOMPARE(f->SB->texto(0), QStringLiteral("Conectado... Ok!"));
        }
    }

private slots:
    void init()
    {
        caixas = std::make_unique<FechaCaixas>();
        pasta = std::make_unique<PastaTeste>();
        porta = portaLivre();
        prog = std::make_unique<Programa>(pasta->ambiente(porta));
        f = prog->frmPrincipal;
        f->FormActivate();
    }
    void cleanup()
    {
        prog.reset();
        pasta.reset();
        caixas.reset();
    }

    void clienteSeIdentificaEPrefixaChat()
    {
        QTcpServer peer;
        QVERIFY(peer.listen(QHostAddress::LocalHost, porta));
        f->btnConectar->click();
        QVERIFY(peer.waitForNewConnection(3000));
        QTcpSocket *s = peer.nextPendingConnection();
        QCOMPARE(recebeAte(*s, Identificacao), Identificacao);
        QCOMPARE(f->SB->texto(0), QStringLiteral("Conectado...(Aguardando Identificação)"));
        // Identification word followed by anything still counts.
        s->write(QByteArray("TrucoBR01xyz") + FF);
        const QByteArray ident = QByteArray("Perso;1") + FF + "Apelido;Jogador1" + FF;
        QCOMPARE(recebeAte(*s, ident), ident);
        QVERIFY(!f->btnNovoJogo->isEnabled());
        f->txtChat->setText(QStringLiteral("olá ÿ € ☺"));
        QTest::keyClick(f->txtChat, Qt::Key_Return);
        const QByteArray chat = QByteArray("Chat1;> ol\xE1  \x80 ?") + FF;
        QCOMPARE(recebeAte(*s, chat), chat);
        QCOMPARE(f->Chat1->toPlainText(), QStringLiteral("> olá ÿ € ☺"));
    }

    void enquadramento_data()
    {
        QTest::addColumn<QList<QByteArray>>("escritas");
        QTest::addColumn<QString>("chat2");
        QTest::newRow("CR removido, LF fica") << QList<QByteArray>{QByteArray("Chat1;o\ri\r\nx") + FF} << "oi\nx";
        QTest::newRow("partido em duas escritas")
            << QList<QByteArray>{"Chat1;me", QByteArray("io") + FF} << "meio";
        QTest::newRow("partido no terminador")
            << QList<QByteArray>{"Chat1;a", FF + QByteArray("Chat1;b") + FF} << "a\nb";
        QTest::newRow("desconhecidos ignorados")
            << QList<QByteArray>{QByteArray("Bogus;") + FF + "Seis;x" + FF + "truco;" + FF + "suaCarta1;Azap" + FF
                                 + "Tombo;Kouro" + FF + "Chat1;ok" + FF}
            << "ok";
        QTest::newRow("perso invalido nao para a leitura")
            << QList<QByteArray>{QByteArray("Perso;abc") + FF + "Perso;9" + FF + "Chat1;depois" + FF} << "depois";
        QTest::newRow("acento em windows-1252") << QList<QByteArray>{QByteArray("Chat1;ma\xE7\xE3") + FF} << "maçã";
    }
    void enquadramento()
    {
        QFETCH(QList<QByteArray>, escritas);
        QFETCH(QString, chat2);
        QTcpSocket peer;
        servidorComPeer(peer);
        const QImage antes = f->Cara2->picture().toImage();
        for (const QByteArray &e : escritas) {
            peer.write(e);
            peer.flush();
            QTest::qWait(30);
        }
        QTRY_COMPARE(f->Chat2->toPlainText(), chat2);
        QCOMPARE(f->Cara2->picture().toImage(), antes);
        QCOMPARE(f->SB->texto(0), QStringLiteral("Conectado... Ok!"));
        QVERIFY(caixas->textos.isEmpty());
    }

    void cinquentaComandosNumaEscrita()
    {
        QTcpSocket peer;
        servidorComPeer(peer);
        QByteArray tudo;
        QStringList esperado;
        for (int i = 0; i < 50; ++i) {
            tudo += "Chat1;linha " + QByteArray::number(i) + FF;
            esperado << QStringLiteral("linha %1").arg(i);
        }
        peer.write(tudo);
        QTRY_COMPARE(f->Chat2->toPlainText(), esperado.join(QLatin1Char('\n')));
    }

    void retratoEApelidoDoPeer()
    {
        QTcpSocket peer;
        servidorComPeer(peer);
        peer.write(QByteArray("Perso;8") + FF + "Apelido;Z\xE9" + FF);
        QTRY_COMPARE(f->Cara2->picture().toImage(), f->Perso[7]->picture().toImage());
        QTRY_COMPARE(f->lblJogador2->text(), QStringLiteral("Zé"));
        peer.write(QByteArray("Perso;0") + FF + "Apelido;Jogador1" + FF);
        QTRY_COMPARE(f->lblJogador2->text(), QStringLiteral("Jogador1_"));
        QCOMPARE(f->Cara2->picture().toImage(), f->Perso[7]->picture().toImage());
    }

    void ffSaiDoChat()
    {
        QTcpSocket peer;
        servidorComPeer(peer);
        f->txtChat->setText(QStringLiteral("aÿb"));
        QTest::keyClick(f->txtChat, Qt::Key_Return);
        const QByteArray esperado = QByteArray("Chat1;ab") + FF;
        QCOMPARE(recebeAte(peer, esperado), esperado);
    }

    void identificacaoErradaDerrubaConexao()
    {
        QTcpSocket peer;
        servidorComPeer(peer, false);
        peer.write(QByteArray("TrucoBR0") + FF + "Chat1;x" + FF);
        QTRY_COMPARE(peer.state(), QAbstractSocket::UnconnectedState);
        QTRY_COMPARE(f->SB->texto(0), QStringLiteral("Desconectado..."));
        QVERIFY(!f->Servidor->isListening());
        QVERIFY(f->Chat2->toPlainText().isEmpty());
        QVERIFY(f->btnConectar->isEnabled());
    }

    void segundoClienteRecusado()
    {
        QTcpSocket peer;
        servidorComPeer(peer);
        QTcpSocket intruso;
        intruso.connectToHost(QHostAddress::LocalHost, porta);
        QVERIFY(intruso.waitForConnected(3000));
        QTRY_COMPARE(intruso.state(), QAbstractSocket::UnconnectedState);
        QVERIFY(!intruso.readAll().contains("TrucoBR01"));
        // The game in progress goes on untouched.
        QCOMPARE(f->SB->texto(0), QStringLiteral("Conectado... Ok!"));
        peer.write(QByteArray("Chat1;sigo aqui") + FF);
        QTRY_COMPARE(f->Chat2->toPlainText(), QStringLiteral("sigo aqui"));
    }

    void erroNaConexaoDoClienteLiberaAVaga()
    {
        QTcpSocket peer;
        servidorComPeer(peer);
        EspiaPrincipal e{*f};
        QCOMPARE(e.conexoes().size(), 1);
        f->ServidorClientError(e.conexoes()[0], QAbstractSocket::NetworkError);
        QCOMPARE(caixas->textos.size(), 1);
        QCOMPARE(f->SB->texto(0), QStringLiteral("Erro de Conexão ao Cliente..."));
        QVERIFY(f->btnConectar->isEnabled() && !f->btnDesconectar->isEnabled() && f->Servidor1->isEnabled());
        QVERIFY(f->Servidor->isListening());
        QVERIFY(e.conexoes().isEmpty());
        // Connect changes nothing on the socket while it still listens.
        f->btnConectar->click();
        QCOMPARE(f->SB->texto(0), QStringLiteral("Erro de Conexão ao Cliente..."));
        // The next client is served.
        QTcpSocket outro;
        outro.connectToHost(QHostAddress::LocalHost, porta);
        QVERIFY(outro.waitForConnected(3000));
        QCOMPARE(recebeAte(outro, Identificacao), Identificacao);
        outro.write(Identificacao);
        QTRY_COMPARE(f->SB->texto(0), QStringLiteral("Conectado... Ok!"));
    }

    void caudaGiganteDescartada()
    {
        QTcpSocket peer;
        servidorComPeer(peer);
        peer.write(QByteArray("Chat1;") + QByteArray(70 * 1024, 'x'));
        peer.write(FF + QByteArray("Chat1;curta") + FF);
        QTRY_COMPARE(f->Chat2->toPlainText(), QStringLiteral("curta"));
    }
};

QTEST_MAIN(TstBytes)
#include "tst_bytes.moc"
