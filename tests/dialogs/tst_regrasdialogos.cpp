// Widget-free rules of the dialogs: the music list of the Preferences, the
// hover ring of the e-mail label and the shape of the rules text.
#include "dialogs/contato.h"
#include "dialogs/listamusicas.h"
#include "dialogs/instrucoes.h"

#include <QTest>

// Data-driven checks that call the dialogs' plain functions directly, with no window and no
// application object. Each slot ending in _data fills a table that Qt Test feeds row by row to the
// slot of the same name, which fetches the columns by name and type, so both halves of a pair must
// agree on them. The last slot has no table and checks the rules text as a whole.
class TstRegrasDialogos : public QObject
{
    Q_OBJECT

private slots:
    void listaDeMusicas_data()
    {
        QTest::addColumn<QStringList>("arquivos");
        QTest::addColumn<QString>("musica");
        QTest::addColumn<int>("selecionado");
        // Two fixed entries precede the files, so file i, counted from 0, is expected at index i +
        // 2: b.mid is file 1 and gives 3, c.Mid is file 2 and gives 4.
        const QStringList tres{QStringLiteral("A.MID"), QStringLiteral("b.mid"), QStringLiteral("c.Mid")};
        QTest::newRow("aleatorio") << tres << "<Aleatório>" << 1;
        QTest::newRow("nenhuma") << tres << "<Nenhuma>" << 0;
        QTest::newRow("arquivo listado") << tres << "b.mid" << 3;
        QTest::newRow("ultimo arquivo") << tres << "c.Mid" << 4;
        // Names match with their case: B.MID does not find b.mid, and a name that is not found
        // falls back to 0, the <Nenhuma> entry.
        QTest::newRow("so a caixa difere") << tres << "B.MID" << 0;
        QTest::newRow("arquivo apagado") << tres << "d.mid" << 0;
        QTest::newRow("pasta vazia") << QStringList() << "b.mid" << 0;
        QTest::newRow("aleatorio sem pasta") << QStringList() << "<Aleatório>" << 1;
        QTest::newRow("vazio") << tres << "" << 0;
        // Both copies stay in the list, at 2 and 3, and the later one is selected.
        QTest::newRow("repetido: o ultimo vale") << QStringList{QStringLiteral("x.mid"), QStringLiteral("x.mid")}
                                                  << "x.mid" << 3;
        // The file itself sits at index 2, but the fixed choice at 1 wins.
        QTest::newRow("arquivo chamado como a escolha")
            << QStringList{QStringLiteral("<Aleatório>")} << "<Aleatório>" << 1;
    }
    void listaDeMusicas()
    {
        QFETCH(QStringList, arquivos);
        QFETCH(QString, musica);
        QFETCH(int, selecionado);
        const listamusicas::Lista l = listamusicas::monta(arquivos, musica);
        QCOMPARE(l.itens, QStringList({QStringLiteral("<Nenhuma>"), QStringLiteral("<Aleatório>")}) + arquivos);
        QCOMPARE(l.selecionado, selecionado);
    }

    void anelDoEmail_data()
    {
        // A 113 x 13 label: the outermost pixel ring counts as outside.
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("y");
        QTest::addColumn<bool>("realcado");
        QTest::newRow("canto") << 0 << 0 << false;
        QTest::newRow("borda de cima") << 50 << 0 << false;
        QTest::newRow("um pixel para dentro") << 50 << 1 << true;
        QTest::newRow("borda esquerda") << 0 << 6 << false;
        QTest::newRow("coluna 1") << 1 << 6 << true;
        QTest::newRow("coluna 111") << 111 << 6 << true;
        QTest::newRow("borda direita") << 112 << 6 << false;
        QTest::newRow("linha 11") << 50 << 11 << true;
        QTest::newRow("borda de baixo") << 50 << 12 << false;
        QTest::newRow("canto de dentro") << 111 << 11 << true;
        // One past the last column, 112, and the last row, 12.
        QTest::newRow("fora") << 113 << 13 << false;
    }
    void anelDoEmail()
    {
        QFETCH(int, x);
        QFETCH(int, y);
        QFETCH(bool, realcado);
        QCOMPARE(contato::realcado(x, y, 113, 13), realcado);
    }

    void formaDoTextoDasRegras()
    {
        const QStringList linhas = instrucoes::texto().split(QLatin1Char('\n'));
        // split() keeps empty parts, so a newline at the end of the text would count as one more
        // line.
        QCOMPARE(linhas.size(), instrucoes::Linhas);
        for (const QString &l : linhas)
            QVERIFY2(l.size() <= instrucoes::LarguraMaxima, qPrintable(l));
        // Three sections, each a heading and an empty line, then the closing line.
        QCOMPARE(linhas[0], QStringLiteral("-= O JOGO =-"));
        QCOMPARE(linhas[15], QStringLiteral("-= O TRUCO =-"));
        QCOMPARE(linhas[25], QStringLiteral("-= MÃO DE ONZE =-"));
        for (int vazia : {2, 15, 17, 25, 27, 34})
            QVERIFY2(linhas[vazia - 1].isEmpty(), qPrintable(QString::number(vazia)));
        for (int i = 0; i < instrucoes::Linhas; ++i)
            if (!QList<int>{2, 15, 17, 25, 27, 34}.contains(i + 1))
                QVERIFY2(!linhas[i].trimmed().isEmpty(), qPrintable(QString::number(i + 1)));
    }
};

QTEST_APPLESS_MAIN(TstRegrasDialogos)
#include "tst_regrasdialogos.moc"
