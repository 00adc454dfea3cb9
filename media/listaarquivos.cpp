#include "media/listaarquivos.h"

#include <QDir>

void TFileListBox::setDirectory(const QString &pasta)
{
    FPasta = pasta;
    QDir dir(pasta);
    dir.setFilter(QDir::Files | QDir::Hidden);
    dir.setSorting(QDir::Name | QDir::IgnoreCase);
    // A mask that is "*" and an ending ("*.Mid") is matched here: Qt's own
    // filter builds and compiles a regular expression, which start-up felt.
    const QString fim = FMascara.mid(1);
    if (FMascara.startsWith(QLatin1Char('*')) && !fim.contains(QLatin1Char('*')) && !fim.contains(QLatin1Char('?'))
        && !fim.contains(QLatin1Char('['))) {
        FItens.clear();
        for (const QString &nome : dir.entryList())
            if (nome.endsWith(fim, Qt::CaseInsensitive))
                FItens.append(nome);
        return;
    }
    dir.setNameFilters({FMascara});
    FItens = dir.entryList();
}
