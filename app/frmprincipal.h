#pragma once
// The game board: a view over its session (net/sessao.h), which speaks to the
// peer and keeps the match (game/partida.h); the board draws what the session
// tells and hands it the user's moves. Its members are defined in one file per
// concern: layout and life cycle (app/), cards and turn lock (game/),
// connection and chat (net/), decorations and media (media/).

#include "app/ambiente.h"
#include "app/historico.h"
#include "app/preferencias.h"
#include "game/momentos.h"
#include "game/partida.h"
#include "media/temporizador.h"
#include "net/sessao.h"

#include <QAction>
#include <QHash>
#include <QMainWindow>
#include <QPixmap>
#include <QPointer>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QTcpSocket>
#include <array>
#include <deque>
#include <functional>
#include <memory>

class QKeyEvent;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QToolButton;
class TBevel;
class TCadeado;
class TFileListBox;
class TImage;
class TLocutor;
class TIniFile;
class TMediaPlayer;
class TPanel;
class TStatusBar;
class Anuncio;
class TUpDown;
class TfrmComoJogar;
class TfrmConfigura;
class TfrmCorta;
class TfrmSobre;
class TfrmTruco;
class TCartaz;

// A list of same-sized images, addressed by index.
struct TImageList
{
    QString nome;
    QList<QPixmap> imagens;
    QPixmap imagem(int indice) const { return imagens.value(indice); }
};

class TfrmPrincipal : public QMainWindow, private TJogadorSessao
{
    Q_OBJECT
    friend struct EspiaPrincipal;

public:
    static inline const QString Titulo = QStringLiteral("Vortexa91 - by [KoRVaX] ( Versão 0.01a )");
    static constexpr int LarguraLayout = 800;
    static constexpr int AlturaLayout = 534;

    explicit TfrmPrincipal(const Ambiente &ambiente);
    ~TfrmPrincipal() override;

    // Dialogs of this copy, created after the window (start-up order).
    void setDialogos(TfrmComoJogar *comoJogar, TfrmConfigura *configura, TfrmSobre *sobre,
                     TfrmCorta *corta, TfrmTruco *truco);
    // Shows the window maximized, or centred at its layout size where the
    // window manager does not maximize it.
    void mostraMaximizada();

    // Life cycle (app/)
    void FormCreate();
    void FormActivate();
    void FormClose();
    void Fechar1Click();
    void MostraFoto(quint32 numero, qint32 quem);

    // Cards and turn lock (game/)
    void CarregaCartas();
    QString AchaMaior(const QString &rank) const;
    int LocalizaCarta(const QString &nome, bool exato) const;
    void AtribuiManilhas();
    void TravaJogo(bool trava);
    void LedTruco();

    // Dealing and the cut (game/)
    void btnNovoJogoClick();
    void SorteaCartas();

    // Playing cards and tricks (game/)
    void suaCarta1Click();
    void suaCarta2Click();
    void suaCarta3Click();
    void opCarta1Click();
    void opCarta2Click();
    void opCarta3Click();
    void JogaCarta(const QString &carta, const QString &jogador, bool proprio);
    void EncobreCarta(const QString &jogador, bool proprio);
    void btnEncobreClick();
    // What the trick just put down did, as the session counted it.
    void CalcPosicao(int rodada, const TPartida::Posicao &p);

    // Scoring and the raise ladder (game/)
    void CalculaCampeao();
    void btnTrucoClick();
    void btnCorrerClick();

    // Connection (net/)
    void Servidor1Click();
    void btnConectarClick();
    void btnDesconectarClick();
    // A game against the computer: this copy serves on the loopback only.
    // At the level last chosen (Médio until one is).
    void Computador1Click();
    // A level of the submenu: remembered in the settings, then played against.
    void NivelComputadorClick(int nivel);
    void ClientConnecting();
    void ClientConnect();
    void ClientError(QAbstractSocket::SocketError erro);
    void ClientDisconnect();
    void ServidorListen();
    void ServidorClientConnect(QTcpSocket *socket);
    void ServidorClientError(QTcpSocket *socket, QAbstractSocket::SocketError erro);
    void ServidorClientDisconnect(QTcpSocket *socket);
    void ClientRead();
    void ServidorClientRead(QTcpSocket *socket);
    void EnviaComando(const QString &texto);
    bool txtChatKeyPress(QChar tecla);
    // Copies the one address a friend should dial.
    void CopiarEndereco1Click();

    // Decorations, portraits and music (media/)
    void tmAnimaTimer();
    void tmAnima2Timer();
    void UDFotoClick();
    void btnMusicaClick();

    // Auxiliary dialogs (dialogs/)
    void PreferenciaClick();
    // The Preferences dialog's values: what the board uses now, and the music files.
    Preferencias preferencias() const;
    QStringList musicasDisponiveis() const;
    // A peer is identified: new settings would clear its game.
    bool partidaEmAndamento() const { return FSessao->identificado(); }
    // Writes the edited values and runs the set-up again; false before the first set-up.
    bool aplicaPreferencias(const Preferencias &p);
    void ComoJogar1Click();
    void Sobre1Click();

    // Controls, named as on the board.
    QWidget *AreaCliente;
    QMenu *Arquivo1, *Opes1, *Ajuda1;
    QAction *Conectar1, *Desconectar1, *Servidor1, *Computador1, *CopiarEndereco1, *N1, *Fechar1, *Preferencia, *ComoJogar1, *N2, *Sobre1;
    TPanel *CoolBar1;
    QWidget *ToolBar1;
    QToolButton *btnConectar, *btnDesconectar, *btnNovoJogo, *btnMusica;
    TPanel *Panel9;
    QLabel *Label9, *Label10;
    QLineEdit *txtServidor, *txtChat;
    QLabel *Label1;
    TImage *opCarta1, *opCarta2, *opCarta3;
    TPanel *Panel4, *Panel5, *Panel6;
    TImage *Cara2;
    QLabel *lblJogador2, *Label8, *lblPontos2;
    QPlainTextEdit *Chat2;
    TCadeado *lblProtecao;   // what protects the connection, under the opponent's chat
    QLabel *Label2;
    TImage *suaCarta1, *suaCarta2, *suaCarta3;
    QPushButton *btnTruco, *btnCorrer, *btnEncobre;
    TPanel *Panel1, *Panel2, *Panel3;
    TImage *Cara1;
    TUpDown *UDFoto;
    QLabel *lblJogador1, *Label7, *lblPontos1;
    QPlainTextEdit *Chat1;
    TImage *tombCarta, *Carta1, *Carta2, *Carta3, *Carta4, *Carta5, *Carta6;
    QLabel *lblCarta1, *lblCarta2;
    TPanel *Panel7, *Panel8;
    QLabel *Label3, *Label4, *Label5, *Label6;
    QLabel *lblRodada1, *lblRodada2, *lblRodada3, *lblResultado;
    TBevel *Bevel3, *Bevel4, *Bevel5, *Bevel6;
    TPanel *Panel10;
    QLabel *lblEncobre;
    TBevel *Bevel1;
    QLabel *lblTruco, *lblSeis, *lblNove, *lblDoze;
    TImage *Image2;
    std::array<TImage *, 12> Led{}, LedD{};
    TStatusBar *SB;
    std::array<TImage *, 8> Perso{};
    std::array<TImage *, 4> Baralho{};
    TImage *imLed1On, *imLed1Off, *ImLed2on, *imLed2off, *imLed3on, *imLed3off;
    TImageList imFerramentas, imAnima;
    TTimer *tmAnima, *tmAnima2;
    TMediaPlayer *MP;
    TFileListBox *MidList;
    QTcpSocket *Client;
    QTcpServer *Servidor;

    TfrmComoJogar *frmComoJogar = nullptr;
    TfrmConfigura *frmConfigura = nullptr;
    TfrmSobre *frmSobre = nullptr;
    TfrmCorta *frmCorta = nullptr;
    TfrmTruco *frmTruco = nullptr;
    TLocutor *Locutor = nullptr;   // speaks the table's moments to screen readers
    THistorico *Historico = nullptr;   // the moments' lines in Chat2
    TCartaz *Cartaz = nullptr;          // the match won, over the table

signals:
    void fechada();

protected:
    bool event(QEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
    void changeEvent(QEvent *e) override;
    bool eventFilter(QObject *objeto, QEvent *e) override;
    bool focusNextPrevChild(bool proximo) override;

private:
    void criaControles();
    void criaMenu();
    void criaFaixas();
    void criaLadoAdversario();
    void criaLadoProprio();
    void criaMesa();
    void criaOcultos();
    void ligaSinais();
    void posicionaFaixas();
    QSize tamanhoLayout() const;

    // Game helpers (game/)
    void ligaSinaisJogo();
    void ligaTeclado();
    void ligaLeitor();
    bool teclaDaMesa(const QKeyEvent *tecla);
    void comecaMao();
    void zeraFlagsDaMao();
    // The scores of the match on their captions.
    void mostraPlacar();
    TPartida &partida() const { return FSessao->partida(); }
    void recolheCartas();
    void mostraCarta(TImage *imagem, const QString &carta);
    QPixmap leFigura(const QString &carta) const;
    // Dealer: every face is loaded before a hand starts, so that none fails
    // once the cut is asked for or the deal is under way.
    void carregaFiguras();
    void mostraMaoPropria();
    TImage *slotMesa(int rodada, int jogada) const;
    QLabel *linhaRodada(int rodada) const;
    QString legenda(regras::Lado lado) const;
    void jogaPropria(int slot);
    void jogaOponente(int slot, bool encoberta);
    void clicaOponente(int slot);
    void mostraJaSeAlheia(bool proprio);
    // What the session tells, drawn.
    void identificou(bool retomando) override { passosIdentificacao(retomando); }
    void apelidoDoPeer() override { recebeApelido(); }
    void retratoDoPeer(quint32 numero) override { MostraFoto(numero, 2); }
    void chatDoPeer(const QString &carga) override { recebeChat(carga); }
    void antesDoComando() override { mostraChatPendente(); }
    void maoChegou() override;
    void maoRecebida() override { recebeTombo(); }
    bool podeCortar() override;
    void cortePedido() override { recebeCortaBaralho(); }
    void corteLiberado() override { TravaJogo(false); }
    void antesDeDistribuir(bool corteDoPeer) override;
    void distribuiu(bool corteDoPeer) override;
    void placarZerado() override { recebeZeraPlacar(); }
    void cartaDoPeer(int slot, bool encoberta) override { jogaOponente(slot, encoberta); }
    void suaVez() override { recebeSuaVez(); }
    bool podeResponder() override;
    void apostaRecebida(regras::Nivel n, bool sobreANossa) override { recebeAposta(n, sobreANossa); }
    void aceiteRecebido(regras::Nivel n, bool devolveVez) override { recebeAceite(n, devolveVez); }
    void correuPeer() override { recebeCorreu(); }
    void recebeZeraPlacar();
    void recebeCortaBaralho();
    void recebeTombo();
    void recebeSuaVez();
    void recebeAposta(regras::Nivel n, bool sobreANossa);
    void recebeAceite(regras::Nivel n, bool devolveVez);
    void recebeCorreu();
    void fechaDialogosDoJogo();

    // The moments of the match (game/)
    void criaMomentos();
    void limpaMesa();
    momentos::Nomes nomesDosMomentos() const;
    void anotaMomento(const QString &linha, THistorico::Estilo estilo);
    void anotaFimDaMao(const TPartida::Pontuacao &p);
    void anotaMaoDeOnze();

    // Connection and protocol helpers (net/)
    void ligaSinaisRede();
    void ligaChatFalado();   // once the announcer exists
    void ligaAnuncio();
    void anunciaServidor();
    void fechaServidor();
    // `local`: for the robot, on 127.0.0.1 at any free port.
    void conecta(bool local);
    bool escutaServidor(bool local);
    void fechaCliente();
    bool papelServidor() const;
    regras::Lado proximoCorte() const;   // who cuts the next hand, when this copy can tell
    void resetaMesa(const QString &estado);
    void silenciaSockets();
    void anulaConexao();
    // A dropped match kept for the peer (net/).
    void ligaRetomada();
    void mostraEspera();
    void mantida(bool jaEsperava);
    // Panel 2's prompts, kept here so that a rejoin shows the one of before the drop.
    void aviso(const QString &texto);
    // What protects this connection, from its state: the mark on the board and in the title.
    void mostraProtecao();
    // The match ended over a forged message.
    void linhaViolada(const QString &mensagem);
    // A rejoin with a code the players have not compared: in the memo and said.
    void codigoNovo(const QString &codigo);
    void maoSemProva(const QString &mensagem);
    void retomou();
    // A match kept in its file, offered when the board starts, and drawn as it was.
    void retomaGravada();
    void redesenhaPartida();
    void redesenhaMesa();
    void recusaConexao();
    void desisteDaEspera();
    // The connection's slices: chat gathered and shown, failures told.
    void falhou(const QString &mensagem) override;
    void antesDeEvento() override;
    void depoisDeComando() override;
    void fimDeFatia() override;
    void mostraChatPendente();
    void passosIdentificacao(bool retomando);
    void recebeApelido();
    void recebeChat(const QString &carga);
    void mostraErroDoPeer(const QString &mensagem);

    // Decorations and music helpers (media/)
    void pintaColuna(const std::array<TImage *, 12> &coluna);
    bool iniciaMusica();
    void iniciaMusicaDoPreparo();
    void ligaSom(bool som);

    Ambiente FAmbiente;
    bool FAtivado = false;
    bool FGravadaOferecida = false;   // the kept match is offered once
    QRandomGenerator FAleatorio;               // deals and the random music choice
    // The peer, the match, and everything said between them.
    TSessao *FSessao = nullptr;
    std::unique_ptr<TIniFile> FIni;
    struct Ajustes
    {
        qint32 baralho = 1;
        QString musica;
        QString pastaMusicas;
        QString pastaPrograma;
        bool som = true;
        bool abrePorta = true;                 // ask the home router for the port
        bool soProtegido = false;              // refuse a peer that does not seal and deal fairly
    } FAjustes;
    std::array<QPixmap, cartas::TotalCartas + 1> FFiguras;   // dealer: the faces loaded at "Novo Jogo"
    struct Leds
    {
        qint32 fase = 1;
        qint32 passo = 0;
    } FLed;
    struct Aviso
    {
        QString atual;                         // panel 2's prompt
        QString antesDaQueda;                  // shown again on the rejoin
    } FAviso;
    bool FCaixaDoPeer = false;                // an error box raised by the peer's input is open
    struct Chat
    {
        QStringList pendente;                  // handled in this slice, shown at once
        int dito = 0;                          // lines waiting in the next announcement
        qint64 naoDito = 0;                    // and those beyond it, said as a count
    } FChat;
    QPointer<QObject> FRobo;                   // the computer opponent, while it plays
    class TModais *FModais = nullptr;          // the open dialogs let the board be reached while the connection is lost
    QMenu *Niveis1 = nullptr;                  // Computador1's submenu: Facil1, Medio1, Dificil1
    void montaNiveisComputador();
    // The peer is the robot this copy started: no one can compare a code with it.
    bool contraComputadorLocal() const;
};
