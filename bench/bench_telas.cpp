// The real program started on fresh X servers with no other client and no
// -noreset (as xvfb-run and kiosks run them), one server per start: how many
// starts show the main window, and how long it takes to be seen.
// ./bench_telas [starts, default 100]; exits 1 when a start fails.
#include "apoio/xvfb.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int inicios = argc > 1 ? std::max(1, QByteArray(argv[1]).toInt()) : 100;
    if (!ServidorX::instalado() || QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty()) {
        std::fprintf(stderr, "bench_telas: Xvfb and xdotool are needed\n");
        return 2;
    }
    int vistas = 0;
    QList<double> ms;
    for (int i = 0; i < inicios; ++i) {
        ServidorX x;
        if (!x.inicia()) {
            std::fprintf(stderr, "bench_telas: Xvfb did not start\n");
            return 2;
        }
        QProcess truco;
        truco.setStandardOutputFile(QProcess::nullDevice());
        truco.setStandardErrorFile(QProcess::nullDevice());
        QElapsedTimer t;
        t.start();
        iniciaNaTela(truco, x, QStringLiteral(TRUCO_EXECUTAVEL));
        if (janelaDoJogoAparece(truco, x)) {
            ++vistas;
            ms << double(t.nsecsElapsed()) / 1e6;
        } else {
            std::printf("start %d on %s: no window\n", i + 1, qPrintable(x.tela()));
        }
        truco.kill();
        truco.waitForFinished(5000);
    }
    std::sort(ms.begin(), ms.end());
    std::printf("%d of %d starts showed the window", vistas, inicios);
    if (!ms.isEmpty())
        std::printf("; seen after %.0f ms (median; %.0f to %.0f)", ms[ms.size() / 2], ms.front(), ms.back());
    std::printf("\n");
    return vistas == inicios ? 0 : 1;
}
