// The address a listening board gives for a friend, and the client's
// Servidor box taking it from a paste.
#include "apoio/caixas.h"
#include "apoio/espia.h"
#include "apoio/pasta.h"
#include "app/controles.h"
#include "app/programa.h"
#include "net/anuncio.h"

#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTcpServer>
#include <QTest>

namespace {
QList<QHostAddress> ips(std::initializer_list<const char *> l)
{
    QList<QHostAddress> r;
    for (const char *t : l)
        r << QHostAddress(QString::fromLatin1(t));
    return r;
}
} // namespace

class TstAmigo : public QObject
{
    Q_OBJECT

    std::unique_ptr<PastaTeste> pasta;
    std::unique_ptr<Programa> programa;
    TfrmPrincipal *f = nullptr;

    Anuncio *anuncio()
    {
        Anuncio *a = EspiaPrincipal{*f}.anuncio();
        // No router is asked: its answers are handed in.
        a->setFabricaRoteador([] { return std::unique_ptr<roteador::Roteador>(); });
        return a;
    }

private slots:
    void init()
    {
        pasta = std::make_unique<PastaTeste>();
        programa = std::make_unique<Programa>(pasta->ambiente());
        f = programa->frmPrincipal;
        QGuiApplication::clipboard()->clear();
    }
    void cleanup()
    {
        programa.reset();
        pasta.reset();
    }

    // The menu item copies one address, the one the friend should dial, and
    // is live whenever there is one, a LAN address too.
    void copia_data()
    {
        QTest::addColumn<QList<QHostAddress>>("ipv6");
        QTest::addColumn<QString>("externo");   // the router's mapped address; empty: no router
        QTest::addColumn<QString>("copiado");
        QTest::addColumn<bool>("avisaRedeLocal");
        QTest::newRow("público e IPv6") << ips({"2001:db8:a::2"}) << "198.20.77.1" << "198.20.77.1" << false;
        QTest::newRow("só IPv6") << ips({"2001:db8:a::2", "2001:db8:a::3"}) << "" << "2001:db8:a::2" << false;
        QTest::newRow("só a rede local") << QList<QHostAddress>() << "" << "192.168.0.10" << true;
    }
    void copia()
    {
        QFETCH(QList<QHostAddress>, ipv6);
        QFETCH(QString, externo);
        QFETCH(QString, copiado);
        QFETCH(bool, avisaRedeLocal);
        Anuncio *a = anuncio();
        QVERIFY(!f->CopiarEndereco1->isEnabled());
        a->comeca(8000, !externo.isEmpty(), ipv6, ips({"192.168.0.10"}));
        if (!externo.isEmpty()) {
            roteador::Resposta r;
            r.situacao = roteador::Situacao::Mapeada;
            r.protocolo = QStringLiteral("UPnP");
            r.externo = QHostAddress(externo);
            r.porta = 8000;
            a->recebe(r);
        }
        QVERIFY(f->CopiarEndereco1->isEnabled());
        f->CopiarEndereco1->trigger();
        QCOMPARE(QGuiApplication::clipboard()->text(), copiado);
        QCOMPARE(f->Chat1->toPlainText().contains(QStringLiteral("só quem estiver na mesma rede")), avisaRedeLocal);
        // Listening stops: nothing is offered any more.
        a->para();
        QVERIFY(!f->CopiarEndereco1->isEnabled());
    }

    // What was copied, pasted into the Servidor box by every way there is,
    // leaves the first address there; a paste of one word stays as it is.
    void cola_data()
    {
        QTest::addColumn<QString>("modo");
        QTest::addColumn<QString>("colado");
        QTest::addColumn<QString>("fica");
        const QString duas = QStringLiteral("127.0.0.1\n::1");
        for (const char *modo : {"Ctrl+V", "Shift+Insert", "menu", "soltar"})
            QTest::newRow(modo) << modo << duas << "127.0.0.1";
        QTest::newRow("frase do chat") << "Ctrl+V" << "Passe ao seu amigo o endereço 127.0.0.1." << "127.0.0.1";
        QTest::newRow("uma palavra") << "Ctrl+V" << "meujogo.duckdns.org" << "meujogo.duckdns.org";
        QTest::newRow("sem endereço") << "menu" << "bom dia" << "bom dia";
    }
    void cola()
    {
        QFETCH(QString, modo);
        QFETCH(QString, colado);
        QFETCH(QString, fica);
        QLineEdit *campo = f->txtServidor;
        QGuiApplication::clipboard()->setText(colado);
        campo->selectAll();
        if (modo == QLatin1String("Ctrl+V")) {
            QTest::keyClick(campo, Qt::Key_V, Qt::ControlModifier);
        } else if (modo == QLatin1String("Shift+Insert")) {
            QTest::keyClick(campo, Qt::Key_Insert, Qt::ShiftModifier);
        } else if (modo == QLatin1String("menu")) {
            QContextMenuEvent e(QContextMenuEvent::Mouse, QPoint(5, 5), campo->mapToGlobal(QPoint(5, 5)));
            QCoreApplication::sendEvent(campo, &e);
            auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            QVERIFY(menu);
            // The fourth of Undo, Redo, a line, Cut, Copy, Paste... is Paste.
            const QList<QAction *> acoes = menu->actions();
            QVERIFY(acoes.size() > 5);
            acoes.at(5)->trigger();
            menu->close();
        } else {
            campo->clear();
            QMimeData dados;
            dados.setText(colado);
            campo->show();
            // Qt hands a drop only to the widget that took the drag in.
            QDragEnterEvent entra(QPoint(5, 5), Qt::CopyAction, &dados, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(campo, &entra);
            QDropEvent e(QPointF(5, 5), Qt::CopyAction, &dados, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(campo, &e);
        }
        QCOMPARE(campo->text(), fica);
        // Undo gives back what was there.
        if (modo != QLatin1String("soltar")) {
            campo->undo();
            QCOMPARE(campo->text(), QStringLiteral("127.0.0.1"));
        }
    }

    // The pasted list connects at F2: no "Digite um IP Válido !!".
    void colaEConecta()
    {
        FechaCaixas caixas;
        QTcpServer servidor;
        QVERIFY(servidor.listen(QHostAddress::LocalHost));
        EspiaPrincipal{*f}.porta() = servidor.serverPort();
        QGuiApplication::clipboard()->setText(QStringLiteral("127.0.0.1\n2001:db8:a::2"));
        f->txtServidor->selectAll();
        QTest::keyClick(f->txtServidor, Qt::Key_V, Qt::ControlModifier);
        f->Conectar1->trigger();
        QVERIFY(QTest::qWaitFor([&] { return servidor.hasPendingConnections(); }, 10000));
        QVERIFY2(caixas.textos.isEmpty(), qPrintable(caixas.textos.join(QLatin1Char('\n'))));
    }
};

QTEST_MAIN(TstAmigo)
#include "tst_amigo.moc"
