#pragma once
// The received-chat memo read back as two records: the peer's chat lines and
// the lines the board wrote of the match's moments.

#include "app/historico.h"

#include <QPlainTextEdit>
#include <QStringList>
#include <QTextBlock>

inline QStringList linhasDoMemo(const QPlainTextEdit *memo, bool momentos)
{
    QStringList r;
    for (QTextBlock b = memo->document()->begin(); b.isValid(); b = b.next()) {
        if (b.text().isEmpty() && !b.next().isValid())
            continue;
        if (THistorico::ehMomento(b.userState()) == momentos)
            r << b.text();
    }
    return r;
}

inline QStringList chatRecebido(const QPlainTextEdit *memo)
{
    return linhasDoMemo(memo, false);
}

inline QStringList momentosAnotados(const QPlainTextEdit *memo)
{
    return linhasDoMemo(memo, true);
}
