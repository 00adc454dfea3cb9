#include "app/traducao.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

void instalaTraducaoDoQt()
{
    static const bool instalada = [] {
        auto *traducao = new QTranslator(QCoreApplication::instance());
        const QString pastas[] = {QLibraryInfo::path(QLibraryInfo::TranslationsPath),
                                  QCoreApplication::applicationDirPath() + QStringLiteral("/translations")};
        for (const QString &pasta : pastas) {
            if (traducao->load(QStringLiteral("qtbase_pt_BR"), pasta))
                return QCoreApplication::installTranslator(traducao);
        }
        delete traducao;
        return false;
    }();
    (void)instalada;
}
