#include "text/texto1252.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <bitset>

namespace {

// Qt only knows this name through ICU.
constexpr const char NomeCodigo[] = "windows-1252";

// UTF-16 units the code page can hold, taken from the decoder itself so that
// encoding and decoding agree on the five bytes Windows-1252 leaves undefined.
const std::bitset<0x10000> &representaveis()
{
    static const std::bitset<0x10000> tabela = [] {
        std::bitset<0x10000> t;
        QStringDecoder decodificador(NomeCodigo);
        for (int b = 0; b < 256; ++b) {
            const char byte = char(b);
            decodificador.resetState();
            const QString u = decodificador.decode(QByteArrayView(&byte, 1));
            if (u.size() == 1 && u.front() != QChar::ReplacementCharacter)
                t.set(u.front().unicode());
        }
        return t;
    }();
    return tabela;
}

// ICU would put 0x1A (a valid byte) for what it can't encode; we want '?'.
QString trocaIrrepresentaveis(const QString &texto)
{
    const auto &tabela = representaveis();
    const qsizetype n = texto.size();
    qsizetype i = 0;
    while (i < n && tabela.test(texto[i].unicode()))
        ++i;
    if (i == n)
        return texto;

    QString saida;
    saida.reserve(n);
    saida.append(QStringView(texto).first(i));
    for (; i < n; ++i) {
        const QChar c = texto[i];
        if (tabela.test(c.unicode())) {
            saida.append(c);
        } else {
            // One '?' per character, so a surrogate pair gives one.
            if (c.isHighSurrogate() && i + 1 < n && texto[i + 1].isLowSurrogate())
                ++i;
            saida.append(QLatin1Char('?'));
        }
    }
    return saida;
}

} // namespace

QByteArray codifica1252(const QString &texto)
{
    thread_local QStringEncoder codificador(NomeCodigo);
    codificador.resetState();
    return codificador.encode(trocaIrrepresentaveis(texto));
}

QString decodifica1252(QByteArrayView bytes)
{
    thread_local QStringDecoder decodificador(NomeCodigo);
    decodificador.resetState();
    return decodificador.decode(bytes);
}
