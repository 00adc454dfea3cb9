#include "game/falas.h"

#include "game/cartas.h"

#include <QStringList>

namespace falas {

namespace {
QString ordinal(int rodada)
{
    return QString::number(rodada) + QStringLiteral("ª");
}

QString pontos(int n)
{
    return n == 1 ? QStringLiteral("1 ponto") : QStringLiteral("%1 pontos").arg(n);
}

QString nomeOuAdversario(const QString &apelido)
{
    return apelido.isEmpty() ? QStringLiteral("O adversário") : apelido;
}
} // namespace

QString cartaComArtigo(const QString &carta)
{
    // Handled before the lookup because nomeFalado also has a phrase for this card, which would
    // then get the article o instead of uma.
    if (carta == cartas::NomeEncobre)
        return QStringLiteral("uma carta virada para baixo");
    const QString nome = cartas::nomeFalado(carta);
    if (nome.isEmpty())
        return QStringLiteral("uma carta");
    // Dama is the only feminine rank.
    return (nome.startsWith(QStringLiteral("dama")) ? QStringLiteral("a ") : QStringLiteral("o ")) + nome;
}

QString cartaJogada(const QString &apelido, const QString &carta)
{
    // Both values go into one arg call, which fills the markers in a single pass: a nickname
    // holding %2 is shown as typed and not replaced by the card.
    return QStringLiteral("%1 jogou %2.").arg(nomeOuAdversario(apelido), cartaComArtigo(carta));
}

QString vaza(int rodada, regras::Lado vencedor, const QString &apelidoOponente)
{
    switch (vencedor) {
    case regras::Lado::Proprio:
        return QStringLiteral("Você ganhou a %1 rodada.").arg(ordinal(rodada));
    case regras::Lado::Oponente:
        return QStringLiteral("%1 ganhou a %2 rodada.").arg(nomeOuAdversario(apelidoOponente), ordinal(rodada));
    case regras::Lado::Amarro:
        return QStringLiteral("A %1 rodada empatou.").arg(ordinal(rodada));
    case regras::Lado::Nenhum:
        break;
    }
    return {};
}

QString suaVez()
{
    return QStringLiteral("Sua vez.");
}

QString novaMao(const QString &tombo, const std::array<QString, 4> &minhas, bool maoDeOnze)
{
    QStringList suas;
    // The cards are read from minhas[1] to minhas[3]; minhas[0] is not used. Each entry carries
    // its number, as in 1, sete de copas.
    for (int i = 1; i <= 3; ++i)
        suas << QStringLiteral("%1, %2").arg(i).arg(cartas::nomeFalado(minhas[i]));
    QString f = QStringLiteral("Nova mão. Vira: %1. Suas cartas: %2.").arg(cartas::nomeFalado(tombo), suas.join(QStringLiteral("; ")));
    if (maoDeOnze)
        f += QStringLiteral(" Mão de onze: vale 3 pontos e ninguém truca.");
    return f;
}

QString pedido(const QString &apelido, regras::Nivel n)
{
    return QStringLiteral("%1 pediu %2 !!").arg(nomeOuAdversario(apelido), regras::nomeNivel(n));
}

QString aceite(const QString &apelido, regras::Nivel n)
{
    return QStringLiteral("%1 aceitou o %2: a mão vale %3.")
        .arg(nomeOuAdversario(apelido), regras::nomeNivel(n), pontos(regras::pontosDoNivel(n)));
}

QString correu(const QString &apelido)
{
    return QStringLiteral("%1 correu.").arg(nomeOuAdversario(apelido));
}

QString aceiteProprio(regras::Nivel n)
{
    return QStringLiteral("Você aceitou o %1: a mão vale %2.").arg(regras::nomeNivel(n), pontos(regras::pontosDoNivel(n)));
}

QString encobrir(bool armado)
{
    return armado ? QStringLiteral("Encobrir ligado: a próxima carta vai virada para baixo.")
                  : QStringLiteral("Encobrir desligado.");
}

QString proximaMao(bool dou, regras::Lado corta, const QString &apelidoOponente)
{
    const QString outro = nomeOuAdversario(apelidoOponente);
    const QString quemDa = dou ? QStringLiteral("você dá as cartas") : outro + QStringLiteral(" dá as cartas");
    QString quemCorta;
    if (corta == regras::Lado::Proprio)
        quemCorta = dou ? QStringLiteral(" e corta") : QStringLiteral(" e você corta");
    else if (corta == regras::Lado::Oponente)
        quemCorta = dou ? QStringLiteral(" e ") + outro + QStringLiteral(" corta") : QStringLiteral(" e corta");
    return QStringLiteral("Próxima mão: %1%2.").arg(quemDa, quemCorta);
}

QString corteDe(const QString &apelido)
{
    return QStringLiteral("%1 corta o baralho.").arg(nomeOuAdversario(apelido));
}

QString saiu(const QString &apelido)
{
    return QStringLiteral("%1 saiu da partida.").arg(nomeOuAdversario(apelido));
}

// Builds the result, then the score, then the end of the match. Pass the scores with this hand's
// points already added, since they are announced as the current score and compared with
// PontosPartida.
QString fimDaMao(regras::Lado vencedor, int valor, int meusPontos, int pontosOponente,
                 const QString &apelidoOponente)
{
    const QString outro = nomeOuAdversario(apelidoOponente);
    QString f;
    switch (vencedor) {
    case regras::Lado::Proprio:
        f = QStringLiteral("Você ganhou a mão: %1.").arg(pontos(valor));
        break;
    case regras::Lado::Oponente:
        f = QStringLiteral("%1 ganhou a mão: %2.").arg(outro, pontos(valor));
        break;
    case regras::Lado::Amarro:
    // Unlike in vaza, where it gives an empty string, Nenhum is announced here as a tie.
    case regras::Lado::Nenhum:
        f = QStringLiteral("Mão empatada: ninguém pontua.");
        break;
    }
    f += QStringLiteral(" Placar: você %1, %2 %3.").arg(regras::placar(meusPontos), outro, regras::placar(pontosOponente));
    // The match is announced only for the side that won this hand, so a tie declares no winner.
    if (vencedor == regras::Lado::Proprio && meusPontos >= regras::PontosPartida)
        f += QStringLiteral(" Você venceu a partida!");
    else if (vencedor == regras::Lado::Oponente && pontosOponente >= regras::PontosPartida)
        f += QStringLiteral(" %1 venceu a partida.").arg(outro);
    return f;
}

QString partidas(int minhas, int dele, const QString &apelidoOponente)
{
    return QStringLiteral("Partidas: você %1, %2 %3.").arg(minhas).arg(nomeOuAdversario(apelidoOponente)).arg(dele);
}

QString chat(const QString &apelido, const QString &linha)
{
    // The client's lines come with the "> " its own memo shows.
    QString texto = linha;
    // Only the first prefix goes: > > oi becomes > oi.
    if (texto.startsWith(QStringLiteral("> ")))
        texto.remove(0, 2);
    return QStringLiteral("%1: %2").arg(nomeOuAdversario(apelido), texto.trimmed());
}

QString chatNaoDito(qint64 linhas)
{
    return QStringLiteral("Mais %1 %2 no chat.")
        .arg(linhas)
        .arg(linhas == 1 ? QStringLiteral("mensagem") : QStringLiteral("mensagens"));
}

QString protecao(const QString &codigo, bool justo)
{
    return QStringLiteral("Partida protegida: ninguém no caminho pode ler nem alterar o jogo. ")
           + (justo ? QStringLiteral("As cartas são embaralhadas pelos dois programas: nenhum deles pode ver ou "
                                     "escolher as cartas do outro. ")
                    : QString())
           + QStringLiteral("Confira com o adversário se o código dele também é %1.").arg(codigo);
}

QString codigoNovo(const QString &codigo)
{
    return QStringLiteral("A conexão foi refeita sem a garantia da anterior: o código da linha privada mudou para "
                          "%1. Confira o novo código com o adversário.")
        .arg(codigo);
}

QString semProtecao(bool original)
{
    // The parentheses keep the closing sentence common to both variants; without them + would join
    // it to the second one only.
    return (original ? QStringLiteral("Partida sem proteção: o programa do adversário usa o protocolo original.")
                     : QStringLiteral("Partida sem proteção: o programa do adversário não tem a linha privada."))
           + QStringLiteral(" O jogo segue normalmente, mas passa pela rede sem cifra.");
}

// Matches the status texts as they are written, dots included, so rewording one where it is
// produced silences it here. An unlisted status gives an empty string.
QString conexao(const QString &estado)
{
    if (estado == QStringLiteral("Conectado... Ok!"))
        return QStringLiteral("Conectado.");
    if (estado == QStringLiteral("Desconectado..."))
        return QStringLiteral("Desconectado.");
    // Compared by its start, so an error text with more after it still matches.
    if (estado.startsWith(QStringLiteral("Erro de Conexão")))
        return QStringLiteral("Erro de conexão.");
    if (estado == QStringLiteral("Aguardando Conexão..."))
        return QStringLiteral("Aguardando conexão.");
    return {};
}

QString meusPontos(const QString &placar)
{
    return QStringLiteral("Seus pontos: %1").arg(placar);
}

QString pontosDe(const QString &apelido, const QString &placar)
{
    // Has its own sentence because the article must contract to do adversário, which the text from
    // nomeOuAdversario would not give.
    if (apelido.isEmpty())
        return QStringLiteral("Pontos do adversário: %1").arg(placar);
    return QStringLiteral("Pontos de %1: %2").arg(apelido, placar);
}

} // namespace falas
