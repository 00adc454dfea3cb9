/*
 * Checks how settings are read from and written to an INI file, comparing both returned values and
 * exact bytes on disk. Most tests are pairs: the function ending in _data fills a table, and its
 * partner runs once for each row. A run puts bytes in a fresh temporary folder, drives a TIniFile
 * on that path, then looks at the result and often at the folder listing too. No state passes
 * between runs, so rows can be added or reordered freely. File contents are Windows-1252 bytes,
 * while the values passed in and out are QString.
 */
#include "apoio/arquivos.h"
#include "apoio/limite.h"
#include "app/inifile.h"
#include "app/preferencias.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QString Truco = QString::fromLatin1(SecaoTruco);
// QFile::permissions() also reports what the current user may do, in the 0x0700 bits. The table in
// mantemPermissoes_data() sets no such bits, so they are masked off before comparing.
constexpr QFile::Permissions::Int BitsDoModo = 0x7077;   // owner, group, other

// A null array stands for "no file".
bool gravaArquivo(const QString &caminho, const QByteArray &conteudo)
{
    // Null and empty differ here: QByteArray() creates nothing and still counts as success, while
    // QByteArray("") goes on to create a file of zero bytes.
    if (conteudo.isNull())
        return true;
    QFile f(caminho);
    return f.open(QIODevice::WriteOnly) && f.write(conteudo) == conteudo.size();
}

QByteArray cp1252(const QString &s)
{
    // encode() returns a lazy proxy that refers to the encoder. Returning it as a QByteArray runs
    // the conversion while e is still alive.
    QStringEncoder e("windows-1252");
    return e.encode(s);
}

QByteArray lixo(bool comQuebras)
{
    // A fixed seed gives the same bytes on each run, so a failure can be repeated.
    QRandomGenerator g(91);
    QByteArray b(8192, '\0');
    for (char &c : b) {
        c = char(g.bounded(256));
        // The break is overwritten instead of drawn again, so both variants use the same sequence
        // and differ only where a CR or LF fell. Without breaks the 8192 bytes form one single
        // line.
        if (!comQuebras && (c == '\n' || c == '\r'))
            c = '\0';
    }
    return b;
}

// Adds only the section header with its line end. The caller supplies the line ends of the keys,
// which lets a row leave them out or vary them.
QByteArray truco(const QByteArray &linhas)
{
    return QByteArray("[Truco]\r\n") + linhas;
}

} // namespace

class TstIniFile : public QObject
{
    Q_OBJECT

private slots:
    void preferencias_data();
    void preferencias();
    void leInteiro_data();
    void leInteiro();
    void leTexto_data();
    void leTexto();
    void grava_data();
    void grava();
    void codificacao_data();
    void codificacao();
    void falhaAoGravar_data();
    void falhaAoGravar();
    void mantemPermissoes_data();
    void mantemPermissoes();
    void lixoBinario_data();
    void lixoBinario();
    void semCache();
    void gravacaoInterrompida();
};

// The expected columns hold the values after corrigePreferencias(), not the raw ones from the
// file. Rows that leave a key out expect its default: character 1, deck 1, "Jogador1", "<Nenhuma>"
// and sound on.
void TstIniFile::preferencias_data()
{
    QTest::addColumn<QByteArray>("conteudo");
    QTest::addColumn<QString>("apelidoAtual");
    QTest::addColumn<int>("personagem");
    QTest::addColumn<int>("baralho");
    QTest::addColumn<QString>("apelido");
    QTest::addColumn<QString>("musica");
    QTest::addColumn<bool>("som");

    const QString j1 = QStringLiteral("Jogador1");
    const QString nenhuma = QStringLiteral("<Nenhuma>");
    QTest::newRow("sem arquivo") << QByteArray() << QString() << 1 << 1 << j1 << nenhuma << true;
    QTest::newRow("arquivo vazio") << QByteArray("") << QString() << 1 << 1 << j1 << nenhuma << true;
    // With no Apelido key, the nickname passed in by the caller is used; "Jogador1" appears only
    // when that one is empty as well.
    QTest::newRow("apelido ausente: o atual") << truco("Personagem=2\r\n") << QStringLiteral("Zeca")
                                              << 2 << 1 << QStringLiteral("Zeca") << nenhuma << true;
    // The highest accepted character and deck, 8 and 4; the rows with 9 and 5 fall back to 1. In
    // "Jo\xE3o" the hex escape ends because o is not a hex digit. A letter from a to f in that
    // place would be taken into the escape.
    QTest::newRow("todas as chaves") << truco("Personagem=8\r\nBaralho=4\r\nApelido=Jo\xE3o\r\n"
                                              "Musica=<Aleat\xF3rio>\r\nSom=0\r\n")
                                     << QString() << 8 << 4 << QStringLiteral("João")
                                     << QStringLiteral("<Aleatório>") << false;
    QTest::newRow("personagem 9") << truco("Personagem=9\r\n") << QString() << 1 << 1 << j1 << nenhuma << true;
    QTest::newRow("personagem 0") << truco("Personagem=0\r\n") << QString() << 1 << 1 << j1 << nenhuma << true;
    QTest::newRow("personagem -3") << truco("Personagem=-3\r\n") << QString() << 1 << 1 << j1 << nenhuma << true;
    QTest::newRow("personagem abc") << truco("Personagem=abc\r\n") << QString() << 1 << 1 << j1 << nenhuma << true;
    // Numbers may be hexadecimal with a 0x or $ prefix, so 0x8 passes as 8. A prefix with no
    // digits, as in the "personagem 0x" row, is no number and gives the default.
    QTest::newRow("personagem 0x8") << truco("Personagem=0x8\r\n") << QString() << 8 << 1 << j1 << nenhuma << true;
    QTest::newRow("personagem $7") << truco("Personagem=$7\r\n") << QString() << 7 << 1 << j1 << nenhuma << true;
    QTest::newRow("personagem 0x") << truco("Personagem=0x\r\n") << QString() << 1 << 1 << j1 << nenhuma << true;
    QTest::newRow("baralho 5") << truco("Baralho=5\r\n") << QString() << 1 << 1 << j1 << nenhuma << true;
    // An empty value is a value: the current nickname is not used.
    QTest::newRow("apelido vazio") << truco("Apelido=\r\n") << QStringLiteral("Zeca")
                                   << 1 << 1 << j1 << nenhuma << true;
    // Fifteen letters are cut to the first 12, ending at L.
    QTest::newRow("apelido de 15") << truco("Apelido=ABCDEFGHIJKLMNO\r\n") << QString()
                                   << 1 << 1 << QStringLiteral("ABCDEFGHIJKL") << nenhuma << true;
    // A nickname ends at a NUL, as its label shows it; the 12 letters count from what is left.
    QTest::newRow("apelido com NUL") << truco(QByteArrayLiteral("Apelido=Ze\0ca\r\n")) << QString()
                                     << 1 << 1 << QStringLiteral("Ze") << nenhuma << true;
    // Nothing is left before the NUL, so this acts like an empty nickname and gives "Jogador1".
    // QByteArrayLiteral is needed in these rows because the constructor from a plain C string
    // would itself stop at the NUL.
    QTest::newRow("apelido comeca com NUL") << truco(QByteArrayLiteral("Apelido=\0Zeca\r\n")) << QString()
                                            << 1 << 1 << j1 << nenhuma << true;
    // The NUL leaves 14 letters, A to N, and the limit then cuts these to 12.
    QTest::newRow("NUL depois de 12") << truco(QByteArrayLiteral("Apelido=ABCDEFGHIJKLMN\0O\r\n")) << QString()
                                      << 1 << 1 << QStringLiteral("ABCDEFGHIJKL") << nenhuma << true;
    // Only a value of 0 turns the sound off in these rows: 2 leaves it on, and so does the word
    // yes, which is no number.
    QTest::newRow("som 2") << truco("Som=2\r\n") << QString() << 1 << 1 << j1 << nenhuma << true;
    QTest::newRow("som 0") << truco("Som=0\r\n") << QString() << 1 << 1 << j1 << nenhuma << false;
    QTest::newRow("som yes") << truco("Som=yes\r\n") << QString() << 1 << 1 << j1 << nenhuma << true;
    QTest::newRow("outra caixa, fins LF") << QByteArray("[tRuCo]\nPERSONAGEM=3\nsom=0\n") << QString()
                                          << 3 << 1 << j1 << nenhuma << false;
    // Blanks around the section name, key and value are dropped first, then one matching pair of
    // quotes. Blanks inside the quotes survive, so the nickname keeps a space on both sides.
    QTest::newRow("espacos e aspas")
        << QByteArray("[ Truco ]\r\n  Personagem =  4  \r\n\tApelido = ' Z\xE9 ' \r\nMusica=\"a.mid\"\r\n")
        << QString() << 4 << 1 << QStringLiteral(" Zé ") << QStringLiteral("a.mid") << true;
    // Three ways for a line not to count: the 5 belongs to another section, the 6 is commented
    // out, and "Baralho 3" has no equals sign. Everything stays at its default.
    QTest::newRow("comentario, outra secao, linha sem =")
        << QByteArray("[Outra]\r\nPersonagem=5\r\n[Truco]\r\n;Personagem=6\r\nBaralho 3\r\n")
        << QString() << 1 << 1 << j1 << nenhuma << true;
    // The first match wins at both levels. The character is 2, not 3, and the second [TRUCO] is
    // not searched, so its Baralho=4 has no effect.
    QTest::newRow("primeira secao e primeira chave")
        << QByteArray("[Truco]\nPersonagem=2\nPersonagem=3\n[TRUCO]\nBaralho=4\n")
        << QString() << 2 << 1 << j1 << nenhuma << true;
    // Broken headers, empty names and stray NULs must not stop the scan: the valid section after
    // them is still found and gives 4.
    QTest::newRow("linhas estranhas")
        << QByteArrayLiteral("[\n=\n==\n[]\n]\n\0=\0\n[Truco]\nPersonagem=4\n")
        << QString() << 4 << 1 << j1 << nenhuma << true;
    QTest::newRow("lixo sem quebras") << lixo(false) << QString() << 1 << 1 << j1 << nenhuma << true;
    QTest::newRow("lixo com quebras") << lixo(true) << QString() << 1 << 1 << j1 << nenhuma << true;
}

void TstIniFile::preferencias()
{
    QFETCH(QByteArray, conteudo);
    QFETCH(QString, apelidoAtual);

    QTemporaryDir pasta;
    const QString caminho = pasta.filePath(QStringLiteral("Truco.ini"));
    QVERIFY(gravaArquivo(caminho, conteudo));

    const TIniFile ini(caminho);
    // Reading and correcting are separate steps. lePreferencias() takes the values from the file,
    // then corrigePreferencias() changes the structure in place, so the order matters for the
    // checks below.
    Preferencias p = lePreferencias(ini, apelidoAtual);
    corrigePreferencias(p);
    QTEST(p.personagem, "personagem");
    QTEST(p.baralho, "baralho");
    QTEST(p.apelido, "apelido");
    QTEST(p.musica, "musica");
    QTEST(p.som, "som");

    // Reading never writes: no file appears, corrections stay in memory.
    QCOMPARE(QFileInfo::exists(caminho), !conteudo.isNull());
    if (!conteudo.isNull())
        QCOMPARE(leArquivo(caminho), conteudo);
}

void TstIniFile::leInteiro_data()
{
    QTest::addColumn<QByteArray>("valor");
    QTest::addColumn<int>("esperado");

    // leInteiro() passes the same -77 as a literal, so the two must change together. No row
    // expects -77 as a parsed number, which makes a fallback easy to tell from a success.
    const int p = -77;   // the default
    QTest::newRow("sinal +") << QByteArray("+5") << 5;
    // Written as a subtraction because 2147483648 does not fit an int, so negating it would not be
    // an int expression.
    QTest::newRow("minimo") << QByteArray("-2147483648") << int(-2147483647 - 1);
    QTest::newRow("maximo") << QByteArray("2147483647") << 2147483647;
    QTest::newRow("acima do maximo") << QByteArray("2147483648") << p;
    QTest::newRow("abaixo do minimo") << QByteArray("-2147483649") << p;
    QTest::newRow("muito longo") << QByteArray("99999999999999999999999") << p;
    QTest::newRow("hex 0X maiusculo") << QByteArray("0XfF") << 255;
    // Up to eight hex digits are taken as a 32-bit pattern, so values with the top bit set come
    // out negative: FFFFFFFF is -1 and 80000000 is the minimum. Decimal input gets no such wrap,
    // and 2147483648 gives the default.
    QTest::newRow("hex $FFFFFFFF") << QByteArray("$FFFFFFFF") << -1;
    QTest::newRow("hex 0x80000000") << QByteArray("0x80000000") << int(-2147483647 - 1);
    QTest::newRow("hex de 9 digitos") << QByteArray("0x100000000") << p;
    QTest::newRow("hex invalido") << QByteArray("0x1G") << p;
    QTest::newRow("$ sozinho") << QByteArray("$") << p;
    // A sign is accepted before decimal digits only; with a hex prefix the whole value is
    // rejected.
    QTest::newRow("sinal antes de hex") << QByteArray("-0x5") << p;
    QTest::newRow("lixo no fim") << QByteArray("12abc") << p;
    QTest::newRow("espaco no meio") << QByteArray("1 2") << p;
    QTest::newRow("so o sinal") << QByteArray("-") << p;
    QTest::newRow("vazio") << QByteArray("") << p;
    QTest::newRow("espacos em volta") << QByteArray(" \t7 ") << 7;
    QTest::newRow("entre aspas") << QByteArray("'7'") << 7;
    // Unicode gives this character the digit value 2, so a parser that relied on Unicode digit
    // values would accept it. Only ASCII digits may count.
    QTest::newRow("digito nao ASCII") << QByteArray("\xB2") << p;   // superscript two
}

void TstIniFile::leInteiro()
{
    QFETCH(QByteArray, valor);

    QTemporaryDir pasta;
    const QString caminho = pasta.filePath(QStringLiteral("a.ini"));
    QVERIFY(gravaArquivo(caminho, "[S]\r\nValor=" + valor + "\r\n"));
    QTEST(TIniFile(caminho).ReadInteger(QStringLiteral("S"), QStringLiteral("Valor"), -77), "esperado");
}

void TstIniFile::leTexto_data()
{
    QTest::addColumn<QByteArray>("conteudo");
    QTest::addColumn<QString>("secao");
    QTest::addColumn<QString>("chave");
    QTest::addColumn<QString>("esperado");   // the default is "padrao"

    const QString s = QStringLiteral("S");
    const QString k = QStringLiteral("K");
    const QString padrao = QStringLiteral("padrao");
    QTest::newRow("sem secao") << QByteArray("[T]\r\nK=x\r\n") << s << k << padrao;
    QTest::newRow("sem chave") << QByteArray("[S]\r\nL=x\r\n") << s << k << padrao;
    QTest::newRow("chave antes de qualquer secao") << QByteArray("K=x\r\n[S]\r\n") << s << k << padrao;
    // A key that is present but empty returns an empty string, not the default. The next two rows
    // reach the same result through trimming and through removing quotes.
    QTest::newRow("valor vazio") << QByteArray("[S]\r\nK=\r\n") << s << k << QString("");
    QTest::newRow("valor so de espacos") << QByteArray("[S]\r\nK=   \r\n") << s << k << QString("");
    QTest::newRow("aspas vazias") << QByteArray("[S]\r\nK=\"\"\r\n") << s << k << QString("");
    // Quotes are removed only as a pair of the same kind around the whole value. A double quote
    // closed by a single one stays, and so does a lone quote, which cannot be both ends of a pair.
    QTest::newRow("aspas que nao casam") << QByteArray("[S]\r\nK=\"a'\r\n") << s << k << QString("\"a'");
    QTest::newRow("uma aspa") << QByteArray("[S]\r\nK='\r\n") << s << k << QString("'");
    QTest::newRow("aspas no meio ficam") << QByteArray("[S]\r\nK=a\"b\"\r\n") << s << k << QString("a\"b\"");
    // The line is split at its first equals sign; later ones belong to the value.
    QTest::newRow("= no valor") << QByteArray("[S]\r\nK = a=b\r\n") << s << k << QString("a=b");
    QTest::newRow("ultima linha sem quebra") << QByteArray("[S]\r\nK=fim") << s << k << QString("fim");
    // This row and the next fix the limit from both sides: 2047 characters come back whole, and
    // 3000 come back as the first 2047.
    QTest::newRow("2047 caracteres") << "[S]\r\nK=" + QByteArray(2047, 'x') << s << k << QString(2047, u'x');
    QTest::newRow("cortado em 2047") << "[S]\r\nK=" + QByteArray(3000, 'x') + "\r\n" << s << k
                                     << QString(2047, u'x');
    // Names are matched without regard to case beyond ASCII. The upper and lower case accented
    // letters are different bytes in Windows-1252, so comparing bytes or folding only A to Z would
    // miss the section and the key.
    QTest::newRow("acentos em outra caixa") << cp1252(QStringLiteral("[Preferências]\nAção=sim\n"))
                                            << QStringLiteral("PREFERÊNCIAS") << QStringLiteral("aÇÃo")
                                            << QStringLiteral("sim");
}

void TstIniFile::leTexto()
{
    QFETCH(QByteArray, conteudo);
    QFETCH(QString, secao);
    QFETCH(QString, chave);

    QTemporaryDir pasta;
    const QString caminho = pasta.filePath(QStringLiteral("a.ini"));
    QVERIFY(gravaArquivo(caminho, conteudo));
    const QString lido = TIniFile(caminho).ReadString(secao, chave, QStringLiteral("padrao"));
    QTEST(lido, "esperado");
}

// The expected column is the whole file, so a row also proves that the untouched lines keep their
// bytes, including their own mix of LF and CRLF.
void TstIniFile::grava_data()
{
    QTest::addColumn<QByteArray>("antes");   // null: no file
    QTest::addColumn<QString>("secao");
    QTest::addColumn<QString>("chave");
    QTest::addColumn<QVariant>("valor");     // bool, int or text picks the write
    QTest::addColumn<QByteArray>("depois");

    const QVariant falso(false);
    const QString som = QStringLiteral("Som");
    QTest::newRow("sem arquivo") << QByteArray() << Truco << som << QVariant(true)
                                 << QByteArray("[Truco]\r\nSom=1\r\n");
    QTest::newRow("arquivo vazio, inteiro") << QByteArray("") << Truco << QStringLiteral("Personagem")
                                            << QVariant(-3) << QByteArray("[Truco]\r\nPersonagem=-3\r\n");
    // Only the value is replaced. The indentation, the spelling SOM and the blanks around the
    // equals sign stay, while the blanks after the old value go and the rewritten line ends in
    // CRLF.
    QTest::newRow("chave existente: lugar, grafia e o resto intactos")
        << QByteArray("; Truco.ini\n\n[Outra]\r\nx = 1\n\n[truco]\r\n  SOM = 1  \r\nBaralho=2\n\n") << Truco
        << som << falso << QByteArray("; Truco.ini\n\n[Outra]\r\nx = 1\n\n[truco]\r\n  SOM = 0\r\nBaralho=2\n\n");
    // The new key goes right after the last key of its section, not at the section's end, so the
    // blank line and the comment stay below it. The new line gets CRLF even though its neighbours
    // use LF.
    QTest::newRow("chave nova depois da ultima chave da secao")
        << QByteArray("[Truco]\nPersonagem=3\n\n; fim\n[Outra]\nx=1") << Truco << QStringLiteral("Apelido")
        << QVariant(QStringLiteral("Zé"))
        << QByteArray("[Truco]\nPersonagem=3\nApelido=Z\xE9\r\n\n; fim\n[Outra]\nx=1");
    // With no key to follow, the new line goes directly under the header, above the comment.
    QTest::newRow("secao sem chaves") << QByteArray("[Truco]\r\n; nada\r\n[Outra]\r\n") << Truco << som << falso
                                      << QByteArray("[Truco]\r\nSom=0\r\n; nada\r\n[Outra]\r\n");
    QTest::newRow("secao nova no fim") << QByteArray("[Outra]\r\nx=1\r\n\r\n") << Truco << som << falso
                                       << QByteArray("[Outra]\r\nx=1\r\n\r\n[Truco]\r\nSom=0\r\n");
    // The unterminated last line first gets a CRLF; otherwise the new header would be glued to
    // "x=1" and be read as part of its value.
    QTest::newRow("sem quebra no fim, secao nova") << QByteArray("[Outra]\nx=1") << Truco << som << falso
                                                   << QByteArray("[Outra]\nx=1\r\n[Truco]\r\nSom=0\r\n");
    QTest::newRow("sem quebra no fim, chave nova") << QByteArray("[Truco]\nPersonagem=3") << Truco << som << falso
                                                   << QByteArray("[Truco]\nPersonagem=3\r\nSom=0\r\n");
    QTest::newRow("sem quebra no fim, chave existente") << QByteArray("[Truco]\nSom=1") << Truco << som << falso
                                                        << QByteArray("[Truco]\nSom=0\r\n");
    // Writing picks the same key that reading would: the first one in the first matching section.
    // Changing another duplicate would leave the next read with the old value.
    QTest::newRow("primeira secao e primeira chave")
        << QByteArray("[truco]\nsom=1\nSOM=1\n[Truco]\nSom=1\n") << Truco << som << falso
        << QByteArray("[truco]\nsom=0\r\nSOM=1\n[Truco]\nSom=1\n");
    QTest::newRow("chave fora de secao e comentario nao contam")
        << QByteArray("Som=1\n[Truco]\n;Som=1\nPersonagem=2\n") << Truco << som << falso
        << QByteArray("Som=1\n[Truco]\n;Som=1\nPersonagem=2\nSom=0\r\n");
    QTest::newRow("acentos em outra caixa")
        << cp1252(QStringLiteral("[Preferências]\r\nAção=1\r\n")) << QStringLiteral("PREFERÊNCIAS")
        << QStringLiteral("aÇÃo") << QVariant(2) << cp1252(QStringLiteral("[Preferências]\r\nAção=2\r\n"));
    // Each CR or LF in a value becomes one space, so CRLF leaves two and the lone LF one. Kept as
    // they are, they would create a section [X] and a key b that nobody asked for.
    QTest::newRow("quebra de linha no valor nao cria linhas")
        << QByteArray() << Truco << QStringLiteral("Apelido") << QVariant(QStringLiteral("a\r\n[X]\nb=1"))
        << QByteArray("[Truco]\r\nApelido=a  [X] b=1\r\n");
}

void TstIniFile::grava()
{
    QFETCH(QByteArray, antes);
    QFETCH(QString, secao);
    QFETCH(QString, chave);
    QFETCH(QVariant, valor);

    QTemporaryDir pasta;
    const QString caminho = pasta.filePath(QStringLiteral("Truco.ini"));
    QVERIFY(gravaArquivo(caminho, antes));

    TIniFile ini(caminho);
    // Constructing the object must not create the file; only a write does.
    QCOMPARE(QFileInfo::exists(caminho), !antes.isNull());
    // The type stored in the QVariant selects the call, so a row must hold a real bool or int. A 0
    // in place of false would test WriteInteger instead.
    if (valor.typeId() == QMetaType::Bool)
        ini.WriteBool(secao, chave, valor.toBool());
    else if (valor.typeId() == QMetaType::Int)
        ini.WriteInteger(secao, chave, valor.toInt());
    else
        ini.WriteString(secao, chave, valor.toString());
    QTEST(leArquivo(caminho), "depois");
    // Hidden entries are listed too, so a temporary file left behind by the write would fail the
    // test.
    QCOMPARE(QDir(pasta.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList{QStringLiteral("Truco.ini")});
}

void TstIniFile::codificacao_data()
{
    QTest::addColumn<QString>("valor");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("lido");

    QTest::newRow("til") << QStringLiteral("Joã") << QByteArray("Jo\xE3") << QStringLiteral("Joã");
    QTest::newRow("euro e aspas curvas") << QStringLiteral("€“”") << QByteArray("\x80\x93\x94")
                                         << QStringLiteral("€“”");
    QTest::newRow("fora da pagina de codigo") << QStringLiteral("ą😀b") << QByteArray("??b")
                                               << QStringLiteral("??b");
    QTest::newRow("surrogate solto") << QString(QChar(0xD800)) + u'x' << QByteArray("?x") << QStringLiteral("?x");
}

void TstIniFile::codificacao()
{
    QFETCH(QString, valor);
    QFETCH(QByteArray, bytes);

    QTemporaryDir pasta;
    const QString caminho = pasta.filePath(QStringLiteral("Truco.ini"));
    TIniFile ini(caminho);
    ini.WriteString(Truco, QStringLiteral("Apelido"), valor);
    // The bytes on disk are checked before reading back. A round trip alone would also pass if
    // writing and reading shared the same wrong encoding.
    QCOMPARE(leArquivo(caminho), "[Truco]\r\nApelido=" + bytes + "\r\n");
    QTEST(ini.ReadString(Truco, QStringLiteral("Apelido"), QString()), "lido");
}

enum class Falha { PastaInexistente, CaminhoEhPasta, ArquivoSoLeitura, PastaSoLeitura, ArquivoIlegivel };
Q_DECLARE_METATYPE(Falha)

void TstIniFile::falhaAoGravar_data()
{
    QTest::addColumn<Falha>("falha");
    QTest::newRow("pasta inexistente") << Falha::PastaInexistente;
    QTest::newRow("caminho e uma pasta") << Falha::CaminhoEhPasta;
    QTest::newRow("arquivo so de leitura") << Falha::ArquivoSoLeitura;
    QTest::newRow("pasta so de leitura") << Falha::PastaSoLeitura;
    QTest::newRow("arquivo ilegivel") << Falha::ArquivoIlegivel;   // must not be replaced blindly
}

// Every case must throw and leave the folder as it was. The switch prepares the obstacle, and
// cases based on permissions only name a path and the bits to keep, which are applied in one place
// afterwards.
void TstIniFile::falhaAoGravar()
{
    QFETCH(Falha, falha);

    QTemporaryDir raiz;
    // The accented folder name ends up in the exception text, so the check of what() also covers
    // its conversion to UTF-8.
    const QString pasta = raiz.filePath(QStringLiteral("Músicas"));
    QVERIFY(QDir().mkdir(pasta));
    QString caminho = pasta + QStringLiteral("/Truco.ini");
    const QByteArray conteudo("[Truco]\r\nSom=1\r\n");
    QString bloqueado;   // what gets its permissions taken away
    QFile::Permissions restantes;
    switch (falha) {
    case Falha::PastaInexistente:
        caminho = pasta + QStringLiteral("/nada/Truco.ini");
        break;
    case Falha::CaminhoEhPasta:
        QVERIFY(QDir().mkdir(caminho));
        break;
    case Falha::ArquivoSoLeitura:
        QVERIFY(gravaArquivo(caminho, conteudo));
        bloqueado = caminho;
        restantes = QFile::ReadOwner;
        break;
    case Falha::PastaSoLeitura:
        QVERIFY(gravaArquivo(caminho, conteudo));
        bloqueado = pasta;
        // The execute bit lets the file inside still be opened, so reading works, while the
        // missing write bit prevents creating or renaming entries in the folder.
        restantes = QFile::ReadOwner | QFile::ExeOwner;
        break;
    case Falha::ArquivoIlegivel:
        QVERIFY(gravaArquivo(caminho, conteudo));
        bloqueado = caminho;
        restantes = QFile::WriteOwner;
        break;
    }
    const QFile::Permissions original = bloqueado.isEmpty() ? QFile::Permissions() : QFile::permissions(bloqueado);
    // A failed check or a skip returns early from the function, so the bits are restored by a
    // guard. It is declared after raiz and therefore runs before the temporary folder is deleted,
    // which a locked folder could prevent.
    const auto restaura = qScopeGuard([&] {
        if (!bloqueado.isEmpty())
            QFile::setPermissions(bloqueado, original);
    });
    if (!bloqueado.isEmpty()) {
        QVERIFY(QFile::setPermissions(bloqueado, restantes));
        const QFileInfo info(bloqueado);
        // Checks that the lock really took effect. A process that can get past permission bits
        // would write successfully, and the test would then fail for no good reason.
        if ((falha == Falha::ArquivoIlegivel && info.isReadable())
            || (falha != Falha::ArquivoIlegivel && info.isWritable()))
            QSKIP("this process ignores permission bits (running as root?)");
    }
    // Taken after the obstacle is in place and before the write, as the reference for finding
    // leftovers later.
    const QStringList entradas = QDir(pasta).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);

    TIniFile ini(caminho);
    // Reads go on quietly: the value where the file can be read, else the default.
    const bool legivel = falha == Falha::ArquivoSoLeitura || falha == Falha::PastaSoLeitura;
    // The stored value is 1 and the default 7, so the result shows whether the file was actually
    // read.
    QCOMPARE(ini.ReadInteger(Truco, QStringLiteral("Som"), 7), legivel ? 1 : 7);
    bool lancou = false;
    try {
        ini.WriteBool(Truco, QStringLiteral("Som"), false);
    } catch (const EIniFileException &e) {
        lancou = true;
        QCOMPARE(e.mensagem(), QStringLiteral("Incapaz de gravar para ") + QDir::toNativeSeparators(caminho));
        QCOMPARE(QString::fromUtf8(e.what()), e.mensagem());
    }
    QVERIFY(lancou);

    // Permissions come back before the final checks because the unreadable file could not be
    // compared otherwise. The guard repeats this at the end with the same bits.
    if (!bloqueado.isEmpty())
        QFile::setPermissions(bloqueado, original);
    QCOMPARE(QDir(pasta).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), entradas);
    if (falha == Falha::CaminhoEhPasta)
        QVERIFY(QFileInfo(caminho).isDir());
    else if (falha != Falha::PastaInexistente)
        QCOMPARE(leArquivo(caminho), conteudo);
}

void TstIniFile::mantemPermissoes_data()
{
    using P = QFile::Permission;
    QTest::addColumn<QFile::Permissions>("modo");
    QTest::newRow("0600") << (P::ReadOwner | P::WriteOwner);
    QTest::newRow("0644") << (P::ReadOwner | P::WriteOwner | P::ReadGroup | P::ReadOther);
    QTest::newRow("0604") << (P::ReadOwner | P::WriteOwner | P::ReadOther);
    // Only where permission bits do not stop this process: the write goes
    // through and the file must stay read-only.
    QTest::newRow("0444") << (P::ReadOwner | P::ReadGroup | P::ReadOther);
}

// Turning Som from 1 to 0 must keep the mode the file had. A write that replaces the file with a
// new one would otherwise leave it with the default mode of new files.
void TstIniFile::mantemPermissoes()
{
    QFETCH(QFile::Permissions, modo);

    QTemporaryDir pasta;
    const QString caminho = pasta.filePath(QStringLiteral("Truco.ini"));
    QVERIFY(gravaArquivo(caminho, truco("Som=1\r\n")));
    QVERIFY(QFile::setPermissions(caminho, modo));
    if (!QFileInfo(caminho).isWritable())
        QSKIP("the file is read-only for this process; falhaAoGravar covers it");

    TIniFile(caminho).WriteBool(Truco, QStringLiteral("Som"), false);
    QCOMPARE(leArquivo(caminho), truco("Som=0\r\n"));
    QCOMPARE(QFile::permissions(caminho) & QFile::Permissions::fromInt(BitsDoModo), modo);
}

void TstIniFile::lixoBinario_data()
{
    QTest::addColumn<QByteArray>("junk");
    QTest::newRow("sem quebras") << lixo(false);
    QTest::newRow("com quebras") << lixo(true);
}

void TstIniFile::lixoBinario()
{
    QFETCH(QByteArray, junk);

    QTemporaryDir pasta;
    const QString caminho = pasta.filePath(QStringLiteral("Truco.ini"));
    QVERIFY(gravaArquivo(caminho, junk));

    // The junk holds no [Truco] section, so the first write appends one at the end and the
    // following writes add their keys to it.
    TIniFile ini(caminho);
    ini.WriteInteger(Truco, QStringLiteral("Personagem"), 5);
    ini.WriteInteger(Truco, QStringLiteral("Baralho"), 3);
    ini.WriteString(Truco, QStringLiteral("Apelido"), QStringLiteral("Zé"));
    ini.WriteString(Truco, QStringLiteral("Musica"), QStringLiteral("a.mid"));
    ini.WriteBool(Truco, QStringLiteral("Som"), false);

    // The values are compared without corrigePreferencias(), so they are exactly what was read
    // back from the file.
    const Preferencias p = lePreferencias(ini, QString());
    QCOMPARE(p.personagem, 5);
    QCOMPARE(p.baralho, 3);
    QCOMPARE(p.apelido, QStringLiteral("Zé"));
    QCOMPARE(p.musica, QStringLiteral("a.mid"));
    QCOMPARE(p.som, false);
    // The junk must survive byte for byte at the start: five rewrites may not normalise its NULs,
    // its line breaks or bytes without a character.
    QVERIFY(leArquivo(caminho).startsWith(junk));
}

// Two objects on one path share nothing but the file, so each read has to see the latest write,
// whoever made it.
void TstIniFile::semCache()
{
    QTemporaryDir pasta;
    const QString caminho = pasta.filePath(QStringLiteral("Truco.ini"));
    TIniFile a(caminho);
    TIniFile b(caminho);
    const QString personagem = QStringLiteral("Personagem");
    const QString apelido = QStringLiteral("Apelido");

    a.WriteInteger(Truco, personagem, 3);
    QCOMPARE(b.ReadInteger(Truco, personagem, 1), 3);
    b.WriteString(Truco, apelido, QStringLiteral("Zeca"));
    QCOMPARE(a.ReadString(Truco, apelido, QString()), QStringLiteral("Zeca"));
    a.WriteInteger(Truco, personagem, 4);   // must not drop b's key
    QCOMPARE(b.ReadString(Truco, apelido, QString()), QStringLiteral("Zeca"));
    QCOMPARE(b.ReadInteger(Truco, personagem, 1), 4);

    // The file is now replaced without going through either object. The new number must appear,
    // and the nickname, no longer present, must give the default instead of a remembered value.
    QVERIFY(gravaArquivo(caminho, truco("Personagem=7\r\n")));
    QCOMPARE(a.ReadInteger(Truco, personagem, 1), 7);
    QCOMPARE(a.ReadString(Truco, apelido, QStringLiteral("x")), QStringLiteral("x"));
    QVERIFY(QFile::remove(caminho));
    QCOMPARE(a.ReadInteger(Truco, personagem, 1), 1);
}

// A write cut short after any number of bytes leaves the old file or the
// new one, never a mix, and reports the failure.
void TstIniFile::gravacaoInterrompida()
{
#ifdef Q_OS_UNIX
    QTemporaryDir pasta;
    const QString caminho = pasta.filePath(QStringLiteral("Truco.ini"));
    const QByteArray antigo("; minhas preferencias\r\n[Truco]\r\nPersonagem=3\r\nApelido=Jo\xE3o\r\n[Outra]\r\nx=1\r\n");
    // ini::grava() works on bytes in memory, so it gives the expected new content without touching
    // the disk.
    const QByteArray novo = ini::grava(antigo, QStringLiteral("Truco"), QStringLiteral("Apelido"), QStringLiteral("Mariazinha"));
    // Runs through each possible cut, from 0 bytes up to the full size. The last round is the one
    // where the write fits and must succeed.
    for (qsizetype n = 0; n <= novo.size(); ++n) {
        // Restores the old content before the limit applies, since the last round or a faulty one
        // may have changed the file.
        escreveArquivo(caminho, antigo);
        TIniFile f(caminho);
        bool recusada = false;
        {
            // The inner block ends the life of this object before the checks, so neither they nor
            // the next round's restore run under the limit.
            const LimiteDeArquivo limite{rlim_t(n)};
            try {
                f.WriteString(QStringLiteral("Truco"), QStringLiteral("Apelido"), QStringLiteral("Mariazinha"));
            } catch (const EIniFileException &) {
                recusada = true;
            }
        }
        const QByteArray agora = leArquivo(caminho);
        // The exception decides which content is expected: a refused write must leave the old
        // bytes, an accepted one the new bytes. The message gives the n at which it broke.
        QVERIFY2(agora == (recusada ? antigo : novo), qPrintable(QString::number(n)));
        // A limit equal to the new size is enough, so only smaller values may be refused. This
        // also catches a write that fails without need or fails silently.
        QCOMPARE(recusada, n < novo.size());
        QCOMPARE(QDir(pasta.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("Truco.ini")});
    }
#else
    QSKIP("file size limits are a Unix facility");
#endif
}

// Uses a QCoreApplication, since nothing here needs a window or a display.
QTEST_GUILESS_MAIN(TstIniFile)
#include "tst_inifile.moc"
