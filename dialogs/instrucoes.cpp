/*
 * Holds the rules as one constant text that the how-to-play window can show as it is. The line
 * breaks are part of the text, so the layout is settled here and a rewording has to respect the
 * two limits in the header.
 */
#include "dialogs/instrucoes.h"

namespace instrucoes {

QString texto()
{
    // The tie rules are the ones the tricks are resolved by.
    static const char *const Texto =
        "-= O JOGO =-\n"
        "\n"
        "Cada mão tem três rodadas e a partida vai a\n"
        "12 pontos. Vence a rodada a carta mais alta\n"
        "(as quatro manilhas ganham de todas as\n"
        "outras); quem vence duas rodadas leva a mão,\n"
        "que vale 1 ponto. Cartas iguais empatam:\n"
        "- empate na 1ª: leva a mão quem vencer a 2ª;\n"
        "  se a 2ª também empatar, quem vencer a 3ª.\n"
        "- empate na 2ª, depois de uma 1ª com\n"
        "  vencedor: leva a mão quem venceu a 1ª.\n"
        "- empate na 3ª: leva a mão quem venceu a 1ª.\n"
        "- empate nas três rodadas: ninguém marca\n"
        "  ponto.\n"
        "\n"
        "-= O TRUCO =-\n"
        "\n"
        "A mão sem aposta vale 1 ponto. Na sua vez,\n"
        "qualquer um pode pedir Truco: o outro aceita\n"
        "(a mão passa a valer 3), corre ou pede Seis.\n"
        "Depois vêm Nove e Doze (6, 9 e 12 pontos).\n"
        "Quem corre dá ao outro o valor que a mão\n"
        "tinha antes do pedido. Na sua vez, também é\n"
        "possível correr sem pedido nenhum.\n"
        "\n"
        "-= MÃO DE ONZE =-\n"
        "\n"
        "Quando um placar chega a 11, a mão vale 3\n"
        "pontos e ninguém pode trucar. Quem tem 11 só\n"
        "joga se quiser: se jogar e perder, o outro\n"
        "ganha 3 pontos; se correr, o outro ganha só\n"
        "1 ponto. Se vencer a mão, leva os 3 pontos e\n"
        "fecha a partida.\n"
        "\n"
        "Boa diversão e boa sorte na mesa!";
    // The literal is UTF-8, where letters such as ã and ª take two bytes, so measure a line's
    // width on the returned QString and not on the char array. The last line has no line break: 34
    // breaks make the 35 lines.
    return QString::fromUtf8(Texto);
}

} // namespace instrucoes
