// Layout and life cycle of the board: creation, activation, closing, portraits.
#include "app/frmprincipal.h"

#include "app/controles.h"
#include "app/erros.h"
#include "app/fontes.h"
#include "app/inifile.h"
#include "app/modais.h"
#include "assets/imagens.h"
#include "media/listaarquivos.h"
#include "media/temporizador.h"
#include "media/tocador.h"

#include <QAccessible>
#include <QCloseEvent>
#include <QDateTime>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QToolButton>

namespace {
const QColor Verde(0, 128, 0);
const QColor Prata(192, 192, 192);
const QColor Marrom(128, 0, 0);
const QColor Azul(0, 0, 255);
const QColor Amarelo(255, 255, 0);
// Heights of the two top strips and of the status bar. Panel9 starts at y = 26, right under
// CoolBar1; criaFaixas and posicionaFaixas both build that stack from these values, so a change
// here moves them together.
constexpr int AlturaFaixa = 26;
constexpr int AlturaPainel9 = 24;
constexpr int AlturaSB = 19;

QFont fontePadrao(bool negrito = false)
{
    return fonte(Familia::MSSansSerif, pixelsDePontos(8), negrito);
}

// Takes out every ampersand, so "&Trucar" gives the accessible name "Trucar". A doubled "&&",
// which Qt draws as one ampersand, would vanish too.
QString semAtalho(QString texto)
{
    return texto.remove(QLatin1Char('&'));
}
} // namespace

TfrmPrincipal::TfrmPrincipal(const Ambiente &ambiente) : FAmbiente(ambiente)
{
    setObjectName(QStringLiteral("frmPrincipal"));
    setWindowTitle(Titulo);
    setFont(fontePadrao());
    FModais = new TModais(this);
    criaControles();
    ligaSinais();
    FormCreate();
}

TfrmPrincipal::~TfrmPrincipal()
{
    // The sockets are children and outlive this object's members: they must
    // not reach a handler while the window is half destroyed.
    silenciaSockets();
}

// Only the pointers are kept: no ownership is taken here, so the dialogs must stay alive for as
// long as the window may use them.
void TfrmPrincipal::setDialogos(TfrmComoJogar *comoJogar, TfrmConfigura *configura, TfrmSobre *sobre,
                                TfrmCorta *corta, TfrmTruco *truco)
{
    frmComoJogar = comoJogar;
    frmConfigura = configura;
    frmSobre = sobre;
    frmCorta = corta;
    frmTruco = truco;
}

QSize TfrmPrincipal::tamanhoLayout() const
{
    // The menu bar takes its height from the window, above the central widget, so it is added to
    // the layout's. Its size hint is used because the bar's real height is not settled until the
    // window has been laid out.
    return {LarguraLayout, AlturaLayout + menuBar()->sizeHint().height()};
}

void TfrmPrincipal::mostraMaximizada()
{
    // The size and position set here become the normal geometry, the one the window returns to
    // when it leaves the maximized state. The state is set before show(), so the window does not
    // first appear small and then grow.
    resize(tamanhoLayout());
    if (const QScreen *tela = screen())
        move(tela->availableGeometry().center() - rect().center());
    setWindowState(Qt::WindowMaximized);
    show();
    activateWindow();
}

void TfrmPrincipal::changeEvent(QEvent *e)
{
    QMainWindow::changeEvent(e);
    if (e->type() != QEvent::WindowStateChange)
        return;
    // Fixed size when restored; only the maximized window is larger than the layout.
    if (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) {
        // setFixedSize() in the other branch sets the maximum as well as the minimum, so the
        // maximum has to be lifted again here, or the window could not fill the screen after
        // having been restored once.
        setMinimumSize(tamanhoLayout());
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    } else if (!(windowState() & Qt::WindowMinimized)) {
        // A minimized window keeps the limits it had; they are reviewed when the next state change
        // arrives. Fixing the size can also change it, so the window is centred afterwards.
        setFixedSize(tamanhoLayout());
        if (const QScreen *tela = screen())
            move(tela->availableGeometry().center() - rect().center());
    }
}

void TfrmPrincipal::criaControles()
{
    criaMenu();
    AreaCliente = new TArea(this);
    AreaCliente->setObjectName(QStringLiteral("AreaCliente"));
    AreaCliente->setAccessibleName(QStringLiteral("Mesa de jogo"));
    AreaCliente->setMinimumSize(LarguraLayout, AlturaLayout);
    QPalette pal = AreaCliente->palette();
    pal.setColor(QPalette::Window, Verde);
    AreaCliente->setPalette(pal);
    AreaCliente->setAutoFillBackground(true);
    AreaCliente->installEventFilter(this);
    setCentralWidget(AreaCliente);

    criaOcultos();
    criaFaixas();
    criaLadoAdversario();
    criaLadoProprio();
    criaMesa();
    criaMomentos();

    for (int n = 1; n <= 12; ++n) {
        Led[n - 1] = new TImage(AreaCliente, QStringLiteral("Led%1").arg(n), {3, 309 + 17 * (n - 1), 16, 16},
                                QStringLiteral("LED esquerdo %1").arg(n));
        LedD[n - 1] = new TImage(AreaCliente, QStringLiteral("LedD%1").arg(n), {780, 310 + 17 * (n - 1), 16, 16},
                                 QStringLiteral("LED direito %1").arg(n));
        Led[n - 1]->setFundo(Verde);
        LedD[n - 1]->setFundo(Verde);
    }

    SB = new TStatusBar(AreaCliente, QStringLiteral("SB"), {230, 80, 410, 50},
                        {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignLeft, Qt::AlignLeft});
    SB->setTexto(0, QStringLiteral("Vortexa 91 - by [KoRVaX]"));
    SB->setTexto(3, QStringLiteral("by [KoRVaX]"));

    tmAnima = new TTimer(this);
    tmAnima->setObjectName(QStringLiteral("tmAnima"));
    tmAnima2 = new TTimer(this);
    tmAnima2->setObjectName(QStringLiteral("tmAnima2"));
    for (TTimer *t : {tmAnima, tmAnima2}) {
        t->setIntervalo(5);
        t->start();
    }

    MP = new TMediaPlayer(FAmbiente.driversAudio, this);
    MP->setObjectName(QStringLiteral("MP"));
    MidList = new TFileListBox(this);
    MidList->setObjectName(QStringLiteral("MidList"));
    MidList->setMask(QStringLiteral("*.Mid"));

    TSessao::Opcoes opcoes;
    opcoes.extensoes = FAmbiente.extensoes;
    opcoes.privado = FAmbiente.privado;
    opcoes.justo = FAmbiente.justo;
    opcoes.prazoRetomadaMs = FAmbiente.prazoRetomadaMs;
    opcoes.rediscaMs = FAmbiente.rediscaMs;
    opcoes.pulsoMs = FAmbiente.pulsoMs;
    opcoes.silencioMs = FAmbiente.silencioMs;
    opcoes.retencaoMs = FAmbiente.retencaoMs;
    opcoes.embaralhamento = FAmbiente.embaralhamento;
    opcoes.adulteraJusto = FAmbiente.adulteraJusto;
    FSessao = new TSessao(*this, *FAmbiente.sorteio, opcoes, this);
    FSessao->defineArquivo(FAmbiente.arquivoPartida);
    Client = FSessao->conexao().cliente();
    Servidor = FSessao->conexao().servidor();

    posicionaFaixas();
}

void TfrmPrincipal::criaMenu()
{
    QMenuBar *menuPrincipal = menuBar();
    menuPrincipal->setObjectName(QStringLiteral("menuPrincipal"));
    menuPrincipal->setAccessibleName(QStringLiteral("Menu principal"));

    auto item = [this](QMenu *menu, const char *nome, const QString &texto, const QKeySequence &atalho = {}) {
        auto *a = new QAction(texto, this);
        a->setObjectName(QLatin1String(nome));
        a->setShortcut(atalho);
        a->setShortcutContext(Qt::WindowShortcut);
        menu->addAction(a);
        return a;
    };
    auto separador = [this](QMenu *menu, const char *nome) {
        QAction *a = menu->addSeparator();
        a->setObjectName(QLatin1String(nome));
        return a;
    };

    Arquivo1 = menuPrincipal->addMenu(QStringLiteral("&Arquivo"));
    Arquivo1->setObjectName(QStringLiteral("Arquivo1"));
    Conectar1 = item(Arquivo1, "Conectar1", QStringLiteral("&Conectar"), QKeySequence(Qt::Key_F2));
    Desconectar1 = item(Arquivo1, "Desconectar1", QStringLiteral("&Desconectar"), QKeySequence(Qt::Key_F4));
    // Its key works from the dialogs too while the connection is lost.
    FModais->alcanca(Desconectar1);
    Servidor1 = item(Arquivo1, "Servidor1", QStringLiteral("Servidor?"), QKeySequence(Qt::Key_F5));
    Servidor1->setCheckable(true);
    Computador1 = item(Arquivo1, "Computador1", QStringLiteral("Jogar contra o &Computador"));
    montaNiveisComputador();
    CopiarEndereco1 = item(Arquivo1, "CopiarEndereco1", QStringLiteral("Copiar &Endereço para o Amigo"));
    CopiarEndereco1->setEnabled(false);
    N1 = separador(Arquivo1, "N1");
    Fechar1 = item(Arquivo1, "Fechar1", QStringLiteral("&Fechar"));

    Opes1 = menuPrincipal->addMenu(QStringLiteral("&Opções"));
    Opes1->setObjectName(QStringLiteral("Opes1"));
    Preferencia = item(Opes1, "Preferencia", QStringLiteral("&Preferências"));

    Ajuda1 = menuPrincipal->addMenu(QStringLiteral("&Ajuda"));
    Ajuda1->setObjectName(QStringLiteral("Ajuda1"));
    ComoJogar1 = item(Ajuda1, "ComoJogar1", QStringLiteral("&Instruções"));
    N2 = separador(Ajuda1, "N2");
    Sobre1 = item(Ajuda1, "Sobre1", QStringLiteral("&Sobre"));
}

void TfrmPrincipal::criaFaixas()
{
    CoolBar1 = new TPanel(AreaCliente, QStringLiteral("CoolBar1"), {0, 0, LarguraLayout, AlturaFaixa},
                          Chanfro::Elevado, Chanfro::Nenhum);
    CoolBar1->setAccessibleName(QStringLiteral("Barra de ferramentas"));
    ToolBar1 = new QWidget(CoolBar1);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setAccessibleName(QStringLiteral("Ferramentas"));
    ToolBar1->setGeometry(2, 2, 26 * 4 + 8 * 2, 22);

    auto botao = [this](const char *nome, int x, int imagem, const QString &dica, const QString &descricao) {
        auto *b = new QToolButton(ToolBar1);
        b->setObjectName(QLatin1String(nome));
        b->setAutoRaise(true);
        b->setGeometry(x, 0, 26, 22);
        b->setIconSize({16, 16});
        b->setIcon(QIcon(imFerramentas.imagem(imagem)));
        b->setToolTip(dica);
        b->setAccessibleName(descricao);
        b->setFocusPolicy(Qt::NoFocus);
        return b;
    };
    auto separador = [this](const char *nome, int x) {
        auto *s = new QFrame(ToolBar1);
        s->setObjectName(QLatin1String(nome));
        s->setAccessibleName(QStringLiteral("Separador"));
        s->setFrameStyle(QFrame::VLine | QFrame::Sunken);
        s->setGeometry(x + 3, 2, 2, 18);
    };
    btnConectar = botao("btnConectar", 0, 0, QStringLiteral("Conectar ao Servidor"), QStringLiteral("Conectar ao Servidor"));
    btnDesconectar = botao("btnDesconectar", 26, 1, QStringLiteral("Desconectar..."), QStringLiteral("Desconectar"));
    separador("ToolButton1", 52);
    btnNovoJogo = botao("btnNovoJogo", 60, 2, QStringLiteral("Nova Jogada"), QStringLiteral("Novo Jogo"));
    btnNovoJogo->setEnabled(false);
    separador("ToolButton2", 86);
    btnMusica = botao("btnMusica", 94, 3, QString(), QStringLiteral("Música"));

    Panel9 = new TPanel(AreaCliente, QStringLiteral("Panel9"), {0, AlturaFaixa, LarguraLayout, AlturaPainel9},
                        Chanfro::Rebaixado, Chanfro::Nenhum);
    Panel9->setAccessibleName(QStringLiteral("Endereço e mensagem"));
    Label9 = criaLabel(Panel9, QStringLiteral("Label9"), QStringLiteral("Servidor"), 2, 4, fontePadrao());
    txtServidor = new TCampoEndereco(QStringLiteral("127.0.0.1"), Panel9);
    txtServidor->setObjectName(QStringLiteral("txtServidor"));
    txtServidor->setAccessibleName(QStringLiteral("Servidor"));
    txtServidor->setGeometry(46, 2, 137, 21);
    Label10 = criaLabel(Panel9, QStringLiteral("Label10"), QStringLiteral("Mensagem"), 191, 5, fontePadrao());
    txtChat = new QLineEdit(Panel9);
    txtChat->setObjectName(QStringLiteral("txtChat"));
    txtChat->setAccessibleName(QStringLiteral("Mensagem"));
    txtChat->setToolTip(QStringLiteral("Sua Mensagem (Chat)"));
    txtChat->setGeometry(249, 2, 547, 21);
    txtChat->installEventFilter(this);
    Label9->setBuddy(txtServidor);
    Label10->setBuddy(txtChat);
}

namespace {
QPlainTextEdit *criaMemo(QWidget *pai, const QString &nome, const QRect &geometria, const QString &descricao)
{
    // The memo sits in a frame of its own: Orca takes text that arrives in a
    // direct child of the focused board for the player's typing, and moves
    // its focus there.
    auto *moldura = new QWidget(pai);
    moldura->setObjectName(nome + QStringLiteral("Moldura"));
    moldura->setGeometry(geometria);
    moldura->setAccessibleName(descricao);
    marcaGrupo(moldura, QAccessible::Grouping);
    auto *m = new QPlainTextEdit(moldura);
    m->setObjectName(nome);
    m->setAccessibleName(descricao);
    // Coordinates are relative to the frame, so the memo starts at its origin and fills it; the
    // place on the board belongs to the frame alone. Moving or hiding the memo must therefore be
    // done on the frame.
    m->setGeometry(0, 0, geometria.width(), geometria.height());
    m->setReadOnly(true);
    m->setFont(fonte(Familia::MSSansSerif, pixelsDePontos(7)));
    m->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A flood of lines from the peer must not grow the memo without end.
    m->setMaximumBlockCount(protocolo::LinhasChat);
    return m;
}

// Makes two labels but returns only the one with the score. The callers fetch the caption with
// findChild, so the name they pass in nomeRotulo and the one they look up must be the same.
QLabel *criaPontos(QWidget *pai, const QString &nomeRotulo, QPoint rotulo, const QString &nomePontos,
                   QPoint pontos, const QString &descricao)
{
    criaLabel(pai, nomeRotulo, QStringLiteral("Pontos:"), rotulo.x(), rotulo.y(),
              fonte(Familia::CourierNew, pixelsDePontos(12), true), Qt::AlignCenter);
    return criaLabel(pai, nomePontos, QStringLiteral("00"), pontos.x(), pontos.y(),
                     fonte(Familia::CourierNew, pixelsDePontos(16), true), Qt::AlignCenter, 0, 0, descricao);
}

QLabel *criaApelido(QWidget *pai, const QString &nome, const QRect &g, const QString &descricao)
{
    QLabel *l = criaLabel(pai, nome, QStringLiteral("Carta"), g.x(), g.y(),
                          fonte(Familia::MSSansSerif, pixelsDePontos(8), true), Qt::AlignCenter,
                          g.width(), g.height(), descricao);
    pintaLabel(l, Amarelo, Azul);
    return l;
}
} // namespace

void TfrmPrincipal::criaLadoAdversario()
{
    Label1 = criaLabel(AreaCliente, QStringLiteral("Label1"), QStringLiteral("Cartas do Adversário"), 203, 52, fontePadrao());
    const int xs[] = {203, 287, 372};
    // The array holds the addresses of the members, so the loop assigns the fields themselves: i =
    // 1 creates opCarta2, named "opCarta2", at x = 287.
    TImage **op[] = {&opCarta1, &opCarta2, &opCarta3};
    for (int i = 0; i < 3; ++i) {
        *op[i] = new TImage(AreaCliente, QStringLiteral("opCarta%1").arg(i + 1), {xs[i], 66, 71, 96},
                            QStringLiteral("Carta virada para baixo"));
        (*op[i])->setPicture(Baralho[0]->picture());
    }

    Panel4 = new TPanel(AreaCliente, QStringLiteral("Panel4"), {446, 51, 121, 167}, Chanfro::Rebaixado, Chanfro::Elevado);
    Panel4->setAccessibleName(QStringLiteral("Adversário"));
    // Positions add up through the parents. The portrait lies at (1, 1) in Panel5, which lies at
    // (20, 4) in Panel4 at (446, 51), so on the area it starts at (467, 56). Panel5 is 2 pixels
    // larger than the picture each way, which leaves a border of one.
    Panel5 = new TPanel(Panel4, QStringLiteral("Panel5"), {20, 4, 80, 122}, Chanfro::Nenhum, Chanfro::Espaco);
    Cara2 = new TImage(Panel5, QStringLiteral("Cara2"), {1, 1, 78, 120}, QStringLiteral("Retrato do adversário"));
    Cara2->setPicture(Perso[0]->picture());
    Panel6 = new TPanel(Panel4, QStringLiteral("Panel6"), {2, 128, 117, 16}, Chanfro::Nenhum, Chanfro::Elevado);
    lblJogador2 = criaApelido(Panel6, QStringLiteral("lblJogador2"), {1, 1, 115, 13}, QStringLiteral("Apelido do adversário"));
    lblPontos2 = criaPontos(Panel4, QStringLiteral("Label8"), {4, 146}, QStringLiteral("lblPontos2"), {90, 144},
                            QStringLiteral("Pontos do adversário"));
    // criaPontos has just made this label and did not return it. findChild gives null when the
    // name does not match, and the compiler cannot catch that.
    Label8 = Panel4->findChild<QLabel *>(QStringLiteral("Label8"));

    Chat2 = criaMemo(AreaCliente, QStringLiteral("Chat2"), {567, 51, 217, 127}, QStringLiteral("Mensagens do adversário"));
    lblProtecao = new TCadeado(AreaCliente, QStringLiteral("lblProtecao"), {567, 182, 217, 18},
                               QStringLiteral("Proteção da partida"));
}

void TfrmPrincipal::criaLadoProprio()
{
    Label2 = criaLabel(AreaCliente, QStringLiteral("Label2"), QStringLiteral("Suas Cartas"), 369, 371, fontePadrao());
    const int xs[] = {371, 455, 541};
    // Addresses of the members again, so that one loop fills all three; the number in the object
    // name is the index plus one.
    TImage **sua[] = {&suaCarta1, &suaCarta2, &suaCarta3};
    for (int i = 0; i < 3; ++i) {
        *sua[i] = new TImage(AreaCliente, QStringLiteral("suaCarta%1").arg(i + 1), {xs[i], 386, 71, 96},
                             QStringLiteral("Sua carta %1").arg(i + 1));
        (*sua[i])->setCursor(Qt::PointingHandCursor);
        (*sua[i])->setPicture(Baralho[0]->picture());
    }

    auto botao = [this](const char *nome, int x, const QString &texto, const QString &dica, const QString &glifo) {
        auto *b = new QPushButton(texto, AreaCliente);
        b->setObjectName(QLatin1String(nome));
        b->setGeometry(x, 487, 73, 22);
        b->setToolTip(dica);
        // The caption keeps its ampersand, which gives the button its Alt shortcut; the accessible
        // name drops it, so that a screen reader does not meet the sign.
        b->setAccessibleName(semAtalho(texto));
        b->setFont(fontePadrao());
        // Black captions, greyed when the lock disables the button.
        QPalette pal = b->palette();
        // The colour is set for each group, because setting it without a group would apply to all
        // three and the disabled caption would lose its grey.
        pal.setColor(QPalette::Active, QPalette::ButtonText, Qt::black);
        pal.setColor(QPalette::Inactive, QPalette::ButtonText, Qt::black);
        pal.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(128, 128, 128));
        b->setPalette(pal);
        b->setIcon(imagens::iconeGlifo(glifo));
        b->setIconSize({16, 16});
        return b;
    };
    btnTruco = botao("btnTruco", 370, QStringLiteral("&Trucar"), QStringLiteral("Trucar, Seis, Nove, Doze !!"),
                     QStringLiteral("glifo_truco"));
    btnCorrer = botao("btnCorrer", 455, QStringLiteral("&Correr"), QStringLiteral("Correr está Rodada !"),
                      QStringLiteral("glifo_correr"));
    btnEncobre = botao("btnEncobre", 541, QStringLiteral("&Encobrir"), QStringLiteral("Encobrir a Carta!"),
                       QStringLiteral("glifo_encobre"));
    btnEncobre->setEnabled(false);

    Panel1 = new TPanel(AreaCliente, QStringLiteral("Panel1"), {246, 346, 121, 167}, Chanfro::Rebaixado, Chanfro::Elevado);
    Panel1->setAccessibleName(QStringLiteral("Você"));
    Panel2 = new TPanel(Panel1, QStringLiteral("Panel2"), {12, 4, 80, 122}, Chanfro::Nenhum, Chanfro::Espaco);
    Cara1 = new TImage(Panel2, QStringLiteral("Cara1"), {1, 1, 78, 120}, QStringLiteral("Seu retrato"));
    Cara1->setPicture(Perso[5]->picture());
    // The limits 1 and 8 are the portrait numbers MostraFoto accepts, one for each entry of Perso;
    // more portraits would need all three changed together.
    UDFoto = new TUpDown(Panel1, QStringLiteral("UDFoto"), {102, 4, 16, 121}, 1, 8, QStringLiteral("Escolher retrato"));
    Panel3 = new TPanel(Panel1, QStringLiteral("Panel3"), {3, 128, 116, 16}, Chanfro::Nenhum, Chanfro::Elevado);
    lblJogador1 = criaApelido(Panel3, QStringLiteral("lblJogador1"), {2, 1, 113, 13}, QStringLiteral("Seu apelido"));
    lblPontos1 = criaPontos(Panel1, QStringLiteral("Label7"), {5, 147}, QStringLiteral("lblPontos1"), {88, 145},
                            QStringLiteral("Seus pontos"));
    Label7 = Panel1->findChild<QLabel *>(QStringLiteral("Label7"));

    Chat1 = criaMemo(AreaCliente, QStringLiteral("Chat1"), {28, 386, 217, 127}, QStringLiteral("Suas mensagens"));
}

void TfrmPrincipal::criaMesa()
{
    tombCarta = new TImage(AreaCliente, QStringLiteral("tombCarta"), {140, 183, 71, 96}, QStringLiteral("Vira"));

    // Each pair of entries is one trick, its two cards 75 pixels apart. The next pair starts lower
    // and further right, at y = 211, 227 and 245, so a strip of the earlier cards, which are 96
    // high, stays in sight.
    const QPoint posicoes[] = {{295, 211}, {370, 211}, {306, 227}, {381, 227}, {320, 245}, {395, 245}};
    TImage **mesa[] = {&Carta1, &Carta2, &Carta3, &Carta4, &Carta5, &Carta6};
    // Created in order, so that each later trick lies over the earlier ones.
    const char *ordem[] = {"primeira", "segunda", "terceira", "quarta", "quinta", "sexta"};
    for (int i = 0; i < 6; ++i)
        *mesa[i] = new TImage(AreaCliente, QStringLiteral("Carta%1").arg(i + 1), {posicoes[i], QSize(71, 96)},
                              QStringLiteral("Mesa, %1 carta").arg(QLatin1String(ordem[i])));
    // The set-up hides these before anything lies on them. Hidden from the
    // start, the first paint skips them, and the set-up does not hide a card
    // the pointer rests on, which makes Qt ask the display where the pointer
    // is and wait for the answer behind the drawing of the whole window.
    for (TImage *c : {Carta3, Carta4, Carta5, Carta6})
        c->hide();

    const QFont negrito = fontePadrao(true);
    // The two captions are 13 high and start at y = 198, so they end at 211, exactly where the
    // first pair of cards begins.
    lblCarta1 = criaLabel(AreaCliente, QStringLiteral("lblCarta1"), QStringLiteral("Carta"), 296, 198, negrito,
                          Qt::AlignCenter, 67, 13, QStringLiteral("Quem jogou a primeira carta"));
    lblCarta2 = criaLabel(AreaCliente, QStringLiteral("lblCarta2"), QStringLiteral("Carta"), 371, 198, negrito,
                          Qt::AlignCenter, 67, 13, QStringLiteral("Quem jogou a segunda carta"));
    lblCarta1->hide();
    lblCarta2->hide();

    Panel7 = new TPanel(AreaCliente, QStringLiteral("Panel7"), {23, 70, 134, 89});
    Panel7->setAccessibleName(QStringLiteral("Partida Atual"));
    Panel8 = new TPanel(Panel7, QStringLiteral("Panel8"), {0, 0, 133, 17}, Chanfro::Elevado, Chanfro::Nenhum,
                        QStringLiteral("Partida Atual"));
    // These texts hold "ª", which takes two bytes in UTF-8, so they are read with fromUtf8;
    // QLatin1String would turn each into two wrong characters. The object names are plain ASCII
    // and can use it.
    const char *ordinais[] = {"1ª", "2ª", "3ª", "="};
    const QPoint posOrdinais[] = {{5, 18}, {5, 35}, {5, 53}, {7, 72}};
    QLabel **rotulos[] = {&Label3, &Label4, &Label5, &Label6};
    QLabel **resultados[] = {&lblRodada1, &lblRodada2, &lblRodada3, &lblResultado};
    const char *nomesResultados[] = {"lblRodada1", "lblRodada2", "lblRodada3", "lblResultado"};
    const char *descricoes[] = {"Resultado da 1ª rodada", "Resultado da 2ª rodada", "Resultado da 3ª rodada",
                                "Resultado da partida"};
    // The parallel arrays must keep the same order and length, as one index reads them all. For i
    // = 0, Label3 gets "1ª" at (5, 18) and lblRodada1 stands on the same row at x = 28.
    for (int i = 0; i < 4; ++i) {
        *rotulos[i] = criaLabel(Panel7, QStringLiteral("Label%1").arg(i + 3), QString::fromUtf8(ordinais[i]),
                                posOrdinais[i].x(), posOrdinais[i].y(), negrito, Qt::AlignCenter);
        pintaLabel(*rotulos[i], Marrom, Prata);
        *resultados[i] = criaLabel(Panel7, QLatin1String(nomesResultados[i]), QString(), 28, posOrdinais[i].y(),
                                   negrito, Qt::AlignCenter, 103, 13, QString::fromUtf8(descricoes[i]));
        pintaLabel(*resultados[i], Azul, Prata);
    }
    // The upright line at x = 24 parts the ordinals from the results, which start at 28; the other
    // three lie between the rows.
    Bevel3 = new TBevel(Panel7, QStringLiteral("Bevel3"), {24, 16, 2, 72});
    Bevel4 = new TBevel(Panel7, QStringLiteral("Bevel4"), {1, 32, 132, 2});
    Bevel5 = new TBevel(Panel7, QStringLiteral("Bevel5"), {0, 50, 132, 2});
    Bevel6 = new TBevel(Panel7, QStringLiteral("Bevel6"), {0, 68, 132, 2});

    Panel10 = new TPanel(AreaCliente, QStringLiteral("Panel10"), {621, 396, 85, 74}, Chanfro::Nenhum, Chanfro::Elevado);
    Panel10->setAccessibleName(QStringLiteral("Valor da partida"));
    lblEncobre = criaLabel(Panel10, QStringLiteral("lblEncobre"), QStringLiteral("Encobre"), 4, 3, negrito,
                           Qt::AlignCenter, 79, 13);
    Bevel1 = new TBevel(Panel10, QStringLiteral("Bevel1"), {2, 17, 80, 2});
    const char *nomes[] = {"lblTruco", "lblSeis", "lblNove", "lblDoze"};
    const char *textos[] = {"Truco", "Seis", "Nove", "Doze"};
    const QPoint pos[] = {{1, 20}, {2, 33}, {2, 46}, {2, 57}};
    // The names, texts, positions and addresses are matched by index, so a new stake needs an
    // entry in each array and a higher loop limit.
    QLabel **apostas[] = {&lblTruco, &lblSeis, &lblNove, &lblDoze};
    for (int i = 0; i < 4; ++i)
        *apostas[i] = criaLabel(Panel10, QLatin1String(nomes[i]), QLatin1String(textos[i]), pos[i].x(), pos[i].y(),
                                negrito, Qt::AlignCenter, 81, 13);

    Image2 = new TImage(AreaCliente, QStringLiteral("Image2"), {578, 244, 191, 41}, QStringLiteral("Créditos: by [KoRVaX]"));
    Image2->setPicture(imagens::carrega(QStringLiteral("credito")));
}

void TfrmPrincipal::criaOcultos()
{
    // These images are stores of pictures: they are hidden at once, and other controls copy what
    // picture() gives. Their position at the origin therefore does not matter.
    auto oculto = [this](const QString &nome, const QString &imagem, QSize tamanho, const QString &descricao) {
        auto *i = new TImage(AreaCliente, nome, {QPoint(0, 0), tamanho}, descricao);
        i->setPicture(imagens::carrega(imagem));
        i->hide();
        return i;
    };
    // Numbers in names and resources start at 1 and the array at 0, so portrait 6 is Perso[5].
    for (int n = 1; n <= 8; ++n)
        Perso[n - 1] = oculto(QStringLiteral("Perso%1").arg(n), QStringLiteral("perso%1").arg(n), {78, 120},
                              QStringLiteral("Retrato %1").arg(n));
    for (int n = 1; n <= 4; ++n)
        Baralho[n - 1] = oculto(QStringLiteral("Baralho%1").arg(n), QStringLiteral("baralho%1").arg(n), {71, 96},
                                QStringLiteral("Verso de baralho %1").arg(n));

    // The lists below are read by position elsewhere, so the order of the names is part of their
    // meaning; a new picture should go at the end.
    imFerramentas.nome = QStringLiteral("imFerramentas");
    for (const char *n : {"ferramenta0", "ferramenta1", "ferramenta2", "ferramenta3", "ferramenta4"})
        imFerramentas.imagens.append(imagens::carrega(QLatin1String(n)));
    imAnima.nome = QStringLiteral("imAnima");
    // The pairs run lit then unlit, in the order red, green, yellow. FormCreate takes yellow from
    // 4 and 5 and green from 2 and 3, although its fields put yellow second.
    for (const char *n : {"led_vermelho_aceso", "led_vermelho_apagado", "led_verde_aceso", "led_verde_apagado",
                          "led_amarelo_aceso", "led_amarelo_apagado"})
        imAnima.imagens.append(imagens::carrega(QLatin1String(n)));

    // Unlike the images above, these are made without a picture; FormCreate gives them theirs from
    // imAnima.
    auto led = [this](const char *nome, const char *descricao) {
        auto *i = new TImage(AreaCliente, QLatin1String(nome), {0, 0, 16, 16}, QString::fromUtf8(descricao));
        i->hide();
        return i;
    };
    imLed1On = led("imLed1On", "LED vermelho aceso");
    imLed1Off = led("imLed1Off", "LED vermelho apagado");
    ImLed2on = led("ImLed2on", "LED amarelo aceso");
    imLed2off = led("imLed2off", "LED amarelo apagado");
    imLed3on = led("imLed3on", "LED verde aceso");
    imLed3off = led("imLed3off", "LED verde apagado");
}

void TfrmPrincipal::posicionaFaixas()
{
    const int largura = AreaCliente->width();
    CoolBar1->setGeometry(0, 0, largura, AlturaFaixa);
    Panel9->setGeometry(0, AlturaFaixa, largura, AlturaPainel9);
    // The bar is measured from the bottom edge: in an area 600 high it starts at y = 581. The rest
    // of the board keeps its fixed coordinates, whatever the size.
    SB->setGeometry(0, AreaCliente->height() - AlturaSB, largura, AlturaSB);
}

bool TfrmPrincipal::eventFilter(QObject *objeto, QEvent *e)
{
    // The event is not consumed here: it goes on to the base class, and the area still handles its
    // own resize.
    if (objeto == AreaCliente && e->type() == QEvent::Resize)
        posicionaFaixas();
    if (objeto == txtChat && e->type() == QEvent::KeyPress) {
        auto *tecla = static_cast<QKeyEvent *>(e);
        // Key_Return is the main key and Key_Enter the one on the keypad; both are passed on as
        // character 13. The handler's result becomes the filter's: true keeps the key from the
        // field, false lets the field treat it as usual.
        if (tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter)
            return txtChatKeyPress(QChar(13));
    }
    return QMainWindow::eventFilter(objeto, e);
}

void TfrmPrincipal::ligaSinais()
{
    connect(Fechar1, &QAction::triggered, this, &TfrmPrincipal::Fechar1Click);
    connect(tmAnima, &QTimer::timeout, this, &TfrmPrincipal::tmAnimaTimer);
    connect(tmAnima2, &QTimer::timeout, this, &TfrmPrincipal::tmAnima2Timer);
    // QAction ticks itself before triggered(); the handler owns the tick, from the session's role.
    connect(Servidor1, &QAction::triggered, this, [this] {
        Servidor1->setChecked(papelServidor());
        Servidor1Click();
    });
    connect(btnConectar, &QToolButton::clicked, this, &TfrmPrincipal::btnConectarClick);
    connect(Conectar1, &QAction::triggered, this, &TfrmPrincipal::btnConectarClick);
    connect(btnDesconectar, &QToolButton::clicked, this, &TfrmPrincipal::btnDesconectarClick);
    connect(Desconectar1, &QAction::triggered, this, &TfrmPrincipal::btnDesconectarClick);
    connect(Computador1, &QAction::triggered, this, &TfrmPrincipal::Computador1Click);
    connect(UDFoto, &TUpDown::Click, this, [this] { protegido(this, [this] { UDFotoClick(); }); });
    connect(Preferencia, &QAction::triggered, this, &TfrmPrincipal::PreferenciaClick);
    connect(ComoJogar1, &QAction::triggered, this, &TfrmPrincipal::ComoJogar1Click);
    connect(Sobre1, &QAction::triggered, this, &TfrmPrincipal::Sobre1Click);
    connect(btnMusica, &QToolButton::clicked, this, [this] { protegido(this, [this] { btnMusicaClick(); }); });
    ligaSinaisRede();
    ligaAnuncio();
    ligaSinaisJogo();
    ligaTeclado();
    ligaLeitor();
    ligaChatFalado();
}

void TfrmPrincipal::FormCreate()
{
    FSessao->conexao().defineIdentificado(false);
    btnDesconectar->setEnabled(false);
    SB->setTexto(1, QStringLiteral("Cliente"));
    FAleatorio.seed(quint32(QDateTime::currentMSecsSinceEpoch()));
    imLed1On->setPicture(imAnima.imagem(0));
    imLed1Off->setPicture(imAnima.imagem(1));
    ImLed2on->setPicture(imAnima.imagem(4));
    imLed2off->setPicture(imAnima.imagem(5));
    imLed3on->setPicture(imAnima.imagem(2));
    imLed3off->setPicture(imAnima.imagem(3));
    for (int n = 1; n <= 12; ++n) {
        const TImage *apagado = n <= 3 ? imLed1Off : n <= 7 ? imLed2off : imLed3off;
        Led[n - 1]->setPicture(apagado->picture());
        LedD[n - 1]->setPicture(apagado->picture());
    }
    FLed.fase = 1;
    FLed.passo = 0;
}

bool TfrmPrincipal::event(QEvent *e)
{
    // The base class handles the event first, and its result is returned unchanged, so the work
    // below only adds to the normal activation.
    const bool r = QMainWindow::event(e);
    if (e->type() == QEvent::WindowActivate && !FAtivado) {
        // The event comes each time the window gains the focus, but FormActivate must run once.
        // The flag is set before the call because an error box shown by protegido takes the
        // activation away and gives it back when closed, which would otherwise run FormActivate
        // again.
        FAtivado = true;
        protegido(this, [this] { FormActivate(); });
    }
    return r;
}

void TfrmPrincipal::closeEvent(QCloseEvent *e)
{
    // The peer resets at once rather than waiting for us.
    FSessao->encerra();
    FormClose();
    e->accept();
    emit fechada();
}

void TfrmPrincipal::FormClose()
{
    FIni.reset();
    MP->Close();
}

void TfrmPrincipal::Fechar1Click()
{
    FSessao->encerra();
    fechaServidor();
    fechaCliente();
    close();
}

void TfrmPrincipal::MostraFoto(quint32 numero, qint32 quem)
{
    // The check protects the index below: with an unsigned 0, numero - 1 would wrap to 4294967295.
    // A number outside 1 to 8 leaves the portrait as it was.
    if (numero < 1 || numero > 8)
        return;
    const QPixmap &retrato = Perso[numero - 1]->picture();
    // 1 is the player's own side and 2 the opponent's; another value changes nothing. With numero
    // = 6 and quem = 1 the own panel shows Perso[5], the same portrait it starts with.
    if (quem == 1)
        Cara1->setPicture(retrato);
    else if (quem == 2)
        Cara2->setPicture(retrato);
}
