#include "media/listaarquivos.h"

#include <QDir>

void TFileListBox::setDirectory(const QString &pasta)
{
    FPasta = pasta;
    QDir dir(pasta);
    dir.setNameFilters({FMascara});
    dir.setFilter(QDir::Files | QDir::Hidden);
    dir.setSorting(QDir::Name | QDir::IgnoreCase);
    FItens = dir.entryList();
}
