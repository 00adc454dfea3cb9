// Qt's own texts on the board speak Portuguese: the context menus of the
// edit boxes and chat memos, the standard buttons of a message box.
#include "apoio/pasta.h"
#include "app/frmprincipal.h"
#include "app/programa.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

namespace {
// "&Copiar\tCtrl+C" reads "Copiar".
QStringList itens(const QMenu *menu)
{
    QStringList l;
    for (const QAction *a : menu->actions()) {
        if (!a->isSeparator())
            l << a->text().section(QLatin1Char('\t'), 0, 0).remove(QLatin1Char('&'));
    }
    return l;
}

const QStringList Ingles{QStringLiteral("Undo"), QStringLiteral("Redo"), QStringLiteral("Cut"),
                         QStringLiteral("Copy"), QStringLiteral("Paste"), QStringLiteral("Delete"),
                         QStringLiteral("Select All")};
} // namespace

class TstTraducao : public QObject
{
    Q_OBJECT

    std::unique_ptr<PastaTeste> pasta;
    std::unique_ptr<Programa> programa;

private slots:
    void initTestCase()
    {
        pasta = std::make_unique<PastaTeste>();
        programa = std::make_unique<Programa>(pasta->ambiente());
    }
    void cleanupTestCase()
    {
        programa.reset();
        pasta.reset();
    }

    // The menu a right click opens, as the user sees it.
    void menuDeContexto_data()
    {
        QTest::addColumn<QString>("controle");
        QTest::addColumn<QStringList>("esperados");
        const QStringList edicao{QStringLiteral("Desfazer"), QStringLiteral("Refazer"), QStringLiteral("Recortar"),
                                 QStringLiteral("Copiar"), QStringLiteral("Colar"), QStringLiteral("Excluir"),
                                 QStringLiteral("Selecionar tudo")};
        const QStringList leitura{QStringLiteral("Copiar"), QStringLiteral("Selecionar tudo")};
        QTest::newRow("mensagem") << "txtChat" << edicao;
        QTest::newRow("servidor") << "txtServidor" << edicao;
        QTest::newRow("seu chat") << "Chat1" << leitura;
        QTest::newRow("chat do adversário") << "Chat2" << leitura;
    }
    void menuDeContexto()
    {
        QFETCH(QString, controle);
        QFETCH(QStringList, esperados);
        TfrmPrincipal *f = programa->frmPrincipal;
        QWidget *alvo = nullptr;
        if (auto *campo = f->findChild<QLineEdit *>(controle)) {
            campo->setText(QStringLiteral("olá"));
            campo->selectAll();
            alvo = campo;
        } else if (auto *memo = f->findChild<QPlainTextEdit *>(controle)) {
            memo->appendPlainText(QStringLiteral("olá"));
            memo->selectAll();
            alvo = memo->viewport();
        }
        QVERIFY(alvo);
        QContextMenuEvent e(QContextMenuEvent::Mouse, QPoint(5, 5), alvo->mapToGlobal(QPoint(5, 5)));
        QCoreApplication::sendEvent(alvo, &e);
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        QVERIFY(menu);
        const QStringList vistos = itens(menu);
        menu->close();
        for (const QString &t : esperados)
            QVERIFY2(vistos.contains(t), qPrintable(vistos.join(QStringLiteral(", "))));
        for (const QString &t : vistos)
            QVERIFY2(!Ingles.contains(t, Qt::CaseInsensitive), qPrintable(t));
    }

    void botoesPadrao()
    {
        QMessageBox caixa(QMessageBox::Question, QStringLiteral("Truco"), QStringLiteral("?"),
                          QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel | QMessageBox::Close,
                          programa->frmPrincipal);
        QStringList textos;
        for (const QAbstractButton *b : caixa.buttons())
            textos << b->text().remove(QLatin1Char('&'));
        textos.sort();
        QCOMPARE(textos, (QStringList{QStringLiteral("Cancelar"), QStringLiteral("Fechar"), QStringLiteral("Não"),
                                      QStringLiteral("Sim")}));
    }
};

QTEST_MAIN(TstTraducao)
#include "tst_traducao.moc"
