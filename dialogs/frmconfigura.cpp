#include "dialogs/frmconfigura.h"

#include "app/controles.h"
#include "app/erros.h"
#include "app/frmprincipal.h"
#include "app/preferencias.h"
#include "dialogs/botaoglifo.h"
#include "dialogs/listamusicas.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QStyledItemDelegate>

namespace {
constexpr int AlturaItemMusica = 16;

class DelegadoAlturaFixa : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Only the height is fixed; the width still follows the song's name, as the base class
    // measures it.
    QSize sizeHint(const QStyleOptionViewItem &opcao, const QModelIndex &indice) const override
    {
        return {QStyledItemDelegate::sizeHint(opcao, indice).width(), AlturaItemMusica};
    }
};

QFrame *criaMoldura(QWidget *pai, const QString &nome, const QString &descricao)
{
    // A flat one-pixel line around the preview, no 3-D bevel.
    auto *f = new QFrame(pai);
    f->setObjectName(nome);
    f->setAccessibleName(descricao);
    f->setFrameStyle(QFrame::Box | QFrame::Plain);
    f->setLineWidth(1);
    // The one-pixel line leaves 78 by 120 pixels of the 80 by 122 frame, exactly the picture that
    // the constructor places at 1,1.
    f->setGeometry(6, 15, 80, 122);
    return f;
}

// The caption sits on the etched frame line, as the layout's positions
// inside the box expect; dotted, it shows that the box's arrows hold the
// keyboard focus.
const QString EstiloGrupo = QStringLiteral("QGroupBox { border: 2px groove #a0a0a0; margin-top: 6px; }"
                                           "QGroupBox::title { subcontrol-origin: margin; left: 7px; padding: 0;"
                                           " border: 1px solid transparent; }"
                                           "QGroupBox[foco=\"true\"]::title { border: 1px dotted black; }");

// Takes its style sheet when first polished, before it is ever drawn or
// measured: parsing it while start-up builds the dialog cost 0.4 ms.
class GrupoEstilizado : public QGroupBox
{
public:
    using QGroupBox::QGroupBox;

protected:
    bool event(QEvent *e) override
    {
        // Setting the sheet can polish the box again; by then the sheet is no longer empty, so the
        // test ends the recursion. It also keeps a sheet set earlier.
        if (e->type() == QEvent::Polish && styleSheet().isEmpty())
            setStyleSheet(EstiloGrupo);
        return QGroupBox::event(e);
    }
};

QGroupBox *criaGrupo(QWidget *pai, const QString &nome, const QString &titulo, const QRect &geometria)
{
    auto *g = new GrupoEstilizado(titulo, pai);
    g->setObjectName(nome);
    g->setGeometry(geometria);
    g->setFont(pai->font());   // kept when the style sheet is applied
    return g;
}
} // namespace

TfrmConfigura::TfrmConfigura(TfrmPrincipal *principal)
    : TDialogo(principal, QStringLiteral("frmConfigura"), QStringLiteral("Preferências"), {412, 183},
               QColor(192, 192, 192)),
      FPrincipal(principal)
{
    const QFont f = font();
    // Captions size themselves: Liberation Sans is wider than the layout's font.
    Label1 = criaLabel(this, QStringLiteral("Label1"), QStringLiteral("Apelido"), 3, 3, f);
    txtApelido = new QLineEdit(this);
    txtApelido->setObjectName(QStringLiteral("txtApelido"));
    txtApelido->setAccessibleName(QStringLiteral("Apelido"));
    txtApelido->setGeometry(2, 18, 150, 21);
    txtApelido->setMaxLength(TamanhoApelido);
    Label1->setBuddy(txtApelido);

    Label2 = criaLabel(this, QStringLiteral("Label2"), QStringLiteral("Música"), 2, 42, f);
    cbMusica = new QComboBox(this);
    cbMusica->setObjectName(QStringLiteral("cbMusica"));
    cbMusica->setAccessibleName(QStringLiteral("Música"));
    cbMusica->setGeometry(2, 57, 149, 22);
    cbMusica->setEditable(false);
    cbMusica->setItemDelegate(new DelegadoAlturaFixa(cbMusica));
    Label2->setBuddy(cbMusica);

    chkAbrePorta = new QCheckBox(QStringLiteral("Abrir a porta no roteador"), this);
    chkAbrePorta->setObjectName(QStringLiteral("chkAbrePorta"));
    chkAbrePorta->setToolTip(QStringLiteral("Ao esperar conexão, pede ao roteador (UPnP ou NAT-PMP) que deixe o "
                                            "amigo entrar pela internet na porta 8000"));
    chkAbrePorta->setGeometry(2, 88, 158, 20);

    // Two lines: the left column is narrow. Screen readers get the words on one.
    chkSoProtegido = new QCheckBox(QString(TextoSoProtegido).replace(QStringLiteral(" cópias"), QStringLiteral("\ncópias")),
                                   this);
    chkSoProtegido->setObjectName(QStringLiteral("chkSoProtegido"));
    chkSoProtegido->setAccessibleName(TextoSoProtegido);
    chkSoProtegido->setToolTip(QStringLiteral("Recusa o adversário que não usar a linha privada e o baralho justo "
                                              "deste programa, em vez de jogar sem proteção"));
    chkSoProtegido->setGeometry(2, 112, 158, 34);

    GroupBox1 = criaGrupo(this, QStringLiteral("GroupBox1"), QStringLiteral(" Personagem "), {289, 4, 119, 144});
    Panel2 = criaMoldura(GroupBox1, QStringLiteral("Panel2"), QStringLiteral("Moldura do retrato"));
    Personagem = new TImage(Panel2, QStringLiteral("Personagem"), {1, 1, 78, 120}, QStringLiteral("Retrato escolhido"));
    Personagem->setAutoSize(false);
    UDFoto = new TUpDown(GroupBox1, QStringLiteral("UDFoto"), {92, 15, 16, 121}, 1, 8,
                         QStringLiteral("Escolher retrato"));

    GroupBox2 = criaGrupo(this, QStringLiteral("GroupBox2"), QStringLiteral(" Baralho "), {164, 4, 119, 144});
    Panel1 = criaMoldura(GroupBox2, QStringLiteral("Panel1"), QStringLiteral("Moldura do verso"));
    Baralho = new TImage(Panel1, QStringLiteral("Baralho"), {1, 1, 78, 120}, QStringLiteral("Verso escolhido"));
    Baralho->setAutoSize(false);
    Baralho->setStretch(true);
    UDBaralho = new TUpDown(GroupBox2, QStringLiteral("UDBaralho"), {92, 15, 16, 121}, 1, 4,
                            QStringLiteral("Escolher verso do baralho"));

    // The arrows take the keyboard focus in their group's place of the tab
    // order; the up and down keys press them.
    for (TUpDown *u : {UDFoto, UDBaralho}) {
        u->setFocusPolicy(Qt::StrongFocus);
        u->installEventFilter(this);
    }

    btnOK = criaBotaoGlifo(this, QStringLiteral("btnOK"), QStringLiteral("&Ok"), {311, 155, 95, 24},
                           QStringLiteral("glifo_ok"));
    btnCancelar = criaBotaoGlifo(this, QStringLiteral("btnCancelar"), QStringLiteral("&Cancelar"), {212, 155, 95, 24},
                                 QStringLiteral("glifo_cancelar"));

    setTabOrder(txtApelido, cbMusica);
    setTabOrder(cbMusica, chkAbrePorta);
    setTabOrder(chkAbrePorta, chkSoProtegido);
    setTabOrder(chkSoProtegido, UDFoto);
    setTabOrder(UDFoto, UDBaralho);
    setTabOrder(UDBaralho, btnOK);
    setTabOrder(btnOK, btnCancelar);

    connect(UDFoto, &TUpDown::Click, this, &TfrmConfigura::UDFotoClick);
    connect(UDBaralho, &TUpDown::Click, this, &TfrmConfigura::UDBaralhoClick);
    connect(btnOK, &QPushButton::clicked, this, [this] { protegido(this, [this] { btnOKClick(); }); });
    connect(btnCancelar, &QPushButton::clicked, this, &TfrmConfigura::btnCancelarClick);
}

void TfrmConfigura::showEvent(QShowEvent *e)
{
    TDialogo::showEvent(e);
    // Once per opening: a message box closing over the dialog must not
    // reload the values being edited.
    if (!e->spontaneous())
        FormActivate();
}

void TfrmConfigura::FormActivate()
{
    const Preferencias atuais = FPrincipal->preferencias();
    const listamusicas::Lista musicas = listamusicas::monta(FPrincipal->musicasDisponiveis(), atuais.musica);
    cbMusica->clear();
    cbMusica->addItems(musicas.itens);
    cbMusica->setCurrentIndex(musicas.selecionado);

    UDFoto->setPosition(atuais.personagem);
    UDBaralho->setPosition(atuais.baralho);
    txtApelido->setText(atuais.apelido);
    chkAbrePorta->setChecked(atuais.abrePorta);
    chkSoProtegido->setChecked(atuais.soProtegido);

    UDFotoClick();
    UDBaralhoClick();
}

void TfrmConfigura::UDFotoClick()
{
    // Positions count from 1 and the array from 0: position 3 shows Perso[2]. A position of 0
    // would turn into a huge unsigned index, so the arrows must never go below 1.
    Personagem->setPicture(FPrincipal->Perso[std::size_t(UDFoto->position() - 1)]->picture());
}

void TfrmConfigura::UDBaralhoClick()
{
    // Same shift by one as for the portraits: position 1 shows Baralho[0] of the board, not this
    // dialog's own Baralho, which is the preview.
    Baralho->setPicture(FPrincipal->Baralho[std::size_t(UDBaralho->position() - 1)]->picture());
}

void TfrmConfigura::btnOKClick()
{
    // Both refusals leave the dialog open with the edits intact. The nickname is tested first, so
    // an empty one is reported even while a game is running.
    if (txtApelido->text().isEmpty()) {
        QMessageBox::information(this, TituloAplicacao, ApelidoInvalido);
        txtApelido->setFocus();
        return;
    }
    // The set-up would clear a running game and the peer would never learn
    // the new nickname or portrait: nothing is saved while connected.
    if (FPrincipal->partidaEmAndamento()) {
        QMessageBox::information(this, TituloAplicacao, PartidaEmAndamento);
        return;
    }
    salva();
}

void TfrmConfigura::salva()
{
    Preferencias editadas = FPrincipal->preferencias();
    editadas.personagem = UDFoto->position();
    editadas.baralho = UDBaralho->position();
    editadas.apelido = txtApelido->text();
    editadas.musica = cbMusica->currentText();
    editadas.abrePorta = chkAbrePorta->isChecked();
    editadas.soProtegido = chkSoProtegido->isChecked();
    if (FPrincipal->aplicaPreferencias(editadas))
        accept();
}

void TfrmConfigura::btnCancelarClick()
{
    reject();
}

void TfrmConfigura::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
        // Goes through the button, so Esc and a click on Cancel share one path to reject().
        btnCancelar->click();
        return;
    }
    // No default button: Enter saves nothing.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        e->accept();
        return;
    }
    // Other keys keep QDialog's handling.
    TDialogo::keyPressEvent(e);
}

bool TfrmConfigura::eventFilter(QObject *objeto, QEvent *e)
{
    // The cast gives null for any other kind of object, which then passes straight to the base
    // class.
    auto *u = qobject_cast<TUpDown *>(objeto);
    if (u && (e->type() == QEvent::FocusIn || e->type() == QEvent::FocusOut)) {
        // The arrows are direct children of their group box, and the style sheet's dotted title
        // depends on the property of that box. Putting another widget between them would leave the
        // mark undrawn.
        QWidget *grupo = u->parentWidget();
        grupo->setProperty("foco", e->type() == QEvent::FocusIn);
        grupo->setStyleSheet(grupo->styleSheet());   // re-reads the property
    }
    if (u && e->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent *>(e)->key();
        // Up and Down are consumed here, pressing the matching arrow. Keys such as Tab pass
        // through, so the focus can still leave the arrows.
        if (tecla == Qt::Key_Up || tecla == Qt::Key_Down) {
            u->pressiona(tecla == Qt::Key_Up ? TUpDown::Botao::Proximo : TUpDown::Botao::Anterior);
            return true;
        }
    }
    return TDialogo::eventFilter(objeto, e);
}
