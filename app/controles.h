#pragma once
// Small controls the board's layout needs and Qt lacks in this exact form.

#include <QClipboard>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QWidget>

#include <span>

class QToolButton;

// Picture: paints its pixmap from the top-left corner (or stretched), can size
// itself to the pixmap, and is not greyed when disabled (a locked card still
// shows its face). Emits clicked() on a left click released inside it.
class TImage : public QWidget
{
    Q_OBJECT
public:
    TImage(QWidget *pai, const QString &nome, const QRect &geometria, const QString &descricao);

    void setPicture(const QPixmap &imagem);
    // A picture of the same size that pintaJa() paints, with no repaint asked.
    void trocaPicture(const QPixmap &imagem) { FImagem = imagem; }
    void clearPicture() { setPicture(QPixmap()); }
    const QPixmap &picture() const { return FImagem; }
    bool temPicture() const { return !FImagem.isNull(); }
    void setAutoSize(bool ligado) { FAutoSize = ligado; }
    void setStretch(bool ligado);
    // A picture over a flat colour paints that colour itself, so that its
    // repaints stop at it instead of repainting what lies beneath.
    void setFundo(const QColor &cor);
    // Accessible name: the description, then ": " and `detalhe` when there is one.
    void setDetalhe(const QString &detalhe);
    // What a left click does, when a click could be made: enabled and on show.
    void click();

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent *) override;
    void keyPressEvent(QKeyEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;

private:
    friend void pintaJa(std::span<TImage *const> imagens);
    void desenha(QPainter &p) const;

    QString FDescricao;
    QPixmap FImagem;
    QColor FFundo;
    bool FAutoSize = true;
    bool FStretch = false;
    bool FPressionado = false;
};

// Paints pictures of one window that have a background of their own
// (setFundo) straight into the window's backing store and sends them to the
// screen as one region, at once: far cheaper than a pass of Qt's repaint
// manager, and nothing else goes with them. A picture over its background is
// prepared once in the window's pixel format and then copied as it is. While
// the window cannot be painted that way they are updated as usual.
void pintaJa(std::span<TImage *const> imagens);

enum class Chanfro { Nenhum, Rebaixado, Elevado, Espaco };

// Panel with the two bevels (outer and inner) of the classic Windows look.
class TPanel : public QFrame
{
    Q_OBJECT
public:
    TPanel(QWidget *pai, const QString &nome, const QRect &geometria,
           Chanfro externo = Chanfro::Elevado, Chanfro interno = Chanfro::Nenhum,
           const QString &titulo = {});
    void setCor(const QColor &cor);
    int larguraChanfros() const;

protected:
    void paintEvent(QPaintEvent *) override;

private:
    Chanfro FExterno, FInterno;
    QString FTitulo;
};

// Lowered line, horizontal or vertical.
class TBevel : public QWidget
{
    Q_OBJECT
public:
    TBevel(QWidget *pai, const QString &nome, const QRect &geometria);

protected:
    void paintEvent(QPaintEvent *) override;
};

// Label with the layout's look: position, optional fixed size, font, colours.
// A label whose caption the game changes gets a description instead of a
// fixed accessible name, so that readers announce its current text.
QLabel *criaLabel(QWidget *pai, const QString &nome, const QString &texto, int x, int y,
                  const QFont &fonte, Qt::Alignment alinhamento = Qt::AlignLeft | Qt::AlignTop,
                  int largura = 0, int altura = 0, const QString &descricao = {});
void pintaLabel(QLabel *label, const QColor &texto, const QColor &fundo = QColor());
// Blue while the state the label names holds, black otherwise; readers hear
// the state too, since they cannot see the colour.
void marcaLabel(QLabel *label, bool marcado);
// The accessible name, only when it changes.
void renomeia(QWidget *w, const QString &nome);

// The mark of what protects the connection: a padlock drawn in code, closed
// or open, and a short caption beside it; hidden while it has none.
class TCadeado : public QLabel
{
    Q_OBJECT
public:
    enum class Forma { Fechado, Aberto };

    // `descricao` names it while hidden.
    TCadeado(QWidget *pai, const QString &nome, const QRect &geometria, const QString &descricao);
    // The tooltip and the readers' description say the rest.
    void mostra(Forma forma, const QString &legenda, const QString &nome, const QString &descricao);
    void esconde() { mostra(FForma, {}, FDescricao, {}); }
    Forma forma() const { return FForma; }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QString FDescricao;
    Forma FForma = Forma::Fechado;
};

// Vertical up-down arrows: a position in a range, no wrap-around. Click is
// emitted only when a press changed the position.
class TUpDown : public QWidget
{
    Q_OBJECT
public:
    enum class Botao { Proximo, Anterior };

    TUpDown(QWidget *pai, const QString &nome, const QRect &geometria, int minimo, int maximo,
            const QString &descricao);
    int position() const { return FPosicao; }
    void setPosition(int posicao);
    int min() const { return FMinimo; }
    int max() const { return FMaximo; }
    // What a press on one arrow does; public so that robots and tests press it.
    void pressiona(Botao botao);

signals:
    void Click(TUpDown::Botao botao);

private:
    QToolButton *FSobe, *FDesce;
    int FMinimo, FMaximo, FPosicao;
};

// The server's address box: a paste of several words or lines (the chat's
// sentence, a copied list) keeps only its first address, by the keys, the
// context menu, the middle button or a drop. Typing is left as it is.
class TCampoEndereco : public QLineEdit
{
public:
    using QLineEdit::QLineEdit;
    void cola(QClipboard::Mode modo = QClipboard::Clipboard);

protected:
    void keyPressEvent(QKeyEvent *e) override;
    void contextMenuEvent(QContextMenuEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void dropEvent(QDropEvent *e) override;
};

// Status bar with fixed-width panels addressed by index.
class TStatusBar : public QWidget
{
    Q_OBJECT
public:
    TStatusBar(QWidget *pai, const QString &nome, const QList<int> &larguras,
               const QList<Qt::Alignment> &alinhamentos);
    QString texto(int painel) const;
    void setTexto(int painel, const QString &texto);
    QLabel *painel(int indice) const { return FPaineis.value(indice); }
    int paineis() const { return int(FPaineis.size()); }

signals:
    // A panel's text changed: what the screen reader announcer listens to.
    void textoMudou(int painel, const QString &texto);

protected:
    void resizeEvent(QResizeEvent *) override;

private:
    QList<QLabel *> FPaineis;
    QList<int> FLarguras;
};

// The board's client area: screen readers see only the controls on show,
// never the hidden holders of pictures and names.
class TArea : public QWidget
{
    Q_OBJECT
public:
    using QWidget::QWidget;

protected:
    // The board draws no focus of its own: QWidget would repaint all of it,
    // every control inside too, each time a card takes the focus and gives it back.
    void focusInEvent(QFocusEvent *) override {}
    void focusOutEvent(QFocusEvent *) override {}
};

// Lets screen readers see the pictures as graphics, the arrows as a spin box
// with its value and the status bar as one; call once before the windows.
void instalaAcessibilidade();
// Keeps a control out of the screen readers' view of its window (a LED, a line).
void marcaDecoracao(QWidget *w);
// A plain widget that groups controls: readers see it with this role and
// without its decoration.
void marcaGrupo(QWidget *w, int papel);
// A score label: readers hear whose it is ("Seus pontos: 05", "Pontos de Zeca: 08").
void marcaPlacar(QLabel *placar, bool proprio);
void nomeiaDonoPlacar(QLabel *placar, const QString &apelido);
