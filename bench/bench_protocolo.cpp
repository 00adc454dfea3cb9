/*
 * Times the text protocol in memory, with no socket: framing a byte stream into commands,
 * dispatching them by role, decoding and encoding. Qt Test runs initTestCase first, and it fills
 * the command mix and the encoded stream that the benchmarks then read without changing.
 * QBENCHMARK may run its body many times, so each body starts from a fresh framer or a zeroed
 * counter, and the check after it judges the last pass alone.
 */
#include "net/protocolo.h"

#include <QTest>

using namespace protocolo;

class BenchProtocolo : public QObject
{
    Q_OBJECT

    QStringList mistura;   // what a hand sends, plus chat and noise
    QByteArray fluxo;      // 10 000 encoded commands back to back

private slots:
    void initTestCase()
    {
        mistura = {QStringLiteral("suaCarta1;Azap"), QStringLiteral("suaCarta2;7copas"),
                   QStringLiteral("suaCarta3;Kouro"), QStringLiteral("Tombo;4espada"),
                   QStringLiteral("JogaCarta2;Kouro"), QStringLiteral("EncobreCt3;"),
                   QStringLiteral("Truco;"), QStringLiteral("Seis;"), QStringLiteral("AceitoSeis;"),
                   QStringLiteral("Doze;x"), QStringLiteral("SuaVez;"), QStringLiteral("CortoBaralho;20"),
                   QString::fromUtf8("Chat1;Olá, tudo bem? Ação — €5"), QStringLiteral("Apelido;Zé"),
                   QStringLiteral("Vortexa_91;Forever"), QStringLiteral("truco;")};
        fluxo.clear();
        // The mix has 16 entries, so 10 000 commands are exactly 625 passes over it.
        for (int i = 0; i < 10000; ++i)
            fluxo += protocolo::codificaComando(mistura[i % mistura.size()]);
    }

    void enquadradorUmaLeitura()
    {
        QByteArrayList comandos;
        QBENCHMARK {
            Enquadrador e;
            comandos = e.recebe(fluxo);
        }
        QCOMPARE(comandos.size(), 10000);
    }

    // The same stream in reads of one TCP segment each.
    void enquadradorLeiturasDeSegmento()
    {
        // The slices are cut before the timed loop, so copying them is not measured. A command may
        // straddle two slices; the total of 10 000 shows that the framer joined the halves.
        QList<QByteArray> leituras;
        for (qsizetype i = 0; i < fluxo.size(); i += 1460)
            leituras << fluxo.mid(i, 1460);
        qsizetype total = 0;
        QBENCHMARK {
            Enquadrador e;
            total = 0;
            for (const QByteArray &l : leituras)
                total += e.recebe(l).size();
        }
        QCOMPARE(total, 10000);
    }

    void despacha_data()
    {
        QTest::addColumn<bool>("servidor");
        QTest::newRow("cliente") << false;
        QTest::newRow("servidor") << true;
    }
    void despacha()
    {
        QFETCH(bool, servidor);
        const Papel papel = servidor ? Papel::Servidor : Papel::Cliente;
        int achados = 0;
        QBENCHMARK {
            achados = 0;
            for (const QString &c : mistura)
                achados += protocolo::despacha(papel, c).comando != Comando::Nenhum;
        }
        // Which commands are recognised depends on the role and the mix carries noise, so the
        // check asks for one match at least.
        QVERIFY(achados > 0);
    }

    // What the receiving side does per command.
    void decodificaEDespacha()
    {
        QByteArrayList comandos;
        // The last encoded byte is cut off because decodifica is given a command's body here,
        // without the framer having run.
        for (const QString &c : mistura)
            comandos << protocolo::codificaComando(c).chopped(1);
        int achados = 0;
        QBENCHMARK {
            achados = 0;
            for (const QByteArray &c : comandos)
                achados += protocolo::despacha(Papel::Cliente, decodifica(c)).comando != Comando::Nenhum;
        }
        QVERIFY(achados > 0);
    }

    void codifica()
    {
        qsizetype bytes = 0;
        QBENCHMARK {
            bytes = 0;
            for (const QString &c : mistura)
                bytes += protocolo::codificaComando(c).size();
        }
        QVERIFY(bytes > 0);
    }
};

QTEST_GUILESS_MAIN(BenchProtocolo)
#include "bench_protocolo.moc"
