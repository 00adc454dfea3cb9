// Draws the flag icon at the sizes the desktop's icon theme asks for:
// geraicones <svg> <folder> <size>... writes <folder>/<size>/truco.png.
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <cstdio>

// Renders the SVG afresh at each size instead of scaling one bitmap. The first failure stops the
// run and leaves earlier icons on disk; exit code 2 means bad arguments, 1 an unreadable SVG or
// failed output.
int main(int argc, char *argv[])
{
    // Built before argc is tested, since Qt removes the options it recognises, such as -platform,
    // from argc and argv.
    QGuiApplication app(argc, argv);
    if (argc < 4) {
        std::fprintf(stderr, "uso: geraicones <svg> <pasta> <tamanho>...\n");
        return 2;
    }
    QSvgRenderer svg(QString::fromLocal8Bit(argv[1]));
    if (!svg.isValid())
        return 1;
    for (int i = 3; i < argc; ++i) {
        // toInt gives 0 for text that is not a number, so "abc" is rejected along with 0 and -16.
        const int lado = QByteArray(argv[i]).toInt();
        if (lado <= 0)
            return 2;
        QImage imagem(lado, lado, QImage::Format_ARGB32_Premultiplied);
        // A new QImage holds uninitialised pixels; without this, garbage would show wherever the
        // drawing leaves gaps.
        imagem.fill(Qt::transparent);
        QPainter p(&imagem);
        svg.render(&p);
        p.end();
        const QString pasta = QString::fromLocal8Bit(argv[2]) + QLatin1Char('/') + QString::number(lado);
        if (!QDir().mkpath(pasta) || !imagem.save(pasta + QStringLiteral("/truco.png")))
            return 1;
    }
    return 0;
}
