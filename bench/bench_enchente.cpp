// A peer floods the board with chat for 10 s: how late the LED timer ticks
// and how long input waits meanwhile, and how many chat lines got through.
//   bench_enchente                  the board, serving on a free port (offscreen)
//   bench_enchente --inundador PORT the flooding peer, started by the board
#include "apoio/pasta.h"
#include "apoio/rede.h"
#include "app/frmprincipal.h"
#include "app/programa.h"

#include "app/tela.h"
#include "filhos.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTextBlock>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <thread>

namespace {
constexpr int DuracaoMs = 10000;
const QByteArray FF("\xFF", 1);
const QByteArray Identificacao = QByteArray("TrucoBR01;") + FF;

QElapsedTimer relogio;

int inunda(quint16 porta)
{
    QTcpSocket s;
    s.connectToHost(QHostAddress::LocalHost, porta);
    if (!s.waitForConnected(5000))
        return 1;
    QByteArray recebido;
    while (!recebido.contains(Identificacao) && s.waitForReadyRead(5000))
        recebido += s.readAll();
    if (!recebido.contains(Identificacao))
        return 1;
    s.write(Identificacao);
    // As a real peer, it talks once the board has answered with its nickname.
    while (!recebido.contains("Apelido;") && s.waitForReadyRead(5000))
        recebido += s.readAll();
    // Long lines, so that the memo also pays for cutting them.
    const QByteArray texto = ' ' + QByteArray("palavra ").repeated(40);
    qint64 enviados = 0;
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < DuracaoMs && s.state() == QAbstractSocket::ConnectedState) {
        if (s.bytesToWrite() < 256 * 1024) {
            QByteArray bloco;
            for (int i = 0; i < 64; ++i)
                bloco += "Chat1;" + QByteArray::number(enviados++) + texto + FF;
            s.write(bloco);
        }
        s.waitForBytesWritten(20);
    }
    std::fprintf(stderr, "inundador: %lld linhas enviadas\n", enviados);
    s.disconnectFromHost();
    if (s.state() != QAbstractSocket::UnconnectedState)
        s.waitForDisconnected(2000);
    return 0;
}

// A key no handler of the board knows.
struct EventoMedido : QKeyEvent
{
    EventoMedido(const QInputDevice *teclado, qint64 quando)
        : QKeyEvent(QEvent::KeyPress, Qt::Key_F35, Qt::NoModifier, 0, 0, 0, QString(), false, 1, teclado),
          enviado(quando)
    {
    }
    qint64 enviado;
};

// Input measured from the moment it is posted by another thread, as input
// from the window system would be, to the moment the window gets it.
class Medidor : public QObject
{
public:
    QList<double> esperas;
    bool ativo = false;

    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() != QEvent::KeyPress)
            return false;
        const auto *m = dynamic_cast<EventoMedido *>(e);
        if (!m)
            return false;
        if (ativo)
            esperas << (relogio.nsecsElapsed() - m->enviado) / 1e6;
        return true;
    }
};

double percentil(QList<double> v, double p)
{
    if (v.isEmpty())
        return -1;
    std::sort(v.begin(), v.end());
    return v[std::max<qsizetype>(0, qsizetype(std::ceil(v.size() * p)) - 1)];
}

double maximo(const QList<double> &v)
{
    return v.isEmpty() ? -1 : *std::max_element(v.begin(), v.end());
}

int mede(QApplication &app)
{
    PastaTeste pasta;
    Programa p(pasta.ambiente());
    TfrmPrincipal *f = p.frmPrincipal;
    f->show();
    f->FormActivate();
    tornaServidor(f);
    f->btnConectar->click();
    const quint16 porta = f->Servidor->serverPort();

    Medidor medidor;
    f->installEventFilter(&medidor);

    // Lateness of each tick of the LED timer past the interval it then had.
    QList<double> atrasos;
    qint64 tickAnterior = -1;
    int intervaloAnterior = 0;
    QObject::connect(f->tmAnima, &QTimer::timeout, &app, [&] {
        const qint64 agora = relogio.nsecsElapsed();
        if (medidor.ativo && tickAnterior >= 0)
            atrasos << std::max(0.0, (agora - tickAnterior) / 1e6 - intervaloAnterior);
        tickAnterior = agora;
        intervaloAnterior = f->tmAnima->interval();
    });

    QProcess inundador;
    inundador.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    terminaComOPai(inundador);
    inundador.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--inundador"), QString::number(porta)});
    const QString ok = QStringLiteral("Conectado... Ok!");
    if (!QTest::qWaitFor([&] { return f->SB->texto(0) == ok; }, 10000)) {
        std::fprintf(stderr, "the flooding peer did not identify itself\n");
        return 1;
    }

    const QInputDevice *teclado = QInputDevice::primaryKeyboard();
    std::atomic<bool> fim{false};
    std::thread entrada([&] {
        auto proximo = std::chrono::steady_clock::now();
        while (!fim) {
            proximo += std::chrono::milliseconds(10);
            std::this_thread::sleep_until(proximo);
            QCoreApplication::postEvent(f, new EventoMedido(teclado, relogio.nsecsElapsed()));
        }
    });

    tickAnterior = -1;
    medidor.ativo = true;
    QEventLoop janela;
    QTimer::singleShot(DuracaoMs, &janela, &QEventLoop::quit);
    janela.exec();
    medidor.ativo = false;
    const QString ultima = f->Chat2->document()->lastBlock().text();
    const qint64 comandos = ultima.isEmpty() ? 0 : ultima.section(QLatin1Char(' '), 0, 0).toLongLong() + 1;

    fim = true;
    entrada.join();
    inundador.waitForFinished(5000);
    QCoreApplication::removePostedEvents(f, QEvent::KeyPress);

    std::printf("enchente_led_p50_ms %.2f\n", percentil(atrasos, 0.5));
    std::printf("enchente_led_p99_ms %.2f\n", percentil(atrasos, 0.99));
    std::printf("enchente_led_max_ms %.2f\n", maximo(atrasos));
    std::printf("enchente_led_ticks %lld\n", qint64(atrasos.size()));
    std::printf("enchente_entrada_p50_ms %.2f\n", percentil(medidor.esperas, 0.5));
    std::printf("enchente_entrada_p99_ms %.2f\n", percentil(medidor.esperas, 0.99));
    std::printf("enchente_entrada_max_ms %.2f\n", maximo(medidor.esperas));
    std::printf("enchente_entrada_eventos %lld\n", qint64(medidor.esperas.size()));
    std::printf("enchente_comandos %lld\n", comandos);
    return 0;
}
} // namespace

int main(int argc, char **argv)
{
    relogio.start();
    if (argc >= 3 && qstrcmp(argv[1], "--inundador") == 0) {
        QCoreApplication app(argc, argv);
        return inunda(quint16(QByteArray(argv[2]).toUInt()));
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    preparaTela();
    QApplication app(argc, argv);
    return mede(app);
}
