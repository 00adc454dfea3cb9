// A hostile peer: after identifying itself it sends, from a fixed seed, a
// long stream of the protocol's own commands at random moments, random bytes,
// over-long lines, 0xFF and CR runs and huge chat lines, while the board's
// player deals, plays and answers. The board never stops, never grows without
// bound, and afterwards plays a normal hand with a well-behaved copy.
#include "apoio/arquivos.h"
#include "apoio/espia.h"
#include "apoio/partida.h"

#include <QFile>
#include <QMessageBox>
#include <random>

namespace {
const QByteArray FF("\xFF", 1);

class Hostil
{
public:
    explicit Hostil(quint32 semente) : FSorte(semente) {}

    int ate(int n) { return int(FSorte() % quint32(n)); }

    QByteArray bytes(int n)
    {
        QByteArray b(n, 0);
        for (char &c : b)
            c = char(ate(256));
        return b;
    }

    QByteArray carta()
    {
        static const char *const ranks = "A234567QJK";
        static const char *const naipes[] = {"zap", "copas", "espada", "ouro"};
        switch (ate(4)) {
        case 0:
            return QByteArray(1, ranks[ate(10)]) + naipes[ate(4)];
        case 1:
            return "Encobre";
        case 2:
            return bytes(ate(12));
        }
        return {};
    }

    // One command with its terminator, or something that only looks like one.
    QByteArray proximo()
    {
        static const char *const simples[] = {
            "SuaVez;", "Truco;", "Seis;", "Nove;", "Doze;", "AceitoTruco;", "AceitoSeis;", "AceitoNove;",
            "AceitoDoze;", "Correu;", "CortoBaralho;", "CortaBaralho;", "ZeraPlacar;", "Vortexa_91;Forever",
            "TrucoBR01;", "EncobreCt1;", "EncobreCt2;", "EncobreCt3;"};
        const int r = ate(1000);
        if (r < 550)
            return QByteArray(simples[ate(int(std::size(simples)))]) + FF;
        if (r < 700)
            return "JogaCarta" + QByteArray::number(1 + ate(3)) + ';' + carta() + FF;
        if (r < 760)
            return (ate(2) ? "suaCarta" : "opCarta") + QByteArray::number(ate(5)) + ';' + carta() + FF;
        if (r < 790)
            return "Tombo;" + carta() + FF;
        if (r < 830)
            return "Perso;" + (ate(2) ? QByteArray::number(ate(12) - 1) : bytes(ate(6))) + FF;
        if (r < 850)
            return "Apelido;" + bytes(ate(14)).replace('\xFF', 'y') + FF;
        if (r < 900)
            return "Chat1;" + bytes(ate(40)).replace('\xFF', 'z') + FF;
        if (r < 940)   // a literal with something after it, or in another case
            return QByteArray(simples[ate(int(std::size(simples)))]).toLower() + bytes(ate(4)) + FF;
        if (r < 970)
            return bytes(ate(64));   // random bytes, terminators or not
        if (r < 980)
            return QByteArray(1 + ate(300), '\xFF');
        if (r < 990)
            return QByteArray(1 + ate(300), '\r') + (ate(2) ? FF : QByteArray());
        if (r < 996)
            return "Chat1;" + QByteArray(60 * 1024, char('a' + ate(26))) + FF;
        // Over-long, with and without its terminator.
        return "Chat1;" + QByteArray(70 * 1024 + ate(4096), 'x') + (ate(2) ? FF : QByteArray());
    }

private:
    std::mt19937 FSorte;
};

QList<QMessageBox *> caixasAbertas()
{
    QList<QMessageBox *> abertas;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *c = qobject_cast<QMessageBox *>(w); c && c->isVisible())
            abertas.append(c);
    return abertas;
}
} // namespace

class TstHostil : public QObject
{
    Q_OBJECT

private slots:
    void pararIgnoraTudo()
    {
        const int total = inteiroDoAmbiente("TRUCO_HOSTIL", 100000);
        Partida p;
        TfrmPrincipal *s = p.s;
        std::mt19937 sorte(7);
        p.escolheResposta = [&](TfrmTruco *t) {
            const int r = int(sorte() % 3);
            return r == 0 ? QLatin1Char('V') : (r == 1 && t->btnMais->isEnabled()) ? QLatin1Char('M') : QLatin1Char('C');
        };

        // The board's LED timer keeps ticking throughout.
        QElapsedTimer relogio;
        relogio.start();
        qint64 ultimoTique = 0, maiorPausa = 0;
        connect(s->tmAnima, &QTimer::timeout, this, [&] {
            maiorPausa = std::max(maiorPausa, relogio.elapsed() - ultimoTique);
            ultimoTique = relogio.elapsed();
        });

        QTcpSocket peer;
        QVERIFY(peerIdentificado(s, peer));
        const qint64 antes = memoriaResidente();

        Hostil h(20261222);
        int enviados = 0, maos = 0, lotes = 0;
        while (enviados < total) {
            // The board's own player deals when it can, and plays or raises now and then.
            if (s->btnNovoJogo->isEnabled() && h.ate(8) == 0) {
                QMetaObject::invokeMethod(s->btnNovoJogo, [s] { s->btnNovoJogo->click(); }, Qt::QueuedConnection);
                ++maos;
            } else if (s->suaCarta1->isEnabled() && h.ate(6) == 0) {
                TImage *carta = Partida::carta(s, 1 + h.ate(3));
                if (!carta->isHidden())
                    QTest::mouseClick(carta, Qt::LeftButton);
            } else if (s->btnTruco->isEnabled() && h.ate(20) == 0) {
                s->btnTruco->click();
            }
            QByteArray lote;
            for (int n = 1 + h.ate(40); n > 0; --n, ++enviados)
                lote += h.proximo();
            peer.write(lote);
            peer.flush();
            QCoreApplication::processEvents();
            // Now and then the board is let to catch up with everything sent.
            if (++lotes % 64 == 0)
                QVERIFY(espera([&] { return peer.bytesToWrite() == 0; }, 20000));
            peer.readAll();
            QCOMPARE(peer.state(), QAbstractSocket::ConnectedState);
        }
        QVERIFY(espera([&] { return peer.bytesToWrite() == 0; }, 20000));
        espera([] { return false; }, 200);
        const qint64 depois = memoriaResidente();
        qInfo("%d comandos, %d mãos começadas, maior pausa do timer %lld ms, memória +%lld KiB", enviados, maos,
              maiorPausa, (depois - antes) / 1024);
        QVERIFY2(maiorPausa < 2000, qPrintable(QString::number(maiorPausa)));
        QCOMPARE(s->SB->texto(0), QStringLiteral("Conectado... Ok!"));
        // What the board cannot use it ignores without a message.
        QCOMPARE(p.caixas->textos, QStringList());
        Q_UNUSED(depois)
#if !defined(__SANITIZE_ADDRESS__)
        // A sanitizer's quarantine keeps freed memory: the bound means nothing there.
        if (antes > 0)
            QVERIFY2(depois - antes < 20 * 1024 * 1024, qPrintable(QString::number((depois - antes) / 1024)));
#endif

        // The peer goes; a well-behaved copy connects and plays a whole hand.
        peer.disconnectFromHost();
        QVERIFY(espera([&] { return s->SB->texto(0) == QStringLiteral("Aguardando Conexão..."); }));
        p.escolheResposta = {};
        QVERIFY(p.conecta());
        QVERIFY(p.novaMao({"3copas", "4copas", "3espada", "4espada", "Kouro", "2ouro", "Qzap"}));
        QVERIFY(p.vaza(1, 1, 1));
        QVERIFY(p.vaza(2, 2, 2));
        QVERIFY(p.fim());
        QCOMPARE(s->lblPontos1->text(), QStringLiteral("01"));
        QCOMPARE(p.c->lblPontos2->text(), QStringLiteral("01"));
    }

    // A server sends one failing command over and over: a turned card before
    // the own cards of a deal, or whole deals whose turned card has a damaged
    // picture. The first is ignored; the second shows one box at a time, and
    // the board's memory stays put.
    void enchenteDeFalhas_data()
    {
        QTest::addColumn<QByteArray>("comando");
        QTest::addColumn<int>("caixas");
        QTest::newRow("vira antes das cartas") << "Tombo;4zap" + FF << 0;
        QTest::newRow("figura danificada")
            << "suaCarta1;Azap" + FF + "suaCarta2;7copas" + FF + "suaCarta3;Kouro" + FF + "Tombo;4zap" + FF << 1;
    }
    void enchenteDeFalhas()
    {
        QFETCH(QByteArray, comando);
        QFETCH(int, caixas);
        PastaTeste pasta;
        // There, so that the set-up lets the board connect, but not a picture.
        escreveArquivo(pasta.caminho(QStringLiteral("Cartas/4zap.bmp")), "BM isto nao e figura");
        Programa prog(pasta.ambiente());
        TfrmPrincipal *f = prog.frmPrincipal;
        f->show();
        f->FormActivate();
        QTcpServer servidor;
        QTcpSocket *peer = servidorIdentificado(f, servidor);
        QVERIFY(peer);
        const qint64 antes = memoriaResidente();

        // The commands go one at a time, each read on its own, and the boxes are
        // counted while they are open, from inside their loops; they are closed
        // only once the board has handled everything sent.
        QList<QString> textos;
        int enviados = 0, maximo = 0, calmos = 0;
        qint64 depois = 0;
        bool tudoLido = false;
        QTimer vigia;
        vigia.setInterval(1);
        connect(&vigia, &QTimer::timeout, this, [&] {
            const QList<QMessageBox *> abertas = caixasAbertas();
            maximo = std::max(maximo, int(abertas.size()));
            if (enviados < 1500) {
                peer->write(comando);
                peer->flush();
                ++enviados;
                calmos = 0;
            }
            // Passes of the loop, not time: a pause of the whole process counts once.
            const bool pendente = peer->bytesToWrite() > 0 || f->Client->bytesAvailable() > 0
                                  || !EspiaPrincipal{*f}.fila().empty();
            calmos = pendente ? 0 : calmos + 1;
            if (!tudoLido && calmos > 200) {
                tudoLido = true;
                depois = memoriaResidente();
            }
            if (tudoLido)
                for (QMessageBox *c : abertas) {
                    textos.append(c->text());
                    c->done(QMessageBox::Ok);
                }
        });
        vigia.start();
        QVERIFY(espera([&] { return tudoLido; }, 120000));
        QVERIFY(espera([] { return caixasAbertas().isEmpty(); }, 60000));
        qInfo("no máximo %d caixas abertas, memória +%lld KiB", maximo, (depois - antes) / 1024);
        QCOMPARE(maximo, caixas);
        QCOMPARE(textos.size(), caixas);
        QCOMPARE(f->SB->texto(0), QStringLiteral("Conectado... Ok!"));
        if (caixas == 0) {
            QVERIFY(!f->tombCarta->temPicture());
            QVERIFY(EspiaPrincipal{*f}.tombo().isEmpty());
        }
#if !defined(__SANITIZE_ADDRESS__)
        if (antes > 0)
            QVERIFY2(depois - antes < 8 * 1024 * 1024, qPrintable(QString::number((depois - antes) / 1024)));
#endif

        // A box closed, the next failure shows again; a whole deal starts its hand.
        peer->write(QByteArray("suaCarta1;Azap") + FF + "suaCarta2;7copas" + FF + "suaCarta3;Kouro" + FF + "Tombo;4zap" + FF);
        QVERIFY(espera([&] { return textos.size() == caixas + 1; }));
        peer->write(QByteArray("suaCarta1;Azap") + FF + "suaCarta2;7copas" + FF + "suaCarta3;Kouro" + FF + "opCarta1;2ouro"
                    + FF + "opCarta2;3ouro" + FF + "opCarta3;Qouro" + FF + "Tombo;5ouro" + FF);
        QVERIFY(espera([&] { return f->tombCarta->temPicture(); }));
        QCOMPARE(EspiaPrincipal{*f}.tombo(), QStringLiteral("5ouro"));
    }
};

QTEST_MAIN(TstHostil)
#include "tst_hostil.moc"
