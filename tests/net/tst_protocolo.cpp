/*
 * Checks the wire protocol of the game in three layers: matching a command's text to an enumerator
 * for a role, converting text to and from one-byte characters ended by 0xFF, and cutting a byte
 * stream back into commands. The fixture Comandos restates the command table by hand, and
 * data-driven slots feed rows to the functions under test and compare the results with expected
 * columns. An Enquadrador keeps the unfinished tail between reads, so the stream tests pass
 * several reads to one object and check both the commands returned and the bytes still held. The
 * last test joins the layers.
 */
#include "net/protocolo.h"

#include <QTest>

using namespace protocolo;

// QTest stores the values of data columns through Qt's meta-type system, and Papel and Comando are
// both column types here. The macro has to stand at global scope, hence the full names.
Q_DECLARE_METATYPE(protocolo::Papel)
Q_DECLARE_METATYPE(protocolo::Comando)

namespace protocolo {
// Lets QCOMPARE print a command by its literal.
char *toString(Comando c)
{
    // Nenhum has an empty literal, so a failed comparison would print nothing for it; it gets its
    // name instead. QCOMPARE finds this overload by argument-dependent lookup, which is why it
    // sits in the namespace of Comando, and it frees the returned string itself.
    return QTest::toString(c == Comando::Nenhum ? QStringLiteral("Nenhum") : literal(c));
}
} // namespace protocolo

namespace {

// One expected table entry. despacha_data combines the two flags with the role to work out what
// the dispatcher must answer, and literais compares the spelling.
struct Linha
{
    const char *literal;
    Comando comando;
    bool inteiro;    // only the bare literal matches
    bool servidor;   // the server has an entry for it
};

// Written out again here, so that a wrong or missing table entry shows.
const Linha Comandos[] = {
    {"Chat1;", Comando::Chat1, false, true},
    {"suaCarta1;", Comando::SuaCarta1, false, false},
    {"suaCarta2;", Comando::SuaCarta2, false, false},
    {"suaCarta3;", Comando::SuaCarta3, false, false},
    {"opCarta1;", Comando::OpCarta1, false, false},
    {"opCarta2;", Comando::OpCarta2, false, false},
    {"opCarta3;", Comando::OpCarta3, false, false},
    {"Tombo;", Comando::Tombo, false, false},
    {"JogaCarta1;", Comando::JogaCarta1, false, true},
    {"JogaCarta2;", Comando::JogaCarta2, false, true},
    {"JogaCarta3;", Comando::JogaCarta3, false, true},
    {"EncobreCt1;", Comando::EncobreCt1, false, true},
    {"EncobreCt2;", Comando::EncobreCt2, false, true},
    {"EncobreCt3;", Comando::EncobreCt3, false, true},
    {"Correu;", Comando::Correu, false, true},
    {"Perso;", Comando::Perso, false, true},
    {"Apelido;", Comando::Apelido, false, true},
    {"Truco;", Comando::Truco, false, true},
    {"Seis;", Comando::Seis, true, true},
    {"Nove;", Comando::Nove, true, true},
    {"Doze;", Comando::Doze, true, true},
    {"AceitoTruco;", Comando::AceitoTruco, false, true},
    {"AceitoSeis;", Comando::AceitoSeis, false, true},
    {"AceitoNove;", Comando::AceitoNove, false, true},
    {"AceitoDoze;", Comando::AceitoDoze, false, true},
    {"ZeraPlacar;", Comando::ZeraPlacar, false, false},
    {"CortaBaralho;", Comando::CortaBaralho, false, false},
    {"CortoBaralho;", Comando::CortoBaralho, false, true},
    {"SuaVez;", Comando::SuaVez, false, true},
};

// Stops at the first zero byte, so it suits expected values without an embedded NUL. A test that
// needs byte 0 has to build its QByteArray with a length, as cadaByteIdaEVolta does.
QByteArray bytes(const char *s)
{
    return QByteArray(s);
}

// Commands of a stream cut the way the receiver must cut it.
QByteArrayList comandosDe(QByteArray fluxo)
{
    // A carriage return is dropped wherever it stands, before the cut, so it can neither reach a
    // command nor count in one.
    fluxo.removeIf([](char b) { return b == '\r'; });
    QByteArrayList saida = fluxo.split(Terminador);
    // split returns at least one piece, even for an empty stream, so there is a last one to
    // remove. "a\xFFb" gives "a" and "b" and keeps "a"; a stream ending in the terminator gives an
    // empty last piece, which goes as well.
    saida.removeLast();   // what follows the last terminator is no command yet
    return saida;
}

// The caller's Enquadrador is used for the reads in order, so a command begun in one read can be
// completed by a later one, and a tail left at the end stays in it.
QByteArrayList recebeTudo(Enquadrador &e, const QByteArrayList &leituras)
{
    QByteArrayList saida;
    for (const QByteArray &l : leituras)
        saida += e.recebe(l);
    return saida;
}

} // namespace

// QTest calls the private slots as tests. A slot whose name ends in _data fills the table for the
// slot of the same name without the suffix, which then runs once per row.
class TstProtocolo : public QObject
{
    Q_OBJECT

private slots:
    void despacha_data()
    {
        // Values are streamed into a row by position, so the order of the columns here is the
        // order in which every row below must give its values.
        QTest::addColumn<Papel>("papel");
        QTest::addColumn<QString>("comando");
        QTest::addColumn<Comando>("esperado");
        QTest::addColumn<QString>("carga");

        // The payload looks like a card, but the dispatcher is expected to hand it over unread, so
        // the same text serves for every literal, even for commands that carry no card in play.
        const QString carga = QStringLiteral("7copas");
        for (const Papel papel : {Papel::Cliente, Papel::Servidor}) {
            const char *lado = papel == Papel::Cliente ? "cliente" : "servidor";
            for (const Linha &l : Comandos) {
                const QString lit = QString::fromLatin1(l.literal);
                // The client knows the whole table, while the server knows only the flagged
                // entries. Where tem is false the row expects Nenhum and an empty payload, so an
                // entry the server should not have makes the test fail.
                const bool tem = papel == Papel::Cliente || l.servidor;
                QTest::addRow("%s %s", lado, l.literal)
                    << papel << lit << (tem ? l.comando : Comando::Nenhum) << QString();
                // The same literal with text glued on. "Truco;7copas" must give Truco with
                // "7copas", while "Seis;7copas" must give Nenhum with no payload, because Seis,
                // Nove and Doze match only when nothing follows the semicolon.
                QTest::addRow("%s %s com carga", lado, l.literal)
                    << papel << lit + carga << (tem && !l.inteiro ? l.comando : Comando::Nenhum)
                    << (tem && !l.inteiro ? carga : QString());
            }
        }

        // Keeps the order of the four values in one place. An empty carga given as {} compares
        // equal to an empty string, so rows without a match need no special case.
        const auto linha = [](const char *nome, Papel papel, const QString &cmd, Comando c, const QString &carga) {
            QTest::newRow(nome) << papel << cmd << c << carga;
        };
        for (const Papel papel : {Papel::Cliente, Papel::Servidor}) {
            // These cases must come out alike for both roles. The role is part of the row name
            // because the names have to differ for a failure to be traced to one side.
            const bool cli = papel == Papel::Cliente;
            linha(cli ? "cliente Seis;x" : "servidor Seis;x", papel, "Seis;x", Comando::Nenhum, {});
            // For a command that takes no payload even one trailing blank spoils the match; the
            // text is not trimmed first.
            linha(cli ? "cliente Doze; espaco" : "servidor Doze; espaco", papel, "Doze; ", Comando::Nenhum, {});
            linha(cli ? "cliente minusculas" : "servidor minusculas", papel, "truco;", Comando::Nenhum, {});
            // The semicolon belongs to the literal, so the bare word is no command.
            linha(cli ? "cliente sem ponto e virgula" : "servidor sem ponto e virgula", papel, "Chat1", Comando::Nenhum, {});
            linha(cli ? "cliente espaco antes" : "servidor espaco antes", papel, " Truco;", Comando::Nenhum, {});
            linha(cli ? "cliente vazio" : "servidor vazio", papel, "", Comando::Nenhum, {});
            // Matching looks at the start of the text and takes the rest as payload without
            // searching it. A chat line that quotes "Correu;" therefore stays chat and does not
            // end a game.
            linha(cli ? "cliente chat que cita comando" : "servidor chat que cita comando", papel, "Chat1;Correu;",
                  Comando::Chat1, "Correu;");
            linha(cli ? "cliente chat com quebra" : "servidor chat com quebra", papel,
                  QString::fromUtf8("Chat1;Olá\nJoão €"), Comando::Chat1, QString::fromUtf8("Olá\nJoão €"));
            // One call yields one command: "Seis;" after "Truco;" is payload, not a second raise.
            linha(cli ? "cliente truco seguido de seis" : "servidor truco seguido de seis", papel, "Truco;Seis;",
                  Comando::Truco, "Seis;");
            linha(cli ? "cliente JogaCarta2 sem carga" : "servidor JogaCarta2 sem carga", papel, "JogaCarta2;",
                  Comando::JogaCarta2, "");
            linha(cli ? "cliente JogaCarta2 com carta" : "servidor JogaCarta2 com carta", papel, "JogaCarta2;Kouro",
                  Comando::JogaCarta2, "Kouro");
            // Only the first semicolon separates. A nickname may hold more of them, so "Zé;Mané"
            // must arrive whole.
            linha(cli ? "cliente apelido" : "servidor apelido", papel, "Apelido;Zé;Mané", Comando::Apelido,
                  "Zé;Mané");
            // "TrucoBR01;" shares its first five letters with "Truco;" but has a B where the
            // semicolon should be, so it must not pass for a raise.
            linha(cli ? "cliente identificacao" : "servidor identificacao", papel, "TrucoBR01;", Comando::Nenhum, {});
            linha(cli ? "cliente Vortexa" : "servidor Vortexa", papel, "Vortexa_91;Forever", Comando::Nenhum, {});
        }
        // These three commands are real ones that the client accepts. The server has no entry for
        // them and must answer Nenhum and drop the payload too.
        linha("servidor ignora a mao", Papel::Servidor, "suaCarta1;Azap", Comando::Nenhum, {});
        linha("servidor ignora o tombo", Papel::Servidor, "Tombo;4ouro", Comando::Nenhum, {});
        linha("servidor ignora o corte pedido", Papel::Servidor, "CortaBaralho;", Comando::Nenhum, {});
        linha("cliente carta do oponente", Papel::Cliente, "opCarta3;Kespada", Comando::OpCarta3, "Kespada");
    }
    void despacha()
    {
        QFETCH(Papel, papel);
        QFETCH(QString, comando);
        QFETCH(Comando, esperado);
        QFETCH(QString, carga);
        // The qualification is needed: inside the class the plain name means this test slot, which
        // hides the function of the namespace. The same holds for the other slots named after what
        // they test.
        const Correspondencia c = protocolo::despacha(papel, comando);
        QCOMPARE(c.comando, esperado);
        QCOMPARE(c.carga, carga);
    }

    void literais()
    {
        // The count check at the end passes only while SuaVez has the value 29, the number of rows
        // in Comandos. Adding a command takes a new row in the fixture and leaves SuaVez as the
        // enumerator that equals the row count.
        QVERIFY(literal(Comando::Nenhum).isEmpty());
        for (const Linha &l : Comandos)
            QCOMPARE(literal(l.comando), QString::fromLatin1(l.literal));
        // Every command but Nenhum is in the fixture exactly once.
        QCOMPARE(std::size(Comandos), size_t(Comando::SuaVez));
    }

    // What is sent is spelled by the table the dispatcher matches with.
    void enviados_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("esperado");
        // Slots count from 1, and doSlot takes the first command of a family: JogaCarta1 with slot
        // 2 is JogaCarta2. A payload is appended straight after the literal.
        QTest::newRow("carta 2") << comando(doSlot(Comando::JogaCarta1, 2), "Kouro") << "JogaCarta2;Kouro";
        QTest::newRow("encoberta 3") << comando(doSlot(Comando::EncobreCt1, 3)) << "EncobreCt3;";
        QTest::newRow("dada ao cliente") << comando(doSlot(Comando::SuaCarta1, 1), "7copas") << "suaCarta1;7copas";
        QTest::newRow("dada ao servidor") << comando(doSlot(Comando::OpCarta1, 3), "Azap") << "opCarta3;Azap";
        // The raises form a family as well: Truco is slot 1, Seis 2, Nove 3 and Doze 4. Their
        // acceptances run in the same order, so slot 4 from AceitoTruco is AceitoDoze.
        QTest::newRow("nove") << comando(doSlot(Comando::Truco, 3)) << "Nove;";
        QTest::newRow("aceito doze") << comando(doSlot(Comando::AceitoTruco, 4)) << "AceitoDoze;";
        QTest::newRow("vez") << comando(Comando::SuaVez) << "SuaVez;";
        QTest::newRow("identificacao") << identificacao() << "TrucoBR01;";
        QTest::newRow("marca do corte") << MarcaCorte << "Vortexa_91;Forever";
    }
    void enviados()
    {
        QFETCH(QString, texto);
        QTEST(texto, "esperado");
        // Dispatched as the client whoever would send it, because only the client has an entry for
        // every command.
        const Correspondencia c = protocolo::despacha(Papel::Cliente, texto);
        if (c.comando != Comando::Nenhum) {
            // Rebuilding the text from the command and its payload must give back the same string,
            // which shows that no character is lost or added at the cut between them.
            QCOMPARE(comando(c.comando, c.carga), texto);
            // Picks the family by comparing enumerators, so it depends on the order in which
            // Comando declares them. Commands outside the two families of dealt cards get Nenhum
            // and skip the slot check.
            const Comando primeiro = c.comando <= Comando::SuaCarta3 ? Comando::SuaCarta1
                                   : c.comando <= Comando::OpCarta3 ? Comando::OpCarta1
                                                                    : Comando::Nenhum;
            // slotDe must undo doSlot: for "opCarta3;Azap" it gives 3 from OpCarta1, and slot 3
            // leads back to OpCarta3.
            if (primeiro != Comando::Nenhum)
                QCOMPARE(doSlot(primeiro, slotDe(primeiro, c.comando)), c.comando);
        } else {
            // The identification and the cut marker are no commands of the game.
            QVERIFY(texto == identificacao() || texto == MarcaCorte);
        }
    }

    void ehIdentificacao_data()
    {
        // Only the first nine characters decide. "TrucoBR01xyz" passes although more text follows,
        // "TrucoBR0" fails with eight, and a different case, a leading blank or another number
        // fails too.
        QTest::addColumn<QString>("comando");
        QTest::addColumn<bool>("esperado");
        QTest::newRow("palavra e ponto e virgula") << "TrucoBR01;" << true;
        QTest::newRow("so a palavra") << "TrucoBR01" << true;
        QTest::newRow("resto nao examinado") << "TrucoBR01xyz" << true;
        QTest::newRow("curta demais") << "TrucoBR0" << false;
        QTest::newRow("minusculas") << "trucobr01;" << false;
        QTest::newRow("outra versao") << "TrucoBR02;" << false;
        QTest::newRow("espaco antes") << " TrucoBR01;" << false;
        QTest::newRow("vazio") << "" << false;
        QTest::newRow("truco") << "Truco;" << false;
    }
    void ehIdentificacao()
    {
        QFETCH(QString, comando);
        QFETCH(bool, esperado);
        // The rows spell the word out by hand, so the constant is pinned first; a changed word
        // then shows as such and not only as a set of failed rows.
        QCOMPARE(PalavraIdentificacao, QStringLiteral("TrucoBR01"));
        QCOMPARE(protocolo::ehIdentificacao(comando), esperado);
    }

    void codificaComando_data()
    {
        // The expected bytes are Windows-1252, one per character, with the terminator 0xFF at the
        // end. Even an empty text gives that one byte.
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QByteArray>("esperado");
        QTest::newRow("ascii") << "Tombo;7copas" << bytes("Tombo;7copas\xFF");
        QTest::newRow("vazio") << "" << bytes("\xFF");
        QTest::newRow("acentos um byte cada") << QString::fromUtf8("Chat1;ação é") << bytes("Chat1;a\xE7\xE3o \xE9\xFF");
        QTest::newRow("maiusculas acentuadas") << QString::fromUtf8("ÁÇÕÜ") << bytes("\xC1\xC7\xD5\xDC\xFF");
        QTest::newRow("euro") << QString::fromUtf8("€") << bytes("\x80\xFF");
        QTest::newRow("faixa 0x80-0x9F") << QString::fromUtf8("Œ…™“”Ÿ") << bytes("\x8C\x85\x99\x93\x94\x9F\xFF");
        // In Windows-1252 ÿ is 0xFF, the terminator itself. Sent as it is, it would cut the
        // command in two at the receiver, so the encoder leaves it out: "aÿb" becomes "ab". The
        // capital Ÿ is 0x9F and stays.
        QTest::newRow("y trema some") << QString::fromUtf8("Chat1;ÿ") << bytes("Chat1;\xFF");
        QTest::newRow("so y trema") << QString::fromUtf8("ÿÿÿ") << bytes("\xFF");
        QTest::newRow("y trema no meio") << QString::fromUtf8("aÿb") << bytes("ab\xFF");
        QTest::newRow("Y trema fica") << QString::fromUtf8("Ÿ") << bytes("\x9F\xFF");
        // A character without a place in the code page becomes one question mark. An emoji takes
        // two UTF-16 units but still gives a single mark, and so does a lone surrogate.
        QTest::newRow("rosto") << QString::fromUtf8("Chat1;☺!") << bytes("Chat1;?!\xFF");
        QTest::newRow("o duplo agudo") << QString::fromUtf8("ő") << bytes("?\xFF");
        QTest::newRow("par substituto vira um") << QString::fromUtf8("a😀b") << bytes("a?b\xFF");
        QTest::newRow("substituto sozinho") << (QStringLiteral("a") + QChar(0xD800) + QStringLiteral("b"))
                                            << bytes("a?b\xFF");
        // U+001A serves some converters as the sign for a failed character. Here it is ordinary
        // input and must keep its own byte, not turn into a question mark.
        QTest::newRow("SUB e um caractere valido") << QString(QChar(0x1A)) << bytes("\x1A\xFF");
        // The encoder leaves carriage returns in; it is the receiving side that strips them.
        QTest::newRow("quebras ficam") << "a\r\nb" << bytes("a\r\nb\xFF");
    }
    void codificaComando()
    {
        QFETCH(QString, texto);
        QFETCH(QByteArray, esperado);
        QCOMPARE(protocolo::codificaComando(texto), esperado);
    }

    void decodifica_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("esperado");
        // Tells the code page from Latin-1, where 0x80 would be a control character and not the
        // euro sign.
        QTest::newRow("euro nao e latin-1") << bytes("\x80") << QString::fromUtf8("€");
        QTest::newRow("acentos") << bytes("Jo\xE3o \xE7") << QString::fromUtf8("João ç");
        QTest::newRow("aspas") << bytes("\x93x\x94") << QString::fromUtf8("“x”");
        QTest::newRow("vazio") << QByteArray() << QString();
    }
    void decodifica()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, esperado);
        QCOMPARE(protocolo::decodifica(bytes), esperado);
    }

    // Encoder and decoder agree on every byte a command can hold, the
    // undefined ones included.
    void cadaByteIdaEVolta()
    {
        // Stops before 0xFF, which cannot occur inside a command. Byte 0 is included, so each
        // sample is built with an explicit length of one.
        for (int b = 0; b < 0xFF; ++b) {
            const QByteArray um(1, char(b));
            const QString texto = protocolo::decodifica(um);
            QCOMPARE(texto.size(), 1);
            QCOMPARE(protocolo::codificaComando(texto), um + Terminador);
        }
    }

    void recebe_data()
    {
        // The three columns belong together: the reads in order, all commands they yield, and the
        // tail length after each read, one number per read.
        QTest::addColumn<QByteArrayList>("leituras");
        QTest::addColumn<QByteArrayList>("comandos");
        QTest::addColumn<QList<int>>("pendentes");   // after each read

        QTest::newRow("varios numa leitura")
            << QByteArrayList{"Tombo;7copas\xFFSuaVez;\xFFTruco;\xFF"}
            << QByteArrayList{"Tombo;7copas", "SuaVez;", "Truco;"} << QList<int>{0};
        QTest::newRow("CR removido em qualquer lugar")
            << QByteArrayList{"\rChat1;o\ri\r\n\xFF\rSuaVez;\r\xFF"}
            << QByteArrayList{"Chat1;oi\n", "SuaVez;"} << QList<int>{0};
        QTest::newRow("LF fica") << QByteArrayList{"Chat1;linha 1\nlinha 2\n\xFF"}
                                 << QByteArrayList{"Chat1;linha 1\nlinha 2\n"} << QList<int>{0};
        // The literal is split after \xFF because a C following directly would be read as another
        // hexadecimal digit. After the first read "Chat1;bo" waits, 8 bytes; the second read
        // completes it to "Chat1;bom dia" and leaves nothing.
        QTest::newRow("partido em duas leituras")
            << QByteArrayList{"SuaVez;\xFF" "Chat1;bo", "m dia\xFFTruco;\xFF"}
            << QByteArrayList{"SuaVez;", "Chat1;bom dia", "Truco;"} << QList<int>{8, 0};
        // The tail is stored without its carriage returns: nine bytes arrive after which only the
        // 7 of "Chat1;a" are pending.
        QTest::newRow("CR na cauda nao conta") << QByteArrayList{"Chat1;a\r\r", "\rb\xFF"}
                                               << QByteArrayList{"Chat1;ab"} << QList<int>{7, 0};
        QTest::newRow("cauda fica para depois") << QByteArrayList{"Tombo;\xFFJoga"} << QByteArrayList{"Tombo;"}
                                                << QList<int>{4};
        QTest::newRow("terminador sozinho na leitura seguinte")
            << QByteArrayList{"Tombo;", "\xFF"} << QByteArrayList{"Tombo;"} << QList<int>{6, 0};
        QTest::newRow("cauda cresce aos poucos") << QByteArrayList{"a", "", "b", "c", "\xFF"}
                                                 << QByteArrayList{"abc"} << QList<int>{1, 1, 2, 3, 0};
        // An empty command between two terminators is reported, not skipped, so four terminators
        // give four entries.
        QTest::newRow("vazios entre terminadores")
            << QByteArrayList{"\xFF\xFFTombo;\xFF\xFF"} << QByteArrayList{"", "", "Tombo;", ""} << QList<int>{0};
        QTest::newRow("so CR vira vazio") << QByteArrayList{"\r\r\xFF"} << QByteArrayList{""} << QList<int>{0};
        QTest::newRow("bytes altos passam") << QByteArrayList{"Chat1;\x80\xE7\xFE\xFF"}
                                            << QByteArrayList{"Chat1;\x80\xE7\xFE"} << QList<int>{0};

        // A tail of exactly LimiteComando bytes is still kept. One byte more makes the receiver
        // drop it, report 0 pending and throw away what follows until the next terminator.
        const QByteArray limite(LimiteComando, 'x');
        QTest::newRow("cauda no limite fica")
            << QByteArrayList{limite, "\xFFTombo;\xFF"} << QByteArrayList{limite, "Tombo;"}
            << QList<int>{int(LimiteComando), 0};
        QTest::newRow("CR nao conta para o limite")
            << QByteArrayList{limite + QByteArray(100, '\r'), "\xFF"} << QByteArrayList{limite}
            << QList<int>{int(LimiteComando), 0};
        QTest::newRow("cauda no limite e mais um byte")
            << QByteArrayList{limite, "y", "resto\xFFTombo;\xFF"} << QByteArrayList{"Tombo;"}
            << QList<int>{int(LimiteComando), 0, 0};
        QTest::newRow("cauda longa numa leitura")
            << QByteArrayList{limite + 'y', "resto\xFFTombo;\xFFSuaVez;\xFF"}
            << QByteArrayList{"Tombo;", "SuaVez;"} << QList<int>{0, 0};
        // Discarding is a state that lasts across reads, an empty one included; nothing is stored
        // meanwhile, so every count is 0.
        QTest::newRow("descarte dura varias leituras")
            << QByteArrayList{limite + 'y', "mais", "", "ainda\r", "\xFFTombo;\xFF"} << QByteArrayList{"Tombo;"}
            << QList<int>{0, 0, 0, 0, 0};
        // The terminator that ends the discarded command yields no entry of its own. The second
        // one closes an empty command, which is reported as usual.
        QTest::newRow("descarte termina no primeiro terminador")
            << QByteArrayList{limite + 'y', "\xFF\xFFTombo;\xFF"} << QByteArrayList{"", "Tombo;"}
            << QList<int>{0, 0};
        QTest::newRow("comando longo inteiro numa leitura cai")
            << QByteArrayList{"SuaVez;\xFF" + limite + "y\xFFTombo;\xFF"} << QByteArrayList{"SuaVez;", "Tombo;"}
            << QList<int>{0};
        QTest::newRow("comando no limite numa leitura passa")
            << QByteArrayList{limite + "\xFF"} << QByteArrayList{limite} << QList<int>{0};
        // The limit applies to the joined command: 3 bytes waiting plus LimiteComando - 2 new ones
        // make one too many, although neither part is too long alone.
        QTest::newRow("cauda e fim juntos passam do limite")
            << QByteArrayList{"abc", limite.first(LimiteComando - 2) + "\xFFTombo;\xFF"} << QByteArrayList{"Tombo;"}
            << QList<int>{3, 0};
        QTest::newRow("comando antes da cauda longa sai")
            << QByteArrayList{"SuaVez;\xFF" + limite + 'y', "\xFFTombo;\xFFTru"}
            << QByteArrayList{"SuaVez;", "Tombo;"} << QList<int>{0, 3};

        QByteArrayList pedacos;
        QList<int> pendentes;
        // Each piece starts while the total is within the limit, so only the last one passes it
        // and expects 0. With a limit of 10000, for instance, the pending counts would be 4096,
        // 8192 and 0. The loop needs no change if the limit does.
        for (qsizetype total = 0; total <= LimiteComando; total += 4096) {
            pedacos << QByteArray(4096, 'z');
            pendentes << (total + 4096 <= LimiteComando ? int(total + 4096) : 0);
        }
        pedacos << "\xFFTombo;\xFF";
        pendentes << 0;
        QTest::newRow("cauda cresce ate passar do limite") << pedacos << QByteArrayList{"Tombo;"} << pendentes;
    }
    void recebe()
    {
        QFETCH(QByteArrayList, leituras);
        QFETCH(QByteArrayList, comandos);
        QFETCH(QList<int>, pendentes);
        // Checked first because the loop indexes pendentes by the number of the read.
        QCOMPARE(leituras.size(), pendentes.size());

        Enquadrador e;
        QByteArrayList obtidos;
        for (qsizetype i = 0; i < leituras.size(); ++i) {
            obtidos += e.recebe(leituras[i]);
            QCOMPARE(e.pendente(), qsizetype(pendentes[i]));
        }
        QCOMPARE(obtidos, comandos);
    }

    void cinquentaComandosNumaLeitura()
    {
        QByteArray leitura;
        QByteArrayList esperados;
        for (int i = 0; i < 50; ++i) {
            const QString texto = QStringLiteral("Chat1;mensagem %1 ação").arg(i);
            leitura += protocolo::codificaComando(texto);
            // The receiver returns commands without the terminator, so the last byte is cut off
            // the encoded text.
            esperados << protocolo::codificaComando(texto).chopped(1);
        }
        Enquadrador e;
        QCOMPARE(e.recebe(leitura), esperados);
        QCOMPARE(e.pendente(), 0);
    }

    // A three-command stream cut into three reads at every pair of positions.
    void fatiadoEmQualquerPonto()
    {
        const QByteArray fluxo("Chat1;a\xE7\xE3o\r\n\xFFJogaCarta2;Kouro\xFF\xFFSeis;\xFF");
        const QByteArrayList esperados = comandosDe(fluxo);
        QCOMPARE(esperados.size(), 4);   // the empty one between two terminators counts
        // Both bounds include the size, so empty reads at the start, middle and end occur as well.
        // The stream has 37 bytes, which makes 741 pairs of cuts, each with a fresh Enquadrador.
        for (qsizetype i = 0; i <= fluxo.size(); ++i) {
            for (qsizetype j = i; j <= fluxo.size(); ++j) {
                Enquadrador e;
                QByteArrayList obtidos = e.recebe(fluxo.first(i));
                // Works out the expected tail independently. Without a terminator lastIndexOf
                // gives -1 and the tail is the whole prefix: for i = 11 that is "Chat1;ação\r", of
                // which 10 bytes count.
                QByteArray cauda = fluxo.first(i).mid(fluxo.first(i).lastIndexOf(Terminador) + 1);
                QCOMPARE(e.pendente(), cauda.size() - cauda.count('\r'));
                obtidos += e.recebe(fluxo.sliced(i, j - i));
                obtidos += e.recebe(fluxo.sliced(j));
                QVERIFY2(obtidos == esperados, qPrintable(QStringLiteral("cortes %1 e %2").arg(i).arg(j)));
                QCOMPARE(e.pendente(), 0);
            }
        }
    }

    void limpaEsqueceACauda()
    {
        Enquadrador e;
        // The reset must drop the stored bytes, or the next command would come out as "TomTruco;".
        QVERIFY(e.recebe("Tom").isEmpty());
        e.limpa();
        QCOMPARE(e.pendente(), 0);
        QCOMPARE(e.recebe("Truco;\xFF"), QByteArrayList{"Truco;"});

        // A new connection does not go on discarding the old one's long command.
        QVERIFY(e.recebe(QByteArray(LimiteComando + 1, 'x')).isEmpty());
        e.limpa();
        QCOMPARE(e.recebe("Tombo;\xFF"), QByteArrayList{"Tombo;"});
    }

    // What one side sends is what the other side dispatches.
    void idaEVolta()
    {
        // The text mixes accents, a dash, the euro sign, a line feed and the look of another
        // command, all of which must survive as one payload.
        const QString chat = QString::fromUtf8("Chat1;Olá — €5, ação\nok; Tombo;");
        Enquadrador e;
        const QByteArray fio = protocolo::codificaComando(chat) + protocolo::codificaComando("Seis;");
        // The cut at 9 falls right after "Chat1;Olá", since á takes one byte on the wire, so the
        // chat line has to be put together from both reads.
        QByteArrayList recebidos = recebeTudo(e, {fio.first(9), fio.sliced(9)});
        QCOMPARE(recebidos.size(), 2);
        const Correspondencia c = protocolo::despacha(Papel::Servidor, protocolo::decodifica(recebidos[0]));
        QCOMPARE(c.comando, Comando::Chat1);
        QCOMPARE(c.carga, chat.mid(6));
        QCOMPARE(protocolo::despacha(Papel::Cliente, protocolo::decodifica(recebidos[1])).comando, Comando::Seis);
    }
};

// Needs no widgets, so a QCoreApplication is enough. The moc output is included because the
// Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TstProtocolo)
#include "tst_protocolo.moc"
