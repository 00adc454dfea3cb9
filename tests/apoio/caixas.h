#pragma once
// Answers the message boxes a test provokes: records their texts and closes
// them with their default button, so that modal boxes never block a test.

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QStringList>
#include <QTimer>

class FechaCaixas : public QObject
{
public:
    FechaCaixas()
    {
        FTimer.setInterval(5);
        connect(&FTimer, &QTimer::timeout, this, [this] {
            for (QWidget *w : QApplication::topLevelWidgets()) {
                auto *caixa = qobject_cast<QMessageBox *>(w);
                if (caixa && caixa->isVisible() && !FVistas.contains(caixa)) {
                    FVistas.append(caixa);
                    textos.append(caixa->text());
                    QMetaObject::invokeMethod(caixa, [caixa] { caixa->done(QMessageBox::Ok); }, Qt::QueuedConnection);
                }
            }
            FVistas.removeIf([](const QPointer<QMessageBox> &c) { return !c || !c->isVisible(); });
        });
        FTimer.start();
    }
    QStringList textos;

private:
    QTimer FTimer;
    QList<QPointer<QMessageBox>> FVistas;
};
