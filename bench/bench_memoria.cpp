// ./bench_memoria [hands] [--sem-recibo]: the memory of a long session (a row of
// bench_tabela). Two robots, a server and a client in one process over
// 127.0.0.1, every extension on (private line, fair deal, heartbeat, rejoin),
// play without pauses, matches to 12 one after the other, 6,000 hands by
// default. At hand 10 and at the last the process's resident memory, the
// heap in use and both resend records are taken; the growth of the resident
// anonymous memory between the two is held against 2 MB. (The whole resident
// size also counts the libraries' pages, which a machine short of memory
// takes back and reads in again: it fell by up to 11 MB within a run.) --sem-recibo: copies whose heartbeat carries no
// receipt, as before it had one.
#include "robo/par.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTimer>

#include <cstdio>
#include <malloc.h>

namespace {

struct Amostra
{
    double rssMb = 0, anonimaMb = 0, heapMb = 0, registroKb = 0;
    qsizetype comandos = 0;
};

// A "Campo:   123 kB" line of /proc/self/status, in MB.
double statusMb(const QByteArray &campo)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &linha : f.readAll().split('\n'))
        if (linha.startsWith(campo + ':'))
            return linha.mid(campo.size() + 1).trimmed().split(' ').first().toDouble() / 1024.0;
    return 0;
}

// What the record's strings hold, with Qt's header of each.
double registroKb(const TRetomada &r)
{
    double bytes = 0;
    for (const QString &c : r.registro())
        bytes += double(c.capacity()) * 2 + 16;
    return bytes / 1024.0;
}

Amostra amostra(const robo::ParRobo &a, const robo::ParRobo &b)
{
    Amostra s;
    s.rssMb = statusMb("VmRSS");
    s.anonimaMb = statusMb("RssAnon");
    s.heapMb = double(mallinfo2().uordblks) / (1024.0 * 1024.0);
    for (const robo::ParRobo *p : {&a, &b}) {
        s.registroKb += registroKb(p->sessao().retomada());
        s.comandos += p->sessao().retomada().registro().size();
    }
    return s;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    int maos = 6000;
    bool recibo = true;
    for (int i = 1; i < argc; ++i) {
        if (QByteArray(argv[i]) == "--sem-recibo")
            recibo = false;
        else
            maos = std::max(11, std::atoi(argv[i]));
    }
    constexpr int Inicio = 10;
    constexpr double LimiteMb = 2.0;

    robo::OpcoesPar o;
    o.esperaMs = 0;
    o.conversa = false;
    o.recibo = recibo;
    o.semente = 3;
    robo::ParRobo servidor(o);
    o.semente = 4;
    o.apelido = QStringLiteral("Cliente");
    robo::ParRobo cliente(o);
    if (!servidor.escuta(QHostAddress::LocalHost, 0)) {
        std::fprintf(stderr, "bench_memoria: cannot listen on 127.0.0.1\n");
        return 1;
    }
    QString motivo;
    for (robo::ParRobo *p : {&servidor, &cliente})
        QObject::connect(p, &robo::ParRobo::terminou, &app, [&](const QString &m) {
            motivo = m;
            app.exit(1);
        });

    Amostra inicio, fim;
    QElapsedTimer relogio;
    int vistas = 0;
    QObject::connect(&servidor, &robo::ParRobo::maoEncerrada, &app, [&] {
        ++vistas;
        if (vistas == Inicio) {
            inicio = amostra(servidor, cliente);
            relogio.start();
        } else if (vistas == maos) {
            fim = amostra(servidor, cliente);
            app.exit(0);
        }
    });
    cliente.conecta(QHostAddress::LocalHost, servidor.portaEscuta());
    if (app.exec() != 0) {
        std::fprintf(stderr, "bench_memoria: the robots stopped at hand %d: %s\n", vistas, qPrintable(motivo));
        return 1;
    }
    const double segundos = double(relogio.elapsed()) / 1000.0;
    const double crescimento = fim.anonimaMb - inicio.anonimaMb;
    // For bench_tabela: one figure a line.
    std::printf("memoria_anonima_inicio_mb %.2f\nmemoria_anonima_fim_mb %.2f\nmemoria_crescimento_mb %.2f\n"
                "memoria_rss_crescimento_mb %.2f\nmemoria_heap_crescimento_mb %.2f\nmemoria_registro_fim_kb %.1f\n"
                "memoria_maos_por_s %.1f\n",
                inicio.anonimaMb, fim.anonimaMb, crescimento, fim.rssMb - inicio.rssMb, fim.heapMb - inicio.heapMb,
                fim.registroKb, double(maos - Inicio) / segundos);
    std::printf("%-40s %12s %12s\n", "", QString::asprintf("mão %d", Inicio).toUtf8().constData(),
                QString::asprintf("mão %d", maos).toUtf8().constData());
    std::printf("%-40s %9.2f MB %9.2f MB\n", "memória residente", inicio.rssMb, fim.rssMb);
    std::printf("%-40s %9.2f MB %9.2f MB\n", "memória residente anônima", inicio.anonimaMb, fim.anonimaMb);
    std::printf("%-40s %9.2f MB %9.2f MB\n", "heap em uso", inicio.heapMb, fim.heapMb);
    std::printf("%-40s %9.1f KB %9.1f KB\n", "registros de reenvio, os dois lados", inicio.registroKb, fim.registroKb);
    std::printf("%-40s %12lld %12lld\n", "comandos guardados, os dois lados", qlonglong(inicio.comandos),
                qlonglong(fim.comandos));
    std::printf("%d mãos em %.1f s (%.1f mãos/s); crescimento %.2f MB, meta %.0f MB: %s\n", maos - Inicio, segundos,
                double(maos - Inicio) / segundos, crescimento, LimiteMb, crescimento <= LimiteMb ? "cumpre" : "NÃO cumpre");
    return 0;
}
