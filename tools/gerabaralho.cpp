// Draws the 40 card faces into a folder as 71 x 96, 24-bit BMP files.
// Usage: gerabaralho <output-folder>

#include "game/cartas.h"

#include <QColor>
#include <QDir>
#include <QFont>
#include <QFontInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QTextStream>

#include <utility>
#include <vector>

namespace {

constexpr int Largura = 71;
constexpr int Altura = 96;

// Shows outside the rounded corners; the deck test compares those pixels with exactly this colour.
const QColor Mesa(0, 128, 0);
const QColor Vermelho(190, 0, 0);
const QColor Preto(0, 0, 0);
const QColor Borda(70, 70, 70);
const QColor Painel(255, 244, 205);
const QColor Ouro(222, 170, 30);
const QColor OuroEscuro(150, 105, 10);
const QColor Pele(250, 214, 178);
const QColor Contorno(40, 30, 20);

enum class Naipe { Paus, Copas, Espadas, Ouros };

bool ehVermelho(Naipe n)
{
    return n == Naipe::Copas || n == Naipe::Ouros;
}

QColor corNaipe(Naipe n)
{
    return ehVermelho(n) ? Vermelho : Preto;
}

// The first character is the rank and the rest must match a suit exactly. Whatever matches none of
// the three becomes clubs, without an error.
Naipe naipeDoNome(const QString &nome)
{
    const QString resto = nome.mid(1);
    if (resto == QLatin1String("copas"))
        return Naipe::Copas;
    if (resto == QLatin1String("espada"))
        return Naipe::Espadas;
    if (resto == QLatin1String("ouro"))
        return Naipe::Ouros;
    return Naipe::Paus;
}

// Suit outlines live in a unit box centred on the origin (-0.5..0.5).
QPainterPath coracao()
{
    QPainterPath p;
    // Starts at the notch between the lobes and runs clockwise; y grows downwards, so the tip is
    // at 0.5. The last three curves are the first three mirrored in reverse order, so a change on
    // one side needs its twin on the other.
    p.moveTo(0, -0.27);
    p.cubicTo(0.02, -0.45, 0.14, -0.5, 0.26, -0.5);
    p.cubicTo(0.42, -0.5, 0.5, -0.37, 0.5, -0.23);
    p.cubicTo(0.5, 0.02, 0.25, 0.2, 0, 0.5);
    p.cubicTo(-0.25, 0.2, -0.5, 0.02, -0.5, -0.23);
    p.cubicTo(-0.5, -0.37, -0.42, -0.5, -0.26, -0.5);
    p.cubicTo(-0.14, -0.5, -0.02, -0.45, 0, -0.27);
    p.closeSubpath();
    return p;
}

QPainterPath losango()
{
    QPainterPath p;
    p.moveTo(0, -0.5);
    // A straight side would have its midpoint at (0.2, -0.25); the control point lies inside that
    // line, which makes the sides slightly hollow.
    p.quadTo(0.17, -0.22, 0.4, 0);
    p.quadTo(0.17, 0.22, 0, 0.5);
    p.quadTo(-0.17, 0.22, -0.4, 0);
    p.quadTo(-0.17, -0.22, 0, -0.5);
    p.closeSubpath();
    return p;
}

// Flared stem shared by spades and clubs.
QPainterPath haste(double topo)
{
    // `topo` has to lie inside the body the stem is joined to, or a gap would show between them.
    // The foot ends at 0.5, giving the symbol its full height.
    QPainterPath p;
    p.moveTo(-0.035, topo);
    p.quadTo(-0.03, 0.38, -0.2, 0.5);
    p.lineTo(0.2, 0.5);
    p.quadTo(0.03, 0.38, 0.035, topo);
    p.closeSubpath();
    return p;
}

QPainterPath espada()
{
    QPainterPath p;
    p.moveTo(0, -0.5);
    p.cubicTo(0.2, -0.25, 0.5, -0.1, 0.5, 0.12);
    p.cubicTo(0.5, 0.27, 0.4, 0.36, 0.26, 0.36);
    p.cubicTo(0.14, 0.36, 0.04, 0.3, 0, 0.2);
    p.cubicTo(-0.04, 0.3, -0.14, 0.36, -0.26, 0.36);
    p.cubicTo(-0.4, 0.36, -0.5, 0.27, -0.5, 0.12);
    p.cubicTo(-0.5, -0.1, -0.2, -0.25, 0, -0.5);
    p.closeSubpath();
    // The body stops at 0.36 and its lower notch is at 0.2, so a stem starting at 0.1 overlaps it
    // and united() yields a single outline.
    return p.united(haste(0.1));
}

QPainterPath paus()
{
    // Leaf centres sit 0.265 from the origin, so 0.265 + 0.235 = 0.5 and the top and side leaves
    // just touch the unit box.
    constexpr double r = 0.235;
    QPainterPath p;
    p.addEllipse(QPointF(0, -0.265), r, r);
    p.addEllipse(QPointF(-0.265, 0.09), r, r);
    p.addEllipse(QPointF(0.265, 0.09), r, r);
    // Fills the gap where the three leaves meet.
    p.addEllipse(QPointF(0, 0.02), 0.12, 0.12);
    // The circles overlap, and the default odd-even rule would leave those overlaps as holes. It
    // must be set before simplified(), which follows the fill rule.
    p.setFillRule(Qt::WindingFill);
    return p.simplified().united(haste(0.05));
}

QPainterPath formaNaipe(Naipe n)
{
    switch (n) {
    case Naipe::Copas: return coracao();
    case Naipe::Ouros: return losango();
    case Naipe::Espadas: return espada();
    case Naipe::Paus: break;
    }
    return paus();
}

// A suit symbol of height `tamanho` centred on `centro`, upside down if asked.
void desenhaNaipe(QPainter &p, Naipe n, QPointF centro, double tamanho, bool invertido = false)
{
    p.save();
    // The last transform called is the first applied to the shape: it is scaled, then turned about
    // its own centre, then moved into place. save() and restore() keep the caller's pen, brush and
    // transform intact.
    p.translate(centro);
    if (invertido)
        p.rotate(180);
    p.scale(tamanho, tamanho);
    // An outline would be scaled up together with the unit shape, so only the fill is drawn.
    p.setPen(Qt::NoPen);
    p.setBrush(corNaipe(n));
    p.drawPath(formaNaipe(n));
    p.restore();
}

QFont fonteRank()
{
    QFont f(QStringLiteral("Liberation Sans"));
    f.setBold(true);
    // A size in pixels keeps the rank the same height whatever the screen resolution reported.
    f.setPixelSize(15);
    f.setStyleStrategy(QFont::PreferAntialias);
    return f;
}

// Rank and small suit of the top-left corner; the bottom-right one is the
// same drawing turned by 180 degrees.
void desenhaCanto(QPainter &p, const QString &rank, Naipe n)
{
    QPainterPath texto;
    // Drawing the rank as a path gives its real outline box, so each character is centred on what
    // is visible and not on its font metrics. The baseline position (0, 0) is only provisional
    // until the translate below.
    texto.addText(0, 0, fonteRank(), rank);
    const QRectF caixa = texto.boundingRect();
    const QPointF centro(8.5, 10.0);
    texto.translate(centro - caixa.center());
    p.setPen(Qt::NoPen);
    p.setBrush(corNaipe(n));
    p.drawPath(texto);
    desenhaNaipe(p, n, QPointF(8.5, 24.5), 8.5);
}

// Pip positions of the number cards, as (column, row): columns 0..2 left to
// right, rows 0..12 top to bottom (6 is the middle).
using Pip = std::pair<int, int>;

std::vector<Pip> layout(char rank)
{
    switch (rank) {
    case '2': return {{1, 0}, {1, 12}};
    case '3': return {{1, 0}, {1, 6}, {1, 12}};
    case '4': return {{0, 0}, {2, 0}, {0, 12}, {2, 12}};
    case '5': return {{0, 0}, {2, 0}, {1, 6}, {0, 12}, {2, 12}};
    case '6': return {{0, 0}, {2, 0}, {0, 6}, {2, 6}, {0, 12}, {2, 12}};
    // The seventh pip at row 3 has no partner at row 9, so this is the one layout that changes
    // when the card is turned.
    case '7': return {{0, 0}, {2, 0}, {1, 3}, {0, 6}, {2, 6}, {0, 12}, {2, 12}};
    default: return {};
    }
}

void desenhaPips(QPainter &p, char rank, Naipe n)
{
    if (rank == 'A') {
        // The ace of spades gets the traditional oversized pip.
        const double tamanho = n == Naipe::Espadas ? 40 : 32;
        desenhaNaipe(p, n, QPointF(Largura / 2.0, Altura / 2.0), tamanho);
        return;
    }
    // Column centres: the middle one is half the card's width, 71 / 2, and the others lie 12.5 to
    // each side.
    const double xs[] = {23, 35.5, 48};
    // Row 6 falls on 20 + 56 * 6 / 12 = 48, the card's middle, and row 3 on 34.
    const double topo = 20, base = 76;
    for (auto [coluna, linha] : layout(rank)) {
        const double y = topo + (base - topo) * linha / 12.0;
        // Pips below the middle are drawn upside down; row 6 itself stays upright.
        desenhaNaipe(p, n, QPointF(xs[coluna], y), 13, linha > 6);
    }
}

// Court figures: a bust drawn in a 40 x 36 box whose bottom edge is the
// middle of the card, so two of them make a double-ended card.
struct Roupa {
    // The cloak, and the cap of the jack.
    QColor manto;
    // Gems on the collar, crown and coronet, and the plume of the jack.
    QColor joia;
};

Roupa roupaDe(Naipe n)
{
    if (ehVermelho(n))
        return {Vermelho, QColor(30, 70, 170)};
    // Neither colour may be a clear red, because the deck test accepts no such pixel on a black
    // suit.
    return {QColor(25, 45, 120), QColor(0, 140, 70)};
}

// Expects the painter to be in the 40 x 36 box already, as do the face and hat functions; pen
// widths are in box units as well.
void desenhaCorpo(QPainter &p, const Roupa &roupa, char rank)
{
    QPainterPath ombros;
    ombros.moveTo(0, 36);
    ombros.lineTo(0, 33);
    ombros.cubicTo(0, 28.5, 7, 26.5, 14, 25.5);
    ombros.lineTo(26, 25.5);
    ombros.cubicTo(33, 26.5, 40, 28.5, 40, 33);
    ombros.lineTo(40, 36);
    ombros.closeSubpath();
    p.setPen(QPen(Contorno, 0.8));
    p.setBrush(roupa.manto);
    p.drawPath(ombros);

    // Collar: ermine for the king, gold for the queen, plain white for the jack.
    QPainterPath gola;
    // The collar's V ends at y = 34, and the gold trim below stops at x = 13 and resumes at 27 to
    // leave that point clear.
    gola.moveTo(14, 25.5);
    gola.lineTo(20, 34);
    gola.lineTo(26, 25.5);
    gola.closeSubpath();
    p.setBrush(rank == 'Q' ? Ouro : QColor(Qt::white));
    p.drawPath(gola);
    if (rank == 'K') {
        p.setPen(Qt::NoPen);
        p.setBrush(Preto);
        for (QPointF ponto : {QPointF(17.5, 27.5), QPointF(22.5, 27.5), QPointF(20, 31)})
            p.drawEllipse(ponto, 0.8, 0.8);
    } else if (rank == 'Q') {
        p.setPen(Qt::NoPen);
        p.setBrush(roupa.joia);
        p.drawEllipse(QPointF(20, 29), 1.7, 1.7);
    }

    // Gold trim across the chest.
    p.setPen(QPen(Ouro, 1.5));
    p.setBrush(Qt::NoBrush);
    p.drawLine(QPointF(2, 34.7), QPointF(13, 34.7));
    p.drawLine(QPointF(27, 34.7), QPointF(38, 34.7));
}

void desenhaRosto(QPainter &p, char rank)
{
    // The queen's hair goes first so that the neck and face cover its middle; the jack's hair and
    // the king's beard come after the face because they lie on top of it.
    if (rank == 'Q') {
        // Long dark hair falling behind the face onto the shoulders.
        QPainterPath cabelo;
        cabelo.moveTo(20, 8.5);
        cabelo.cubicTo(13, 8.5, 12.5, 13, 12.5, 17);
        cabelo.cubicTo(12.5, 22, 11, 26, 10.5, 29.5);
        cabelo.lineTo(16, 28.5);
        cabelo.lineTo(24, 28.5);
        cabelo.lineTo(29.5, 29.5);
        cabelo.cubicTo(29, 26, 27.5, 22, 27.5, 17);
        cabelo.cubicTo(27.5, 13, 27, 8.5, 20, 8.5);
        cabelo.closeSubpath();
        p.setPen(QPen(Contorno, 0.6));
        p.setBrush(QColor(85, 50, 25));
        p.drawPath(cabelo);
    }

    p.setPen(QPen(Contorno, 0.8));
    p.setBrush(Pele);
    // The neck reaches up to y = 22 while the chin ends at 16.8 + 7.2 = 24, so the face drawn next
    // hides the join.
    p.drawRect(QRectF(17.3, 22, 5.4, 4));
    p.drawEllipse(QPointF(20, 16.8), 6.0, 7.2);

    if (rank == 'J') {
        // Short fair hair showing under the cap.
        QPainterPath cabelo;
        cabelo.moveTo(14, 18);
        cabelo.cubicTo(13.6, 13, 16, 10, 20, 10);
        cabelo.cubicTo(24, 10, 26.4, 13, 26, 18);
        cabelo.cubicTo(25, 14.5, 22.5, 13.6, 20, 13.6);
        cabelo.cubicTo(17.5, 13.6, 15, 14.5, 14, 18);
        cabelo.closeSubpath();
        p.setBrush(QColor(200, 150, 70));
        p.drawPath(cabelo);
    } else if (rank == 'K') {
        // Grey beard and moustache.
        QPainterPath barba;
        barba.moveTo(14, 17.5);
        barba.cubicTo(14, 25, 17, 29, 20, 30);
        barba.cubicTo(23, 29, 26, 25, 26, 17.5);
        barba.cubicTo(25, 20.5, 22.5, 20.5, 20, 20.5);
        barba.cubicTo(17.5, 20.5, 15, 20.5, 14, 17.5);
        barba.closeSubpath();
        p.setPen(QPen(Contorno, 0.6));
        p.setBrush(QColor(205, 205, 210));
        p.drawPath(barba);
        // Grey hair at the temples, under the crown.
        p.drawPath([] {
            QPainterPath cabelo;
            cabelo.moveTo(14, 17.5);
            cabelo.cubicTo(13.8, 14, 14.5, 12, 16, 11);
            cabelo.lineTo(24, 11);
            cabelo.cubicTo(25.5, 12, 26.2, 14, 26, 17.5);
            cabelo.cubicTo(25, 14.5, 24, 13.2, 20, 13.2);
            cabelo.cubicTo(16, 13.2, 15, 14.5, 14, 17.5);
            cabelo.closeSubpath();
            return cabelo;
        }());
    }

    // Eyes, brows and mouth.
    p.setPen(Qt::NoPen);
    // Features come after hair and beard so nothing covers them; each pair is mirrored about x =
    // 20, the middle of the box.
    p.setBrush(Contorno);
    p.drawEllipse(QPointF(17.8, 16.8), 0.85, 1.0);
    p.drawEllipse(QPointF(22.2, 16.8), 0.85, 1.0);
    p.setPen(QPen(Contorno, 0.6));
    p.setBrush(Qt::NoBrush);
    p.drawLine(QPointF(16.4, 15), QPointF(18.9, 14.7));
    p.drawLine(QPointF(21.1, 14.7), QPointF(23.6, 15));
    if (rank == 'K') {
        p.setPen(QPen(QColor(120, 120, 125), 0.9));
        p.drawLine(QPointF(17.8, 20.4), QPointF(22.2, 20.4));
    } else {
        // The lip colour is not a clear red to the deck test, since 110 * 2 is not below 200, so
        // black queens can wear it.
        p.setPen(QPen(rank == 'Q' ? QColor(200, 110, 110) : Contorno, 0.9));
        p.drawLine(QPointF(18.7, 20.8), QPointF(21.3, 20.8));
    }
}

void desenhaChapeu(QPainter &p, const Roupa &roupa, char rank)
{
    // This pen and brush serve the crown and the coronet; the jack's branch sets its own.
    p.setPen(QPen(OuroEscuro, 0.7));
    p.setBrush(Ouro);
    if (rank == 'K') {
        // Tall crown with three points.
        QPainterPath coroa;
        coroa.moveTo(13.8, 12.5);
        coroa.lineTo(13, 3.5);
        coroa.lineTo(16.7, 7.5);
        coroa.lineTo(20, 1.2);
        coroa.lineTo(23.3, 7.5);
        coroa.lineTo(27, 3.5);
        coroa.lineTo(26.2, 12.5);
        coroa.closeSubpath();
        p.drawPath(coroa);
        p.setPen(Qt::NoPen);
        p.setBrush(roupa.joia);
        for (QPointF ponto : {QPointF(13.1, 3.5), QPointF(20, 1.5), QPointF(26.9, 3.5)})
            p.drawEllipse(ponto, 1.2, 1.2);
        p.drawEllipse(QPointF(20, 10), 1.3, 1.3);
    } else if (rank == 'Q') {
        // Low coronet of rounded lobes.
        QPainterPath coroa;
        coroa.moveTo(14.5, 12);
        coroa.lineTo(14.5, 8.5);
        coroa.quadTo(15.8, 5.2, 17.2, 8.2);
        coroa.quadTo(18.6, 4.2, 20, 7.6);
        coroa.quadTo(21.4, 4.2, 22.8, 8.2);
        coroa.quadTo(24.2, 5.2, 25.5, 8.5);
        coroa.lineTo(25.5, 12);
        coroa.closeSubpath();
        p.drawPath(coroa);
        p.setPen(Qt::NoPen);
        p.setBrush(roupa.joia);
        p.drawEllipse(QPointF(20, 10.2), 1.1, 1.1);
    } else {
        // Soft cap tipped to one side, with a plume.
        QPainterPath pluma;
        // The plume is drawn before the cap, which then hides its lower end.
        pluma.moveTo(23, 8);
        pluma.cubicTo(27, 1.5, 32, 0.5, 36, 2.5);
        pluma.cubicTo(32, 3.5, 28.5, 6.5, 25.5, 9.5);
        pluma.closeSubpath();
        p.setPen(QPen(Contorno, 0.5));
        p.setBrush(roupa.joia);
        p.drawPath(pluma);

        QPainterPath gorro;
        gorro.moveTo(12.5, 13.5);
        gorro.cubicTo(10.5, 7, 16, 3.5, 21, 3.8);
        gorro.cubicTo(27, 4.2, 30.5, 8, 29.5, 12.5);
        gorro.cubicTo(24, 11, 18, 11.5, 12.5, 13.5);
        gorro.closeSubpath();
        p.setPen(QPen(Contorno, 0.7));
        p.setBrush(roupa.manto);
        p.drawPath(gorro);
        QPainterPath faixa;
        faixa.moveTo(13, 12.6);
        faixa.cubicTo(18, 10.9, 24, 10.4, 29.3, 11.6);
        p.setPen(QPen(Ouro, 1.6));
        // The band is an open curve, and with a brush set drawPath would fill the area between it
        // and the line joining its ends.
        p.setBrush(Qt::NoBrush);
        p.drawPath(faixa);
    }
}

// Painted from back to front: the face covers the top of the collar, and the hat covers the
// hairline.
void desenhaBusto(QPainter &p, char rank, Naipe n)
{
    const Roupa roupa = roupaDe(n);
    desenhaCorpo(p, roupa, rank);
    desenhaRosto(p, rank);
    desenhaChapeu(p, roupa, rank);
}

void desenhaFigura(QPainter &p, char rank, Naipe n)
{
    // Centred on the card: 16.5 + 38 / 2 = 35.5 and 12.5 + 71 / 2 = 48. The half turn below relies
    // on this to map the panel onto itself.
    const QRectF painel(16.5, 12.5, 38, 71);
    const double meio = Altura / 2.0;
    // 38 / 40 = 0.95, so the 36 units of height take 34.2 pixels and the bust's box starts at y =
    // 13.8, inside the panel.
    const double escala = painel.width() / 40.0;
    p.setPen(Qt::NoPen);
    p.setBrush(Painel);
    p.drawRect(painel);

    // Upper half, then the same again turned about the card's centre.
    for (int metade = 0; metade < 2; ++metade) {
        p.save();
        if (metade == 1) {
            // Half a turn about the centre sends (x, y) to (71 - x, 96 - y): the suit mark at (21,
            // 18) appears again at (50, 78).
            p.translate(Largura / 2.0, meio);
            p.rotate(180);
            p.translate(-Largura / 2.0, -meio);
        }
        // Set after the turn, so the same rectangle limits the second pass to the lower half.
        // Without it the outline along the bust's bottom edge would spill across the middle.
        p.setClipRect(QRectF(painel.left(), painel.top(), painel.width(), meio - painel.top()));
        p.save();
        p.translate(painel.left(), meio - 36 * escala);
        p.scale(escala, escala);
        desenhaBusto(p, rank, n);
        p.restore();
        // Placed after the inner restore(), so its position and size are in card pixels, yet still
        // turned and clipped with its half.
        desenhaNaipe(p, n, QPointF(painel.left() + 4.5, painel.top() + 5.5), 6.5);
        p.restore();
    }

    p.setPen(QPen(corNaipe(n), 0.8));
    p.drawLine(QPointF(painel.left(), meio), QPointF(painel.right(), meio));
    // The panel's fill is still the current brush after the loop, and drawRect would paint it over
    // both figures.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(corNaipe(n), 1.0));
    p.drawRect(painel);
}

QImage desenhaCarta(const QString &nome)
{
    // The name must not be empty; its first character is the rank.
    const char rank = nome.at(0).toLatin1();
    const Naipe n = naipeDoNome(nome);

    QImage img(Largura, Altura, QImage::Format_RGB32);
    img.fill(Mesa);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);

    p.setPen(QPen(Borda, 1.0));
    p.setBrush(Qt::white);
    // With the edge on half pixels, the 1-pixel border covers whole pixels, 0 on one side and 70
    // on the other. The corner radius leaves the four corner pixels in the table colour.
    p.drawRoundedRect(QRectF(0.5, 0.5, Largura - 1, Altura - 1), 5, 5);

    if (rank == 'Q' || rank == 'J' || rank == 'K')
        desenhaFigura(p, rank, n);
    else
        desenhaPips(p, rank, n);

    const QString textoRank{QLatin1Char(rank)};
    desenhaCanto(p, textoRank, n);
    // From here (x, y) lands on (71 - x, 96 - y), so the rank centred at (8.5, 10) is repeated at
    // (62.5, 86). No restore is needed, as nothing else is drawn.
    p.translate(Largura, Altura);
    p.rotate(180);
    desenhaCanto(p, textoRank, n);
    p.end();

    // Three bytes a pixel, so the BMP writer stores 24 bits.
    return img.convertToFormat(QImage::Format_RGB888);
}

} // namespace

// Returns 2 for wrong usage and 1 when the folder or a picture cannot be written. It stops at the
// first failure, leaving the cards already saved in place.
int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    QTextStream erro(stderr);
    if (argc != 2) {
        erro << "usage: gerabaralho <output-folder>\n";
        return 2;
    }
    const QString pasta = QString::fromLocal8Bit(argv[1]);
    if (!QDir().mkpath(pasta)) {
        erro << "gerabaralho: cannot create " << pasta << '\n';
        return 1;
    }
    // QFontInfo tells which font was really matched, where QFont would only repeat the name asked
    // for. A substitute is reported but does not stop the run: the ranks are simply drawn with it.
    if (QFontInfo(fonteRank()).family() != QLatin1String("Liberation Sans"))
        erro << "gerabaralho: Liberation Sans not found, using "
             << QFontInfo(fonteRank()).family() << '\n';

    const QDir dir(pasta);
    for (int i = 1; i <= cartas::TotalCartas; ++i) {
        const QString nome = cartas::nomeCarta(i);
        const QString arquivo = dir.filePath(cartas::arquivoCarta(nome));
        if (!desenhaCarta(nome).save(arquivo, "BMP")) {
            erro << "gerabaralho: cannot write " << arquivo << '\n';
            return 1;
        }
    }
    return 0;
}
