// The application's style: the menu bar's extension arrows are Qt's own
// pictures, read without waking every image plugin; everything else is the
// base style's.
#include "app/estilo.h"

#include <QApplication>
#include <QFile>
#include <QMenuBar>
#include <QPainter>
#include <QStyleFactory>
#include <QTest>

namespace {
// The image plugins mapped into this process (Linux: /proc/self/maps).
int pluginsDeImagem()
{
    // The kernel lists here each file mapped into the process, so a plugin shows up once it is
    // loaded, whoever loaded it.
    QFile mapas(QStringLiteral("/proc/self/maps"));
    if (!mapas.open(QIODevice::ReadOnly))
        return -1;
    // One library takes several lines, one for each mapped segment, so the result counts mappings,
    // not plugins. Only zero against more than zero means anything, and -1 says the table could
    // not be read.
    return int(mapas.readAll().count("/imageformats/"));
}

// One image for each size the icon offers, in that order. QImage finds images of different formats
// unequal, so all are brought to one format before they are compared.
QList<QImage> imagens(const QIcon &icone)
{
    QList<QImage> r;
    for (const QSize &s : icone.availableSizes())
        r << icone.pixmap(s).toImage().convertToFormat(QImage::Format_ARGB32);
    return r;
}
} // namespace

class TstEstilo : public QObject
{
    Q_OBJECT

private slots:
    // First: the comparisons below let Qt read the arrows its own way.
    void barraDeMenuSemPluginsDeImagem()
    {
        if (pluginsDeImagem() < 0)
            QSKIP("no /proc/self/maps here");
        // The starting point: were a plugin loaded already, the same check at the end would say
        // nothing about the style.
        QCOMPARE(pluginsDeImagem(), 0);
        QApplication::setStyle(new EstiloTruco(QStyleFactory::create(QStringLiteral("Fusion"))));
        QMenuBar barra;
        barra.addMenu(QStringLiteral("&Arquivo"));
        // A null icon would load no plugin either, so the arrow has to be there for the zero below
        // to count.
        QVERIFY(!QApplication::style()->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton).isNull());
        QCOMPARE(pluginsDeImagem(), 0);
    }

    void mesmasSetasDoQt_data()
    {
        QTest::addColumn<int>("qual");
        QTest::addColumn<Qt::LayoutDirection>("direcao");
        QTest::newRow("horizontal") << int(QStyle::SP_ToolBarHorizontalExtensionButton) << Qt::LeftToRight;
        // The direction reaches the style through the widget handed to standardIcon, so this row
        // fails if the style ignores that widget.
        QTest::newRow("horizontal, da direita") << int(QStyle::SP_ToolBarHorizontalExtensionButton) << Qt::RightToLeft;
        QTest::newRow("vertical") << int(QStyle::SP_ToolBarVerticalExtensionButton) << Qt::LeftToRight;
        // Not an arrow: it has to come out just as the base style gives it.
        QTest::newRow("outro ícone, do estilo de base") << int(QStyle::SP_MessageBoxInformation) << Qt::LeftToRight;
    }
    void mesmasSetasDoQt()
    {
        QFETCH(int, qual);
        QFETCH(Qt::LayoutDirection, direcao);
        const auto sp = QStyle::StandardPixmap(qual);
        QWidget w;
        w.setLayoutDirection(direcao);
        std::unique_ptr<QStyle> base(QStyleFactory::create(QStringLiteral("Fusion")));
        // Wraps a second Fusion style, not `base`, which the unique_ptr deletes by itself.
        EstiloTruco nosso(QStyleFactory::create(QStringLiteral("Fusion")));
        const QIcon delas = base->standardIcon(sp, nullptr, &w), nossa = nosso.standardIcon(sp, nullptr, &w);
        QVERIFY(!delas.isNull());
        QCOMPARE(nossa.availableSizes(), delas.availableSizes());
        QCOMPARE(imagens(nossa), imagens(delas));
        // Drawn straight, at a size neither has, as a tool button draws it.
        for (const QSize tamanho : {QSize(12, 12), QSize(24, 24)}) {
            QCOMPARE(nossa.actualSize(tamanho), delas.actualSize(tamanho));
            QImage a(tamanho, QImage::Format_ARGB32), b(tamanho, QImage::Format_ARGB32);
            // A new QImage holds whatever was in memory; without the fill, pixels the icon leaves
            // untouched could differ by chance.
            a.fill(Qt::transparent);
            b.fill(Qt::transparent);
            QPainter pa(&a), pb(&b);
            // Disabled makes the icon derive a greyed picture, so that path is compared as well as
            // the plain pixels.
            nossa.paint(&pa, a.rect(), Qt::AlignCenter, QIcon::Disabled);
            delas.paint(&pb, b.rect(), Qt::AlignCenter, QIcon::Disabled);
            pa.end();
            pb.end();
            QCOMPARE(a, b);
        }
    }
};

QTEST_MAIN(TstEstilo)
#include "tst_estilo.moc"
