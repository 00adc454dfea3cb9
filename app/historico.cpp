/*
 * Marks chosen lines of a chat memo and styles them, and paints a timed banner over the table. The
 * style travels as the text block's user state: anota stores it, and highlightBlock reads it back
 * whenever Qt formats that block, so the look survives later passes. The banner works apart from
 * this: mostra stores its two texts and starts the timer, paintEvent draws them, and the timeout
 * or a direct call to esconde hides it.
 */
#include "app/historico.h"

#include "app/fontes.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QTextBlock>

namespace {
// The trick board's colours: its results in blue, its headings in maroon.
const QColor CorMao(0, 0, 160);
const QColor CorPartida(128, 0, 0);
const QColor FundoAlto(0, 84, 0, 240);
const QColor FundoBaixo(0, 40, 0, 240);
const QColor BordaCartaz(255, 204, 0);
} // namespace

THistorico::THistorico(QPlainTextEdit *memo) : QSyntaxHighlighter(memo->document()), FMemo(memo) {}

// Expects a single line: text with line breaks becomes several blocks, and just the last would be
// marked. Appending formats the block before it has its state, and setting the state triggers no
// new pass, hence the explicit rehighlight.
void THistorico::anota(const QString &linha, Estilo estilo)
{
    FMemo->appendPlainText(linha);
    QTextBlock ultima = FMemo->document()->lastBlock();
    ultima.setUserState(int(estilo));
    rehighlightBlock(ultima);
}

void THistorico::highlightBlock(const QString &texto)
{
    const int estado = currentBlockState();
    // Ordinary chat blocks keep Qt's default state of -1, so they leave here unstyled.
    if (!ehMomento(estado))
        return;
    QTextCharFormat f;
    if (estado == int(Estilo::Partida)) {
        f.setForeground(CorPartida);
        f.setFontWeight(QFont::Bold);
    } else {
        f.setForeground(CorMao);
        f.setFontItalic(true);
    }
    setFormat(0, int(texto.size()), f);
}

TCartaz::TCartaz(QWidget *pai, const QRect &geometria) : QWidget(pai)
{
    setObjectName(QStringLiteral("Cartaz"));
    setAccessibleName(QStringLiteral("Fim da partida"));
    setGeometry(geometria);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    FTempo.setSingleShot(true);
    connect(&FTempo, &QTimer::timeout, this, &TCartaz::esconde);
    hide();
}

// Starting a running timer restarts it, so a second call replaces the texts and gets its full
// time.
void TCartaz::mostra(const QString &titulo, const QString &linha, int ms)
{
    FTitulo = titulo;
    FLinha = linha;
    setAccessibleName(titulo + QLatin1Char(' ') + linha);
    raise();
    show();
    update();
    FTempo.start(ms);
}

void TCartaz::esconde()
{
    FTempo.stop();
    hide();
}

void TCartaz::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath fundo;
    // The 2-pixel border is centred on this path and reaches 1 pixel outwards; the 1.5 inset keeps
    // it from being clipped.
    fundo.addRoundedRect(QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5), 10, 10);
    QLinearGradient cor(0, 0, 0, height());
    cor.setColorAt(0, FundoAlto);
    cor.setColorAt(1, FundoBaixo);
    p.fillPath(fundo, cor);
    p.setPen(QPen(BordaCartaz, 2));
    p.drawPath(fundo);

    const QRect dentro = rect().adjusted(8, 6, -8, -6);
    // A height of 112 leaves 100 inside: 60 for the title, and the remaining 40 for the line.
    const int alturaTitulo = dentro.height() * 3 / 5;
    p.setFont(fonte(Familia::TimesNewRoman, 26, true));
    p.setPen(BordaCartaz);
    p.drawText(QRect(dentro.left(), dentro.top(), dentro.width(), alturaTitulo), Qt::AlignCenter, FTitulo);
    p.setFont(fonte(Familia::MSSansSerif, 14, true));
    p.setPen(Qt::white);
    p.drawText(QRect(dentro.left(), dentro.top() + alturaTitulo, dentro.width(), dentro.height() - alturaTitulo),
               Qt::AlignCenter, FLinha);
}
