/*
 * Shows the about box, whose credits climb through 20 labels drawn as a turning drum. Two timers
 * each carry one line: a tick passes the carrier's position and line to creditos::avanca, stores
 * the state that comes back, and lets aplica change the labels and the timer's next delay. The
 * timers run only while the dialog is shown. They share the labels and the credits table, and the
 * second also reads the first one's position to know where to restart.
 */
#include "dialogs/frmsobre.h"

#include "app/controles.h"
#include "app/fontes.h"
#include "assets/imagens.h"
#include "dialogs/botaoglifo.h"
#include "dialogs/contato.h"
#include "dialogs/creditos.h"
#include "dialogs/labelemail.h"

#include <QKeyEvent>
#include <QPushButton>
#include <QTimer>

namespace {
struct Fileira
{
    // Top and height are in the dialog's pixels; rows near the edges are lower and closer
    // together, which gives the drum its curve.
    int topo, altura, fonte;
    bool negrito;
};

// The drum: fonts grow from both edges towards the two bold middle rows.
constexpr std::array<Fileira, creditos::Fileiras> Fileiras = {{
    {3, 8, 7, false},     {18, 12, 8, false},   {36, 14, 9, false},   {53, 15, 11, false},
    {75, 18, 12, false},  {97, 19, 15, false},  {123, 22, 16, false}, {149, 22, 17, false},
    {176, 22, 19, false}, {204, 22, 19, true},  {227, 22, 19, true},  {254, 22, 19, false},
    {275, 22, 17, false}, {296, 22, 16, false}, {316, 19, 15, false}, {336, 18, 12, false},
    {356, 15, 11, false}, {375, 14, 9, false},  {390, 12, 8, false},  {402, 8, 7, false},
}};

QTimer *criaTimer(QObject *pai, const QString &nome)
{
    auto *t = new QTimer(pai);
    t->setObjectName(nome);
    // Coarse timers may drift by about 5 percent, enough to show as uneven steps at these short
    // delays.
    t->setTimerType(Qt::PreciseTimer);
    // Only the first tick uses this value, the pace of a carrier still below the window; each tick
    // then sets its own.
    t->setInterval(60);
    return t;
}
} // namespace

TfrmSobre::TfrmSobre(QWidget *pai)
    : TDialogo(pai, QStringLiteral("frmSobre"), QStringLiteral("Sobre..."), {405, 449}, QColor(0, 0, 0))
{
    setMouseTracking(true);

    for (int n = 1; n <= creditos::Fileiras; ++n) {
        const Fileira &r = Fileiras[std::size_t(n - 1)];
        QLabel *l = criaLabel(this, QStringLiteral("lblAnim%1").arg(n), QString(), 2, r.topo,
                              fonte(Familia::TimesNewRoman, r.fonte, r.negrito), Qt::AlignHCenter | Qt::AlignTop,
                              400, r.altura, QStringLiteral("Créditos, linha %1").arg(n));
        pintaLabel(l, Qt::white);
        // Keeps moves over a credit line from reaching the form, so they leave the e-mail colour
        // alone.
        l->setAttribute(Qt::WA_NoMousePropagation);
        lblAnim[std::size_t(n - 1)] = l;
    }

    Image2 = new TImage(this, QStringLiteral("Image2"), {63, 422, 32, 20}, QStringLiteral("Bandeira do Brasil"));
    Image2->setAutoSize(false);
    Image2->setPicture(imagens::carrega(QStringLiteral("bandeira")));
    Image2->setAttribute(Qt::WA_NoMousePropagation);

    lblEmail = new TLabelEmail(this, {284, 416, 113, 13});

    btnOK = criaBotaoGlifo(this, QStringLiteral("btnOK"), QStringLiteral("OK"), {160, 420, 88, 26},
                           QStringLiteral("glifo_ok"));
    btnOK->setDefault(true);
    btnOK->setAttribute(Qt::WA_NoMousePropagation);

    Timer1 = criaTimer(this, QStringLiteral("Timer1"));
    Timer2 = criaTimer(this, QStringLiteral("Timer2"));

    connect(Timer1, &QTimer::timeout, this, &TfrmSobre::Timer1Timer);
    connect(Timer2, &QTimer::timeout, this, &TfrmSobre::Timer2Timer);
    connect(btnOK, &QPushButton::clicked, this, &TfrmSobre::btnOKClick);
    connect(lblEmail, &TLabelEmail::MouseMove, this, &TfrmSobre::lblEmailMouseMove);
    connect(lblEmail, &TLabelEmail::Click, this, &TfrmSobre::lblEmailClick);

    FormCreate();
}

void TfrmSobre::FormCreate()
{
    // Both start below row 20: the first line becomes visible on Timer1's second tick (22, 21,
    // 20), the other on Timer2's eighth.
    FPosicao1 = creditos::InicioImpar;
    FPosicao2 = creditos::InicioPar;
}

void TfrmSobre::showEvent(QShowEvent *e)
{
    TDialogo::showEvent(e);
    // Spontaneous events come from the window system, as when a minimised window is restored; they
    // must not restart the credits.
    if (!e->spontaneous()) {
        FormShow();
        FormActivate();
    }
}

void TfrmSobre::hideEvent(QHideEvent *e)
{
    TDialogo::hideEvent(e);
    if (!e->spontaneous())
        FormHide();
}

void TfrmSobre::FormShow()
{
    // Starting before FormActivate fills the table is harmless: no tick can arrive until showEvent
    // has returned to the event loop.
    Timer1->start();
    Timer2->start();
}

void TfrmSobre::FormActivate()
{
    // Lines start over at each opening, but the positions are kept from the last one, as only
    // FormCreate sets them. Rows still filled from then have to be emptied here.
    for (QLabel *l : lblAnim)
        l->clear();
    FLinha1 = 1;
    FLinha2 = 2;
    // Index 0 is left unused so that the table matches the credits' numbering from 1.
    for (int i = 1; i <= creditos::TotalLinhas; ++i)
        FCreditos[std::size_t(i)] = creditos::linha(i);
}

void TfrmSobre::FormHide()
{
    Timer1->stop();
    Timer2->stop();
}

namespace {
void aplica(const creditos::Passo &p, const std::array<QLabel *, 20> &fileiras, const QString &texto, QTimer *timer)
{
    // Rows count from 1 and 0 means none. A move from row 20 to 19 clears fileiras[19] and writes
    // fileiras[18].
    if (p.apaga)
        fileiras[std::size_t(p.apaga - 1)]->clear();
    if (p.escreve)
        fileiras[std::size_t(p.escreve - 1)]->setText(texto);
    // On a running timer this restarts the wait with the new delay, so a carrier's pace changes as
    // soon as it enters a row.
    timer->setInterval(p.intervalo);
}
} // namespace

void TfrmSobre::Timer1Timer()
{
    // The last argument matters only to the even carrier; here it just fills the parameter.
    const creditos::Passo p = creditos::avanca(creditos::Carregador::Impar, {FPosicao1, FLinha1}, FPosicao1);
    FPosicao1 = p.carga.posicao;
    FLinha1 = p.carga.linha;
    // The state is stored first, so the text looked up belongs to the line after the tick, which
    // may be a new one.
    aplica(p, lblAnim, FCreditos[std::size_t(FLinha1)], Timer1);
}

void TfrmSobre::Timer2Timer()
{
    // FPosicao1 is read at this moment: if Timer2 passes the top while Timer1 stands at row 16, it
    // restarts at 22, six rows behind.
    const creditos::Passo p = creditos::avanca(creditos::Carregador::Par, {FPosicao2, FLinha2}, FPosicao1);
    FPosicao2 = p.carga.posicao;
    FLinha2 = p.carga.linha;
    aplica(p, lblAnim, FCreditos[std::size_t(FLinha2)], Timer2);
}

void TfrmSobre::btnOKClick()
{
    accept();
}

void TfrmSobre::lblEmailMouseMove(int X, int Y)
{
    lblEmail->setRealce(contato::realcado(X, Y, lblEmail->width(), lblEmail->height()));
}

void TfrmSobre::lblEmailClick()
{
    abreEmail(lblEmail);
}

void TfrmSobre::FormMouseMove()
{
    lblEmail->setRealce(false);
}

void TfrmSobre::keyPressEvent(QKeyEvent *e)
{
    // No cancel button: Esc closes nothing.
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
        // Accepted here, the key never reaches QDialog, which would close the box.
        e->accept();
        return;
    }
    TDialogo::keyPressEvent(e);
}

void TfrmSobre::mouseMoveEvent(QMouseEvent *)
{
    FormMouseMove();
}
