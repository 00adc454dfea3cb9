// Play latency: from a click on a card of one copy to that card painted on
// the other copy's table. Two copies of the game, each a process of its own,
// connected over 127.0.0.1, play random hands; every card played is a sample.
// ./bench_jogada [plays]          in the copies: a click made inside the
//                                 process to the paint event of the card;
//                                 prints jogada_p50_ms, jogada_p99_ms, ...
// TRUCO_BENCH_CLARO=1 ./bench_jogada: the same in clear
// ./bench_jogada --tela [plays]   through the X server: a click sent with
//                                 XTest to the first change of the other
//                                 copy's table that the server reports and
//                                 that shows in its pixels; prints tela_*
#include "apoio/caixas.h"
#include "apoio/pasta.h"
#include "apoio/rede.h"
#include "app/controles.h"
#include "app/frmprincipal.h"
#include "app/programa.h"
#include "app/tela.h"
#include "filhos.h"
#include "game/frmcorta.h"
#ifdef TRUCO_TELA_X11
#include "tela_x11.h"
#endif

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
// TRUCO_BENCH_CLARO=1: the same without the private line, to compare;
// TRUCO_BENCH_SEM_JUSTO=1: without the fair deal.
Ambiente ambiente(PastaTeste &pasta, quint16 porta)
{
    Ambiente a = pasta.ambiente(porta);
    a.privado = qEnvironmentVariableIsEmpty("TRUCO_BENCH_CLARO");
    a.justo = qEnvironmentVariableIsEmpty("TRUCO_BENCH_SEM_JUSTO");
    return a;
}

class Copia : public QObject
{
public:
    Copia(bool servidor, quint16 porta, bool tela)
        : FServidor(servidor), FTela(tela), FPrograma(ambiente(FPasta, porta))
    {
        f = FPrograma.frmPrincipal;
        // Side by side: a window the other one covers shows nothing on the screen.
        f->move(servidor ? 0 : 860, 0);
        f->show();
        // The set-up runs at the first activation: a click through the X
        // server would activate the window, and reset the board, mid-hand.
        f->activateWindow();
        if (!QTest::qWaitForWindowActive(f, 3000))
            f->FormActivate();
        FMesa = {f->Carta1, f->Carta2, f->Carta3, f->Carta4, f->Carta5, f->Carta6};
        if (tela) {
            QRect mesa;
            for (TImage *m : FMesa)
                mesa |= QRect(m->mapTo(f, QPoint()), m->size());
            std::printf("janela %llu %d %d %d %d\n", static_cast<unsigned long long>(f->winId()), mesa.x(), mesa.y(),
                        mesa.width(), mesa.height());
            std::fflush(stdout);
        }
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
        if (FTela) {
            pedeClique();
            return;
        }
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

    // Asks the driver to click the first card left, through the X server,
    // and asks again only once the hand has changed (or after a lost click).
    void pedeClique()
    {
        const std::array<TImage *, 3> mao = {f->suaCarta1, f->suaCarta2, f->suaCarta3};
        const int naMao = int(std::count_if(mao.begin(), mao.end(), [](TImage *c) { return !c->isHidden(); }));
        if (naMao == FNaMaoAoPedir && FDesdePedido.isValid() && FDesdePedido.elapsed() < 2000)
            return;
        for (TImage *carta : mao) {
            if (carta->isHidden())
                continue;
            FNaMaoAoPedir = naMao;
            FDesdePedido.start();
            const QPoint p = carta->mapToGlobal(carta->rect().center());
            std::printf("vez %d %d\n", p.x(), p.y());
            std::fflush(stdout);
            return;
        }
    }

    bool FServidor, FTela;
    int FNaMaoAoPedir = 0;
    QElapsedTimer FDesdePedido;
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
    for (QProcess *p : {&servidor, &cliente}) {
        p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        terminaComOPai(*p);
    }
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

// Through the screen: the driver holds a connection of its own to the X
// server, clicks where a copy asks ("vez x y") and waits for the other
// copy's table to change.
int medeNaTela(int jogadas)
{
#ifdef TRUCO_TELA_X11
    TelaX11 x;
    if (!x.ok()) {
        std::fprintf(stderr, "bench_jogada: no X display with XTest and XDamage\n");
        return 1;
    }
    struct Lado
    {
        QProcess p;
        unsigned long janela = 0;
        QRect mesa;
        QByteArray resto;
        QList<QByteArray> linha()
        {
            resto += p.readAllStandardOutput();
            const qsizetype fim = resto.indexOf('\n');
            if (fim < 0)
                return {};
            const QList<QByteArray> partes = resto.left(fim).split(' ');
            resto.remove(0, fim + 1);
            return partes;
        }
    } lados[2];
    const QString eu = QCoreApplication::applicationFilePath();
    quint16 porta = 0;   // the server's, which it prints
    for (int i = 0; i < 2; ++i) {
        Lado &l = lados[i];
        l.p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        terminaComOPai(l.p);
        l.p.start(eu, {QStringLiteral("--copia"), i == 0 ? QStringLiteral("servidor") : QStringLiteral("cliente"),
                       QString::number(porta), QStringLiteral("--tela")});
        l.p.waitForStarted();
        while (l.janela == 0 || (i == 0 && porta == 0)) {
            const QList<QByteArray> partes = l.linha();
            if (partes.isEmpty()) {
                if (!l.p.waitForReadyRead(10000)) {
                    std::fprintf(stderr, "bench_jogada: a copy did not show its window\n");
                    for (Lado &m : lados)
                        m.p.kill();
                    return 1;
                }
            } else if (partes.size() == 6 && partes[0] == "janela") {
                l.janela = partes[1].toULong();
                l.mesa = QRect(partes[2].toInt(), partes[3].toInt(), partes[4].toInt(), partes[5].toInt());
                x.observa(l.janela);
            } else if (partes.size() == 2 && partes[0] == "porta") {
                porta = quint16(partes[1].toInt());
            }
        }
    }

    std::vector<double> ms;
    int perdidas = 0;
    QElapsedTimer relogio;
    relogio.start();
    while (int(ms.size()) < jogadas) {
        if (relogio.elapsed() > 180000 || lados[0].p.state() != QProcess::Running || lados[1].p.state() != QProcess::Running
            || perdidas > 20) {
            std::fprintf(stderr, "bench_jogada: the copies stopped playing (%zu plays, %d lost)\n", ms.size(), perdidas);
            for (Lado &l : lados)
                l.p.kill();
            return 1;
        }
        for (int i = 0; i < 2; ++i) {
            Lado &clica = lados[i], &outro = lados[1 - i];
            clica.p.waitForReadyRead(2);
            for (QList<QByteArray> partes = clica.linha(); !partes.isEmpty(); partes = clica.linha()) {
                if (partes.size() != 3 || partes[0] != "vez")
                    continue;
                const QByteArray antes = x.le(outro.janela, outro.mesa);
                x.descarta();
                const long long t0 = agora();
                x.clica({partes[1].toInt(), partes[2].toInt()});
                long long t = 0;
                while ((t = x.esperaMudanca(outro.janela, outro.mesa, 1000)) != 0 && x.le(outro.janela, outro.mesa) == antes) {
                }
                if (t != 0)
                    ms.push_back(double(t - t0) / 1e6);
                else
                    ++perdidas;
            }
        }
    }
    for (Lado &l : lados) {
        l.p.terminate();
        if (!l.p.waitForFinished(3000))
            l.p.kill();
    }
    std::printf("tela_p50_ms %.3f\ntela_p90_ms %.3f\ntela_p99_ms %.3f\ntela_max_ms %.3f\ntela_jogadas %zu\ntela_perdidas %d\n",
                percentil(ms, 0.50), percentil(ms, 0.90), percentil(ms, 0.99), percentil(ms, 1.0), ms.size(), perdidas);
    return 0;
#else
    Q_UNUSED(jogadas);
    std::fprintf(stderr, "bench_jogada: built without XTest and XDamage\n");
    return 1;
#endif
}

} // namespace

int main(int argc, char *argv[])
{
    preparaTela();
    QApplication app(argc, argv);
    if (argc >= 4 && qstrcmp(argv[1], "--copia") == 0) {
        Copia copia(qstrcmp(argv[2], "servidor") == 0, quint16(atoi(argv[3])), argc > 4);
        return app.exec();
    }
    if (argc > 1 && qstrcmp(argv[1], "--tela") == 0)
        return medeNaTela(argc > 2 ? std::max(1, atoi(argv[2])) : 600);
    return mede(argc > 1 ? std::max(1, atoi(argv[1])) : 1200);
}
