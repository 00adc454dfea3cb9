// pintaJa: what it sends to the screen is what a repaint of the pictures
// would show, whether a picture goes as prepared pixels or through a painter.
#include "app/controles.h"

#include <QApplication>
#include <QPainter>
#include <QScreen>
#include <QTest>

namespace {
// A half-transparent disc, so that the background shows through its edge.
QPixmap disco(int lado, const QColor &cor)
{
    QPixmap p(lado, lado);
    p.fill(Qt::transparent);
    QPainter pintor(&p);
    pintor.setRenderHint(QPainter::Antialiasing);
    pintor.setPen(Qt::NoPen);
    QColor c = cor;
    c.setAlpha(200);
    pintor.setBrush(c);
    pintor.drawEllipse(QRectF(1.5, 1.5, lado - 3, lado - 3));
    return p;
}

QImage naTela(QWidget &janela, const TImage &i)
{
    return janela.screen()->grabWindow(janela.winId())
        .toImage()
        .copy(QRect(i.mapTo(&janela, QPoint()), i.size()))
        .convertToFormat(QImage::Format_RGB32);
}

QImage repintada(TImage &i)
{
    return i.grab().toImage().convertToFormat(QImage::Format_RGB32);
}
} // namespace

class TstControles : public QObject
{
    Q_OBJECT

private slots:
    void pintaJaComoRepintura_data()
    {
        QTest::addColumn<bool>("foco");
        QTest::addColumn<bool>("esticada");
        QTest::addColumn<int>("lado");
        QTest::newRow("plain") << false << false << 16;
        QTest::newRow("focused") << true << false << 16;
        QTest::newRow("stretched") << false << true << 8;
        QTest::newRow("smaller picture") << false << false << 8;
    }
    void pintaJaComoRepintura()
    {
        QFETCH(bool, foco);
        QFETCH(bool, esticada);
        QFETCH(int, lado);
        QWidget janela;
        janela.resize(120, 60);
        auto *a = new TImage(&janela, QStringLiteral("a"), {10, 10, 16, 16}, QStringLiteral("a"));
        auto *b = new TImage(&janela, QStringLiteral("b"), {40, 10, 16, 16}, QStringLiteral("b"));
        a->setAutoSize(false);
        a->setStretch(esticada);
        a->setFundo(QColor(0, 128, 0));
        b->setFundo(QColor(0, 0, 160));
        a->setPicture(disco(16, Qt::red));
        b->setPicture(disco(16, Qt::yellow));
        if (foco)
            a->setFocusPolicy(Qt::StrongFocus);
        janela.show();
        QVERIFY(QTest::qWaitForWindowExposed(&janela));
        if (foco) {
            janela.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&janela));
            a->setFocus();
            QVERIFY(a->hasFocus());
        }
        QTest::qWait(20);
        const QImage antesA = naTela(janela, *a);
        // Both change: the same pictures swapped, and a's in its own size.
        const QPixmap paraA = disco(lado, Qt::yellow), paraB = disco(16, Qt::red);
        a->trocaPicture(paraA);
        b->trocaPicture(paraB);
        TImage *const mudaram[] = {a, b};
        pintaJa(mudaram);
        const QImage agoraA = naTela(janela, *a), agoraB = naTela(janela, *b);
        QVERIFY(agoraA != antesA);
        QCOMPARE(agoraA, repintada(*a));
        QCOMPARE(agoraB, repintada(*b));
        // The same picture on another background shows that background.
        b->setFundo(QColor(160, 0, 0));
        pintaJa(mudaram);
        QCOMPARE(naTela(janela, *b), repintada(*b));
        QVERIFY(naTela(janela, *b) != agoraB);
    }
};

QTEST_MAIN(TstControles)
#include "tst_controles.moc"
