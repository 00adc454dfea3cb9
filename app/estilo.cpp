#include "app/estilo.h"

#include <QImageReader>
#include <QGuiApplication>
#include <QWidget>

namespace {
// Qt's own pictures of the arrows, by their names in Qt's resources (listing
// that folder costs more than reading them); null when this Qt has none.
QIcon setasDoQt(const char *prefixo, std::initializer_list<int> tamanhos)
{
    QIcon icone;
    for (int tamanho : tamanhos) {
        QImageReader leitor(QStringLiteral(":/qt-project.org/styles/commonstyle/images/%1%2.png")
                                .arg(QLatin1String(prefixo))
                                .arg(tamanho),
                            "png");
        leitor.setAutoDetectImageFormat(false);
        const QImage imagem = leitor.read();
        if (!imagem.isNull())
            icone.addPixmap(QPixmap::fromImage(imagem));
    }
    return icone;
}
} // namespace

EstiloTruco::EstiloTruco(QStyle *base) : QProxyStyle(base) {}

QIcon EstiloTruco::standardIcon(StandardPixmap qual, const QStyleOption *opcao, const QWidget *widget) const
{
    // Right to left, Qt turns its pictures: that is left to it.
    const bool direitaParaEsquerda =
        (widget ? widget->layoutDirection() : QGuiApplication::layoutDirection()) == Qt::RightToLeft;
    if ((qual == SP_ToolBarHorizontalExtensionButton && !direitaParaEsquerda) || qual == SP_ToolBarVerticalExtensionButton) {
        const QIcon icone = qual == SP_ToolBarVerticalExtensionButton ? setasDoQt("toolbar-ext-v-", {5, 10, 20})
                                                                      : setasDoQt("toolbar-ext-h-", {8, 16, 32});
        if (!icone.isNull())
            return icone;
    }
    return QProxyStyle::standardIcon(qual, opcao, widget);
}
