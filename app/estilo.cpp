#include "app/estilo.h"

#include <QDirIterator>
#include <QImageReader>
#include <QMap>
#include <QGuiApplication>
#include <QWidget>

namespace {
// Qt's own pictures of the arrows, smallest first; null when this Qt has none.
QIcon setasDoQt(const QString &prefixo)
{
    static const QString pasta = QStringLiteral(":/qt-project.org/styles/commonstyle/images/");
    QMap<int, QString> arquivos;
    for (QDirIterator i(pasta, QDir::Files); i.hasNext();) {
        const QString arquivo = i.next();
        const QString nome = arquivo.mid(pasta.size());
        if (!nome.startsWith(prefixo) || !nome.endsWith(QLatin1String(".png")))
            continue;
        bool numero = false;
        const int tamanho = nome.mid(prefixo.size()).chopped(4).toInt(&numero);
        if (numero)
            arquivos.insert(tamanho, arquivo);
    }
    QIcon icone;
    for (const QString &arquivo : std::as_const(arquivos)) {
        QImageReader leitor(arquivo, "png");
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
        const QIcon icone = setasDoQt(qual == SP_ToolBarVerticalExtensionButton ? QStringLiteral("toolbar-ext-v-")
                                                                                : QStringLiteral("toolbar-ext-h-"));
        if (!icone.isNull())
            return icone;
    }
    return QProxyStyle::standardIcon(qual, opcao, widget);
}
