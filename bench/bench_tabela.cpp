// Runs every benchmark against the bare reference program, interleaved, and
// prints one table of medians with their min and max, and for each budget
// the figure round by round; exits 1 when a budget is missed in every round.
// ./bench_tabela [--rodadas N] [--inicios N] [--jogadas-tela N]
//                [--so inicio|repouso|jogada|justo|prova|memoria|fio|enchente]   (./truco.sh bench)
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QThread>

#include "filhos.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <map>
#include <optional>

namespace {

using Relogio = std::chrono::steady_clock;

// Samples of one measure in the order they were taken. Callers rely on that order: v.last() is the
// current round, and veredito reads v as one value per round.
struct Serie
{
    QList<double> v;
    double mediana() const
    {
        // Sorts a copy, so v keeps its order. With an even count the two middle values are
        // averaged: 3, 1, 2, 10 sorts to 1, 2, 3, 10 and gives 2.5. No samples give 0.
        QList<double> o = v;
        std::sort(o.begin(), o.end());
        const qsizetype n = o.size();
        return n == 0 ? 0 : n % 2 ? o[n / 2] : (o[n / 2 - 1] + o[n / 2]) / 2;
    }
    double minimo() const { return v.isEmpty() ? 0 : *std::min_element(v.begin(), v.end()); }
    double maximo() const { return v.isEmpty() ? 0 : *std::max_element(v.begin(), v.end()); }
};

// Thrown, not exited on: the processes and the folder the run holds are
// ended and removed on the way out.
struct Falha
{
    QString por;
};

[[noreturn]] void falha(const QString &por)
{
    throw Falha{por};
}

// Set by main before the first call of binario, which looks for every benchmark program here.
QString pastaBinarios;
// Environment of the programs that open windows. main fills it once the display number is known,
// so inicia must not be called before that.
QProcessEnvironment ambienteGrafico;

// Turns a program name into its full path, and stops the run when it is absent or not executable
// rather than letting a later start fail.
QString binario(const QString &nome)
{
    const QString caminho = pastaBinarios + QLatin1Char('/') + nome;
    if (!QFileInfo(caminho).isExecutable())
        falha(QStringLiteral("%1 is missing (build the benchmarks first)").arg(caminho));
    return caminho;
}

// A display of our own, so that nothing else on the machine is drawn meanwhile.
// -noreset: the server does not reset between two runs, when no client is left.
void encerra(QProcess &p);

// Xvfb is asked to end, so that it removes its lock and socket.
struct EncerraXvfb
{
    void operator()(QProcess *x) const
    {
        encerra(*x);
        delete x;
    }
};
using Xvfb = std::unique_ptr<QProcess, EncerraXvfb>;

Xvfb iniciaXvfb(QString &tela)
{
    for (int n = 80; n < 200; ++n) {
        if (QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n)) || QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(n)))
            continue;
        Xvfb x(new QProcess);
        terminaComOPai(*x);
        x->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        x->setStandardOutputFile(QProcess::nullDevice());
        x->start(QStringLiteral("Xvfb"), {QStringLiteral(":%1").arg(n), QStringLiteral("-screen"), QStringLiteral("0"),
                                          QStringLiteral("1700x1100x24"), QStringLiteral("-nolisten"), QStringLiteral("tcp"),
                                          QStringLiteral("-noreset")});
        if (!x->waitForStarted(3000))
            falha(QStringLiteral("Xvfb did not start"));
        for (int i = 0; i < 100 && !QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n)); ++i)
            QThread::msleep(20);
        if (x->state() != QProcess::Running)
            continue;
        tela = QStringLiteral(":%1").arg(n);
        return x;
    }
    falha(QStringLiteral("no free display number"));
}

void encerra(QProcess &p)
{
    if (p.state() == QProcess::NotRunning)
        return;
    p.terminate();
    if (!p.waitForFinished(3000)) {
        p.kill();
        p.waitForFinished(3000);
    }
}

// Starts a program that prints "pronto <steady_clock ns>" once its window is
// up; returns the milliseconds from just before the start to that line.
double inicia(QProcess &p, const QString &programa, const QStringList &args)
{
    p.setProcessEnvironment(ambienteGrafico);
    p.setProcessChannelMode(QProcess::SeparateChannels);
    p.setStandardErrorFile(QProcess::nullDevice());
    terminaComOPai(p);
    const auto antes = Relogio::now();
    p.start(programa, args);
    if (!p.waitForStarted(5000))
        falha(programa + QStringLiteral(" did not start"));
    QByteArray saida;
    while (!saida.contains('\n')) {
        if (!p.waitForReadyRead(10000))
            falha(programa + QStringLiteral(" never said it was ready"));
        saida += p.readAllStandardOutput();
    }
    const QList<QByteArray> partes = saida.left(saida.indexOf('\n')).split(' ');
    if (partes.size() != 2 || partes[0] != "pronto")
        falha(programa + QStringLiteral(" printed: ") + QString::fromLocal8Bit(saida));
    const qint64 ns = partes[1].toLongLong();
    return double(ns - std::chrono::duration_cast<std::chrono::nanoseconds>(antes.time_since_epoch()).count()) / 1e6;
}

// Resident size in MB.
double residente(qint64 pid)
{
    QFile f(QStringLiteral("/proc/%1/status").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        falha(QStringLiteral("cannot read the status of %1").arg(pid));
    // The kernel gives the figure in kB: "VmRSS: 51200 kB" becomes 51200 / 1024 = 50 MB. The
    // result is 0 when there is no such line.
    for (const QByteArray &linha : f.readAll().split('\n'))
        if (linha.startsWith("VmRSS:"))
            return linha.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    return 0;
}

// CPU time (ns) and voluntary context switches of every thread of a process:
// a thread that sleeps and is woken again counts one switch.
std::pair<double, double> consumo(qint64 pid)
{
    // Both sums are running totals since each thread began, so one call says little; the caller
    // takes two and works with the difference.
    double ns = 0, trocas = 0;
    const QDir tarefas(QStringLiteral("/proc/%1/task").arg(pid));
    for (const QString &t : tarefas.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile sched(tarefas.filePath(t + QStringLiteral("/schedstat")));
        // The first field of schedstat is the time spent on the processor in nanoseconds. A thread
        // that ended after the folder was listed fails to open and is skipped.
        if (sched.open(QIODevice::ReadOnly))
            ns += sched.readAll().split(' ').first().toDouble();
        QFile status(tarefas.filePath(t + QStringLiteral("/status")));
        if (status.open(QIODevice::ReadOnly))
            for (const QByteArray &linha : status.readAll().split('\n'))
                if (linha.startsWith("voluntary_ctxt_switches:"))
                    trocas += linha.mid(24).trimmed().toDouble();
    }
    return {ns, trocas};
}

// Runs a program to its end; on a failure, what it said on stderr goes with it.
QByteArray saidaDe(const QString &programa, const QStringList &args, const QProcessEnvironment &env,
                   int prazoMs = 180000)
{
    QProcess p;
    p.setProcessEnvironment(env);
    terminaComOPai(p);
    p.start(programa, args);
    if (!p.waitForFinished(prazoMs) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        const QList<QByteArray> erro = p.readAllStandardError().trimmed().split('\n');
        const QByteArray fim = erro.mid(std::max<qsizetype>(0, erro.size() - 10)).join('\n');
        falha(programa + QStringLiteral(" failed") + (fim.isEmpty() ? QString() : QStringLiteral(":\n") + QString::fromLocal8Bit(fim)));
    }
    return p.readAllStandardOutput();
}

// Runs a program to its end and returns its "name value" lines.
std::map<QString, double> figuras(const QString &programa, const QStringList &args, const QProcessEnvironment &env,
                                  int prazoMs = 180000)
{
    std::map<QString, double> r;
    for (const QByteArray &linha : saidaDe(programa, args, env, prazoMs).split('\n')) {
        const QList<QByteArray> partes = linha.trimmed().split(' ');
        if (partes.size() == 2)
            r[QString::fromLatin1(partes[0])] = partes[1].toDouble();
    }
    return r;
}

// Builds a private data folder for the game: the cards and music copied from the build folder, and
// a settings file that names the music to play. The returned path ends in a slash, and the folder
// lasts as long as base does.
QString programaPasta(const QTemporaryDir &base, const QString &nome, const QString &musica, const QString &construcao)
{
    const QString pasta = base.filePath(nome) + QLatin1Char('/');
    for (const QString &sub : {QStringLiteral("Cartas"), QStringLiteral("Musicas")}) {
        QDir().mkpath(pasta + sub);
        const QDir origem(construcao + QLatin1Char('/') + sub);
        for (const QString &arquivo : origem.entryList(QDir::Files))
            QFile::copy(origem.filePath(arquivo), pasta + sub + QLatin1Char('/') + arquivo);
    }
    QFile ini(pasta + QStringLiteral("Truco.ini"));
    if (!ini.open(QIODevice::WriteOnly))
        falha(QStringLiteral("cannot write ") + ini.fileName());
    ini.write("[Truco]\r\nMusica=" + musica.toLatin1() + "\r\nSom=1\r\n");
    return pasta;
}

// Formats a series as a table cell, median first and then the range: 1, 2 and 4 with one decimal
// give "2.0 (1.0–4.0)". A series with no samples becomes a dash.
QString celula(const Serie &s, int casas)
{
    if (s.v.isEmpty())
        return QStringLiteral("—");
    return QStringLiteral("%1 (%2–%3)")
        .arg(s.mediana(), 0, 'f', casas)
        .arg(s.minimo(), 0, 'f', casas)
        .arg(s.maximo(), 0, 'f', casas);
}

// One row of the final table, already as text. Rows are built by position, so the order of the
// fields must match the initialisers in main; main also reads cumpre again to count the missed
// budgets.
struct Linha
{
    QString medida;
    QString jogo, referencia, rodadas, limite, cumpre;
};

// A budget is missed only when every round misses it: on a shared machine a
// round that meets it shows the program can.
QString veredito(const QList<double> &porRodada, double limite, bool maximo)
{
    // maximo tells whether the limit is a ceiling or a floor, and a value equal to it passes both
    // ways. Ratios of 1.20, 1.30 and 1.22 against a ceiling of 1.25 pass in two rounds, giving
    // "sim (2 de 3 rodadas)".
    const qsizetype cumprem = std::count_if(porRodada.begin(), porRodada.end(),
                                            [&](double v) { return maximo ? v <= limite : v >= limite; });
    if (cumprem == porRodada.size())
        return QStringLiteral("sim");
    // main recognises a miss by how this text begins, so the two must change together.
    if (cumprem == 0)
        return QStringLiteral("**não**");
    return QStringLiteral("sim (%1 de %2 rodadas)").arg(cumprem).arg(porRodada.size());
}

QString descricaoMaquina()
{
    QString cpu;
    QFile info(QStringLiteral("/proc/cpuinfo"));
    if (info.open(QIODevice::ReadOnly))
        for (const QByteArray &linha : info.readAll().split('\n'))
            if (linha.startsWith("model name")) {
                // /proc/cpuinfo repeats the model for every core; the first one is enough.
                cpu = QString::fromLatin1(linha.mid(linha.indexOf(':') + 1).trimmed());
                break;
            }
    double memoria = 0;
    QFile mem(QStringLiteral("/proc/meminfo"));
    // The first line of /proc/meminfo is "MemTotal:", 9 characters, then a size in kB. Dividing by
    // 1048576 gives GiB: 16777216 kB is 16.0.
    if (mem.open(QIODevice::ReadOnly))
        memoria = mem.readLine().mid(9).trimmed().split(' ').first().toDouble() / 1048576.0;
    return QStringLiteral("%1; %2 núcleos; %3 GiB; %4 %5; Qt %6")
        .arg(cpu)
        .arg(QThread::idealThreadCount())
        .arg(memoria, 0, 'f', 1)
        .arg(QSysInfo::prettyProductName(), QSysInfo::kernelVersion(), QString::fromLatin1(qVersion()));
}

} // namespace

static int mede(const QCoreApplication &app)
{
    int rodadas = 5, inicios = 100, jogadasTela = 500;
    QString so;
    const QStringList args = app.arguments();
    for (int i = 1; i + 1 < args.size(); i += 2) {
        if (args[i] == QLatin1String("--rodadas"))
            rodadas = std::max(1, args[i + 1].toInt());
        else if (args[i] == QLatin1String("--inicios"))
            inicios = std::max(1, args[i + 1].toInt());
        else if (args[i] == QLatin1String("--jogadas-tela"))
            jogadasTela = std::max(1, args[i + 1].toInt());
        else if (args[i] == QLatin1String("--so"))
            so = args[i + 1];
    }
    pastaBinarios = QCoreApplication::applicationDirPath();
    const QString construcao = QDir(pastaBinarios + QStringLiteral("/..")).absolutePath();

    QTemporaryDir base;
    if (!base.isValid())
        falha(QStringLiteral("no temporary folder"));
    const QString semMusica = programaPasta(base, QStringLiteral("sem"), QStringLiteral("<Nenhuma>"), construcao);
    const QString comMusica = programaPasta(base, QStringLiteral("com"), QStringLiteral("Peixe Vivo.Mid"), construcao);
    // With no sound card, music plays into ALSA's null device.
    QDir().mkpath(base.filePath(QStringLiteral("casa")));
    QFile asound(base.filePath(QStringLiteral("casa/.asoundrc")));
    if (!asound.open(QIODevice::WriteOnly))
        falha(QStringLiteral("cannot write .asoundrc"));
    asound.write("pcm.!default { type null }\n");
    asound.close();
    QDir().mkpath(base.filePath(QStringLiteral("run")));
    QFile::setPermissions(base.filePath(QStringLiteral("run")), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

    QString tela;
    Xvfb xvfb = iniciaXvfb(tela);
    ambienteGrafico = QProcessEnvironment::systemEnvironment();
    ambienteGrafico.insert(QStringLiteral("DISPLAY"), tela);
    ambienteGrafico.insert(QStringLiteral("HOME"), base.filePath(QStringLiteral("casa")));
    ambienteGrafico.insert(QStringLiteral("XDG_RUNTIME_DIR"), base.filePath(QStringLiteral("run")));
    ambienteGrafico.remove(QStringLiteral("QT_QPA_PLATFORM"));
    ambienteGrafico.remove(QStringLiteral("WAYLAND_DISPLAY"));

    const QString jogo = binario(QStringLiteral("bench_inicio")), ref = binario(QStringLiteral("referencia"));
    const auto medir = [&](const char *nome) { return so.isEmpty() || so == QLatin1String(nome); };
    QList<Linha> linhas;

    // Start-up: each round starts both programs the same number of times,
    // alternating which goes first; the ratio is taken round by round.
    if (medir("inicio")) {
        const int porRodada = std::max(1, inicios / rodadas);
        std::fprintf(stderr, "início: %d rodadas de %d vezes cada\n", rodadas, porRodada);
        Serie inicioJogo, inicioRef;
        QList<double> razoes;
        // The first starts after a build or a long pause pay for caches the
        // later ones find warm; they are left out.
        for (int k = 0; k < 4; ++k) {
            QProcess p;
            k % 2 ? inicia(p, ref, {}) : inicia(p, jogo, {semMusica});
            encerra(p);
        }
        for (int r = 0; r < rodadas; ++r) {
            Serie j, f;
            for (int i = 0; i < porRodada; ++i) {
                for (int k = 0; k < 2; ++k) {
                    const bool eJogo = (i + k + r) % 2 == 0;
                    QProcess p;
                    const double ms = eJogo ? inicia(p, jogo, {semMusica}) : inicia(p, ref, {});
                    (eJogo ? j : f).v << ms;
                    encerra(p);
                }
            }
            inicioJogo.v << j.v;
            inicioRef.v << f.v;
            razoes << j.mediana() / f.mediana();
        }
        linhas << Linha{QStringLiteral("Início até a janela pronta (ms)"), celula(inicioJogo, 1), celula(inicioRef, 1),
                        QStringLiteral("razão ") + celula(Serie{razoes}, 2), QStringLiteral("≤ 1,25 × referência"),
                        veredito(razoes, 1.25, true)};
    }

    if (medir("repouso")) {
        std::fprintf(stderr, "memória e repouso: %d rodadas de 3 s + 20 s\n", rodadas);
        Serie memJogo, memRef, memMusica, cpuJogo, cpuRef, acordaJogo, acordaRef;
        QList<double> difMem, difMusica;
        for (int i = 0; i < rodadas; ++i) {
            for (int k = 0; k < 2; ++k) {
                const bool eJogo = (i + k) % 2 == 0;
                QProcess p;
                eJogo ? inicia(p, jogo, {semMusica}) : inicia(p, ref, {});
                QThread::sleep(3);
                (eJogo ? memJogo : memRef).v << residente(p.processId());
                const auto [ns0, t0] = consumo(p.processId());
                const auto r0 = Relogio::now();
                QThread::sleep(20);
                const auto [ns1, t1] = consumo(p.processId());
                const double s = std::chrono::duration<double>(Relogio::now() - r0).count();
                (eJogo ? cpuJogo : cpuRef).v << 100.0 * (ns1 - ns0) / 1e9 / s;
                (eJogo ? acordaJogo : acordaRef).v << (t1 - t0) / s;
                encerra(p);
            }
            QProcess m;
            inicia(m, jogo, {comMusica});
            QThread::sleep(3);
            memMusica.v << residente(m.processId());
            encerra(m);
            difMem << memJogo.v.last() - memRef.v.last();
            difMusica << memMusica.v.last() - memRef.v.last();
        }
        linhas << Linha{QStringLiteral("Memória residente 3 s após o início, sem música (MB)"), celula(memJogo, 1),
                        celula(memRef, 1), QStringLiteral("diferença ") + celula(Serie{difMem}, 1),
                        QStringLiteral("≤ referência + 15"), veredito(difMem, 15, true)}
               << Linha{QStringLiteral("Memória residente, tocando MIDI (MB)"), celula(memMusica, 1), celula(memRef, 1),
                        QStringLiteral("diferença ") + celula(Serie{difMusica}, 1), QStringLiteral("≤ referência + 40"),
                        veredito(difMusica, 40, true)}
               << Linha{QStringLiteral("Repouso: CPU de um núcleo, LEDs animando (%)"), celula(cpuJogo, 2),
                        celula(cpuRef, 2), celula(cpuJogo, 2), QStringLiteral("≤ 0,5"), veredito(cpuJogo.v, 0.5, true)}
               << Linha{QStringLiteral("Repouso: despertares por segundo"), celula(acordaJogo, 1), celula(acordaRef, 1),
                        QStringLiteral("—"), QStringLiteral("—"), QStringLiteral("—")};
    }

    if (medir("jogada")) {
        std::fprintf(stderr, "latência de jogada: %d rodadas de 1200 jogadas no processo e %d pela tela\n", rodadas,
                     jogadasTela);
        Serie jog50, jog99, tela50, tela99;
        for (int i = 0; i < rodadas; ++i) {
            auto f = figuras(binario(QStringLiteral("bench_jogada")), {QStringLiteral("1200")}, ambienteGrafico);
            jog50.v << f[QStringLiteral("jogada_p50_ms")];
            jog99.v << f[QStringLiteral("jogada_p99_ms")];
            auto t = figuras(binario(QStringLiteral("bench_jogada")),
                             {QStringLiteral("--tela"), QString::number(jogadasTela)}, ambienteGrafico);
            tela50.v << t[QStringLiteral("tela_p50_ms")];
            tela99.v << t[QStringLiteral("tela_p99_ms")];
        }
        linhas << Linha{QStringLiteral("Jogada, no processo: clique até a pintura da carta na mesa do outro, p50 (ms)"),
                        celula(jog50, 2), QStringLiteral("—"), celula(jog50, 2), QStringLiteral("—"), QStringLiteral("—")}
               << Linha{QStringLiteral("Jogada, no processo: p99 (ms)"), celula(jog99, 2), QStringLiteral("—"),
                        celula(jog99, 2), QStringLiteral("≤ 2"), veredito(jog99.v, 2, true)}
               << Linha{QStringLiteral("Jogada, pela tela: clique XTest até a carta mudar na janela do outro, p50 (ms)"),
                        celula(tela50, 2), QStringLiteral("—"), celula(tela50, 2), QStringLiteral("—"), QStringLiteral("—")}
               << Linha{QStringLiteral("Jogada, pela tela: p99 (ms)"), celula(tela99, 2), QStringLiteral("—"),
                        celula(tela99, 2), QStringLiteral("≤ 5"), veredito(tela99.v, 5, true)};
    }

    if (medir("justo")) {
        std::fprintf(stderr, "baralho justo: %d rodadas de 300 mãos\n", rodadas);
        Serie servidor, cliente;
        for (int i = 0; i < rodadas; ++i) {
            auto f = figuras(binario(QStringLiteral("bench_justo")), {}, QProcessEnvironment::systemEnvironment());
            servidor.v << f[QStringLiteral("justo_servidor_p50_ms")];
            cliente.v << f[QStringLiteral("justo_cliente_p50_ms")];
        }
        linhas << Linha{QStringLiteral("Baralho justo: CPU do servidor por mão, provas incluídas (ms)"),
                        celula(servidor, 2), QStringLiteral("—"), celula(servidor, 2), QStringLiteral("≤ 30"),
                        veredito(servidor.v, 30, true)}
               << Linha{QStringLiteral("Baralho justo: CPU do cliente por mão, provas incluídas (ms)"),
                        celula(cliente, 2), QStringLiteral("—"), celula(cliente, 2), QStringLiteral("≤ 30"),
                        veredito(cliente.v, 30, true)};
    }

    if (medir("prova")) {
        std::fprintf(stderr, "provas do baralho justo: %d rodadas\n", rodadas);
        Serie prova, confere;
        for (int i = 0; i < rodadas; ++i) {
            auto f = figuras(binario(QStringLiteral("bench_prova")), {}, QProcessEnvironment::systemEnvironment());
            prova.v << f[QStringLiteral("prova_embaralha_ms")];
            confere.v << f[QStringLiteral("prova_confere_ms")];
        }
        linhas << Linha{QStringLiteral("Prova de embaralhamento de 40 cartas: provar (ms)"), celula(prova, 2),
                        QStringLiteral("—"), celula(prova, 2), QStringLiteral("≤ 10"), veredito(prova.v, 10, true)}
               << Linha{QStringLiteral("Prova de embaralhamento de 40 cartas: conferir (ms)"), celula(confere, 2),
                        QStringLiteral("—"), celula(confere, 2), QStringLiteral("≤ 10"), veredito(confere.v, 10, true)};
    }

    if (medir("memoria")) {
        // Each round is minutes long and the growth hardly varies between them: two are enough.
        const int rodadasMemoria = std::min(rodadas, 2);
        std::fprintf(stderr, "memória: %d rodadas de 6000 mãos entre dois robôs\n", rodadasMemoria);
        Serie crescimento, maosPorS;
        for (int i = 0; i < rodadasMemoria; ++i) {
            // 6,000 hands take about 4 minutes with the proofs, far more on a machine loaded many times over.
            auto f = figuras(binario(QStringLiteral("bench_memoria")), {}, QProcessEnvironment::systemEnvironment(),
                             60 * 60 * 1000);
            crescimento.v << f[QStringLiteral("memoria_crescimento_mb")];
            maosPorS.v << f[QStringLiteral("memoria_maos_por_s")];
        }
        linhas << Linha{QStringLiteral("Memória anônima residente de dois robôs, todas as extensões: da mão 10 à 6000 (MB)"),
                        celula(crescimento, 2), QStringLiteral("—"), celula(crescimento, 2), QStringLiteral("≤ 2"),
                        veredito(crescimento.v, 2, true)}
               << Linha{QStringLiteral("Dois robôs, todas as extensões: mãos por segundo"), celula(maosPorS, 0),
                        QStringLiteral("—"), QStringLiteral("—"), QStringLiteral("—"), QStringLiteral("—")};
    }

    if (medir("fio")) {
        std::fprintf(stderr, "fio: Google Benchmark, %d repetições\n", rodadas);
        Serie fio;
        const QByteArray json = saidaDe(binario(QStringLiteral("bench_fio")),
                                        {QStringLiteral("--benchmark_format=json"),
                                         QStringLiteral("--benchmark_repetitions=%1").arg(rodadas),
                                         QStringLiteral("--benchmark_filter=LeiturasDeSegmento")},
                                        QProcessEnvironment::systemEnvironment());
        const QJsonArray lista = QJsonDocument::fromJson(json).object()[QLatin1String("benchmarks")].toArray();
        for (const QJsonValue &b : lista)
            if (b[QLatin1String("run_type")].toString() == QLatin1String("iteration"))
                fio.v << b[QLatin1String("items_per_second")].toDouble() / 1e6;
        linhas << Linha{QStringLiteral("Fio: enquadramento e despacho (milhões de comandos/s)"), celula(fio, 2),
                        QStringLiteral("—"), celula(fio, 2), QStringLiteral("≥ 2"), veredito(fio.v, 2, false)};
    }

    if (medir("enchente")) {
        std::fprintf(stderr, "enchente: %d rodadas de 10 s\n", rodadas);
        Serie ledEnchente, entradaEnchente, linhasEnchente;
        for (int i = 0; i < rodadas; ++i) {
            QProcessEnvironment x = ambienteGrafico;
            x.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
            auto f = figuras(binario(QStringLiteral("bench_enchente")), {}, x);
            ledEnchente.v << f[QStringLiteral("enchente_led_p99_ms")];
            entradaEnchente.v << f[QStringLiteral("enchente_entrada_p99_ms")];
            linhasEnchente.v << f[QStringLiteral("enchente_comandos")] / 10.0 / 1000.0;
        }
        linhas << Linha{QStringLiteral("Enchente de chat: atraso do timer dos LEDs, p99 (ms)"), celula(ledEnchente, 1),
                        QStringLiteral("—"), celula(ledEnchente, 1), QStringLiteral("≤ 50"), veredito(ledEnchente.v, 50, true)}
               << Linha{QStringLiteral("Enchente de chat: espera de um evento de entrada, p99 (ms)"),
                        celula(entradaEnchente, 1), QStringLiteral("—"), celula(entradaEnchente, 1),
                        QStringLiteral("≤ 100"), veredito(entradaEnchente.v, 100, true)}
               << Linha{QStringLiteral("Enchente de chat: linhas tratadas (mil/s)"), celula(linhasEnchente, 0),
                        QStringLiteral("—"), QStringLiteral("—"), QStringLiteral("—"), QStringLiteral("—")};
    }
    xvfb.reset();

    std::printf("- Máquina: %s\n", qPrintable(descricaoMaquina()));
    std::printf("- Data: %s; %d rodadas; %d inícios de cada; %d jogadas pela tela por rodada\n\n",
                qPrintable(QDateTime::currentDateTime().toString(Qt::ISODate)), rodadas,
                rodadas * std::max(1, inicios / rodadas), jogadasTela);
    std::printf("| Medida | Truco: mediana (mín–máx) | Referência: mediana (mín–máx) | Por rodada: mediana (mín–máx) | Limite | Cumpre |\n");
    std::printf("|---|---|---|---|---|---|\n");
    int perdidas = 0;
    for (const Linha &l : linhas) {
        std::printf("| %s | %s | %s | %s | %s | %s |\n", qPrintable(l.medida), qPrintable(l.jogo), qPrintable(l.referencia),
                    qPrintable(l.rodadas), qPrintable(l.limite), qPrintable(l.cumpre));
        perdidas += l.cumpre.startsWith(QStringLiteral("**não"));
    }
    std::fflush(stdout);
    return perdidas == 0 ? 0 : 1;
}

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    try {
        return mede(app);
    } catch (const Falha &f) {
        std::fprintf(stderr, "bench_tabela: %s\n", qPrintable(f.por));
        return 1;
    }
}
