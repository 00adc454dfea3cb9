// Renders the program's SVG pictures at their own size, once, at build time,
// into files the program embeds and takes as they are when it starts: the
// width and the height (32 bits each) and the rows of premultiplied ARGB32
// pixels, in this machine's byte order. Nothing is parsed or decoded then.
// desenhasvg OUTPUT_FOLDER PICTURE.svg...
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: desenhasvg OUTPUT_FOLDER PICTURE.svg...\n");
        return 2;
    }
    const QDir saida(QString::fromLocal8Bit(argv[1]));
    QDir().mkpath(saida.path());
    for (int i = 2; i < argc; ++i) {
        const QString svg = QString::fromLocal8Bit(argv[i]);
        QSvgRenderer desenho(svg);
        if (!desenho.isValid()) {
            std::fprintf(stderr, "desenhasvg: cannot read %s\n", argv[i]);
            return 1;
        }
        QImage imagem(desenho.defaultSize(), QImage::Format_ARGB32_Premultiplied);
        imagem.fill(Qt::transparent);
        QPainter pintor(&imagem);
        desenho.render(&pintor);
        pintor.end();
        const QString nome = saida.filePath(QFileInfo(svg).completeBaseName() + QStringLiteral(".argb32"));
        QFile arquivo(nome);
        const quint32 lados[2] = {quint32(imagem.width()), quint32(imagem.height())};
        bool ok = arquivo.open(QIODevice::WriteOnly)
                  && arquivo.write(reinterpret_cast<const char *>(lados), sizeof lados) == qint64(sizeof lados);
        for (int y = 0; ok && y < imagem.height(); ++y)
            ok = arquivo.write(reinterpret_cast<const char *>(imagem.constScanLine(y)), imagem.width() * 4) == imagem.width() * 4;
        if (!ok) {
            std::fprintf(stderr, "desenhasvg: cannot write %s\n", qPrintable(nome));
            return 1;
        }
    }
    return 0;
}
