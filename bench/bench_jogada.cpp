// Play latency: from a click on a card of one copy to that card painted on
// the other copy's table. Two copies of the board, connected over 127.0.0.1,
// play random hands; every card played is one sample.
// ./bench_jogada [plays]   prints jogada_p50_ms, jogada_p99_ms, jogadas
#include "apoio/partida.h"
#include "app/tela.h"

#include <QEventLoop>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

using Relogio = std::chrono::steady_clock;

// Quits its loop at the first paint of a table card of the copy it watches.
struct Vigia : QObject
{
    QEventLoop *laco = nullptr;
    Relogio::time_point quando;
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (laco && e->type() == QEvent::Paint) {
            quando = Relogio::now();
            laco->quit();
            laco = nullptr;
        }
        return false;
    }
};

double percentil(std::vector<double> v, double p)
{
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(p * double(v.size() - 1) + 0.5))];
}

} // namespace

int main(int argc, char *argv[])
{
    preparaTela();
    QApplication app(argc, argv);
    const int jogadas = argc > 1 ? std::max(1, atoi(argv[1])) : 1200;

    Partida p;
    if (!p.conecta()) {
        std::fprintf(stderr, "bench_jogada: the copies did not connect\n");
        return 1;
    }
    Vigia vigias[2];
    for (int i = 0; i < 2; ++i) {
        TfrmPrincipal *f = i == 0 ? p.s : p.c;
        for (TImage *m : {f->Carta1, f->Carta2, f->Carta3, f->Carta4, f->Carta5, f->Carta6})
            m->installEventFilter(&vigias[i]);
    }

    std::vector<double> ms;
    ms.reserve(size_t(jogadas));
    while (int(ms.size()) < jogadas) {
        if (!p.novaMao({})) {
            std::fprintf(stderr, "bench_jogada: no hand started\n");
            return 1;
        }
        int naMao = 0;
        while (!p.s->btnNovoJogo->isEnabled()) {
            TfrmPrincipal *f = p.vez();
            if (!f) {
                if (!p.aguarda([&] { return p.vez() || p.s->btnNovoJogo->isEnabled(); })) {
                    std::fprintf(stderr, "bench_jogada: stuck: %s | %s | %d %d %d %d %d\n",
                                 qPrintable(p.s->SB->texto(2)), qPrintable(p.c->SB->texto(2)),
                                 p.s->suaCarta1->isEnabled(), p.c->suaCarta1->isEnabled(),
                                 p.s->btnNovoJogo->isEnabled(), p.progS->frmTruco->isVisible(),
                                 p.progC->frmTruco->isVisible());
                    return 1;
                }
                continue;
            }
            TImage *carta = nullptr;
            for (int slot = 1; slot <= 3 && !carta; ++slot)
                if (!Partida::carta(f, slot)->isHidden())
                    carta = Partida::carta(f, slot);
            if (!carta) {
                std::fprintf(stderr, "bench_jogada: no card to play\n");
                return 1;
            }
            // Nothing but the two copies runs while a play is timed: the
            // loop sleeps until the socket or the paint wakes it.
            p.vigia.stop();
            Vigia &v = vigias[f == p.s ? 1 : 0];
            QEventLoop laco;
            QTimer::singleShot(2000, &laco, &QEventLoop::quit);
            v.laco = &laco;
            const Relogio::time_point antes = Relogio::now();
            QTest::mouseClick(carta, Qt::LeftButton);
            if (v.laco)
                laco.exec();
            if (v.laco) {
                std::fprintf(stderr, "bench_jogada: a card never reached the other table\n");
                return 1;
            }
            ms.push_back(std::chrono::duration<double, std::milli>(v.quando - antes).count());
            if (qEnvironmentVariableIsSet("BENCH_JOGADA_RASTRO"))
                std::fprintf(stderr, "%zu %.3f\n", ms.size(), ms.back());
            p.vigia.start();
            // The trick settles on both copies before the next click: the
            // other player's turn after a first card, the trick's result
            // after a second one.
            if (naMao++ % 2 == 0) {
                p.aguarda([&] { return p.vez() == p.outro(f); });
            } else {
                const int rodada = naMao / 2;
                QLabel *linhaS = std::array<QLabel *, 3>{p.s->lblRodada1, p.s->lblRodada2, p.s->lblRodada3}[rodada - 1];
                QLabel *linhaC = std::array<QLabel *, 3>{p.c->lblRodada1, p.c->lblRodada2, p.c->lblRodada3}[rodada - 1];
                p.aguarda([&] {
                    return !linhaS->text().isEmpty() && !linhaC->text().isEmpty()
                           && (p.vez() || p.s->btnNovoJogo->isEnabled());
                });
            }
        }
    }
    std::printf("jogada_p50_ms %.3f\njogada_p99_ms %.3f\njogadas %zu\n", percentil(ms, 0.50), percentil(ms, 0.99),
                ms.size());
    return 0;
}
