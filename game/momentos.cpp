/*
 * Builds the Portuguese sentences that tell how a hand or a match went. The functions keep no
 * state: scores, teams and names come in as arguments and a finished string goes out. The helpers
 * in the inner namespace turn a team into a name and a score pair into text, so the public
 * functions share the same wording.
 */
#include "game/momentos.h"

#include "game/regras.h"

namespace momentos {

namespace {
// An empty nickname on either side reads "Adversário", so a sentence never lacks its subject.
QString nome(const Nomes &n, Equipe e)
{
    const QString &apelido = e == equipeDe(Local) ? n.proprio : n.oponente;
    return apelido.isEmpty() ? QStringLiteral("Adversário") : apelido;
}

Equipe outra(Equipe e)
{
    // With two teams this swaps 0 and 1: (1 + 1) % 2 is 0.
    return (e + 1) % Equipes;
}

QString pontos(int p)
{
    return p == 1 ? QStringLiteral("1 ponto") : QStringLiteral("%1 pontos").arg(p);
}

QString placar(const std::array<int, Equipes> &pontos, Equipe primeira, const Nomes &n)
{
    // One arg() call with all four texts replaces them in a single pass, so a "%1" inside a
    // nickname is left as typed.
    return QStringLiteral("%1 %2 x %3 %4")
        .arg(nome(n, primeira), regras::placar(pontos[primeira]), regras::placar(pontos[outra(primeira)]),
             nome(n, outra(primeira)));
}
} // namespace

QString fimDaMao(const TPartida::Pontuacao &p, const Nomes &n)
{
    const QString mao = QStringLiteral("Mão %1: ").arg(p.mao);
    if (p.equipe == Ninguem)
        return mao + QStringLiteral("empate, ninguém pontua. ") + placar(p.placar, n.primeiroSemVencedor, n);

    const QString vencedor = nome(n, p.equipe);
    QString como;
    // Running is tested first because a hand of eleven can also end that way. With p.mao 4,
    // fugiuDe Seis and 3 points, Beto running from Ana gives "Mão 4: Beto correu do Seis e Ana
    // leva 3 pontos.", followed by the score.
    if (p.correu) {
        const QString de = p.fugiuDe != regras::Nivel::Nenhum ? QStringLiteral(" do ") + regras::nomeNivel(p.fugiuDe)
                         : p.maoDeOnze                          ? QStringLiteral(" da mão de onze")
                                                                : QString();
        como = QStringLiteral("%1 correu%2 e %3 leva %4.").arg(nome(n, outra(p.equipe)), de, vencedor, pontos(p.pontos));
    } else if (p.maoDeOnze) {
        como = vencedor + QStringLiteral(" venceu a mão de onze.");
    } else if (p.nivel != regras::Nivel::Nenhum) {
        como = QStringLiteral("%1 venceu no %2.").arg(vencedor, regras::nomeNivel(p.nivel));
    } else {
        como = QStringLiteral("%1 venceu valendo %2.").arg(vencedor, pontos(p.pontos));
    }
    return mao + como + QLatin1Char(' ') + placar(p.placar, p.equipe, n);
}

QString maoDeOnze(const std::array<int, Equipes> &placar, const Nomes &n)
{
    const auto onze = [&](Equipe e) { return regras::placar(placar[e]) == QLatin1String("11"); };
    const Equipe primeira = n.primeiroSemVencedor, segunda = outra(primeira);
    if (onze(primeira) && onze(segunda))
        return QStringLiteral("Mão de onze: %1 e %2 jogam valendo 3 pontos").arg(nome(n, primeira), nome(n, segunda));
    // The case of both at 11 has already returned, so at most one team matches here.
    for (Equipe e : {primeira, segunda}) {
        if (onze(e))
            return QStringLiteral("Mão de onze: %1 joga valendo 3 pontos").arg(nome(n, e));
    }
    return {};
}

QString partidaGanha(Equipe vencedora, const Nomes &n)
{
    return nome(n, vencedora) + QStringLiteral(" venceu a partida!");
}

QString partidas(Equipe vencedora, const std::array<int, Equipes> &ganhas, const Nomes &n)
{
    return QStringLiteral("Partidas: %1 %2 x %3 %4")
        .arg(nome(n, vencedora))
        .arg(ganhas[vencedora])
        .arg(ganhas[outra(vencedora)])
        .arg(nome(n, outra(vencedora)));
}

} // namespace momentos
