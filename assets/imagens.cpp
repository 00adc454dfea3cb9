#include "assets/imagens.h"

#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QImage>
#include <QResource>
#include <QMutex>
#include <algorithm>
#include <atomic>
#include <cstring>
#include <future>
#include <memory>
#include <optional>

namespace imagens {

namespace {

// The pictures were rendered from their SVG sources when the program was
// built: width and height, then the rows of premultiplied ARGB32 pixels.
QImage desenha(const QString &caminho)
{
    const QResource recurso(caminho);
    const QByteArray dados = recurso.uncompressedData();
    quint32 lados[2] = {};
    if (dados.size() < qsizetype(sizeof lados))
        return {};
    std::memcpy(lados, dados.constData(), sizeof lados);
    if (dados.size() != qsizetype(sizeof lados) + qsizetype(lados[0]) * lados[1] * 4)
        return {};
    const int largura = int(lados[0]), altura = int(lados[1]);
    const auto *pixels = reinterpret_cast<const uchar *>(dados.constData()) + sizeof lados;
    QImage imagem;
    // Uncompressed, the rows are used where the program's image keeps them:
    // no memory to fault in, nothing copied.
    if (recurso.compressionAlgorithm() == QResource::NoCompression && reinterpret_cast<quintptr>(pixels) % 4 == 0) {
        imagem = QImage(pixels, largura, altura, qsizetype(largura) * 4, QImage::Format_ARGB32_Premultiplied);
    } else {
        imagem = QImage(largura, altura, QImage::Format_ARGB32_Premultiplied);
        for (int y = 0; y < altura; ++y)
            std::memcpy(imagem.scanLine(y), pixels + qsizetype(y) * largura * 4, size_t(largura) * 4);
    }
    bool opaca = true;
    for (int y = 0; opaca && y < altura; ++y) {
        const auto *linha = reinterpret_cast<const quint32 *>(imagem.constScanLine(y));
        for (int x = 0; opaca && x < largura; ++x)
            opaca = qAlpha(linha[x]) == 255;
    }
    // An opaque picture says so here, on the thread that renders it: the
    // pixmap made of it then neither scans it for alpha nor copies it.
    if (opaca)
        imagem.reinterpretAsFormat(QImage::Format_RGB32);
    return imagem;
}

QString caminhoDe(const QString &nome)
{
    return QStringLiteral(":/%1.argb32").arg(nome);
}

// Each picture is rendered once, by whichever thread asks first; the others
// wait for that one.
class Acervo
{
public:
    // Empty when another thread has taken the picture already.
    std::optional<std::promise<QImage>> toma(const QString &nome, std::shared_future<QImage> &futura)
    {
        QMutexLocker trava(&FTrava);
        const auto achada = FImagens.constFind(nome);
        if (achada != FImagens.constEnd()) {
            futura = *achada;
            return std::nullopt;
        }
        std::promise<QImage> promessa;
        futura = promessa.get_future().share();
        FImagens.insert(nome, futura);
        return promessa;
    }

    bool tomada(const QString &nome)
    {
        QMutexLocker trava(&FTrava);
        return FImagens.contains(nome);
    }

private:
    QMutex FTrava;
    QHash<QString, std::shared_future<QImage>> FImagens;
};

Acervo &acervo()
{
    static Acervo a;
    return a;
}

// Images, not pixmaps: they may outlive the QGuiApplication at exit, and
// they are made on other threads too.
QImage renderiza(const QString &nome)
{
    std::shared_future<QImage> futura;
    if (!acervo().tomada(nome) && !QFile::exists(caminhoDe(nome))) {
        qWarning("imagens: picture \"%s\" not found", qPrintable(nome));
        return {};
    }
    if (auto promessa = acervo().toma(nome, futura))
        promessa->set_value(desenha(caminhoDe(nome)));
    return futura.get();
}

}  // namespace

Antecipa::Antecipa()
{
    QStringList nomes;
    // No name filter: Qt's would compile a regular expression.
    for (QDirIterator i(QStringLiteral(":/"), QDir::Files); i.hasNext();) {
        const QString arquivo = i.next();
        if (!arquivo.endsWith(QLatin1String(".argb32")))
            continue;
        const QString nome = arquivo.mid(arquivo.lastIndexOf(QLatin1Char('/')) + 1).chopped(7);
        if (!acervo().tomada(nome))
            nomes.append(nome);
    }
    if (nomes.isEmpty())
        return;
    // The splash is wanted first, the moment start-up begins.
    std::stable_partition(nomes.begin(), nomes.end(), [](const QString &n) { return n == QLatin1String("splash"); });

    auto proximo = std::make_shared<std::atomic<qsizetype>>(0);
    const int obreiros = std::clamp(int(std::thread::hardware_concurrency()) - 1, 1, 4);
    for (int i = 0; i < obreiros; ++i) {
        FObreiros.emplace_back([nomes, proximo] {
            for (qsizetype n = (*proximo)++; n < nomes.size(); n = (*proximo)++) {
                std::shared_future<QImage> futura;
                if (auto promessa = acervo().toma(nomes[n], futura))
                    promessa->set_value(desenha(caminhoDe(nomes[n])));
            }
        });
    }
}

Antecipa::~Antecipa() = default;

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
