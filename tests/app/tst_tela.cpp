// While the toolkit starts, its messages wait and then go on, in order, to
// whichever handler was there before.
#include "app/tela.h"

#include <QTest>

namespace {
QStringList recebidas;

void guarda(QtMsgType, const QMessageLogContext &, const QString &texto)
{
    // The text alone is kept; the type and the context are dropped.
    recebidas << texto;
}
} // namespace

class TstTela : public QObject
{
    Q_OBJECT

private slots:
    void mensagensEsperamEDepoisSeguem()
    {
#ifdef Q_OS_WIN
        QSKIP("a Windows session always has its desktop: nothing waits");
#endif
        recebidas.clear();
        // Installed before the guard is built, so this is the handler that the held messages go on
        // to.
        const QtMessageHandler antes = qInstallMessageHandler(guarda);
        char nome[] = "truco";
        char *argv[] = {nome, nullptr};
        {
            // The inner block ends the guard's life: the list is still empty inside it and holds
            // both messages after the brace.
            GuardaTela tela(1, argv);
            qWarning("primeira");
            qInfo("segunda");
            QVERIFY(recebidas.isEmpty());
        }
        QCOMPARE(recebidas, (QStringList{QStringLiteral("primeira"), QStringLiteral("segunda")}));
        qWarning("depois");
        QCOMPARE(recebidas.last(), QStringLiteral("depois"));
        // Installing returns the handler being replaced, so this restores the old one and shows
        // that guarda was in place.
        QVERIFY(qInstallMessageHandler(antes) == &guarda);
    }
};

QTEST_MAIN(TstTela)
#include "tst_tela.moc"
