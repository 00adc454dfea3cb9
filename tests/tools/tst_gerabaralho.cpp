/*
 * Checks the folder of card pictures at TRUCO_CARTAS, which must be filled before the tests run.
 * Each card number from 1 to cartas::TotalCartas gets its own carta row, which reads the raw BMP
 * header first and then samples the decoded pixels. A separate test loads the whole deck again and
 * compares every pair. The tests share only the folder and the naming helpers, so they can run in
 * any order.
 */
#include "game/cartas.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTest>
#include <QtEndian>

namespace {

const QDir Pasta(QStringLiteral(TRUCO_CARTAS));

QString caminho(const QString &nome)
{
    return Pasta.filePath(cartas::arquivoCarta(nome));
}

bool naipeVermelho(const QString &nome)
{
    return nome.endsWith(QLatin1String("copas")) || nome.endsWith(QLatin1String("ouro"));
}

// Clearly red: the suit colour, not the pinks and browns of skin or gold.
bool ehVermelho(QRgb c)
{
    // The suit red (190, 0, 0) passes; gold (222, 170, 30) fails because 170 * 2 is not below 222.
    return qRed(c) >= 120 && qGreen(c) * 2 < qRed(c) && qBlue(c) * 2 < qRed(c);
}

bool ehEscuro(QRgb c)
{
    return qRed(c) < 60 && qGreen(c) < 60 && qBlue(c) < 60;
}

} // namespace

class TstGeraBaralho : public QObject
{
    Q_OBJECT

private slots:
    void carta_data()
    {
        QTest::addColumn<QString>("nome");
        for (int i = 1; i <= cartas::TotalCartas; ++i) {
            const QString nome = cartas::nomeCarta(i);
            QTest::newRow(qPrintable(nome)) << nome;
        }
    }

    void carta()
    {
        QFETCH(QString, nome);

        QFile arquivo(caminho(nome));
        QVERIFY2(arquivo.open(QIODevice::ReadOnly), qPrintable(arquivo.fileName()));
        // A BMP starts with a 14-byte file header and a 40-byte info header, 54 in all; the
        // offsets below count from the file's start.
        const QByteArray cabecalho = arquivo.read(54);
        QCOMPARE(cabecalho.size(), 54);
        QCOMPARE(cabecalho.left(2), QByteArray("BM"));
        const auto *b = reinterpret_cast<const uchar *>(cabecalho.constData());
        QCOMPARE(qFromLittleEndian<qint32>(b + 18), 71);
        // A negative height is legal in a BMP and means the rows run top to bottom.
        QCOMPARE(qAbs(qFromLittleEndian<qint32>(b + 22)), 96);
        QCOMPARE(qFromLittleEndian<quint16>(b + 28), quint16(24));
        QCOMPARE(qFromLittleEndian<quint32>(b + 30), 0u); // uncompressed
        arquivo.close();

        QImage img;
        QVERIFY(img.load(arquivo.fileName(), "BMP"));
        QCOMPARE(img.size(), QSize(71, 96));

        // Outside the rounded corners the table shows through.
        const QRgb mesa = qRgb(0, 128, 0);
        for (QPoint p : {QPoint(0, 0), QPoint(70, 0), QPoint(0, 95), QPoint(70, 95)})
            QCOMPARE(img.pixel(p), mesa);
        QCOMPARE(img.pixel(35, 3), qRgb(255, 255, 255));

        int vermelhos = 0, escuros = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) {
                vermelhos += ehVermelho(img.pixel(x, y));
                escuros += ehEscuro(img.pixel(x, y));
            }
        if (naipeVermelho(nome)) {
            QVERIFY2(vermelhos > 40, qPrintable(QString::number(vermelhos)));
        } else {
            // Not one clearly red pixel is allowed here, so the clothes and faces of black court
            // cards matter too.
            QCOMPARE(vermelhos, 0);
            QVERIFY2(escuros > 40, qPrintable(QString::number(escuros)));
        }
    }

    void todasDiferentes()
    {
        QList<QImage> imagens;
        for (int i = 1; i <= cartas::TotalCartas; ++i) {
            QImage img(caminho(cartas::nomeCarta(i)));
            QVERIFY(!img.isNull());
            // Images in different formats compare as unequal, so one common format keeps a
            // duplicate from slipping through.
            imagens.append(img.convertToFormat(QImage::Format_RGB32));
        }
        for (int i = 0; i < imagens.size(); ++i)
            for (int j = i + 1; j < imagens.size(); ++j)
                QVERIFY2(imagens[i] != imagens[j],
                         qPrintable(cartas::nomeCarta(i + 1) + " == " + cartas::nomeCarta(j + 1)));
    }
};

QTEST_MAIN(TstGeraBaralho)
#include "tst_gerabaralho.moc"
