#include "app/estilo.h"

#include <QFile>
#include <QIconEngine>
#include <QPainter>
#include <QImageReader>
#include <QGuiApplication>
#include <QWidget>

namespace {
// Qt's own pictures of the arrows, by their names in Qt's resources (listing
// that folder costs more than reading them).
QString arquivoDaSeta(const char *prefixo, int tamanho)
{
    return QStringLiteral(":/qt-project.org/styles/commonstyle/images/%1%2.png").arg(QLatin1String(prefixo)).arg(tamanho);
}

QIcon setasDoQt(const char *prefixo, const QList<int> &tamanhos)
{
    QIcon icone;
    for (int tamanho : tamanhos) {
        QImageReader leitor(arquivoDaSeta(prefixo, tamanho), "png");
        leitor.setAutoDetectImageFormat(false);
        const QImage imagem = leitor.read();
        if (!imagem.isNull())
            icone.addPixmap(QPixmap::fromImage(imagem));
    }
    return icone;
}

// The arrows are read when first drawn or measured: even a PNG read lists
// the image plugins, and the board never shows the button.
class SetasAdiadas : public QIconEngine
{
public:
    SetasAdiadas(const char *prefixo, const QList<int> &tamanhos) : FPrefixo(prefixo), FTamanhos(tamanhos) {}

    // As Qt's engine of pictures paints: the rectangle is already aligned.
    void paint(QPainter *pintor, const QRect &retangulo, QIcon::Mode modo, QIcon::State estado) override
    {
        const qreal escala = pintor->device()->devicePixelRatio();
        pintor->drawPixmap(retangulo, scaledPixmap(retangulo.size() * escala, modo, estado, escala));
    }
    QSize actualSize(const QSize &tamanho, QIcon::Mode modo, QIcon::State estado) override
    {
        return icone().actualSize(tamanho, modo, estado);
    }
    QPixmap pixmap(const QSize &tamanho, QIcon::Mode modo, QIcon::State estado) override
    {
        return icone().pixmap(tamanho, modo, estado);
    }
    QPixmap scaledPixmap(const QSize &tamanho, QIcon::Mode modo, QIcon::State estado, qreal escala) override
    {
        return icone().pixmap(tamanho / escala, escala, modo, estado);
    }
    QList<QSize> availableSizes(QIcon::Mode modo, QIcon::State estado) override
    {
        return icone().availableSizes(modo, estado);
    }
    bool isNull() override { return icone().isNull(); }
    QIconEngine *clone() const override { return new SetasAdiadas(*this); }

private:
    const QIcon &icone()
    {
        if (!FLido) {
            FIcone = setasDoQt(FPrefixo, FTamanhos);
            FLido = true;
        }
        return FIcone;
    }

    const char *FPrefixo;
    QList<int> FTamanhos;
    QIcon FIcone;
    bool FLido = false;
};
} // namespace

EstiloTruco::EstiloTruco(QStyle *base) : QProxyStyle(base) {}

QIcon EstiloTruco::standardIcon(StandardPixmap qual, const QStyleOption *opcao, const QWidget *widget) const
{
    // Right to left, Qt turns its pictures: that is left to it.
    const bool direitaParaEsquerda =
        (widget ? widget->layoutDirection() : QGuiApplication::layoutDirection()) == Qt::RightToLeft;
    if ((qual == SP_ToolBarHorizontalExtensionButton && !direitaParaEsquerda) || qual == SP_ToolBarVerticalExtensionButton) {
        const bool vertical = qual == SP_ToolBarVerticalExtensionButton;
        const char *prefixo = vertical ? "toolbar-ext-v-" : "toolbar-ext-h-";
        const QList<int> tamanhos = vertical ? QList<int>{5, 10, 20} : QList<int>{8, 16, 32};
        // Null when this Qt has none.
        if (QFile::exists(arquivoDaSeta(prefixo, tamanhos.first())))
            return QIcon(new SetasAdiadas(prefixo, tamanhos));
    }
    return QProxyStyle::standardIcon(qual, opcao, widget);
}
