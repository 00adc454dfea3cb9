#pragma once
// How the board shows the moments of a match: lines of their own in the
// received-chat memo, and a banner over the table when a match is won.

#include <QSyntaxHighlighter>
#include <QTimer>
#include <QWidget>

class QPlainTextEdit;

// The moments' lines among the peer's chat, drawn in a style chat never
// takes. The mark lives on the line itself, not in its words, so that a chat
// line that reads like one stays chat.
class THistorico : public QSyntaxHighlighter
{
    Q_OBJECT
public:
    enum class Estilo { Mao = 1, Partida = 2 };
    explicit THistorico(QPlainTextEdit *memo);
    // A new last line of the memo.
    void anota(const QString &linha, Estilo estilo = Estilo::Mao);
    // Whether a line's state (its QTextBlock::userState) marks a moment.
    static bool ehMomento(int estado) { return estado == int(Estilo::Mao) || estado == int(Estilo::Partida); }

protected:
    void highlightBlock(const QString &texto) override;

private:
    QPlainTextEdit *FMemo;
};

// The match won, over the table: goes by itself after a while, or at the
// next deal. Takes no clicks and no focus, so play goes on beneath it.
class TCartaz : public QWidget
{
    Q_OBJECT
public:
    static constexpr int DuracaoMs = 8000;
    TCartaz(QWidget *pai, const QRect &geometria);
    void mostra(const QString &titulo, const QString &linha, int ms = DuracaoMs);
    void esconde();
    const QString &titulo() const { return FTitulo; }
    const QString &linha() const { return FLinha; }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QString FTitulo, FLinha;
    QTimer FTempo;
};
