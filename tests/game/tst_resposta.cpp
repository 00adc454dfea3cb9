// Glyph buttons as the player sees them: a locked one shows its caption
// greyed, yet readable on the button's face.
#include "app/dialogo.h"
#include "dialogs/botaoglifo.h"
#include "game/frmtruco.h"

#include <QAbstractButton>
#include <QMap>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace {
// Gray levels between the button's face (its commonest colour) and the
// darkest pixel of its caption, drawn alone.
int contraste(QAbstractButton *b)
{
    const QIcon glifo = b->icon();
    b->setIcon(QIcon());
    const QImage im = b->grab().toImage();
    b->setIcon(glifo);
    QMap<QRgb, int> cores;
    int escuro = 255;
    for (int y = 4; y < im.height() - 4; ++y)
        for (int x = 4; x < im.width() - 4; ++x) {
            ++cores[im.pixel(x, y)];
            escuro = std::min(escuro, qGray(im.pixel(x, y)));
        }
    const auto face = std::max_element(cores.cbegin(), cores.cend());
    return qGray(face.key()) - escuro;
}
} // namespace

class TstResposta : public QObject
{
    Q_OBJECT

private slots:
    void legendaTravada_data()
    {
        QTest::addColumn<int>("botao");
        QTest::newRow("Nenhum no dialogo de resposta") << 0;
        QTest::newRow("botao com glifo") << 1;
    }
    void legendaTravada()
    {
        QFETCH(int, botao);
        TfrmTruco t(nullptr);
        // At Doze there is nothing above to raise to.
        t.FProximaAposta.clear();
        QAbstractButton *b = t.btnMais;
        if (botao == 1)
            b = criaBotaoGlifo(&t, QStringLiteral("btnOK"), QStringLiteral("&Ok"), {10, 10, 95, 24},
                               QStringLiteral("glifo_ok"));
        t.show();
        QVERIFY(QTest::qWaitForWindowExposed(&t));
        if (botao == 0)
            QCOMPARE(b->text(), QStringLiteral("Nenhum"));
        b->setEnabled(false);
        const int travada = contraste(b);
        b->setEnabled(true);
        const int livre = contraste(b);
        qInfo("contraste da legenda: %d travada, %d livre", travada, livre);
        QVERIFY2(travada >= 48, qPrintable(QString::number(travada)));   // readable
        QVERIFY2(livre - travada >= 32, qPrintable(QString::number(livre - travada)));   // greyed
    }
};

QTEST_MAIN(TstResposta)
#include "tst_resposta.moc"
