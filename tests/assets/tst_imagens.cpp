/*
 * Loads the game's pictures by name and compares their pixels: with a fresh rendering of the SVG
 * sources, with a table of sizes, corner colours and empty rows, and with each other. The tables
 * come from the _data slots, whose rows Qt Test feeds one at a time to the slot of the same name.
 * Pixmaps are turned into QImage first, since the pixel checks and comparisons work on images. The
 * slot that watches the early loading has to run before the others, as they load pictures too.
 */
#include "assets/imagens.h"

#include <QDirIterator>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <QTest>

namespace {

// One pixel with any alpha is enough, whatever its colour, so opaque black counts as ink. An image
// without pixels has none.
bool temTinta(const QImage &imagem)
{
    for (int y = 0; y < imagem.height(); ++y)
        for (int x = 0; x < imagem.width(); ++x)
            if (qAlpha(imagem.pixel(x, y)) != 0)
                return true;
    return false;
}

// Looks at the rows from desde down to the last. When desde is at or past the height no row is
// read and the answer is true, so a caller should also check that there is ink above.
bool linhasTransparentes(const QImage &imagem, int desde)
{
    for (int y = desde; y < imagem.height(); ++y)
        for (int x = 0; x < imagem.width(); ++x)
            if (qAlpha(imagem.pixel(x, y)) != 0)
                return false;
    return true;
}

}  // namespace

class TstImagens : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs the slots in the order they are declared, so this one must stay on top.
    void antecipadas();
    void figura_data();
    void figura();
    void distintas_data();
    void distintas();
    void nomeDesconhecido();
};

// Taken while the helper threads still load them, the pictures are their SVG
// sources rendered at their own size. First, while nothing is loaded yet.
void TstImagens::antecipadas()
{
    QStringList nomes;
    for (QDirIterator i(QStringLiteral(":/"), {QStringLiteral("*.argb32")}, QDir::Files); i.hasNext();)
        nomes << i.nextFileInfo().completeBaseName();
    // An empty listing would let the loops below pass without comparing anything; one known name
    // shows that the resources are there.
    QVERIFY(nomes.contains(QStringLiteral("splash")));
    QList<QImage> tomadas;
    {
        // Lives until the end of the block, so each picture is asked for while it exists. Walking
        // backwards and prepending puts tomadas in the order of nomes: for a, b, c it grows as c,
        // then b c, then a b c, and index i fits both lists.
        const imagens::Antecipa antecipa;
        // From the end: the helpers start at the other one.
        for (auto n = nomes.crbegin(); n != nomes.crend(); ++n)
            tomadas.prepend(imagens::carrega(*n).toImage());
    }
    for (int i = 0; i < nomes.size(); ++i) {
        QSvgRenderer svg(QStringLiteral(TRUCO_FONTES_IMAGENS "/%1.svg").arg(nomes[i]));
        QVERIFY2(svg.isValid(), qPrintable(nomes[i]));
        QImage propria(svg.defaultSize(), QImage::Format_ARGB32_Premultiplied);
        // A new QImage has undefined pixels, and the SVG leaves its uncovered ones as they were.
        propria.fill(Qt::transparent);
        QPainter pintor(&propria);
        svg.render(&pintor);
        pintor.end();
        // Images of different formats never compare equal, hence the conversion to the format that
        // was painted.
        QVERIFY2(tomadas[i].convertToFormat(QImage::Format_ARGB32_Premultiplied) == propria, qPrintable(nomes[i]));
    }
}

// Expected size; the colour of the top-left pixel (invalid: anything);
// the first row that must be empty (-1: none); whether it is a two-state glyph.
void TstImagens::figura_data()
{
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QSize>("tamanho");
    QTest::addColumn<QColor>("canto");
    QTest::addColumn<int>("vaziaDesde");
    QTest::addColumn<bool>("doisEstados");

    const QColor qualquer;
    const QColor transparente = Qt::transparent;
    const QColor mesa(0, 128, 0);

    for (int i = 1; i <= 8; ++i) {
        const QString nome = QStringLiteral("perso%1").arg(i);
        QTest::newRow(qPrintable(nome)) << nome << QSize(78, 120) << qualquer << -1 << false;
    }
    for (int i = 1; i <= 4; ++i) {
        const QString nome = QStringLiteral("baralho%1").arg(i);
        QTest::newRow(qPrintable(nome)) << nome << QSize(71, 96) << mesa << -1 << false;
    }
    // Three colours by two states give six rows, such as led_vermelho_aceso and
    // led_vermelho_apagado.
    for (const char *cor : {"vermelho", "amarelo", "verde"}) {
        for (const char *estado : {"aceso", "apagado"}) {
            const QString nome = QStringLiteral("led_%1_%2").arg(cor, estado);
            QTest::newRow(qPrintable(nome)) << nome << QSize(16, 16) << transparente << -1 << false;
        }
    }
    for (int i = 0; i <= 4; ++i) {
        const QString nome = QStringLiteral("ferramenta%1").arg(i);
        QTest::newRow(qPrintable(nome)) << nome << QSize(16, 16) << transparente << -1 << false;
    }
    for (const char *nome : {"glifo_truco", "glifo_correr", "glifo_encobre", "glifo_vem", "glifo_mais"})
        QTest::newRow(nome) << QString(nome) << QSize(32, 16) << transparente << -1 << true;
    for (const char *nome : {"glifo_ok", "glifo_cancelar"})
        QTest::newRow(nome) << QString(nome) << QSize(36, 18) << transparente << -1 << true;
    for (const char *nome : {"naipe_copas", "naipe_paus", "naipe_ouros", "naipe_espadas"})
        QTest::newRow(nome) << QString(nome) << QSize(32, 32) << transparente << -1 << false;
    // Only the top 32 x 20 is shown.
    QTest::newRow("bandeira") << QStringLiteral("bandeira") << QSize(32, 32) << qualquer << 20 << false;
    QTest::newRow("splash") << QStringLiteral("splash") << QSize(327, 173) << qualquer << -1 << false;
    QTest::newRow("credito") << QStringLiteral("credito") << QSize(191, 41) << qualquer << -1 << false;
}

void TstImagens::figura()
{
    QFETCH(QString, nome);
    QFETCH(QSize, tamanho);
    QFETCH(QColor, canto);
    QFETCH(int, vaziaDesde);
    QFETCH(bool, doisEstados);

    const QPixmap pixmap = imagens::carrega(nome);
    QVERIFY(!pixmap.isNull());
    QCOMPARE(pixmap.size(), tamanho);

    const QImage imagem = pixmap.toImage();
    QVERIFY2(temTinta(imagem), "rendered fully transparent");
    if (canto.isValid())
        QCOMPARE(QColor::fromRgba(imagem.pixel(0, 0)), canto);
    if (vaziaDesde >= 0) {
        // For the row with 20, rows 0 to 19 must hold some ink and rows 20 to 31 none.
        QVERIFY(temTinta(imagem.copy(0, 0, imagem.width(), vaziaDesde)));
        QVERIFY(linhasTransparentes(imagem, vaziaDesde));
    }

    if (doisEstados) {
        const auto [ativo, inativo] = imagens::glifo(nome);
        // The active state is the left half and the inactive one the right: a 32 x 16 glyph gives
        // two of 16 x 16, the second cut from x = 16.
        const QSize metade(tamanho.width() / 2, tamanho.height());
        QCOMPARE(ativo.size(), metade);
        QCOMPARE(inativo.size(), metade);
        QCOMPARE(ativo.toImage(), imagem.copy(QRect(QPoint(0, 0), metade)));
        QCOMPARE(inativo.toImage(), imagem.copy(QRect(QPoint(metade.width(), 0), metade)));
        // The ink check on the whole picture would pass with one half blank, so each half is
        // checked by itself.
        QVERIFY(temTinta(ativo.toImage()));
        QVERIFY(temTinta(inativo.toImage()));
        QVERIFY(ativo.toImage() != inativo.toImage());
    }
}

// Pictures a player picks among, or that signal a state, must not look alike.
void TstImagens::distintas_data()
{
    QTest::addColumn<QStringList>("nomes");

    QTest::newRow("retratos") << QStringList{"perso1", "perso2", "perso3", "perso4",
                                             "perso5", "perso6", "perso7", "perso8"};
    QTest::newRow("versos") << QStringList{"baralho1", "baralho2", "baralho3", "baralho4"};
    for (const char *cor : {"vermelho", "amarelo", "verde"})
        QTest::newRow(cor) << QStringList{QStringLiteral("led_%1_aceso").arg(cor),
                                          QStringLiteral("led_%1_apagado").arg(cor)};
    QTest::newRow("som") << QStringList{"ferramenta3", "ferramenta4"};
    QTest::newRow("naipes") << QStringList{"naipe_copas", "naipe_paus", "naipe_ouros", "naipe_espadas"};
    QTest::newRow("respostas") << QStringList{"glifo_vem", "glifo_mais"};
}

void TstImagens::distintas()
{
    QFETCH(QStringList, nomes);

    QList<QImage> imagens;
    // The list has the name of the namespace, but before :: the compiler looks up only namespaces
    // and types, so the call still reaches imagens::carrega.
    for (const QString &nome : nomes)
        imagens << imagens::carrega(nome).toImage();
    for (int i = 0; i < imagens.size(); ++i) {
        // A null image differs from a loaded one, so a missing picture would otherwise pass as
        // distinct. Starting j at i + 1 compares each pair once: four names make six comparisons.
        QVERIFY2(!imagens[i].isNull(), qPrintable(nomes[i]));
        for (int j = i + 1; j < imagens.size(); ++j)
            QVERIFY2(imagens[i] != imagens[j], qPrintable(nomes[i] + " == " + nomes[j]));
    }
}

void TstImagens::nomeDesconhecido()
{
    // Must come before the call that warns. It swallows one matching message and fails the test if
    // none arrives, so the glyph below needs its own.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("not found"));
    QVERIFY(imagens::carrega(QStringLiteral("perso9")).isNull());
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("not found"));
    const auto [ativo, inativo] = imagens::glifo(QStringLiteral("glifo_nenhum"));
    QVERIFY(ativo.isNull());
    QVERIFY(inativo.isNull());
}

QTEST_MAIN(TstImagens)
#include "tst_imagens.moc"
