#include "app/tela.h"

#include <QFileInfo>
#include <QList>
#include <QMutex>
#include <QString>

#include <cstdio>
#include <cstdlib>

namespace {
QString plataformaPedida(int argc, char **argv)
{
    for (int i = 1; i + 1 < argc; ++i)
        if (qstrcmp(argv[i], "-platform") == 0)
            return QString::fromLocal8Bit(argv[i + 1]);
    return qEnvironmentVariable("QT_QPA_PLATFORM");
}

bool waylandPresente()
{
    const QString nome = qEnvironmentVariable("WAYLAND_DISPLAY");
    if (nome.isEmpty())
        return false;
    const QString caminho = nome.startsWith(QLatin1Char('/'))
                                ? nome
                                : qEnvironmentVariable("XDG_RUNTIME_DIR") + QLatin1Char('/') + nome;
    return QFileInfo::exists(caminho);
}

// A message of the toolkit kept for later; the context's texts are Qt's own
// constants.
struct Mensagem
{
    QtMsgType tipo;
    const char *arquivo, *funcao, *categoria;
    int linha;
    QString texto;
};

// The display is found unreachable only when the toolkit fails: checking it
// beforehand cost a connection of its own at every start.
struct Guarda
{
    QMutex trava;
    bool ativa = false;
    QtMessageHandler anterior = nullptr;
    QList<Mensagem> guardadas;
    QString pedida;

    // Empty when the failure is not one of a display we can name.
    QString motivo() const
    {
        if (pedida.startsWith(QLatin1String("wayland")))
            return waylandPresente() ? QString() : QStringLiteral("nenhuma sessão Wayland encontrada");
        if (!pedida.isEmpty() && !pedida.startsWith(QLatin1String("xcb")))
            return {};
        const QByteArray tela = qgetenv("DISPLAY");
        if (tela.isEmpty())
            return QStringLiteral("nenhuma área de trabalho gráfica encontrada (a variável DISPLAY está vazia)");
        for (const Mensagem &m : guardadas)
            if (m.texto.contains(QLatin1String("could not connect to display")))
                return QStringLiteral("a conexão com o servidor gráfico \"%1\" falhou").arg(QString::fromLocal8Bit(tela));
        return {};
    }

    void repassa()
    {
        for (const Mensagem &m : std::as_const(guardadas))
            anterior(m.tipo, QMessageLogContext(m.arquivo, m.linha, m.funcao, m.categoria), m.texto);
        guardadas.clear();
    }
};

// Never destroyed: another thread may still be inside recebe when it is put away.
Guarda *const guarda = new Guarda;

void recebe(QtMsgType tipo, const QMessageLogContext &contexto, const QString &texto)
{
    QMutexLocker trava(&guarda->trava);
    if (!guarda->ativa) {
        guarda->anterior(tipo, contexto, texto);
        return;
    }
    guarda->guardadas.append({tipo, contexto.file, contexto.function, contexto.category, contexto.line, texto});
    if (tipo != QtFatalMsg)
        return;
    const QString motivo = guarda->motivo();
    if (motivo.isEmpty()) {
        // Not ours to explain: the toolkit's words, and its abort.
        guarda->repassa();
        return;
    }
    std::fprintf(stderr, "%s\n", (QStringLiteral("Não foi possível abrir a tela: ") + motivo).toLocal8Bit().constData());
    std::fflush(stderr);
    std::_Exit(1);
}
} // namespace

GuardaTela::GuardaTela(int argc, char **argv)
{
    QMutexLocker trava(&guarda->trava);
    guarda->pedida = plataformaPedida(argc, argv);
    guarda->ativa = true;
    guarda->anterior = qInstallMessageHandler(recebe);
}

GuardaTela::~GuardaTela()
{
    QMutexLocker trava(&guarda->trava);
    qInstallMessageHandler(guarda->anterior);
    guarda->ativa = false;
    guarda->repassa();
}

void preparaTela()
{
    // The board's repaints are a few small pictures (the LEDs, a card).
    // Qt's shared-memory path makes each of them wait for the X server and
    // wakes the program twice more per repaint; sent on the socket they cost
    // less. Whoever set the variable keeps their choice.
    if (!qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM"))
        qputenv("QT_XCB_NO_MITSHM", "1");
}
