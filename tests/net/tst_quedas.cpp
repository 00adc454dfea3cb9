// Drops as real networks make them, between two copies of ours, each behind
// its own router (network namespaces, nftables): every packet lost for a
// while, the client's public or own address changed, a copy stopped for a
// while, a copy killed and started again. The private line and the fair deal
// are on. Each case runs in a process of its own, all at once; the rows then
// read what each case saw.
//
// Times are a tenth of the program's: the heartbeat's beat and silence, the
// grace and the redial, and the drops alike (1 s, 4.5 s and 15 s of loss stand
// for 10 s, 45 s and 150 s against a 1.5 s silence and a 12 s grace).
// TCP's own retransmission times are not scaled.
// Needs root (namespaces, links, nftables): without it every row skips.
#include "robo/par.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <ctime>
#include <cstdio>
#include <map>
#include <unistd.h>

namespace {
constexpr int Escala = 10;
constexpr int PulsoMs = 5000 / Escala, SilencioMs = 15000 / Escala, PrazoMs = 120000 / Escala,
              RediscaMs = 1000 / Escala;
// What the issue asks of the time from the path's return to play, unscaled.
constexpr int VoltaMaximaMs = 20000;

// The same clock in every process.
qint64 agora()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return qint64(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

QString script() { return QStringLiteral(TRUCO_TESTES_NET "/rede_quedas.sh"); }

bool rede(const QString &acao, const QString &prefixo)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedChannels);
    p.start(QStringLiteral("bash"), {script(), acao, prefixo});
    return p.waitForFinished(20000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// Plays the first card it holds, takes every raise and never raises: a match
// lasts a dozen hands or more, so the drops come mid-match.
class Calmo : public robo::Jogador
{
public:
    robo::Acao decide(const robo::Visao &v) override
    {
        if (v.aposta != regras::Nivel::Nenhum)
            return {robo::Tipo::Aceitar};
        int i = 0;
        while (i < 2 && !v.minhas[i])
            ++i;
        return {robo::Tipo::Carta, i, false};
    }
};

// --copia servidor|IP SEMENTE: a robot with the scaled times, telling its
// connection's life on stdout, one event a line after the time it happened.
int copia(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 4)
        return 2;
    robo::OpcoesPar o;
    o.semente = QByteArray(argv[3]).toULongLong();
    o.esperaMs = 40;
    o.partidas = 1;
    o.conversa = false;
    o.pulsoMs = PulsoMs;
    o.silencioMs = SilencioMs;
    o.prazoRetomadaMs = PrazoMs;
    o.rediscaMs = RediscaMs;
    o.mente = [](std::uint64_t) { return std::make_unique<Calmo>(); };
    // In the copy's own folder: a copy started again goes back to the match.
    o.arquivo = QDir::current().filePath(QStringLiteral("partida"));
    robo::ParRobo par(o);
    const auto diz = [](const QString &s) {
        std::printf("%lld %s\n", static_cast<long long>(agora()), qPrintable(s));
        std::fflush(stdout);
    };
    const TSessao *s = &par.sessao();
    QObject::connect(s, &TSessao::mantida, &app, [&] { diz(QStringLiteral("queda")); });
    QObject::connect(s, &TSessao::tempo, &app, [&] {
        if (s->retomada().aguardando())
            diz(QStringLiteral("contagem"));
    });
    QObject::connect(s, &TSessao::retomou, &app, [&] { diz(QStringLiteral("retomou")); });
    QObject::connect(s, &TSessao::desistiu, &app, [&] { diz(QStringLiteral("desistiu")); });
    QObject::connect(s, &TSessao::recusada, &app, [&] { diz(QStringLiteral("recusada")); });
    QObject::connect(s, &TSessao::conectou, &app, [&] { diz(QStringLiteral("conectou")); });
    QObject::connect(s, &TSessao::clienteChegou, &app, [&] { diz(QStringLiteral("chegou")); });
    QObject::connect(s, &TSessao::tentativaFalhou, &app, [&] { diz(QStringLiteral("tentativa falhou")); });
    QObject::connect(&par, &robo::ParRobo::maoEncerrada, &app, [&](const QString &r) { diz(QStringLiteral("mao ") + r); });
    QObject::connect(&par, &robo::ParRobo::terminou, &app, [&](const QString &m) {
        diz(QStringLiteral("fim ") + m);
        QCoreApplication::quit();
    });
    switch (par.retomaGravada()) {
    case robo::ParRobo::Gravada::Nenhuma: break;
    case robo::ParRobo::Gravada::Retomada: diz(QStringLiteral("voltou")); break;
    case robo::ParRobo::Gravada::Danificada: diz(QStringLiteral("arquivo danificado")); break;
    }
    if (qstrcmp(argv[2], "servidor") == 0) {
        if (!par.escuta(QHostAddress::Any, 8000))
            return 1;
    } else {
        par.conecta(QHostAddress(QString::fromLatin1(argv[2])), 8000);
    }
    diz(QStringLiteral("pronta"));
    return app.exec();
}

// One copy of a case, in its namespace; its state folder is its own, so a
// copy started again finds what the one before kept.
struct Copia
{
    QStringList argumentos;
    QString pasta;
    std::unique_ptr<QProcess> p;
    QByteArray saida;            // what the copies before this one told

    void inicia()
    {
        if (p)
            saida += p->readAll();
        p = std::make_unique<QProcess>();
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        e.insert(QStringLiteral("HOME"), pasta);
        e.insert(QStringLiteral("XDG_CONFIG_HOME"), pasta + QStringLiteral("/config"));
        e.insert(QStringLiteral("XDG_STATE_HOME"), pasta + QStringLiteral("/state"));
        p->setProcessEnvironment(e);
        p->setWorkingDirectory(pasta);
        p->setProcessChannelMode(QProcess::MergedChannels);
        p->start(QStringLiteral("ip"), argumentos);
        p->waitForStarted(5000);
    }
    QByteArray tudo() { return saida + p->peek(1 << 22); }
    int maos() { return int(tudo().count(" mao ")); }
    bool acabou() { return tudo().contains(" fim "); }
};

bool aguarda(const std::function<bool()> &pronto, int ms)
{
    return QTest::qWaitFor(pronto, ms);
}

// --caso NOME PREFIXO: one case from start to end; what it saw goes to stdout.
int caso(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 4)
        return 2;
    const QByteArray nome = argv[2];
    const QString prefixo = QString::fromLatin1(argv[3]);
    QTemporaryDir temp;
    rede(QStringLiteral("remove"), prefixo);
    if (!rede(QStringLiteral("cria"), prefixo))
        return 3;
    const QString eu = QCoreApplication::applicationFilePath();
    const QString semente = QString::number(qHash(nome) % 100000 + 1);
    Copia s{{QStringLiteral("netns"), QStringLiteral("exec"), prefixo + QLatin1Char('s'), eu, QStringLiteral("--copia"),
             QStringLiteral("servidor"), semente},
            temp.filePath(QStringLiteral("s")), {}, {}};
    Copia c{{QStringLiteral("netns"), QStringLiteral("exec"), prefixo + QLatin1Char('c'), eu, QStringLiteral("--copia"),
             QStringLiteral("11.0.0.1"), semente},
            temp.filePath(QStringLiteral("c")), {}, {}};
    QDir().mkpath(s.pasta);
    QDir().mkpath(c.pasta);
    s.inicia();
    aguarda([&] { return s.tudo().contains("pronta"); }, 10000);
    c.inicia();
    // Mid-hand, in the match's first hands.
    const bool emJogo = aguarda([&] { return s.maos() >= 2 && c.maos() >= 2; }, 30000);
    QTest::qWait(60);
    qint64 inicio = agora(), volta = 0;
    const auto pausa = [](Copia &x, int ms) {
        ::kill(pid_t(x.p->processId()), SIGSTOP);
        QTest::qWait(ms);
        ::kill(pid_t(x.p->processId()), SIGCONT);
    };
    const auto reinicia = [](Copia &x) {
        ::kill(pid_t(x.p->processId()), SIGKILL);
        x.p->waitForFinished(5000);
        x.inicia();
    };
    // A case that never got under way tells it by a "volta" of 0.
    if (!emJogo) {
    } else if (nome.startsWith("perda")) {
        rede(QStringLiteral("corta"), prefixo);
        QTest::qWait(nome.mid(5).toInt() * 1000 / Escala);
        rede(QStringLiteral("religa"), prefixo);
        volta = agora();
    } else if (nome == "publico" || nome == "local") {
        rede(nome == "publico" ? QStringLiteral("novo-publico") : QStringLiteral("novo-local"), prefixo);
        volta = agora();
    } else if (nome.startsWith("pausa")) {
        pausa(nome.endsWith("servidor") ? s : c, 30000 / Escala);
        volta = agora();
    } else if (nome.startsWith("reinicio")) {
        if (!nome.endsWith("cliente"))
            reinicia(s);
        if (!nome.endsWith("servidor"))
            reinicia(c);
        volta = agora();
    }
    aguarda([&] { return s.acabou() && c.acabou(); }, 60000);
    std::printf("inicio %lld\nvolta %lld\n", static_cast<long long>(inicio), static_cast<long long>(volta));
    for (auto [quem, x] : {std::pair{'S', &s}, std::pair{'C', &c}}) {
        if (x->p->state() != QProcess::NotRunning) {
            x->p->kill();
            x->p->waitForFinished(3000);
        }
        for (const QByteArray &l : x->tudo().split('\n'))
            if (!l.isEmpty())
                std::printf("%c %s\n", quem, l.constData());
    }
    std::fflush(stdout);
    rede(QStringLiteral("remove"), prefixo);
    return 0;
}

struct Caso
{
    const char *linha, *caso;
    bool contagem;          // both copies lost the connection and showed the countdown
    bool reset;             // the grace ran out: the usual reset on both
    const char *precisa;    // a feature the case waits for, if any
};
const Caso Casos[] = {
    {"perda de 10 s", "perda10", false, false, nullptr},
    {"perda de 45 s", "perda45", true, false, nullptr},
    {"perda de 150 s", "perda150", true, true, nullptr},
    {"novo endereço público do cliente", "publico", true, false, nullptr},
    {"novo endereço do cliente", "local", true, false, nullptr},
    {"servidor parado 30 s", "pausa-servidor", true, false, nullptr},
    {"cliente parado 30 s", "pausa-cliente", true, false, nullptr},
    {"servidor morto e reiniciado", "reinicio-servidor", false, false, nullptr},
    {"cliente morto e reiniciado", "reinicio-cliente", false, false, nullptr},
    {"ambos mortos e reiniciados", "reinicio-ambos", false, false, nullptr},
};

// What a case saw, read back.
struct Relato
{
    qint64 inicio = 0, volta = 0;
    QList<std::pair<qint64, QString>> eventos[2];   // the server's, the client's

    explicit Relato(const QByteArray &saida)
    {
        for (const QByteArray &bruta : saida.split('\n')) {
            const QString l = QString::fromUtf8(bruta);
            if (l.startsWith(QLatin1String("inicio ")))
                inicio = l.mid(7).toLongLong();
            else if (l.startsWith(QLatin1String("volta ")))
                volta = l.mid(6).toLongLong();
            else if (l.startsWith(QLatin1String("S ")) || l.startsWith(QLatin1String("C "))) {
                const qsizetype espaco = l.indexOf(QLatin1Char(' '), 2);
                bool ok = false;
                const qint64 t = l.mid(2, espaco - 2).toLongLong(&ok);
                if (ok)
                    eventos[l[0] == QLatin1Char('C')].append({t, l.mid(espaco + 1)});
            }
        }
    }
    bool viu(int quem, const QString &inicioDoEvento, qint64 desde = 0) const
    {
        for (const auto &[t, e] : eventos[quem])
            if (t >= desde && e.startsWith(inicioDoEvento))
                return true;
        return false;
    }
    // The first play or rejoin after `desde`, on this side.
    qint64 jogo(int quem, qint64 desde) const
    {
        for (const auto &[t, e] : eventos[quem])
            if (t >= desde && (e.startsWith(QLatin1String("mao ")) || e == QLatin1String("retomou")))
                return t;
        return -1;
    }
    QString fim(int quem) const
    {
        for (const auto &[t, e] : eventos[quem])
            if (e.startsWith(QLatin1String("fim ")))
                return e.mid(4);
        return {};
    }
    // The last hand's number and score, own points first.
    std::tuple<int, int, int> placar(int quem) const
    {
        static const QRegularExpression re(QStringLiteral("^mao Mão ([0-9]+):.* placar ([0-9]+) x ([0-9]+)$"));
        std::tuple<int, int, int> r{-1, -1, -1};
        for (const auto &[t, e] : eventos[quem]) {
            const QRegularExpressionMatch m = re.match(e);
            if (m.hasMatch())
                r = {m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt()};
        }
        return r;
    }
};
} // namespace

class TstQuedas : public QObject
{
    Q_OBJECT

    QString FMotivo;   // why nothing runs here
    std::map<QString, std::unique_ptr<QProcess>> FCasos;

    QString prefixo(int i) const { return QStringLiteral("tq%1x%2").arg(QCoreApplication::applicationPid()).arg(i); }

private slots:
    void initTestCase()
    {
        if (geteuid() != 0) {
            FMotivo = QStringLiteral("precisa de root para criar namespaces de rede, pares veth e regras nftables (a CI roda como root)");
            return;
        }
        for (const char *p : {"ip", "nft"}) {
            if (QStandardPaths::findExecutable(QString::fromLatin1(p)).isEmpty()
                && QStandardPaths::findExecutable(QString::fromLatin1(p), {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin")}).isEmpty()) {
                FMotivo = QStringLiteral("falta o programa %1 (./truco.sh test instala os pacotes)").arg(QString::fromLatin1(p));
                return;
            }
        }
        // What a run that was killed (a timeout) left behind; runs still alive keep theirs.
        static const QRegularExpression nosso(QStringLiteral("^(tq([0-9]+)x[0-9]+)[sabc]$"));
        for (const QString &n : QDir(QStringLiteral("/run/netns")).entryList(QDir::Files | QDir::System)) {
            const QRegularExpressionMatch m = nosso.match(n);
            if (m.hasMatch() && !QFile::exists(QStringLiteral("/proc/") + m.captured(2)))
                rede(QStringLiteral("remove"), m.captured(1));
        }
        // Every case at once: their time is mostly waiting.
        int i = 0;
        for (const Caso &c : Casos) {
            if (c.precisa)
                continue;
            auto p = std::make_unique<QProcess>();
            p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
            p->start(QCoreApplication::applicationFilePath(),
                     {QStringLiteral("--caso"), QString::fromLatin1(c.caso), prefixo(i++)});
            FCasos[QString::fromLatin1(c.caso)] = std::move(p);
        }
    }

    void cleanupTestCase()
    {
        for (auto &[nome, p] : FCasos) {
            if (p->state() != QProcess::NotRunning) {
                p->kill();
                p->waitForFinished(5000);
            }
        }
        if (FMotivo.isEmpty())
            for (int i = 0; i < int(FCasos.size()); ++i)
                rede(QStringLiteral("remove"), prefixo(i));
    }

    void queda_data()
    {
        QTest::addColumn<QString>("caso");
        QTest::addColumn<bool>("contagem");
        QTest::addColumn<bool>("reset");
        QTest::addColumn<QString>("precisa");
        for (const Caso &c : Casos)
            QTest::newRow(c.linha) << QString::fromLatin1(c.caso) << c.contagem << c.reset
                                   << QString::fromLatin1(c.precisa ? c.precisa : "");
    }
    void queda()
    {
        QFETCH(QString, caso);
        QFETCH(bool, contagem);
        QFETCH(bool, reset);
        QFETCH(QString, precisa);
        if (!FMotivo.isEmpty())
            QSKIP(qPrintable(FMotivo));
        if (!precisa.isEmpty())
            QSKIP(qPrintable(precisa));
        QProcess *p = FCasos.at(caso).get();
        QVERIFY(p->waitForFinished(150000));
        const QByteArray saida = p->readAll();
        QCOMPARE(p->exitCode(), 0);
        const Relato r(saida);
        QVERIFY2(r.volta > 0, saida.constData());
        for (int quem : {0, 1})
            QVERIFY2(!contagem || r.viu(quem, QStringLiteral("queda"), r.inicio), saida.constData());
        if (reset) {
            // The grace ran out on both before the path came back: the usual reset,
            // told as a refusal to prove when a step of the deal was still owed.
            for (int quem : {0, 1}) {
                const QString fim = r.fim(quem);
                QVERIFY2(fim == QStringLiteral("O adversário saiu.")
                             || fim.startsWith(QStringLiteral("O adversário saiu sem provar a mão: ")),
                         qPrintable(fim));
                QVERIFY2(r.viu(quem, QStringLiteral("desistiu"), r.inicio)
                             && !r.viu(quem, QStringLiteral("desistiu"), r.volta), saida.constData());
            }
            return;
        }
        // The match went on to its end, alike on both.
        for (int quem : {0, 1})
            QVERIFY2(r.fim(quem) == QStringLiteral("Partidas jogadas: 1."), saida.constData());
        const auto [maosS, s1, s2] = r.placar(0);
        const auto [maosC, c1, c2] = r.placar(1);
        QCOMPARE(maosS, maosC);
        QCOMPARE(s1, c2);
        QCOMPARE(s2, c1);
        QVERIFY(std::max(s1, s2) >= 12);
        const qint64 jogo = std::max(r.jogo(0, r.volta), r.jogo(1, r.volta));
        QVERIFY2(r.jogo(0, r.volta) >= 0 && r.jogo(1, r.volta) >= 0, saida.constData());
        const qint64 ms = jogo - r.volta;
        qInfo("%s: de volta ao jogo %lld ms depois de o caminho voltar", qPrintable(caso), static_cast<long long>(ms));
        QVERIFY2(ms < VoltaMaximaMs, saida.constData());
    }
};

int main(int argc, char **argv)
{
    if (argc > 1 && qstrcmp(argv[1], "--copia") == 0)
        return copia(argc, argv);
    if (argc > 1 && qstrcmp(argv[1], "--caso") == 0)
        return caso(argc, argv);
    QCoreApplication app(argc, argv);
    TstQuedas t;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&t, argc, argv);
}

#include "tst_quedas.moc"
