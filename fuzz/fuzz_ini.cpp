// Random settings files through the reader and the writer: nothing breaks,
// and a value written is the value read back.

#include "app/inifile.h"

#include <QList>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

[[noreturn]] void falha(const char *condicao, int linha)
{
    std::fprintf(stderr, "fuzz_ini.cpp:%d: %s\n", linha, condicao);
    std::abort();
}

#define CONFERE(c) ((c) ? void(0) : falha(#c, __LINE__))

// A value the file keeps exactly: Windows-1252 letters and digits, no line
// breaks, no blanks or quotes at its ends.
bool valorSimples(const QString &v)
{
    if (v.size() > 200)
        return false;
    for (QChar c : v)
        if (!(c.isLetterOrNumber() && c.unicode() < 0x100))
            return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *dados, std::size_t tamanho)
{
    // First line: section, key and value to write, separated by 0x01; the rest is the file.
    const QByteArray entrada(reinterpret_cast<const char *>(dados), qsizetype(tamanho));
    const qsizetype quebra = entrada.indexOf('\n');
    const QByteArray cabecalho = quebra < 0 ? entrada : entrada.first(quebra);
    const QByteArray conteudo = quebra < 0 ? QByteArray() : entrada.sliced(quebra + 1);
    const QList<QByteArray> partes = cabecalho.split('\x01');
    const QString secao = QString::fromLatin1(partes.value(0, "Truco"));
    const QString chave = QString::fromLatin1(partes.value(1, "Apelido"));
    const QString valor = QString::fromLatin1(partes.value(2));

    for (const char *k : {"Personagem", "Baralho", "Apelido", "Musica", "Som"}) {
        const std::optional<QString> v = ini::valor(conteudo, QStringLiteral("Truco"), QLatin1String(k));
        if (v) {
            CONFERE(v->size() <= 2047);
            (void)ini::inteiro(*v);
        }
    }
    const QByteArray gravado = ini::grava(conteudo, secao, chave, valor);
    CONFERE(gravado.size() >= conteudo.size() || ini::valor(conteudo, secao, chave).has_value());

    // Plain names and values come back as written, and other keys keep theirs.
    if (valorSimples(secao) && !secao.isEmpty() && valorSimples(chave) && !chave.isEmpty() && valorSimples(valor)) {
        CONFERE(ini::valor(gravado, secao, chave) == valor);
        const QString outra = chave + QStringLiteral("x");
        CONFERE(ini::valor(gravado, secao, outra) == ini::valor(conteudo, secao, outra));
    }
    return 0;
}
