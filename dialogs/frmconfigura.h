#pragma once
// Preferences: nickname, portrait, card back and music. Every value comes
// from the board when the dialog opens and goes to the settings file when it
// is saved; the board's set-up then applies them.

#include "app/dialogo.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TImage;
class TUpDown;
class TfrmPrincipal;

class TfrmConfigura : public TDialogo
{
    Q_OBJECT
public:
    static constexpr int TamanhoApelido = 12;
    static inline const QString ApelidoInvalido = QStringLiteral("Apelido Inválido !! Digite um novo Apelido");
    static inline const QString TextoSoProtegido = QStringLiteral("Jogar só protegido com cópias deste programa");
    static inline const QString PartidaEmAndamento =
        QStringLiteral("Partida em Andamento !! Desconecte para Salvar as Preferências");

    explicit TfrmConfigura(TfrmPrincipal *principal);

    void FormActivate();
    void UDFotoClick();
    void UDBaralhoClick();
    void btnOKClick();
    void btnCancelarClick();

    QLabel *Label1;
    QLineEdit *txtApelido;
    QLabel *Label2;
    QComboBox *cbMusica;
    QCheckBox *chkAbrePorta;   // ask the home router for the server's port
    QCheckBox *chkSoProtegido;   // refuse a peer that does not seal the line and deal fairly
    QGroupBox *GroupBox1;
    QFrame *Panel2;
    TImage *Personagem;
    TUpDown *UDFoto;
    QGroupBox *GroupBox2;
    QFrame *Panel1;
    TImage *Baralho;
    TUpDown *UDBaralho;
    QPushButton *btnOK;
    QPushButton *btnCancelar;

protected:
    void showEvent(QShowEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    bool eventFilter(QObject *objeto, QEvent *e) override;

private:
    void salva();

    TfrmPrincipal *FPrincipal;
};
