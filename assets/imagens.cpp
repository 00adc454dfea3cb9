#include "assets/imagens.h"

#include <QFile>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

namespace imagens {

namespace {

// Images, not pixmaps: they may outlive the QGuiApplication at exit.
QImage renderiza(const QString &nome)
{
    static QHash<QString, QImage> cache;
    const auto achada = cache.constFind(nome);
    if (achada != cache.constEnd())
        return *achada;

    const QString caminho = QStringLiteral(":/%1.svg").arg(nome);
    if (!QFile::exists(caminho)) {
        qWarning("imagens: picture \"%s\" not found", qPrintable(nome));
        return {};
    }
    QSvgRenderer svg(caminho);
    if (!svg.isValid())
        return {};
    QImage imagem(svg.defaultSize(), QImage::Format_ARGB32_Premultiplied);
    imagem.fill(Qt::transparent);
    QPainter pintor(&imagem);
    svg.render(&pintor);
    pintor.end();
    cache.insert(nome, imagem);
    return imagem;
}

}  // namespace

QPixmap carrega(const QString &nome)
{
    return QPixmap::fromImage(renderiza(nome));
}

std::pair<QPixmap, QPixmap> glifo(const QString &nome)
{
    const QImage imagem = renderiza(nome);
    if (imagem.isNull())
        return {};
    const int metade = imagem.width() / 2;
    return {QPixmap::fromImage(imagem.copy(0, 0, metade, imagem.height())),
            QPixmap::fromImage(imagem.copy(metade, 0, metade, imagem.height()))};
}

QIcon iconeGlifo(const QString &nome)
{
    const auto [ativo, inativo] = glifo(nome);
    QIcon icone;
    icone.addPixmap(ativo, QIcon::Normal);
    icone.addPixmap(inativo, QIcon::Disabled);
    return icone;
}

}  // namespace imagens
