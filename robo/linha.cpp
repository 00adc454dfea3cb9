#include "robo/linha.h"

#include "net/enderecos.h"
#include "robo/par.h"
#include "robo/parada.h"
#include "robo/torneio.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QTextStream>

namespace {

QString porcento(double x)
{
    return QStringLiteral("%1 %").arg(QString::number(100.0 * x, 'f', 1).replace(QLatin1Char('.'), QLatin1Char(',')), 5);
}

int torneio(int partidas, std::uint64_t semente)
{
    QTextStream out(stdout);
    out << QStringLiteral("Torneio: %1 partidas até 12 por confronto, semente %2\n").arg(partidas).arg(semente);
    out << QStringLiteral("%1 %2 %3  %4\n").arg(QStringLiteral("Adversário"), -22).arg(QStringLiteral("Vitórias"), 11)
               .arg(QStringLiteral("Taxa"), 7).arg(QStringLiteral("IC 95 %"));
    struct Linha
    {
        QString nome;
        robo::Fabrica adversario;
        bool mesmosAssentos;
    };
    const Linha linhas[] = {
        {QStringLiteral("aleatório"), robo::fabricaAleatorio(), false},
        {QStringLiteral("guloso"), robo::fabricaGuloso(), false},
        {QStringLiteral("ele mesmo (assento 0)"), robo::fabricaRobo(), true},
    };
    for (const Linha &l : linhas) {
        QElapsedTimer t;
        t.start();
        const robo::Placar p = robo::torneio(robo::fabricaRobo(), l.adversario, partidas, semente, l.mesmosAssentos);
        out << QStringLiteral("%1 %2 %3  [%4, %5]  (%6 s)\n")
                   .arg(l.nome, -22)
                   .arg(QStringLiteral("%1/%2").arg(p.vitorias).arg(p.partidas), 11)
                   .arg(porcento(p.taxa()), 7)
                   .arg(porcento(p.inferior()), porcento(p.superior()))
                   .arg(QString::number(t.elapsed() / 1000.0, 'f', 1).replace(QLatin1Char('.'), QLatin1Char(',')));
        out.flush();
    }
    return 0;
}

void uso(QTextStream &err)
{
    err << QStringLiteral("Uso: truco-robo [--partidas N] [--semente S] [--espera MS] (--servidor | <ip ou nome>)\n"
                          "      truco-robo --torneio N [--semente S]\n");
}

} // namespace

int rodaRobo(int argc, char **argv, quint16 porta)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout), err(stderr);
    const QStringList args = app.arguments().mid(1);
    robo::OpcoesPar opcoes;
    opcoes.semente = std::uint64_t(QDateTime::currentMSecsSinceEpoch());
    int torneioN = 0;
    bool servidor = false;
    QString ip;
    for (int i = 0; i < args.size(); ++i) {
        const QString &a = args[i];
        const auto numero = [&](qint64 &destino) {
            bool ok = false;
            if (i + 1 < args.size())
                destino = args[++i].toLongLong(&ok);
            return ok && destino >= 0;
        };
        qint64 n = 0;
        if (a == QLatin1String("--torneio") && numero(n) && n > 0)
            torneioN = int(n);
        else if (a == QLatin1String("--partidas") && numero(n))
            opcoes.partidas = int(n);
        else if (a == QLatin1String("--semente") && numero(n))
            opcoes.semente = std::uint64_t(n);
        else if (a == QLatin1String("--espera") && numero(n))
            opcoes.esperaMs = int(n);
        else if (a == QLatin1String("--servidor"))
            servidor = true;
        else if (!a.startsWith(QLatin1Char('-')) && ip.isEmpty())
            ip = a;
        else {
            uso(err);
            return 2;
        }
    }
    if (torneioN > 0)
        return torneio(torneioN, args.contains(QLatin1String("--semente")) ? opcoes.semente : 1);

    robo::ParRobo par(opcoes);
    QObject::connect(&par, &robo::ParRobo::maoEncerrada, &app, [&out](const QString &r) {
        out << r << '\n';
        out.flush();
    });
    QObject::connect(&par, &robo::ParRobo::chat, &app, [&out](const QString &l) {
        out << QStringLiteral("Chat: ") << l << '\n';
        out.flush();
    });
    int codigo = 0;
    aoPedirParada(&par, [&par] { par.sai(); });
    QObject::connect(&par, &robo::ParRobo::terminou, &app, [&](const QString &motivo) {
        out << motivo << '\n';
        out.flush();
        QCoreApplication::exit(codigo);
    });
    if (servidor) {
        if (!par.escuta(QHostAddress::Any, porta)) {
            err << QStringLiteral("Não foi possível escutar na porta %1.\n").arg(porta);
            return 1;
        }
        out << QStringLiteral("Aguardando conexão na porta %1...\n").arg(par.portaEscuta());
    } else {
        const enderecos::Servidor alvo = enderecos::interpreta(ip);
        if (alvo.tipo == enderecos::Tipo::Invalido) {
            err << QStringLiteral("Digite um IP válido.\n");
            uso(err);
            return 2;
        }
        out << QStringLiteral("Conectando a %1...\n").arg(ip);
        if (alvo.tipo == enderecos::Tipo::Nome)
            par.conecta(alvo.nome, porta);
        else
            par.conecta(alvo.ip, porta);
    }
    out.flush();
    return app.exec();
}
