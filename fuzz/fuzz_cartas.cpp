// Random card names and turned cards through the card table: a name is found
// only when it is one of the deck's, and the manilhas never leave the table.

#include "game/cartas.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

[[noreturn]] void falha(const char *condicao, int linha)
{
    std::fprintf(stderr, "fuzz_cartas.cpp:%d: %s\n", linha, condicao);
    std::abort();
}

#define CONFERE(c) ((c) ? void(0) : falha(#c, __LINE__))

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *dados, std::size_t tamanho)
{
    const QString nome = QString::fromLatin1(reinterpret_cast<const char *>(dados), qsizetype(tamanho));
    cartas::TabelaNomes nomes;
    cartas::TabelaValores valores{};
    cartas::carregaTabela(nomes, valores);

    const int exato = cartas::localizaCarta(nomes, nome, true);
    CONFERE(exato >= 0 && exato <= cartas::IndiceEncobre);
    CONFERE(exato == 0 || nomes[exato] == nome);
    const int porRank = cartas::localizaCarta(nomes, nome.left(1), false);
    CONFERE(porRank == 0 || (nomes[porRank].at(0) == nome.at(0) && (porRank - 1) % 4 == 0));
    CONFERE(cartas::nomeFalado(nome).isEmpty() == (exato == 0));

    // Any text as the turned card: only four cards of one rank change, to 14..11.
    cartas::atribuiManilhas(nomes, valores, nome);
    CONFERE(valores[0] == 0);
    int mudadas = 0;
    for (int i = 1; i <= cartas::IndiceEncobre; ++i) {
        if (valores[i] != cartas::valorBase(i)) {
            ++mudadas;
            CONFERE(valores[i] == 14 - (i - 1) % 4);
        }
    }
    CONFERE(mudadas == 0 || mudadas == 4);
    CONFERE(cartas::forca(nomes, valores, nome) <= 14);
    return 0;
}
