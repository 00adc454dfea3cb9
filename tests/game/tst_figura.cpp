// A card face on the dealer's disk that is there but does not load: "Novo
// Jogo" shows the error box and the hand does not start. Nothing goes on the
// wire, both boards stay as they were, and once the face is mended the next
// "Novo Jogo" deals with the same cut, the fair deal included.
#include "apoio/arquivos.h"
#include "apoio/espia.h"
#include "apoio/partida.h"
#include "apoio/ponte.h"

#include <QDir>

namespace {
const QStringList Deal{"3copas", "4copas", "3espada", "4espada", "Kouro", "2ouro", "Qzap"};

// Passes everything on and keeps what the server sent.
class Ponte : public PonteLocal
{
public:
    QByteArray doServidor;

private:
    void doServidorChegou(const QByteArray &b) override
    {
        doServidor += b;
        FC->write(b);
    }
    void doClienteChegou(const QByteArray &b) override { FS->write(b); }
};

// What a player sees of one board.
QStringList estado(TfrmPrincipal *f, Programa &prog)
{
    QStringList e{f->SB->texto(0), f->SB->texto(2), f->lblPontos1->text(), f->lblPontos2->text()};
    for (QLabel *l : {f->lblRodada1, f->lblRodada2, f->lblRodada3, f->lblResultado})
        e << l->text();
    for (TImage *c : {f->tombCarta, f->suaCarta1, f->suaCarta2, f->suaCarta3, f->opCarta1, f->Carta1, f->Carta2})
        e << c->objectName() + '=' + c->accessibleName() + (c->isHidden() ? "/oculta" : "")
                 + (c->isEnabled() ? "/ligada" : "") + (c->temPicture() ? "/figura" : "");
    for (QWidget *b : std::initializer_list<QWidget *>{f->btnNovoJogo, f->btnEncobre, f->btnTruco, f->btnCorrer, f->UDFoto})
        e << b->objectName() + (b->isEnabled() ? "/ligado" : "");
    e << QStringLiteral("dialogos=%1%2").arg(prog.frmCorta->isVisible()).arg(prog.frmTruco->isVisible());
    return e;
}

void semLinha(Ambiente &a, bool)
{
    a.privado = false;
}
void semLinhaNemJusto(Ambiente &a, bool)
{
    a.privado = false;
    a.justo = false;
}
} // namespace

class TstFigura : public QObject
{
    Q_OBJECT

private slots:
    void figuraQueNaoCarrega_data()
    {
        QTest::addColumn<QString>("carta");      // its face is broken on the server's disk
        QTest::addColumn<QByteArray>("bytes");   // what the file holds
        QTest::addColumn<bool>("corteNoServidor");
        QTest::addColumn<bool>("justo");
        const QByteArray lixo = "BM isto nao e figura";
        QTest::newRow("propria vazia, corte no cliente") << "3copas" << QByteArray() << false << false;
        QTest::newRow("vira com lixo, corte no cliente") << "Qzap" << lixo << false << false;
        QTest::newRow("propria vazia, corte no cliente, justo") << "3espada" << QByteArray() << false << true;
        QTest::newRow("vira com lixo, corte no servidor") << "Qzap" << lixo << true << false;
        QTest::newRow("do adversario, corte no servidor, justo") << "4copas" << lixo << true << true;
        QTest::newRow("fora da mao vazia, corte no servidor") << "7ouro" << QByteArray() << true << false;
    }
    void figuraQueNaoCarrega()
    {
        QFETCH(QString, carta);
        QFETCH(QByteArray, bytes);
        QFETCH(bool, corteNoServidor);
        QFETCH(bool, justo);
        Partida p(QStringLiteral("Servo"), QStringLiteral("Cli"), 0, justo ? semLinha : semLinhaNemJusto);
        const QString arquivo = QStringLiteral("Cartas/") + cartas::arquivoCarta(carta);
        const QString caminho = p.pastaS->caminho(arquivo);
        QFile boa(caminho);
        QVERIFY(boa.open(QIODevice::ReadOnly));
        const QByteArray original = boa.readAll();
        boa.close();
        escreveArquivo(caminho, bytes);
        Ponte ponte;
        QVERIFY(conectaPelaPonte(p, ponte));
        EspiaPrincipal{*p.s}.corteLocal() = corteNoServidor;
        // Whatever the two copies still say to each other after the identification.
        QTest::qWait(200);
        const QStringList antesS = estado(p.s, *p.progS), antesC = estado(p.c, *p.progC);
        ponte.doServidor.clear();

        p.sorteio->proximaMao(Deal);
        QTest::mouseClick(p.s->btnNovoJogo, Qt::LeftButton);
        QTRY_COMPARE(p.caixas->textos, QStringList{QStringLiteral("Não foi possível carregar a figura \"%1\".")
                                                       .arg(QDir::toNativeSeparators(arquivo))});
        QTest::qWait(200);
        QCOMPARE(ponte.doServidor, QByteArray());
        QCOMPARE(estado(p.s, *p.progS), antesS);
        QCOMPARE(estado(p.c, *p.progC), antesC);
        QVERIFY(p.s->btnNovoJogo->isEnabled());
        QCOMPARE(p.cortes, 0);

        // Mended: the same deal, cut by the same player; whoever did not cut leads.
        escreveArquivo(caminho, original);
        p.sorteio->roteiro.clear();
        QVERIFY(p.novaMao(Deal));
        QCOMPARE(p.vez(), corteNoServidor ? p.c : p.s);
        QCOMPARE(p.cortes, 1);
        QCOMPARE(p.s->suaCarta1->accessibleName(), QStringLiteral("Sua carta 1: três de copas"));
        QTRY_COMPARE(p.c->tombCarta->accessibleName(), QStringLiteral("Vira: dama de paus"));
        QCOMPARE(EspiaPrincipal{*p.s}.maoJusta(), justo);
        QVERIFY(p.vaza(1, 1, 1));
        QVERIFY(p.vaza(2, 2, 2));
        QVERIFY(p.fim());
        QCOMPARE(p.s->lblResultado->text(), QStringLiteral("Servo"));
        QCOMPARE(p.c->lblResultado->text(), QStringLiteral("Servo"));
        QCOMPARE(p.caixas->textos.size(), 1);
    }
};

QTEST_MAIN(TstFigura)
#include "tst_figura.moc"
