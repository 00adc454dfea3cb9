#pragma once
// What a screen reader says of each moment at the table, in short Portuguese.
// Only cards the player may know are ever named: their own, the turned card
// and the opponent's cards once played face up.

#include "game/regras.h"

#include <QString>
#include <array>

namespace falas {

// "o rei de copas", "a dama de ouros"; "uma carta virada para baixo" for a face-down card.
QString cartaComArtigo(const QString &carta);
// "Zeca jogou o rei de copas."
QString cartaJogada(const QString &apelido, const QString &carta);
// "Você ganhou a 1ª rodada.", "Zeca ganhou a 2ª rodada.", "A 3ª rodada empatou."
QString vaza(int rodada, regras::Lado vencedor, const QString &apelidoOponente);
QString suaVez();
// "Nova mão. Vira: cinco de ouros. Suas cartas: ...", and the hand of eleven when a score is 11.
QString novaMao(const QString &tombo, const std::array<QString, 4> &minhas, bool maoDeOnze);
// Name of the answer dialog: "Zeca pediu Nove !!"
QString pedido(const QString &apelido, regras::Nivel n);
// "Zeca aceitou o Seis: a mão vale 6 pontos."
QString aceite(const QString &apelido, regras::Nivel n);
QString correu(const QString &apelido);
// The player's own acceptance, with the stake: "Você aceitou o Seis: a mão vale 6 pontos."
QString aceiteProprio(regras::Nivel n);
// The face-down switch, said when the player turns it.
QString encobrir(bool armado);
// Who deals and who cuts the next hand; `corta` Nenhum when this copy cannot know.
QString proximaMao(bool dou, regras::Lado corta, const QString &apelidoOponente);
// The dealer waits for the peer's cut: "Zeca corta o baralho."
QString corteDe(const QString &apelido);
// The peer left while connected: "Zeca saiu da partida."
QString saiu(const QString &apelido);
// The hand's result with the stake and both scores, then the match won at 12.
QString fimDaMao(regras::Lado vencedor, int valor, int meusPontos, int pontosOponente,
                 const QString &apelidoOponente);
// The tally of this connection's matches, said after the match won: "Partidas: você 2, Zeca 1."
QString partidas(int minhas, int dele, const QString &apelidoOponente);
// An incoming chat line: "Zeca: boa noite".
QString chat(const QString &apelido, const QString &linha);
// Chat lines that came faster than they can be read, left to the memo: "Mais 12 mensagens no chat."
QString chatNaoDito(qint64 linhas);
// A status-bar text of the connection, or empty when it is none to speak.
QString conexao(const QString &estado);
// What the mark of the private line tells, said once when it shows.
QString protecao(const QString &codigo, bool justo);
// A rejoin whose line could not be bound to the last one, in the chat memo and said.
QString codigoNovo(const QString &codigo);
// `original`: the peer speaks only the original protocol; otherwise its copy has no private line.
QString semProtecao(bool original);
// Accessible names of the two scores: "Seus pontos: 05", "Pontos de Zeca: 08".
QString meusPontos(const QString &placar);
QString pontosDe(const QString &apelido, const QString &placar);

} // namespace falas
