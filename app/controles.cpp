#include "app/controles.h"

#include "game/falas.h"
#include "net/enderecos.h"

#include <QAccessibleWidget>
#include <QBackingStore>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>
#include <QVarLengthArray>
#include <QWindow>

#include <cstring>
#include <optional>
#include <vector>

namespace {
const QColor Realce(255, 255, 255);
const QColor Sombra(128, 128, 128);

// Light above and left with dark below and right reads as raised, the swap as sunken. The second
// colour is drawn last, so it owns the bottom-left and top-right corner pixels that both pairs of
// lines touch.
void linhaChanfro(QPainter &p, const QRect &r, const QColor &cimaEsquerda, const QColor &baixoDireita)
{
    p.setPen(cimaEsquerda);
    p.drawLine(r.topLeft(), r.topRight());
    p.drawLine(r.topLeft(), r.bottomLeft());
    p.setPen(baixoDireita);
    p.drawLine(r.bottomLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomRight());
}

// Draws one bevel of width 1 and returns the rectangle inside it.
QRect desenhaChanfro(QPainter &p, const QRect &r, Chanfro tipo)
{
    switch (tipo) {
    case Chanfro::Nenhum:
        return r;
    case Chanfro::Rebaixado:
        linhaChanfro(p, r, Sombra, Realce);
        break;
    case Chanfro::Elevado:
        linhaChanfro(p, r, Realce, Sombra);
        break;
    // Draws nothing yet still takes its pixel on each side, unlike Nenhum, which returns the
    // rectangle untouched.
    case Chanfro::Espaco:
        break;
    }
    return r.adjusted(1, 1, -1, -1);
}
} // namespace

void renomeia(QWidget *w, const QString &nome)
{
    // Qt 6.4 raises NameChanged even for the same name, and a deal clears
    // and sets the same controls several times: a reader would get a flood.
    if (w->accessibleName() != nome)
        w->setAccessibleName(nome);
}

TImage::TImage(QWidget *pai, const QString &nome, const QRect &geometria, const QString &descricao)
    : QWidget(pai), FDescricao(descricao)
{
    setObjectName(nome);
    setAccessibleName(descricao);
    setGeometry(geometria);
    setAttribute(Qt::WA_TranslucentBackground);
}

void TImage::setDetalhe(const QString &detalhe)
{
    renomeia(this, detalhe.isEmpty() ? FDescricao : FDescricao + QStringLiteral(": ") + detalhe);
}

void TImage::click()
{
    if (isEnabled() && isVisible())
        emit clicked();
}

void TImage::setPicture(const QPixmap &imagem)
{
    FImagem = imagem;
    // resize() marks the parent's opaque region dirty even when the size is
    // the same, which makes every repaint of the board walk all its controls.
    if (FAutoSize && !FStretch && !imagem.isNull() && imagem.deviceIndependentSize().toSize() != size())
        resize(imagem.deviceIndependentSize().toSize());
    update();
}

void TImage::setStretch(bool ligado)
{
    FStretch = ligado;
    update();
}

void TImage::setFundo(const QColor &cor)
{
    FFundo = cor;
    setAttribute(Qt::WA_TranslucentBackground, false);
    setAttribute(Qt::WA_NoSystemBackground);
    // Promises Qt that paintEvent() covers every pixel, which desenha() does by first filling the
    // whole rectangle with FFundo. The promise needs an opaque colour.
    setAttribute(Qt::WA_OpaquePaintEvent);
    update();
}

void TImage::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    desenha(p);
}

// Shared by paintEvent() and pintaJa(), so both routes draw a picture by the same rules. It draws
// from the control's own (0, 0); pintaJa() moves the painter there first.
void TImage::desenha(QPainter &p) const
{
    if (FFundo.isValid())
        p.fillRect(rect(), FFundo);
    if (!FImagem.isNull()) {
        if (FStretch) {
            p.setRenderHint(QPainter::SmoothPixmapTransform);
            p.drawPixmap(rect(), FImagem);
        } else {
            p.drawPixmap(0, 0, FImagem);
        }
    }
    // A picture that takes the focus shows it, so keyboard players see where they are.
    if (hasFocus()) {
        p.setPen(QPen(Qt::yellow, 2, Qt::DotLine));
        p.drawRect(rect().adjusted(1, 1, -1, -1));
    }
}

namespace {
// A picture over its background, as painting it would leave it in an image
// of `formato`. The LEDs go through a handful of pictures, so a few are kept.
const QImage &pronta(const QPixmap &imagem, const QColor &fundo, QImage::Format formato)
{
    struct Entrada
    {
        // QPixmap gives a new key when its contents change, so a redrawn picture misses its old
        // entry instead of showing stale pixels.
        qint64 chave;
        QRgb fundo;
        QImage::Format formato;
        QImage imagem;
    };
    // The reference handed back points into this vector and can be relied on only until the next
    // call, which may clear or grow it. pintaJa() copies the rows out before it asks for another.
    static std::vector<Entrada> guardadas;
    for (const Entrada &e : guardadas)
        if (e.chave == imagem.cacheKey() && e.fundo == fundo.rgba() && e.formato == formato)
            return e.imagem;
    if (guardadas.size() >= 32)
        guardadas.clear();
    QImage feita(imagem.size(), formato);
    feita.fill(fundo);
    {
        QPainter p(&feita);
        p.drawPixmap(0, 0, imagem);
    }
    guardadas.push_back({imagem.cacheKey(), fundo.rgba(), formato, std::move(feita)});
    return guardadas.back().imagem;
}

// Whether a control of `tamanho` showing `imagem` can go into `alvo` at
// `origem` as rows of pixels: plain, unscaled, unfocused, entirely inside.
bool copiavel(const QPixmap &imagem, const QSize &tamanho, bool foco, bool esticada, const QImage &alvo,
              const QPoint &origem)
{
    // memcpy() checks nothing, so this does: a rectangle inside the target keeps writes within its
    // memory, whole-byte pixels make offsets exact, and a ratio of 1 on both sides makes one
    // picture pixel one window pixel. Focus and stretching need a painter, for the dotted frame
    // and the scaling.
    return !imagem.isNull() && !foco && !esticada && imagem.devicePixelRatio() == 1 && alvo.devicePixelRatio() == 1
           && imagem.size() == tamanho && alvo.rect().contains(QRect(origem, tamanho)) && alvo.depth() >= 16
           && alvo.depth() % 8 == 0;
}
} // namespace

void pintaJa(std::span<TImage *const> imagens)
{
    if (imagens.empty())
        return;
    QWidget *janela = imagens.front()->window();
    QWindow *w = janela->windowHandle();
    QBackingStore *loja = janela->backingStore();
    // Offsets taken from the window would not fit a store of another size, as can happen during a
    // resize.
    bool direto = w && w->isExposed() && loja && loja->size() == janela->size();
    QRegion regiao;
    QVarLengthArray<QPoint, 12> origens;
    for (TImage *i : imagens) {
        // One unfit picture sends the whole list to update(), since the test is settled before
        // anything is painted.
        direto = direto && i->FFundo.isValid() && i->isVisible() && i->window() == janela;
        origens << i->mapTo(janela, QPoint());
        regiao += QRect(origens.back(), i->size());
    }
    if (!direto) {
        for (TImage *i : imagens)
            i->update();
        return;
    }
    loja->beginPaint(regiao);
    QPaintDevice *dispositivo = loja->paintDevice();
    // The window's image takes each picture as rows of pixels prepared once;
    // a painter, costly to set up on every step, only for what cannot.
    QImage *alvo = dispositivo->devType() == QInternal::Image ? static_cast<QImage *>(dispositivo) : nullptr;
    std::optional<QPainter> p;
    for (qsizetype n = 0; n < qsizetype(imagens.size()); ++n) {
        const TImage &i = *imagens[n];
        const QPoint &origem = origens[n];
        if (alvo && copiavel(i.FImagem, i.size(), i.hasFocus(), i.FStretch, *alvo, origem)) {
            const QImage &fonte = pronta(i.FImagem, i.FFundo, alvo->format());
            // Bytes of picture in one row, not the stride, which may carry padding: 40 pixels at
            // 32 bits are 40 * 32 / 8 = 160.
            const qsizetype largura = qsizetype(fonte.width()) * fonte.depth() / 8;
            const qsizetype passo = alvo->bytesPerLine();
            // First byte of the top-left pixel: at origin (10, 5), with a stride of 3200 and 32
            // bits, 5 * 3200 + 10 * 32 / 8 = 16040. Each row then moves on by the stride.
            uchar *destino = alvo->bits() + origem.y() * passo + qsizetype(origem.x()) * alvo->depth() / 8;
            for (int y = 0; y < fonte.height(); ++y, destino += passo)
                std::memcpy(destino, fonte.constScanLine(y), largura);
            continue;
        }
        if (!p)
            p.emplace(dispositivo);
        p->setTransform(QTransform::fromTranslate(origem.x(), origem.y()));
        i.desenha(*p);
    }
    // The painter has to end before endPaint(), while its device is still valid.
    p.reset();
    loja->endPaint();
    loja->flush(regiao, w);
}

void TImage::keyPressEvent(QKeyEvent *e)
{
    // A picture with the focus is clicked by Space or Enter, as a button is.
    const bool aciona = e->key() == Qt::Key_Space || e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
    // Enter on the number pad carries KeypadModifier, so that one is let through. With Ctrl, Alt
    // or Shift held, the key goes to QWidget, which leaves it for the parent.
    if (!aciona || e->modifiers() & ~Qt::KeypadModifier) {
        QWidget::keyPressEvent(e);
        return;
    }
    click();
}

void TImage::mousePressEvent(QMouseEvent *e)
{
    FPressionado = e->button() == Qt::LeftButton;
}

void TImage::mouseReleaseEvent(QMouseEvent *e)
{
    const bool clique = FPressionado && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint());
    FPressionado = false;
    if (clique)
        emit clicked();
}

TPanel::TPanel(QWidget *pai, const QString &nome, const QRect &geometria, Chanfro externo,
               Chanfro interno, const QString &titulo)
    : QFrame(pai), FExterno(externo), FInterno(interno), FTitulo(titulo)
{
    setObjectName(nome);
    setGeometry(geometria);
    setAccessibleName(titulo.isEmpty() ? nome : titulo);
    setCor(QColor(192, 192, 192));
}

// The colour goes in through the palette and Qt fills it before paintEvent(), which therefore
// draws only the bevels and the title.
void TPanel::setCor(const QColor &cor)
{
    QPalette pal = palette();
    pal.setColor(QPalette::Window, cor);
    setPalette(pal);
    setAutoFillBackground(true);
}

// Pixels the bevels take on each side, matching what desenhaChanfro() trims: Elevado outside with
// Espaco inside gives 2, Elevado with Nenhum gives 1.
int TPanel::larguraChanfros() const
{
    return (FExterno == Chanfro::Nenhum ? 0 : 1) + (FInterno == Chanfro::Nenhum ? 0 : 1);
}

void TPanel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    QRect r = desenhaChanfro(p, rect(), FExterno);
    r = desenhaChanfro(p, r, FInterno);
    if (!FTitulo.isEmpty()) {
        p.setPen(palette().color(QPalette::WindowText));
        p.drawText(r, Qt::AlignCenter, FTitulo);
    }
}

TCadeado::TCadeado(QWidget *pai, const QString &nome, const QRect &geometria, const QString &descricao)
    : QLabel(pai), FDescricao(descricao)
{
    setObjectName(nome);
    setAccessibleName(descricao);
    setGeometry(geometria);
    setTextFormat(Qt::PlainText);
    hide();
}

// An empty caption hides the control, which is how esconde() works: it passes the current shape
// and puts FDescricao back as the name.
void TCadeado::mostra(Forma forma, const QString &legenda, const QString &nome, const QString &descricao)
{
    FForma = forma;
    setText(legenda);
    setAccessibleName(nome);
    setAccessibleDescription(descricao);
    // A sentence a line: a tooltip does not wrap by itself.
    setToolTip(QString(descricao).replace(QStringLiteral(". "), QStringLiteral(".\n")));
    setVisible(!legenda.isEmpty());
    update();
}

void TCadeado::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), QColor(192, 192, 192));
    const QRect dentro = desenhaChanfro(p, rect(), Chanfro::Elevado);

    // The padlock on a 16 x 16 grid; open, its shackle is lifted out of the body on one side.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(dentro.left() + 3, dentro.top() + (dentro.height() - 16) / 2);
    QPainterPath argola;
    // Open, the shackle shifts 5 right and 2 up. Its left leg, at x = 8.5, still reaches y = 9
    // inside the body (9 - 2 + 2), while the right one, at 14.5, ends at 4.5, clear of the body's
    // top at 8.5. Closed, both legs end at 9.
    const qreal dx = FForma == Forma::Aberto ? 5 : 0, dy = FForma == Forma::Aberto ? -2 : 0;
    argola.moveTo(3.5 + dx, 9 + dy + (FForma == Forma::Aberto ? 2 : 0));
    argola.lineTo(3.5 + dx, 5.5 + dy);
    argola.arcTo(QRectF(3.5 + dx, 2.5 + dy, 6, 6), 180, -180);
    argola.lineTo(9.5 + dx, FForma == Forma::Aberto ? 6.5 + dy : 9);
    p.setPen(QPen(QColor(72, 72, 72), 2, Qt::SolidLine, Qt::FlatCap));
    p.setBrush(Qt::NoBrush);
    p.drawPath(argola);
    p.setPen(QPen(QColor(112, 72, 0), 1));
    p.setBrush(QColor(232, 184, 32));
    p.drawRoundedRect(QRectF(1.5, 8.5, 10, 7), 1.5, 1.5);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(80, 48, 0));
    p.drawEllipse(QPointF(6.5, 11.2), 1.3, 1.3);
    p.drawRect(QRectF(6, 11.5, 1, 2.5));
    p.restore();

    p.setPen(palette().color(QPalette::WindowText));
    p.drawText(dentro.adjusted(22, 0, -2, 0), Qt::AlignLeft | Qt::AlignVCenter, text());
}

TBevel::TBevel(QWidget *pai, const QString &nome, const QRect &geometria) : QWidget(pai)
{
    setObjectName(nome);
    setAccessibleName(QStringLiteral("Linha"));
    setGeometry(geometria);
}

// A dark line with a light one just below or to the right looks like a groove. The longer side
// gives the direction, and a square counts as horizontal.
void TBevel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    if (width() >= height()) {
        p.setPen(Sombra);
        p.drawLine(0, 0, width() - 1, 0);
        p.setPen(Realce);
        p.drawLine(0, 1, width() - 1, 1);
    } else {
        p.setPen(Sombra);
        p.drawLine(0, 0, 0, height() - 1);
        p.setPen(Realce);
        p.drawLine(1, 0, 1, height() - 1);
    }
}

QLabel *criaLabel(QWidget *pai, const QString &nome, const QString &texto, int x, int y,
                  const QFont &fonte, Qt::Alignment alinhamento, int largura, int altura,
                  const QString &descricao)
{
    auto *l = new QLabel(texto, pai);
    l->setObjectName(nome);
    l->setFont(fonte);
    l->setAlignment(alinhamento);
    l->setTextFormat(Qt::PlainText);
    if (descricao.isEmpty())
        l->setAccessibleName(texto);
    else
        l->setAccessibleDescription(descricao);
    // A fixed size needs both numbers. With a width alone the height comes from the text and font;
    // with neither, both do; a height alone is ignored.
    if (largura > 0 && altura > 0) {
        l->setGeometry(x, y, largura, altura);
    } else {
        l->move(x, y);
        l->adjustSize();
        if (largura > 0)
            l->resize(largura, l->height());
    }
    return l;
}

// An invalid fundo leaves the background as it was, so a colour set earlier stays.
void pintaLabel(QLabel *label, const QColor &texto, const QColor &fundo)
{
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, texto);
    if (fundo.isValid()) {
        pal.setColor(QPalette::Window, fundo);
        label->setAutoFillBackground(true);
    }
    label->setPalette(pal);
}

void marcaLabel(QLabel *label, bool marcado)
{
    pintaLabel(label, marcado ? QColor(0, 0, 255) : QColor(0, 0, 0));
    renomeia(label, marcado ? label->text() + QStringLiteral(", marcado") : label->text());
}

TUpDown::TUpDown(QWidget *pai, const QString &nome, const QRect &geometria, int minimo, int maximo,
                 const QString &descricao)
    : QWidget(pai), FMinimo(minimo), FMaximo(maximo), FPosicao(minimo)
{
    setObjectName(nome);
    setAccessibleName(descricao);
    setGeometry(geometria);
    const int metade = geometria.height() / 2;
    FSobe = new QToolButton(this);
    FSobe->setObjectName(nome + QStringLiteral("Sobe"));
    FSobe->setArrowType(Qt::UpArrow);
    FSobe->setAccessibleName(QStringLiteral("Próximo"));
    FSobe->setGeometry(0, 0, geometria.width(), metade);
    FDesce = new QToolButton(this);
    FDesce->setObjectName(nome + QStringLiteral("Desce"));
    FDesce->setArrowType(Qt::DownArrow);
    FDesce->setAccessibleName(QStringLiteral("Anterior"));
    FDesce->setGeometry(0, metade, geometria.width(), geometria.height() - metade);
    for (QToolButton *b : {FSobe, FDesce}) {
        // Holding an arrow repeats clicked(), so pressiona() steps on until the end of the range,
        // where it stops emitting.
        b->setAutoRepeat(true);
        b->setFocusPolicy(Qt::NoFocus);
    }
    connect(FSobe, &QToolButton::clicked, this, [this] { pressiona(Botao::Proximo); });
    connect(FDesce, &QToolButton::clicked, this, [this] { pressiona(Botao::Anterior); });
}

// Moves silently: Click is left to pressiona(), so code can set the position without setting off
// the handlers.
void TUpDown::setPosition(int posicao)
{
    FPosicao = std::clamp(posicao, FMinimo, FMaximo);
}

void TUpDown::pressiona(Botao botao)
{
    if (!isEnabled())
        return;
    const int nova = std::clamp(FPosicao + (botao == Botao::Proximo ? 1 : -1), FMinimo, FMaximo);
    if (nova == FPosicao)
        return;
    // Stored before the signal, so a handler that calls position() reads the new value.
    FPosicao = nova;
    emit Click(botao);
}

TStatusBar::TStatusBar(QWidget *pai, const QString &nome, const QList<int> &larguras,
                       const QList<Qt::Alignment> &alinhamentos)
    : QWidget(pai)
{
    setObjectName(nome);
    setAccessibleName(QStringLiteral("Barra de estado"));
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(192, 192, 192));
    setPalette(pal);
    setAutoFillBackground(true);
    FLarguras = larguras;
    for (int i = 0; i < larguras.size(); ++i) {
        auto *l = new QLabel(this);
        l->setObjectName(QStringLiteral("%1Painel%2").arg(nome).arg(i));
        l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        l->setLineWidth(1);
        l->setAlignment(alinhamentos.value(i, Qt::AlignLeft) | Qt::AlignVCenter);
        l->setIndent(2);
        l->setTextFormat(Qt::PlainText);
        l->setAccessibleDescription(QStringLiteral("Painel %1 da barra de estado").arg(i + 1));
        FPaineis.append(l);
    }
}

void TStatusBar::resizeEvent(QResizeEvent *)
{
    // The last panel runs to the right edge of the bar.
    int x = 0;
    for (int i = 0; i < FPaineis.size(); ++i) {
        // Widths 100, 50 and 80 in a bar 300 wide put the panels at 0, 100 and 150, and the last
        // gets max(80, 300 - 150) = 150. In a bar too narrow the last keeps its own width and runs
        // past the edge.
        const int largura = i + 1 < FPaineis.size() ? FLarguras[i] : std::max(FLarguras[i], width() - x);
        FPaineis[i]->setGeometry(x, 2, largura - 2, height() - 2);
        x += FLarguras[i];
    }
}

QString TStatusBar::texto(int painel) const
{
    // value() gives null for an index out of range, which reads as empty text here and makes
    // setTexto() do nothing.
    const QLabel *l = FPaineis.value(painel);
    return l ? l->text() : QString();
}

void TStatusBar::setTexto(int painel, const QString &texto)
{
    // A panel has no fixed accessible name, so the label raises NameChanged
    // with each new text and readers announce the turn.
    QLabel *l = FPaineis.value(painel);
    // The same text again is dropped, so textoMudou is emitted only for a real change.
    if (!l || l->text() == texto)
        return;
    l->setText(texto);
    emit textoMudou(painel, texto);
}

namespace {
class AcessivelUpDown : public QAccessibleWidget, public QAccessibleValueInterface
{
public:
    explicit AcessivelUpDown(TUpDown *w) : QAccessibleWidget(w, QAccessible::SpinBox) {}
    void *interface_cast(QAccessible::InterfaceType t) override
    {
        return t == QAccessible::ValueInterface ? static_cast<QAccessibleValueInterface *>(this)
                                                : QAccessibleWidget::interface_cast(t);
    }
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value)
            return QString::number(updown()->position());
        return QAccessibleWidget::text(t);
    }
    QVariant currentValue() const override { return updown()->position(); }
    // Readers can read the position but not set it: a request from them to change it is ignored.
    void setCurrentValue(const QVariant &) override {}
    QVariant maximumValue() const override { return updown()->max(); }
    QVariant minimumValue() const override { return updown()->min(); }
    QVariant minimumStepSize() const override { return 1; }

private:
    TUpDown *updown() const { return static_cast<TUpDown *>(widget()); }
};

const char *const PropDecoracao = "trucoDecoracao";
const char *const PropGrupo = "trucoGrupo";
const char *const PropPlacar = "trucoPlacar";   // "proprio" or "oponente"
const char *const PropDono = "trucoDono";

// A group of controls as readers see it: only the controls on show, never
// the hidden holders of pictures and names, nor the decoration.
class AcessivelGrupo : public QAccessibleWidget
{
public:
    AcessivelGrupo(QWidget *w, QAccessible::Role papel) : QAccessibleWidget(w, papel) {}
    // Count, child and index all go through mostrados(), rebuilt on each call, so they agree on
    // the numbering as controls are shown and hidden.
    int childCount() const override { return int(mostrados().size()); }
    QAccessibleInterface *child(int indice) const override
    {
        const QWidgetList l = mostrados();
        return indice >= 0 && indice < l.size() ? QAccessible::queryAccessibleInterface(l[indice]) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface *filho) const override
    {
        return filho ? int(mostrados().indexOf(qobject_cast<QWidget *>(filho->object()))) : -1;
    }

private:
    QWidgetList mostrados() const
    {
        QWidgetList l;
        for (QObject *o : widget()->children()) {
            QWidget *w = qobject_cast<QWidget *>(o);
            // isHidden() asks about the control itself, unlike isVisible(), so children still
            // count before their window is shown. Child widgets that are windows of their own,
            // such as dialogs, are left out.
            if (w && !w->isWindow() && !w->isHidden() && !w->property(PropDecoracao).toBool())
                l << w;
        }
        return l;
    }
};

// A picture is seen as visible even while hidden, and only its showing
// changes: Qt 6.4 says "showing" when a widget appears but never "visible",
// so a reader that learnt the state of a hidden table card never finds it.
class AcessivelImagem : public QAccessibleWidget
{
public:
    explicit AcessivelImagem(QWidget *w) : QAccessibleWidget(w, QAccessible::Graphic) {}
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.invisible = false;
        s.offscreen = false;
        return s;
    }
};

// Composes the name at each query from the label's current text and its properties, so a score
// changed by setText() needs no other call.
class AcessivelPlacar : public QAccessibleWidget
{
public:
    explicit AcessivelPlacar(QLabel *l) : QAccessibleWidget(l, QAccessible::StaticText) {}
    QString text(QAccessible::Text t) const override
    {
        if (t != QAccessible::Name)
            return QAccessibleWidget::text(t);
        const auto *l = static_cast<const QLabel *>(widget());
        if (l->property(PropPlacar).toString() == QLatin1String("proprio"))
            return falas::meusPontos(l->text());
        return falas::pontosDe(l->property(PropDono).toString(), l->text());
    }
};

// Qt asks with the object's own class name first and then with each base class's, until a factory
// answers. Null therefore means "not under this name": a TCadeado gets null as TCadeado, and as
// QLabel too unless it was marked as a score, and ends with Qt's own interface.
QAccessibleInterface *fabricaAcessivel(const QString &classe, QObject *objeto)
{
    QWidget *w = qobject_cast<QWidget *>(objeto);
    if (!w)
        return nullptr;
    if (classe == QLatin1String("TImage"))
        return new AcessivelImagem(w);
    if (classe == QLatin1String("TPanel"))
        return new AcessivelGrupo(w, QAccessible::Pane);
    if (classe == QLatin1String("TBevel"))
        return new QAccessibleWidget(w, QAccessible::Separator);
    if (classe == QLatin1String("TStatusBar"))
        return new QAccessibleWidget(w, QAccessible::StatusBar);
    if (classe == QLatin1String("TArea"))
        return new AcessivelGrupo(w, QAccessible::Client);
    if (classe == QLatin1String("TAviso"))
        return new QAccessibleWidget(w, QAccessible::Notification);
    if (classe == QLatin1String("QLabel") && w->property(PropPlacar).isValid())
        return new AcessivelPlacar(static_cast<QLabel *>(w));
    if (classe == QLatin1String("QWidget") && w->property(PropGrupo).isValid())
        return new AcessivelGrupo(w, QAccessible::Role(w->property(PropGrupo).toInt()));
    if (classe == QLatin1String("TUpDown"))
        return new AcessivelUpDown(static_cast<TUpDown *>(w));
    return nullptr;
}
} // namespace

void instalaAcessibilidade()
{
    static const bool instalada = [] {
        QAccessible::installFactory(fabricaAcessivel);
        return true;
    }();
    (void)instalada;
}

// Needs no refazInterface(), because AcessivelGrupo reads the mark each time it lists its
// children. Among the interfaces here it matters only for a direct child of such a group.
void marcaDecoracao(QWidget *w)
{
    w->setProperty(PropDecoracao, true);
}

namespace {
// An interface made before the mark (while the control was built, for a
// reader already listening) is dropped, so that the next one sees the mark.
// Dropped even while accessibility is off: the AT-SPI bridge switches it on,
// off and on again as the bus answers, and a busy machine can mark between.
void refazInterface(QWidget *w)
{
    QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(QAccessible::queryAccessibleInterface(w)));
}
} // namespace

void marcaGrupo(QWidget *w, int papel)
{
    w->setProperty(PropGrupo, papel);
    refazInterface(w);
}

void marcaPlacar(QLabel *placar, bool proprio)
{
    placar->setProperty(PropPlacar, proprio ? QStringLiteral("proprio") : QStringLiteral("oponente"));
    placar->setAccessibleDescription({});
    refazInterface(placar);
}

void nomeiaDonoPlacar(QLabel *placar, const QString &apelido)
{
    placar->setProperty(PropDono, apelido);
    // A plain label's interface that outlived the mark gives way now.
    if (placar->property(PropPlacar).isValid() && !dynamic_cast<AcessivelPlacar *>(QAccessible::queryAccessibleInterface(placar)))
        refazInterface(placar);
    QAccessibleEvent e(placar, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&e);
}

void TCampoEndereco::cola(QClipboard::Mode modo)
{
    if (isReadOnly())
        return;
    const QString texto = QGuiApplication::clipboard()->text(modo);
    if (!texto.isEmpty() || hasSelectedText())
        insert(enderecos::colado(texto));
}

void TCampoEndereco::keyPressEvent(QKeyEvent *e)
{
    if (e == QKeySequence::Paste) {
        cola();
        e->accept();
        return;
    }
    QLineEdit::keyPressEvent(e);
}

void TCampoEndereco::contextMenuEvent(QContextMenuEvent *e)
{
    QMenu *menu = createStandardContextMenu();
    // Qt's Paste item is the one tied to paste(); it names it nowhere else.
    for (QAction *a : menu->actions()) {
        if (disconnect(a, SIGNAL(triggered()), this, SLOT(paste()))
            || disconnect(a, &QAction::triggered, this, &QLineEdit::paste))
            connect(a, &QAction::triggered, this, [this] { cola(); });
    }
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(e->globalPos());
}

void TCampoEndereco::mouseReleaseEvent(QMouseEvent *e)
{
    // X11's selection, pasted by the middle button.
    if (e->button() == Qt::MiddleButton && !isReadOnly() && QGuiApplication::clipboard()->supportsSelection()) {
        deselect();
        cola(QClipboard::Selection);
        e->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(e);
}

void TCampoEndereco::dropEvent(QDropEvent *e)
{
    const QString texto = e->mimeData() ? e->mimeData()->text() : QString();
    const QString fica = enderecos::colado(texto);
    if (isReadOnly() || fica == texto || e->source() == this) {
        QLineEdit::dropEvent(e);
        return;
    }
    setCursorPosition(cursorPositionAt(e->position().toPoint()));
    deselect();
    insert(fica);
    setFocus(Qt::MouseFocusReason);
    e->acceptProposedAction();
}
