// Portraits: the own arrows, what they write and send, and the opponent's
// portrait from "Perso;" as a raw peer sends it over 127.0.0.1.
#include "apoio/arquivos.h"
#include "apoio/caixas.h"
#include "apoio/pasta.h"
#include "apoio/rede.h"
#include "app/programa.h"

#include <QFile>
#include <QPlainTextEdit>
#include <QToolButton>

namespace {
const QByteArray FF("\xFF", 1);

} // namespace

class TstRetratos : public QObject
{
    Q_OBJECT

    std::unique_ptr<FechaCaixas> caixas;
    std::unique_ptr<PastaTeste> pasta;
    std::unique_ptr<Programa> prog;
    TfrmPrincipal *f = nullptr;

    QImage figura(const TImage *i) const { return i->picture().toImage(); }
    QString ini() const { return pasta->caminho(QStringLiteral("Truco.ini")); }

    // The board listens as server; `peer` connects and both identify.
    void conectaPeer(QTcpSocket &peer)
    {
        QVERIFY(peerIdentificado(f, peer));
    }

    // Presses the upper arrow; the bytes the peer then gets, up to `esperado`.
    QByteArray sobe(QTcpSocket &peer, const QByteArray &esperado, int ms = 3000)
    {
        f->UDFoto->pressiona(TUpDown::Botao::Proximo);
        return recebeAte(peer, esperado, ms);
    }

private slots:
    void init()
    {
        caixas = std::make_unique<FechaCaixas>();
        pasta = std::make_unique<PastaTeste>();
        prog = std::make_unique<Programa>(pasta->ambiente());
        f = prog->frmPrincipal;
        f->FormActivate();
    }
    void cleanup()
    {
        prog.reset();
        pasta.reset();
        caixas.reset();
    }

    void inicioSemConexao()
    {
        QCOMPARE(figura(f->Cara2), figura(f->Perso[0]));
        QCOMPARE(f->UDFoto->min(), 1);
        QCOMPARE(f->UDFoto->max(), 8);
    }

    void setasEnviamAoPeer()
    {
        QTcpSocket peer;
        conectaPeer(peer);
        QCOMPARE(sobe(peer, QByteArray("Perso;2") + FF), QByteArray("Perso;2") + FF);
        QCOMPARE(f->UDFoto->position(), 2);
        QCOMPARE(figura(f->Cara1), figura(f->Perso[1]));
        QVERIFY(leArquivo(ini()).contains("Personagem=2\r\n"));
        for (int n = 3; n <= 8; ++n) {
            const QByteArray cmd = QByteArray("Perso;") + QByteArray::number(n) + FF;
            QCOMPARE(sobe(peer, cmd), cmd);
        }
        // At 8 the upper arrow raises nothing: nothing sent, nothing written.
        const QByteArray antes = leArquivo(ini());
        QCOMPARE(sobe(peer, "?", 200), QByteArray());
        QCOMPARE(f->UDFoto->position(), 8);
        QCOMPARE(leArquivo(ini()), antes);
        // and the lower arrow counts down again
        const QByteArray sete = QByteArray("Perso;7") + FF;
        f->UDFoto->pressiona(TUpDown::Botao::Anterior);
        QCOMPARE(recebeAte(peer, sete), sete);
        QCOMPARE(figura(f->Cara1), figura(f->Perso[6]));
    }

    void setasSemConexao()
    {
        f->UDFoto->pressiona(TUpDown::Botao::Proximo);
        QCOMPARE(figura(f->Cara1), figura(f->Perso[1]));
        QVERIFY(leArquivo(ini()).contains("Personagem=2\r\n"));
        f->UDFoto->pressiona(TUpDown::Botao::Anterior);
        f->UDFoto->pressiona(TUpDown::Botao::Anterior);
        QCOMPARE(f->UDFoto->position(), 1);
        QVERIFY(leArquivo(ini()).contains("Personagem=1\r\n"));
        QVERIFY(caixas->textos.isEmpty());
    }

    void retratoDoPeer_data()
    {
        QTest::addColumn<QByteArray>("carga");
        QTest::addColumn<int>("mostrado");   // portrait in Cara2 afterwards
        QTest::newRow("8") << QByteArray("8") << 8;
        QTest::newRow("9") << QByteArray("9") << 3;
        QTest::newRow("0") << QByteArray("0") << 3;
        QTest::newRow("leading zero") << QByteArray("05") << 5;
        QTest::newRow("negative") << QByteArray("-1") << 3;
        QTest::newRow("4294967297") << QByteArray("4294967297") << 3;
    }
    void retratoDoPeer()
    {
        QFETCH(QByteArray, carga);
        QFETCH(int, mostrado);
        QTcpSocket peer;
        conectaPeer(peer);
        peer.write(QByteArray("Perso;3") + FF);
        QTRY_COMPARE(figura(f->Cara2), figura(f->Perso[2]));
        // The chat line behind it shows that the portrait command has run.
        peer.write(QByteArray("Perso;") + carga + FF + "Chat1;visto" + FF);
        QTRY_VERIFY(f->Chat2->toPlainText().contains(QStringLiteral("visto")));
        QCOMPARE(figura(f->Cara2), figura(f->Perso[mostrado - 1]));
    }
};

QTEST_MAIN(TstRetratos)
#include "tst_retratos.moc"
