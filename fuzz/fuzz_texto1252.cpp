// Random bytes and text through the Windows-1252 conversion: one character
// per byte, and every byte the code page defines comes back unchanged.

#include "text/texto1252.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

[[noreturn]] void falha(const char *condicao, int linha)
{
    std::fprintf(stderr, "fuzz_texto1252.cpp:%d: %s\n", linha, condicao);
    std::abort();
}

#define CONFERE(c) ((c) ? void(0) : falha(#c, __LINE__))

bool indefinido(unsigned char b)
{
    return b == 0x81 || b == 0x8D || b == 0x8F || b == 0x90 || b == 0x9D;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *dados, std::size_t tamanho)
{
    const QByteArray bytes(reinterpret_cast<const char *>(dados), qsizetype(tamanho));
    const QString texto = decodifica1252(bytes);
    CONFERE(texto.size() == bytes.size());
    const QByteArray volta = codifica1252(texto);
    CONFERE(volta.size() == bytes.size());
    for (qsizetype i = 0; i < bytes.size(); ++i)
        CONFERE(indefinido(uchar(bytes[i])) || volta[i] == bytes[i]);

    // The same bytes read as UTF-16: one byte per character, '?' for what the page lacks.
    const QString livre = QString::fromUtf16(reinterpret_cast<const char16_t *>(dados), qsizetype(tamanho / 2));
    const QByteArray codificado = codifica1252(livre);
    qsizetype caracteres = 0;
    for (qsizetype i = 0; i < livre.size(); ++i, ++caracteres)
        if (livre.at(i).isHighSurrogate() && i + 1 < livre.size() && livre.at(i + 1).isLowSurrogate())
            ++i;
    CONFERE(codificado.size() == caracteres);
    return 0;
}
