// ./bench_arquivo [hands]: what keeping the match in its file costs. Two
// robots play over 127.0.0.1 with the fair deal, once with their files and
// once without; the wall time per command sent by either, and the size of
// the file, early in the match and after `hands` hands.
#include "robo/par.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>

namespace {
struct Medida
{
    double msPorComando = 0;
    qint64 bytes = 0;
};

// Commands and time between hand `de` and hand `ate` of the server.
Medida mede(bool comArquivo, int de, int ate)
{
    QTemporaryDir pasta;
    robo::OpcoesPar a, b;
    a.semente = 7;
    b.semente = 8;
    a.esperaMs = b.esperaMs = 0;
    a.conversa = b.conversa = false;
    if (comArquivo) {
        a.arquivo = pasta.filePath(QStringLiteral("s.partida"));
        b.arquivo = pasta.filePath(QStringLiteral("c.partida"));
    }
    qint64 comandos = 0;
    a.escuta = b.escuta = [&](const QString &) { ++comandos; };
    robo::ParRobo s(a), c(b);
    QEventLoop laco;
    QElapsedTimer relogio;
    qint64 comandosDe = 0;
    Medida m;
    QObject::connect(&s, &robo::ParRobo::maoEncerrada, &laco, [&] {
        if (s.maos() == de) {
            relogio.start();
            comandosDe = comandos;
        } else if (s.maos() == ate) {
            m.msPorComando = double(relogio.nsecsElapsed()) / 1e6 / double(comandos - comandosDe);
            m.bytes = comArquivo ? QFileInfo(a.arquivo).size() : 0;
            laco.quit();
        }
    });
    QTimer::singleShot(600000, &laco, &QEventLoop::quit);
    s.escuta(QHostAddress::LocalHost, 0);
    c.conecta(QHostAddress::LocalHost, s.portaEscuta());
    laco.exec();
    return m;
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int maos = argc > 1 ? std::max(20, std::atoi(argv[1])) : 100;
    for (const auto &[de, ate] : {std::pair{1, 11}, std::pair{maos - 10, maos}}) {
        const Medida sem = mede(false, de, ate), com = mede(true, de, ate);
        std::printf("maos_%d_%d_sem_arquivo_ms_por_comando=%.4f\n", de, ate, sem.msPorComando);
        std::printf("maos_%d_%d_com_arquivo_ms_por_comando=%.4f\n", de, ate, com.msPorComando);
        std::printf("maos_%d_%d_arquivo_bytes=%lld\n", de, ate, static_cast<long long>(com.bytes));
    }
    return 0;
}
