// The contact e-mail label of the how-to-play window and of the about box:
// the hover ring, which moves turn it white or leave it, and the mail link.
#include "apoio/pasta.h"
#include "app/controles.h"
#include "app/programa.h"
#include "dialogs/contato.h"
#include "dialogs/frmcomojogar.h"
#include "dialogs/frmsobre.h"
#include "dialogs/labelemail.h"

#include <QDesktopServices>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QUrl>

// Stands in for the desktop's mail program.
class Correio : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> pedidos;
public slots:
    void abre(const QUrl &url) { pedidos.append(url); }
};

class TstEmail : public QObject
{
    Q_OBJECT

    std::unique_ptr<PastaTeste> pasta;
    std::unique_ptr<Programa> prog;
    Correio correio;

    QDialog *janela(bool sobre) const
    {
        return sobre ? static_cast<QDialog *>(prog->frmSobre) : prog->frmComoJogar;
    }
    TLabelEmail *email(bool sobre) const
    {
        return sobre ? prog->frmSobre->lblEmail : prog->frmComoJogar->lblEmail;
    }
    // Widgets over which a move leaves the colour as it is.
    QList<QWidget *> neutros(bool sobre) const
    {
        if (sobre)
            return {prog->frmSobre->lblAnim[4], prog->frmSobre->lblAnim[19], prog->frmSobre->Image2,
                    prog->frmSobre->btnOK};
        TfrmComoJogar *c = prog->frmComoJogar;
        return {c->Image3, c->Image1, c->Image2, c->Label2, c->btnOK};
    }
    // A point of the window that no control covers.
    QPoint livre(bool sobre) const { return sobre ? QPoint(5, 440) : QPoint(10, 190); }

    void abre(bool sobre)
    {
        janela(sobre)->show();
        QVERIFY(QTest::qWaitForWindowExposed(janela(sobre)));
    }
    void acende(bool sobre)
    {
        QTest::mouseMove(email(sobre), QPoint(20, 6));
        QCOMPARE(email(sobre)->cor(), TLabelEmail::Amarelo);
    }

private slots:
    void initTestCase() { QDesktopServices::setUrlHandler(QStringLiteral("mailto"), &correio, "abre"); }
    void cleanupTestCase() { QDesktopServices::unsetUrlHandler(QStringLiteral("mailto")); }
    void init()
    {
        pasta = std::make_unique<PastaTeste>(false);
        prog = std::make_unique<Programa>(pasta->ambiente());
        correio.pedidos.clear();
    }
    void cleanup()
    {
        prog.reset();
        pasta.reset();
    }

    void janelas_data()
    {
        QTest::addColumn<bool>("sobre");
        QTest::newRow("como jogar") << false;
        QTest::newRow("sobre") << true;
    }

    void anel_data() { janelas_data(); }
    void anel()
    {
        // Entering across the top edge: white on the outermost row, yellow one
        // pixel further in, white again on the way out over the ring.
        QFETCH(bool, sobre);
        abre(sobre);
        TLabelEmail *l = email(sobre);
        const QList<std::pair<QPoint, QColor>> passos{
            {{20, 0}, TLabelEmail::Branco},  {{20, 1}, TLabelEmail::Amarelo},  {{1, 6}, TLabelEmail::Amarelo},
            {{0, 6}, TLabelEmail::Branco},   {{111, 11}, TLabelEmail::Amarelo}, {{112, 11}, TLabelEmail::Branco},
            {{60, 11}, TLabelEmail::Amarelo}, {{60, 12}, TLabelEmail::Branco},
        };
        for (const auto &[ponto, cor] : passos) {
            QTest::mouseMove(l, ponto);
            QVERIFY2(l->cor() == cor, qPrintable(QStringLiteral("%1,%2").arg(ponto.x()).arg(ponto.y())));
        }
    }

    void quemApaga_data() { janelas_data(); }
    void quemApaga()
    {
        QFETCH(bool, sobre);
        abre(sobre);
        acende(sobre);
        for (QWidget *w : neutros(sobre)) {
            QTest::mouseMove(w, w->rect().center());
            QVERIFY2(email(sobre)->cor() == TLabelEmail::Amarelo, qPrintable(w->objectName()));
        }
        QTest::mouseMove(janela(sobre), livre(sobre));
        QCOMPARE(email(sobre)->cor(), TLabelEmail::Branco);
    }

    void pulaParaOTexto()
    {
        // From inside the label straight onto the rules: no move on the ring.
        abre(false);
        acende(false);
        QPlainTextEdit *t = prog->frmComoJogar->txtDados;
        QTest::mouseMove(t->viewport(), QPoint(40, 40));
        QCOMPARE(email(false)->cor(), TLabelEmail::Branco);
    }

    void continuaAcesoAoReabrir_data() { janelas_data(); }
    void continuaAcesoAoReabrir()
    {
        QFETCH(bool, sobre);
        abre(sobre);
        acende(sobre);
        QTest::keyClick(janela(sobre), Qt::Key_Return);
        QVERIFY(!janela(sobre)->isVisible());
        abre(sobre);
        QCOMPARE(email(sobre)->cor(), TLabelEmail::Amarelo);
        QTest::mouseMove(janela(sobre), livre(sobre));
        QCOMPARE(email(sobre)->cor(), TLabelEmail::Branco);
    }

    void cliqueAbreOCorreio_data() { janelas_data(); }
    void cliqueAbreOCorreio()
    {
        QFETCH(bool, sobre);
        abre(sobre);
        QTest::mouseClick(email(sobre), Qt::LeftButton, {}, QPoint(20, 6));
        QCOMPARE(correio.pedidos, QList<QUrl>{QUrl(QStringLiteral("mailto:") + EmailContato)});
        QVERIFY(janela(sobre)->isVisible());
    }
};

QTEST_MAIN(TstEmail)
#include "tst_email.moc"
