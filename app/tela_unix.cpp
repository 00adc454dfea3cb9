#include "app/tela.h"

#include <QFileInfo>
#include <QLibrary>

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

// Opens an X connection through the library Qt's own xcb plugin loads, so
// that the program links nothing more. The connection is handed back open.
QString problemaDoX(void *&conexao, void (*&desconecta)(void *))
{
    const QByteArray tela = qgetenv("DISPLAY");
    if (tela.isEmpty())
        return QStringLiteral("nenhuma área de trabalho gráfica encontrada (a variável DISPLAY está vazia)");
    QLibrary xcb(QStringLiteral("xcb"), 1);
    using Conecta = void *(*)(const char *, int *);
    using Erro = int (*)(void *);
    auto conecta = reinterpret_cast<Conecta>(xcb.resolve("xcb_connect"));
    auto erro = reinterpret_cast<Erro>(xcb.resolve("xcb_connection_has_error"));
    desconecta = reinterpret_cast<void (*)(void *)>(xcb.resolve("xcb_disconnect"));
    if (!conecta || !erro || !desconecta)
        return {};   // Qt reports it in its own words
    conexao = conecta(tela.constData(), nullptr);
    if (erro(conexao) != 0)
        return QStringLiteral("a conexão com o servidor gráfico \"%1\" falhou").arg(QString::fromLocal8Bit(tela));
    return {};
}
} // namespace

ChecagemTela::ChecagemTela(int argc, char **argv)
{
    const QString pedida = plataformaPedida(argc, argv);
    if (pedida.startsWith(QLatin1String("wayland")))
        FProblema = waylandPresente() ? QString() : QStringLiteral("nenhuma sessão Wayland encontrada");
    else if ((pedida.isEmpty() && !waylandPresente()) || pedida.startsWith(QLatin1String("xcb")))
        FProblema = problemaDoX(FConexao, FDesconecta);
}

ChecagemTela::~ChecagemTela()
{
    // xcb_disconnect also frees a connection that failed.
    if (FConexao)
        FDesconecta(FConexao);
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
