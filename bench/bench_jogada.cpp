// Play latency: from a click on a card of one copy to that card painted on
// the other copy's table. Two copies of the game, each a process of its own,
// connected over 127.0.0.1, play random hands; every card played is a sample.
// ./bench_jogada [plays]   prints jogada_p50_ms, jogada_p99_ms, jogadas
#include "apoio/caixas.h"
#include "apoio/pasta.h"
#include "apoio/rede.h"
#include "app/controles.h"
#include "app/frmprincipal.h"
#include "app/programa.h"
#include "app/tela.h"
#include "game/frmcorta.h"

#include <QApplication>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <vector>

namespace {

qint64 agora()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// One copy: plays a card whenever its cards are unlocked, deals when it is the
// server and the hand is over, cuts when asked. Prints "clique k t" for its
// k-th card and "mesa k t" when the other player's k-th card is painted on
// its table (t: steady clock, ns). The server first prints "porta N", where
// it listens.
class Copia : public QObject
{
public:
    Copia(bool servidor, quint16 porta) : FServidor(servidor), FPrograma(FPasta.ambiente(porta))
    {
        f = FPrograma.frmPrincipal;
        f->show();
        f->FormActivate();
        FMesa = {f->Carta1, f->Carta2, f->Carta3, f->Carta4, f->Carta5, f->Carta6};
        for (TImage *m : FMesa)
            m->installEventFilter(this);
        if (servidor) {
            tornaServidor(f);
            f->btnConectar->click();
            std::printf("porta %d\n", int(f->Servidor->serverPort()));
            std::fflush(stdout);
        } else {
            f->txtServidor->setText(QStringLiteral("127.0.0.1"));
            f->btnConectar->click();
        }
        // Between plays the copy sleeps in its event loop like a player's
        // would; the poll only stands in for the player's hand.
        FVez.setInterval(4);
        connect(&FVez, &QTimer::timeout, this, [this] { joga(); });
        FVez.start();
    }

protected:
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() != QEvent::Paint)
            return false;
        const int n = naMesa();
        if (n < FProprias + FAlheias)
            FProprias = FAlheias = 0;   // a new hand cleared the table
        // Two cards of the other player may land before one paint.
        if (n > FProprias + FAlheias) {
            const qint64 t = agora();
            for (; FAlheias < n - FProprias; ++FAlheias)
                std::printf("mesa %lld %lld\n", ++FChegadas, t);
            std::fflush(stdout);
        }
        return false;
    }

private:
    int naMesa() const
    {
        return int(std::count_if(FMesa.begin(), FMesa.end(), [](TImage *m) { return m->isVisible() && m->temPicture(); }));
    }

    void joga()
    {
        if (FPrograma.frmCorta->isVisible()) {
            QTest::mouseClick(FPrograma.frmCorta->Image[19], Qt::LeftButton);
            return;
        }
        const QString ok = QStringLiteral("Conectado... Ok!");
        if (f->SB->texto(0) != ok)
            return;
        if (FServidor && f->btnNovoJogo->isEnabled()) {
            // Dealing may open the cut dialog: its loop must not run inside this tick.
            if (!FDando) {
                FDando = true;
                QTimer::singleShot(0, this, [this] {
                    QTest::mouseClick(f->btnNovoJogo, Qt::LeftButton);
                    FDando = false;
                });
            }
            return;
        }
        if (!f->suaCarta1->isEnabled())
            return;
        for (TImage *carta : {f->suaCarta1, f->suaCarta2, f->suaCarta3}) {
            if (carta->isHidden())
                continue;
            if (naMesa() < FProprias + FAlheias)
                FProprias = FAlheias = 0;
            ++FProprias;
            const qint64 t = agora();
            QTest::mouseClick(carta, Qt::LeftButton);
            std::printf("clique %lld %lld\n", ++FCliques, t);
            std::fflush(stdout);
            return;
        }
    }

    bool FServidor;
    bool FDando = false;
    FechaCaixas FCaixas;
    PastaTeste FPasta;
    Programa FPrograma;
    TfrmPrincipal *f = nullptr;
    std::array<TImage *, 6> FMesa{};
    QTimer FVez;
    int FProprias = 0, FAlheias = 0;
    long long FCliques = 0, FChegadas = 0;
};

double percentil(std::vector<double> v, double p)
{
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(p * double(v.size() - 1) + 0.5))];
}

struct Registro
{
    std::map<long long, qint64> cliques, chegadas;
    QByteArray resto;
    void le(QProcess &p)
    {
        resto += p.readAllStandardOutput();
        qsizetype fim;
        while ((fim = resto.indexOf('\n')) >= 0) {
            const QList<QByteArray> partes = resto.left(fim).split(' ');
            resto.remove(0, fim + 1);
            if (partes.size() != 3)
                continue;
            (partes[0] == "clique" ? cliques : chegadas)[partes[1].toLongLong()] = partes[2].toLongLong();
        }
    }
};

int mede(int jogadas)
{
    const QString eu = QCoreApplication::applicationFilePath();
    QProcess servidor, cliente;
    for (QProcess *p : {&servidor, &cliente})
        p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    servidor.start(eu, {QStringLiteral("--copia"), QStringLiteral("servidor"), QStringLiteral("0")});
    servidor.waitForStarted();
    while (!servidor.canReadLine() && servidor.waitForReadyRead(10000)) {
    }
    const QByteArray linha = servidor.readLine().trimmed();
    const quint16 porta = linha.startsWith("porta ") ? quint16(linha.mid(6).toInt()) : 0;
    if (porta == 0) {
        std::fprintf(stderr, "bench_jogada: the server copy did not listen\n");
        servidor.kill();
        return 1;
    }
    cliente.start(eu, {QStringLiteral("--copia"), QStringLiteral("cliente"), QString::number(porta)});
    cliente.waitForStarted();

    Registro s, c;
    const auto amostras = [&] { return qMin(s.cliques.size(), c.chegadas.size()) + qMin(c.cliques.size(), s.chegadas.size()); };
    QElapsedTimer relogio;
    relogio.start();
    while (int(amostras()) < jogadas) {
        if (relogio.elapsed() > 60000 || servidor.state() != QProcess::Running || cliente.state() != QProcess::Running) {
            std::fprintf(stderr, "bench_jogada: the copies stopped playing (%zu %zu %zu %zu)\n", s.cliques.size(),
                         s.chegadas.size(), c.cliques.size(), c.chegadas.size());
            for (QProcess *p : {&servidor, &cliente})
                p->kill();
            return 1;
        }
        servidor.waitForReadyRead(50);
        cliente.waitForReadyRead(1);
        s.le(servidor);
        c.le(cliente);
    }
    for (QProcess *p : {&servidor, &cliente}) {
        p->terminate();
        if (!p->waitForFinished(3000))
            p->kill();
    }

    std::vector<double> ms;
    for (const auto &[de, para] : {std::pair{&s, &c}, std::pair{&c, &s}})
        for (const auto &[k, t] : de->cliques)
            if (const auto achada = para->chegadas.find(k); achada != para->chegadas.end())
                ms.push_back(double(achada->second - t) / 1e6);
    std::printf("jogada_p50_ms %.3f\njogada_p90_ms %.3f\njogada_p99_ms %.3f\njogada_max_ms %.3f\njogadas %zu\n",
                percentil(ms, 0.50), percentil(ms, 0.90), percentil(ms, 0.99), percentil(ms, 1.0), ms.size());
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    preparaTela();
    QApplication app(argc, argv);
    if (argc == 4 && qstrcmp(argv[1], "--copia") == 0) {
        Copia copia(qstrcmp(argv[2], "servidor") == 0, quint16(atoi(argv[3])));
        return app.exec();
    }
    return mede(argc > 1 ? std::max(1, atoi(argv[1])) : 1200);
}
