// Includes run downward: the Windows-1252 codec at the bottom, then the rules
// and the match, the wire and the session that plays a match over it, the
// media and dialog rules, the settings; the robot above them; the windows on
// top. No source of the core libraries includes a header of the windows, nor
// one of a folder above its own.
#include <QDir>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QTest>

namespace {
// Folders of the core, lowest first; equal ranks do not include each other.
const QHash<QString, int> Nivel = {{"text", 0}, {"game", 1}, {"net", 2}, {"media", 3},
                                   {"dialogs", 3}, {"app", 4}, {"robo", 5}};

// The project-relative paths of a library's sources.
// Names a library lists relative to its own folder are read from `pasta`.
QStringList fontes(const char *lista, const QString &pasta = {})
{
    QFile f(QStringLiteral(TRUCO_LISTAS "/") + QLatin1String(lista));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QDir raiz(QStringLiteral(TRUCO_FONTES));
    QStringList r;
    for (const QByteArray &linha : f.readAll().split('\n')) {
        const QString caminho = QString::fromUtf8(linha.trimmed());
        // Files the build generates are no part of the layering.
        if (caminho.isEmpty() || caminho.contains(QLatin1String("_autogen")))
            continue;
        const QString absoluto = QDir::isRelativePath(caminho) ? raiz.filePath(pasta + '/' + caminho) : caminho;
        const QString relativo = QDir::cleanPath(raiz.relativeFilePath(absoluto));
        if (!relativo.startsWith(QLatin1String("..")))
            r << relativo;
    }
    return r;
}

QStringList inclusoes(const QString &arquivo)
{
    QFile f(QStringLiteral(TRUCO_FONTES "/") + arquivo);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    static const QRegularExpression inclui(QStringLiteral("^\\s*#\\s*include\\s+\"([^\"]+)\""),
                                           QRegularExpression::MultilineOption);
    QStringList r;
    for (auto it = inclui.globalMatch(QString::fromUtf8(f.readAll())); it.hasNext();)
        r << it.next().captured(1);
    return r;
}
} // namespace

class TstCamadas : public QObject
{
    Q_OBJECT

private slots:
    void inclusoesDescem()
    {
        const QStringList janelas = fontes("fontes_ui.txt");
        QStringList nucleo = fontes("fontes_core.txt") + fontes("fontes_rede.txt", QStringLiteral("net"))
                             + fontes("fontes_robo.txt", QStringLiteral("robo"));
        QVERIFY(nucleo.size() > 20);
        QVERIFY(janelas.size() > 20);
        QStringList erros;
        for (const QString &arquivo : std::as_const(nucleo)) {
            const QString pasta = arquivo.section('/', 0, 0);
            QVERIFY2(Nivel.contains(pasta), qPrintable(arquivo));
            for (const QString &h : inclusoes(arquivo)) {
                // A bare name is the file's own folder, or what moc writes for it.
                if (!h.contains('/'))
                    continue;
                const QString destino = h.section('/', 0, 0);
                if (janelas.contains(h))
                    erros << arquivo + " -> " + h + " (a window)";
                else if (destino != pasta && (!Nivel.contains(destino) || Nivel[destino] >= Nivel[pasta]))
                    erros << arquivo + " -> " + h + " (up or across)";
            }
        }
        QVERIFY2(erros.isEmpty(), qPrintable(erros.join('\n')));
    }
};

QTEST_APPLESS_MAIN(TstCamadas)
#include "tst_camadas.moc"
