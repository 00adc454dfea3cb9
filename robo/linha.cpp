#include "robo/linha.h"

#include "net/arquivo.h"
#include "net/enderecos.h"
#include "net/pastaestado.h"
#include "robo/par.h"
#include "robo/parada.h"
#include "robo/torneio.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QTextStream>
#include <optional>

namespace {

QString porcento(double x)
{
    // The width of 5 covers the number alone, so the percent signs line up: 0.073 gives "7,3" with
    // two blanks before it, and 1.0 gives "100,0", which fills the field.
    return QStringLiteral("%1 %").arg(QString::number(100.0 * x, 'f', 1).replace(QLatin1Char('.'), QLatin1Char(',')), 5);
}

QString decimal(double x)
{
    return QString::number(x, 'f', 1).replace(QLatin1Char('.'), QLatin1Char(','));
}

// Each chosen level (and, with all of them, the first release's robot for
// comparison) against every opponent, seats swapped every other match.
int torneio(int partidas, std::uint64_t semente, const std::vector<robo::NivelRobo> &niveis)
{
    using robo::NivelRobo;
    QTextStream out(stdout);
    out << QStringLiteral("Torneio: %1 partidas até 12 por confronto, semente %2\n").arg(partidas).arg(semente);
    struct Adversario
    {
        QString nome;
        robo::Fabrica fabrica;
    };
    const std::vector<Adversario> adversarios = {
        {QStringLiteral("aleatório"), robo::fabricaAleatorio()},
        {QStringLiteral("guloso"), robo::fabricaGuloso()},
        {QStringLiteral("regras"), robo::fabricaRegras()},
        {QStringLiteral("truca após a 1ª vaza"), robo::fabricaTrucaAposPrimeira()},
        {QStringLiteral("truca de cara"), robo::fabricaTrucaDeCara()},
        {QStringLiteral("robô anterior"), robo::fabricaRobo()},
        {QStringLiteral("Fácil"), robo::fabricaNivel(NivelRobo::Facil)},
        {QStringLiteral("Médio"), robo::fabricaNivel(NivelRobo::Medio)},
        {QStringLiteral("Difícil"), robo::fabricaNivel(NivelRobo::Dificil)},
    };
    std::vector<Adversario> jogadores;
    for (NivelRobo n : niveis)
        jogadores.push_back({robo::nomeDoNivel(n), robo::fabricaNivel(n)});
    // More than one level means that --nivel was not given; a single chosen level is played
    // without this comparison.
    if (niveis.size() > 1)
        jogadores.push_back({QStringLiteral("Anterior"), robo::fabricaRobo()});
    for (const Adversario &j : jogadores) {
        out << QStringLiteral("\n%1 %2 %3 %4  %5\n").arg(j.nome, -8).arg(QStringLiteral("contra"), -22)
                   .arg(QStringLiteral("Vitórias"), 11).arg(QStringLiteral("Taxa"), 7).arg(QStringLiteral("IC 95 %"));
        for (const Adversario &a : adversarios) {
            QElapsedTimer t;
            t.start();
            const robo::Placar p = robo::torneio(j.fabrica, a.fabrica, partidas, semente);
            // Each arg fills the lowest marker left, and the call with two strings fills both
            // bounds of the interval at once, so the calls must keep the order of the columns.
            out << QStringLiteral("%1 %2 %3 %4  [%5, %6]  (%7 s)\n")
                       .arg(QString(), -8)
                       .arg(a.nome, -22)
                       .arg(QStringLiteral("%1/%2").arg(p.vitorias).arg(p.partidas), 11)
                       .arg(porcento(p.taxa()), 7)
                       .arg(porcento(p.inferior()), porcento(p.superior()))
                       .arg(decimal(t.elapsed() / 1000.0));
            // A pairing can take long; flushing shows its row at once instead of when the buffer
            // fills.
            out.flush();
        }
    }
    return 0;
}

void uso(QTextStream &err)
{
    err << QStringLiteral("Uso: truco-robo [--nivel fácil|médio|difícil] [--partidas N] [--semente S] [--espera MS]\n"
                          "                  [--so-protegido] (--servidor | <ip ou nome>)\n"
                          "      truco-robo --torneio N [--semente S] [--nivel fácil|médio|difícil]\n");
}

// What the command line asked for; nothing when it is not understood.
struct Pedido
{
    robo::OpcoesPar opcoes;
    int torneio = 0;
    bool servidor = false;
    bool comNivel = false;
    QString ip;
};

std::optional<Pedido> lePedido(const QStringList &args)
{
    Pedido p;
    p.opcoes.semente = std::uint64_t(QDateTime::currentMSecsSinceEpoch());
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
            p.torneio = int(n);
        else if (a == QLatin1String("--partidas") && numero(n))
            p.opcoes.partidas = int(n);
        else if (a == QLatin1String("--semente") && numero(n))
            p.opcoes.semente = std::uint64_t(n);
        else if (a == QLatin1String("--espera") && numero(n))
            p.opcoes.esperaMs = int(n);
        else if (a == QLatin1String("--nivel") && i + 1 < args.size() && robo::nivelDoNome(args[i + 1])) {
            p.opcoes.nivel = *robo::nivelDoNome(args[++i]);
            p.comNivel = true;
        } else if (a == QLatin1String("--servidor"))
            p.servidor = true;
        else if (a == QLatin1String("--so-protegido"))
            p.opcoes.soProtegido = true;
        else if (!a.startsWith(QLatin1Char('-')) && p.ip.isEmpty())
            p.ip = a;
        else
            return std::nullopt;
    }
    return p;
}

// The robot listens or dials; 0 when it is under way.
int comeca(robo::ParRobo &par, const Pedido &p, quint16 porta, QTextStream &out, QTextStream &err)
{
    if (p.servidor) {
        if (!par.escuta(QHostAddress::Any, porta)) {
            err << QStringLiteral("Não foi possível escutar na porta %1.\n").arg(porta);
            return 1;
        }
        out << QStringLiteral("Aguardando conexão na porta %1...\n").arg(par.portaEscuta());
        return 0;
    }
    const enderecos::Servidor alvo = enderecos::interpreta(p.ip);
    if (alvo.tipo == enderecos::Tipo::Invalido) {
        err << QStringLiteral("Digite um IP válido.\n");
        uso(err);
        return 2;
    }
    out << QStringLiteral("Conectando a %1...\n").arg(p.ip);
    if (alvo.tipo == enderecos::Tipo::Nome)
        par.conecta(alvo.nome, porta);
    else
        par.conecta(alvo.ip, porta);
    return 0;
}
// One file for each role, peer and port: the same command line finds it again.
QString arquivoDoPedido(const Pedido &p, quint16 porta, const QString &pasta)
{
    QString onde = p.servidor ? QStringLiteral("servidor") : p.ip;
    for (QChar &c : onde)
        if (!c.isLetterOrNumber() && c != QLatin1Char('.') && c != QLatin1Char('-'))
            c = QLatin1Char('_');
    return pasta + QStringLiteral("robo-%1-%2.partida").arg(onde).arg(porta);
}

void retoma(robo::ParRobo &par, QTextStream &out)
{
    switch (par.retomaGravada()) {
    case robo::ParRobo::Gravada::Nenhuma:
        return;
    case robo::ParRobo::Gravada::Retomada:
        out << QStringLiteral("Voltando à partida com %1...\n").arg(par.apelidoOponente());
        return;
    case robo::ParRobo::Gravada::Danificada:
        out << arquivo::avisoDanificado() << '\n';
        return;
    }
}
} // namespace

int rodaRobo(int argc, char **argv, quint16 porta, const std::optional<QString> &pastaEstado)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout), err(stderr);
    const QStringList args = app.arguments().mid(1);
    const std::optional<Pedido> pedido = lePedido(args);
    if (!pedido) {
        uso(err);
        return 2;
    }
    if (pedido->torneio > 0)
        return torneio(pedido->torneio, args.contains(QLatin1String("--semente")) ? pedido->opcoes.semente : 1,
                       pedido->comNivel ? std::vector<robo::NivelRobo>{pedido->opcoes.nivel}
                                        : std::vector<robo::NivelRobo>{robo::NivelRobo::Facil, robo::NivelRobo::Medio,
                                                                       robo::NivelRobo::Dificil});

    robo::OpcoesPar opcoes = pedido->opcoes;
    const QString pasta = pastaEstado.value_or(pastaEstadoDoUsuario());
    if (!pasta.isEmpty() && QDir().mkpath(pasta))
        opcoes.arquivo = arquivoDoPedido(*pedido, porta, pasta);
    robo::ParRobo par(opcoes);
    QObject::connect(&par, &robo::ParRobo::maoEncerrada, &app, [&out](const QString &r) {
        out << r << '\n';
        out.flush();
    });
    QObject::connect(&par, &robo::ParRobo::chat, &app, [&out](const QString &l) {
        out << QStringLiteral("Chat: ") << l << '\n';
        out.flush();
    });
    QObject::connect(&par, &robo::ParRobo::aviso, &app, [&out](const QString &l) {
        out << l << '\n';
        out.flush();
    });
    int codigo = 0;
    aoPedirParada(&par, [&par] { par.sai(); });
    QObject::connect(&par, &robo::ParRobo::terminou, &app, [&](const QString &motivo) {
        out << motivo << '\n';
        out.flush();
        QCoreApplication::exit(codigo);
    });
    retoma(par, out);
    if (const int erro = comeca(par, *pedido, porta, out, err))
        return erro;
    out.flush();
    return app.exec();
}
