// Two copies in one process over 127.0.0.1: roles, connection states,
// identification, portraits, nicknames, chat, disconnects from either side.
#include "apoio/caixas.h"
#include "apoio/espia.h"
#include "apoio/pasta.h"
#include "apoio/rede.h"
#include "app/locutor.h"
#include "app/programa.h"

#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTextBlock>
#include <QToolButton>

namespace {
// Has to run before the Programa using that folder is created, as cria does. The QFile closes, and
// so flushes, when it goes out of scope.
void escreveIni(PastaTeste &p, const QByteArray &conteudo)
{
    QFile f(p.caminho(QStringLiteral("Truco.ini")));
    f.open(QIODevice::WriteOnly);
    f.write(conteudo);
}

// What the window shows of its connection state. The tests fill it by position: the text, then
// Connect, Disconnect, server role, preferences and new game.
struct Estado
{
    QString painel0;
    bool conectar, desconectar, servidor1, preferencia, novoJogo;
};

Estado estado(TfrmPrincipal *f)
{
    return {f->SB->texto(0), f->btnConectar->isEnabled(), f->btnDesconectar->isEnabled(),
            f->Servidor1->isEnabled(), f->Preferencia->isEnabled(), f->btnNovoJogo->isEnabled()};
}

// A failed QCOMPARE returns from this helper only. The test is marked as failed but its next lines
// still run, so nothing after a call may rely on the state having matched.
void confere(TfrmPrincipal *f, const Estado &e)
{
    const Estado a = estado(f);
    QCOMPARE(a.painel0, e.painel0);
    QCOMPARE(a.conectar, e.conectar);
    QCOMPARE(a.desconectar, e.desconectar);
    QCOMPARE(a.servidor1, e.servidor1);
    QCOMPARE(a.preferencia, e.preferencia);
    QCOMPARE(a.novoJogo, e.novoJogo);
}

// Goes through the text box and the Return key, so the program's own key handling does the
// sending, not a direct call.
void digita(TfrmPrincipal *f, const QString &texto)
{
    f->txtChat->setText(texto);
    QTest::keyClick(f->txtChat, Qt::Key_Return);
}
} // namespace

class TstRede : public QObject
{
    Q_OBJECT

    std::unique_ptr<PastaTeste> pastaS, pastaC;
    // The raw pointers s and c come from these two objects, so they may be used only from cria
    // until cleanup.
    std::unique_ptr<Programa> progS, progC;
    TfrmPrincipal *s = nullptr, *c = nullptr;
    std::unique_ptr<FechaCaixas> caixas;

    // Each copy gets its own folder, so their settings do not mix. The ini files are written
    // before the programs are created, and an empty one is not written at all. Port 0 lets the
    // system choose a free port, which must then be read from the listening server.
    void cria(const QByteArray &iniS = {}, const QByteArray &iniC = {}, quint16 porta = 0)
    {
        pastaS = std::make_unique<PastaTeste>();
        pastaC = std::make_unique<PastaTeste>();
        if (!iniS.isEmpty())
            escreveIni(*pastaS, iniS);
        if (!iniC.isEmpty())
            escreveIni(*pastaC, iniC);
        progS = std::make_unique<Programa>(pastaS->ambiente(porta));
        progC = std::make_unique<Programa>(pastaC->ambiente(porta));
        s = progS->frmPrincipal;
        c = progC->frmPrincipal;
        s->FormActivate();
        c->FormActivate();
    }

private slots:
    void init() { caixas = std::make_unique<FechaCaixas>(); }
    // Runs after every test, also after a failed one. The programs go before the folders their
    // environments were made from, and caixas goes last, so that it outlives both windows.
    void cleanup()
    {
        progC.reset();
        progS.reset();
        pastaC.reset();
        pastaS.reset();
        caixas.reset();
    }

    // The one test on the program's own port; every other one listens where
    // the system says. The suite never holds 8000 twice at once (RESOURCE_LOCK).
    void identificacaoNaPorta8000()
    {
        const quint16 porta = ambienteDoPrograma().porta;
        QCOMPARE(porta, quint16(8000));
        // The ini text is in one-byte characters, with ç as 0xE7. The literal is split there
        // because the a that follows is also a hexadecimal digit and would be drawn into the
        // escape.
        cria("[Truco]\r\nPersonagem=3\r\nApelido=Servo\r\n", "[Truco]\r\nPersonagem=7\r\nApelido=Cli\xE7" "a\r\n", porta);
        tornaServidor(s);
        s->btnConectar->click();
        // Another program may hold the fixed port. Only that error skips the test; any other
        // failure to listen goes on to fail below.
        if (!s->Servidor->isListening() && s->Servidor->serverError() == QAbstractSocket::AddressInUseError)
            QSKIP("port 8000 is held by a program outside the suite");
        QVERIFY(conectaCliente(s, c));
        QCOMPARE(s->Servidor->serverPort(), quint16(8000));
        // The two sides differ only in the last flag: once connected, the server alone can start a
        // new game.
        confere(s, {QStringLiteral("Conectado... Ok!"), false, true, false, false, true});
        confere(c, {QStringLiteral("Conectado... Ok!"), false, true, false, false, false});
        QTRY_COMPARE(s->lblJogador2->text(), QStringLiteral("Cliça"));
        QTRY_COMPARE(c->lblJogador2->text(), QStringLiteral("Servo"));
        QCOMPARE(s->lblJogador1->text(), QStringLiteral("Servo"));
        // Personagem counts from 1 and Perso from 0, so 7 in the client's file is Perso[6] at the
        // server and 3 is Perso[2] at the client. Comparing images compares pixels.
        QTRY_COMPARE(s->Cara2->picture().toImage(), s->Perso[6]->picture().toImage());
        QTRY_COMPARE(c->Cara2->picture().toImage(), c->Perso[2]->picture().toImage());
        QCOMPARE(s->SB->texto(1), QStringLiteral("Servidor"));
        QCOMPARE(c->SB->texto(1), QStringLiteral("Cliente"));
        QVERIFY(caixas->textos.isEmpty());
    }

    void apelidosIguaisGanhamSublinhado()
    {
        // Without ini files both sides have the nickname Jogador1. Each shows the other with an
        // underscore added and leaves its own name alone.
        cria();
        QVERIFY(conecta(s, c));
        QTRY_COMPARE(s->lblJogador2->text(), QStringLiteral("Jogador1_"));
        QTRY_COMPARE(c->lblJogador2->text(), QStringLiteral("Jogador1_"));
        QCOMPARE(s->lblJogador1->text(), QStringLiteral("Jogador1"));
        // The stored name must carry the underscore too, not just the label.
        EspiaPrincipal e{*s};
        QCOMPARE(e.apelidoOponente(), QStringLiteral("Jogador1_"));
    }

    void chatNosDoisSentidos()
    {
        cria();
        QVERIFY(conecta(s, c));
        digita(s, QStringLiteral("oi"));
        QCOMPARE(s->Chat1->toPlainText(), QStringLiteral("> oi"));
        QVERIFY(s->txtChat->text().isEmpty());
        // The two directions differ: the server's line arrives bare, while the client's arrives
        // with the "> " that its own echo shows.
        QTRY_COMPARE(c->Chat2->toPlainText(), QStringLiteral("oi"));

        // Outer blanks are part of the message. The two typed ones follow the blank of the "> "
        // prefix, which makes three.
        digita(c, QStringLiteral("  tudo bem?  "));
        QCOMPARE(c->Chat1->toPlainText(), QStringLiteral(">   tudo bem?  "));
        QTRY_COMPARE(s->Chat2->toPlainText(), QStringLiteral(">   tudo bem?  "));

        // A chat line that reads like a command is only chat.
        digita(c, QStringLiteral("Correu;"));
        QTRY_COMPARE(s->Chat2->toPlainText(), QStringLiteral(">   tudo bem?  \n> Correu;"));

        // Blanks only: nothing happens, the text stays in the box.
        digita(s, QStringLiteral("   "));
        QCOMPARE(s->Chat1->toPlainText(), QStringLiteral("> oi"));
        QCOMPARE(s->txtChat->text(), QStringLiteral("   "));
    }

    void chatSemConexaoSoEcoa()
    {
        // With no connection the line is still echoed and the box emptied, and no message box
        // appears.
        cria();
        digita(c, QStringLiteral("alguém?"));
        QCOMPARE(c->Chat1->toPlainText(), QStringLiteral("> alguém?"));
        QVERIFY(c->txtChat->text().isEmpty());
        QVERIFY(caixas->textos.isEmpty());
    }

    void clienteDesconecta()
    {
        cria();
        QVERIFY(conecta(s, c));
        digita(s, QStringLiteral("antes"));
        QTRY_COMPARE(c->Chat2->toPlainText(), QStringLiteral("antes"));
        EspiaPrincipal{*s}.definePontos(true, 7);
        c->Desconectar1->trigger();
        confere(c, {QStringLiteral("Desconectado..."), true, false, true, true, false});
        QTRY_COMPARE(s->SB->texto(0), QStringLiteral("Aguardando Conexão..."));
        confere(s, {QStringLiteral("Aguardando Conexão..."), true, false, true, true, false});
        QCOMPARE(s->lblPontos1->text(), QStringLiteral("00"));
        QVERIFY(s->Servidor->isListening());
        QVERIFY(!s->tombCarta->temPicture());
        QCOMPARE(s->suaCarta1->picture().toImage(), s->opCarta1->picture().toImage());
        // Chat memos and nicknames keep what they show.
        QCOMPARE(c->Chat2->toPlainText(), QStringLiteral("antes"));
        QCOMPARE(c->lblJogador2->text(), QStringLiteral("Jogador1_"));

        // A new client is identified afresh at once.
        c->btnConectar->click();
        QTRY_COMPARE(s->SB->texto(0), QStringLiteral("Conectado... Ok!"));
        QTRY_COMPARE(c->SB->texto(0), QStringLiteral("Conectado... Ok!"));
    }

    void servidorDesconecta()
    {
        cria();
        QVERIFY(conecta(s, c));
        EspiaPrincipal{*c}.definePontos(false, 5);
        s->btnDesconectar->click();
        confere(s, {QStringLiteral("Desconectado..."), true, false, true, true, false});
        QVERIFY(!s->Servidor->isListening());
        QTRY_COMPARE(c->SB->texto(0), QStringLiteral("Desconectado..."));
        confere(c, {QStringLiteral("Desconectado..."), true, false, true, true, false});
        QCOMPARE(c->lblPontos2->text(), QStringLiteral("00"));
        QVERIFY(caixas->textos.isEmpty());
    }

    void estadosIntermediarios()
    {
        cria();
        tornaServidor(s);
        s->btnConectar->click();
        // The port was picked by the system when listening began, so it can be passed to the
        // client only after the server's click.
        apontaPara(c, s->Servidor->serverPort());
        confere(s, {QStringLiteral("Aguardando Conexão..."), false, true, false, true, false});
        // Connect again while listening changes nothing.
        s->Conectar1->trigger();
        QVERIFY(s->Servidor->isListening());
        c->btnConectar->click();
        // Can be checked directly after the click, because the connection is completed later, in
        // the event loop.
        QCOMPARE(c->SB->texto(0), QStringLiteral("Conectando 127.0.0.1"));
        confere(c, {QStringLiteral("Conectando 127.0.0.1"), false, true, false, true, false});
        QTRY_COMPARE(c->SB->texto(0), QStringLiteral("Conectado... Ok!"));
        // F2 while connected: nothing changes.
        c->Conectar1->trigger();
        QCOMPARE(c->SB->texto(0), QStringLiteral("Conectado... Ok!"));
        QCOMPARE(c->Client->state(), QAbstractSocket::ConnectedState);
    }

    void papelAlternaEFechaOuvinteOrfao()
    {
        cria();
        s->Servidor1->trigger();
        QCOMPARE(s->SB->texto(1), QStringLiteral("Servidor"));
        QVERIFY(s->Servidor1->isChecked());
        s->Servidor1->trigger();
        QCOMPARE(s->SB->texto(1), QStringLiteral("Cliente"));
        QVERIFY(!s->Servidor1->isChecked());

        // Server whose client has gone: switching roles closes the listening socket.
        QVERIFY(conecta(s, c));
        // Leaves the server waiting with the role switch enabled and its socket open. As a client
        // it has no use for that socket, so the switch must close it.
        c->btnDesconectar->click();
        QTRY_VERIFY(s->Servidor1->isEnabled());
        QVERIFY(s->Servidor->isListening());
        s->Servidor1->trigger();
        QVERIFY(!s->Servidor->isListening());
    }

    // Text that is no address and no host name.
    void enderecoInvalido_data()
    {
        // Covers blank text, octets above 255, a bare number, a space inside, broken IPv6, an
        // unclosed bracket, an empty label and a leading hyphen.
        QTest::addColumn<QString>("endereco");
        for (const char *t : {"", "   ", "300.1.1.1", "256.1.1.1", "8000", "abc def", "::zz", "[::1", "a..b",
                              "-abc.com", "nome_com.1"})
            QTest::newRow(t) << QString::fromLatin1(t);
    }
    void enderecoInvalido()
    {
        QFETCH(QString, endereco);
        cria();
        c->txtServidor->setText(endereco);
        c->btnConectar->click();
        QTRY_COMPARE(caixas->textos, QStringList{QStringLiteral("Digite um IP Válido !!")});
        QCOMPARE(c->Client->state(), QAbstractSocket::UnconnectedState);
        // The text is rejected before any connection is tried, so painel0 keeps its earlier text,
        // yet the buttons are already set as during an attempt. That is why Disconnect is needed
        // to get back to idle.
        confere(c, {QStringLiteral("Vortexa 91 - by [KoRVaX]"), false, true, false, true, false});
        // Disconnect brings the idle arrangement back.
        c->btnDesconectar->click();
        confere(c, {QStringLiteral("Desconectado..."), true, false, true, true, false});
    }

    void falhasDeConexao_data()
    {
        QTest::addColumn<QString>("endereco");
        QTest::addColumn<QString>("erro");
        QTest::newRow("recusada") << "127.0.0.1" << "Erro de soquete 0:";
    }
    void falhasDeConexao()
    {
        QFETCH(QString, endereco);
        QFETCH(QString, erro);
        cria();
        // Nothing listens on this port, so the connection is refused. The address is set
        // afterwards so that the row's text is the one in use.
        apontaPara(c, portaSemOuvinte());
        c->txtServidor->setText(endereco);
        c->btnConectar->click();
        QTRY_COMPARE(caixas->textos.size(), 1);
        // Only the beginning of the message is compared; the rest is left open.
        QVERIFY2(caixas->textos[0].startsWith(erro), qPrintable(caixas->textos[0]));
        confere(c, {QStringLiteral("Erro de Conexão..."), true, false, true, true, false});
    }

    // The server listens on IPv4 and IPv6 at once; the client takes either
    // form and host names.
    void enderecosQueConectam_data()
    {
        QTest::addColumn<QString>("endereco");
        QTest::newRow("IPv4") << "127.0.0.1";
        QTest::newRow("IPv6") << "::1";
        // Blanks and brackets around the address must not prevent the connection.
        QTest::newRow("IPv6 entre colchetes") << " [::1] ";
        QTest::newRow("IPv4 escrito em IPv6") << "::ffff:127.0.0.1";
        QTest::newRow("nome") << "localhost";
        QTest::newRow("nome em maiúsculas") << "LocalHost";
    }
    void enderecosQueConectam()
    {
        QFETCH(QString, endereco);
        cria();
        tornaServidor(s);
        s->btnConectar->click();
        apontaPara(c, s->Servidor->serverPort());
        c->txtServidor->setText(endereco);
        c->btnConectar->click();
        // The status text shows the address exactly as typed, blanks and brackets included,
        // although the connection uses the cleaned form.
        QCOMPARE(c->SB->texto(0), QStringLiteral("Conectando ") + endereco);
        QTRY_COMPARE(c->SB->texto(0), QStringLiteral("Conectado... Ok!"));
        QTRY_COMPARE(s->SB->texto(0), QStringLiteral("Conectado... Ok!"));
        digita(c, QStringLiteral("olá"));
        QTRY_COMPARE(s->Chat2->toPlainText(), QStringLiteral("> olá"));
        QVERIFY(caixas->textos.isEmpty());
    }

    // Looked up without blocking; no box, the name in the status bar.
    void nomeQueNaoExiste()
    {
        cria();
        // The top-level name .invalid is reserved and does not resolve, so the lookup fails
        // whatever the network. The blanks show up twice below: kept in the text while connecting,
        // trimmed in the error.
        c->txtServidor->setText(QStringLiteral(" nao-existe.invalid "));
        c->btnConectar->click();
        QCOMPARE(c->SB->texto(0), QStringLiteral("Conectando  nao-existe.invalid "));
        QTRY_COMPARE(c->SB->texto(2),
                     QStringLiteral("O endereço \"nao-existe.invalid\" não foi encontrado: confira o nome digitado."));
        confere(c, {QStringLiteral("Erro de Conexão..."), true, false, true, true, false});
        QCOMPARE(c->Client->state(), QAbstractSocket::UnconnectedState);
        QVERIFY(caixas->textos.isEmpty());
    }

    // A flood of chat is read out a few lines per announcement and the rest
    // as a count: no reader follows more, and the board is not held up
    // announcing every line. Every line still reaches the memo.
    void enxurradaDeChatDitaEmPoucasLinhas()
    {
        cria();
        QSignalSpy falou(s->Locutor, &TLocutor::falou);
        QTcpSocket peer;
        QVERIFY(peerIdentificado(s, peer));
        const int n = 600;
        QByteArray linhas;
        for (int i = 0; i < n; ++i)
            linhas += "Chat1;linha " + QByteArray::number(i) + '\xFF';
        peer.write(linhas);
        QTRY_VERIFY(s->Chat2->document()->lastBlock().text() == QStringLiteral("linha %1").arg(n - 1));
        QCOMPARE(s->Chat2->document()->blockCount(), n);
        // The count left over goes out with the next announcement.
        s->Locutor->descarrega();
        s->Locutor->descarrega();
        static const QRegularExpression linha(QStringLiteral("linha \\d+")),
            contagem(QStringLiteral("Mais (\\d+) mensagens? no chat\\."));
        int ditas = 0, contadas = 0;
        for (const QList<QVariant> &f : falou) {
            const QString texto = f.first().toString();
            const int nesta = int(texto.count(linha));
            QVERIFY2(nesta <= 3, qPrintable(texto.left(300)));
            ditas += nesta;
            for (const QRegularExpressionMatch &m : contagem.globalMatch(texto))
                contadas += m.captured(1).toInt();
        }
        QVERIFY(contadas > 0);
        QCOMPARE(ditas + contadas, n);
    }

    void chatChegaComDialogoAberto()
    {
        cria();
        QVERIFY(conecta(s, c));
        // The first chat line's effect opens a modal dialog, as a raise does.
        QDialog dialogo(c);
        QStringList vistoComDialogoAberto;
        bool abriu = false;
        // Runs inside the handling of the first line and holds it there with dialogo.exec(), whose
        // nested event loop must still deliver the second line.
        connect(c->Chat2, &QPlainTextEdit::textChanged, this, [&] {
            // The second line changes the text too and would open the dialog again from within.
            if (abriu)
                return;
            abriu = true;
            // Queued, so it runs only once the dialog's event loop is turning; a direct call would
            // send the line before the dialog was open.
            QTimer::singleShot(0, this, [&] { digita(s, QStringLiteral("segunda")); });
            // Ends the wait after three seconds if the second line does not come. The list then
            // stays empty and the final comparison fails, where otherwise the test would hang.
            QTimer::singleShot(3000, &dialogo, &QDialog::reject);
            QTimer espera;
            // Looks every 10 ms and records the text while the dialog is still open, which proves
            // that the line did not merely arrive after it closed.
            connect(&espera, &QTimer::timeout, this, [&] {
                if (c->Chat2->toPlainText().contains(QStringLiteral("segunda"))) {
                    vistoComDialogoAberto << c->Chat2->toPlainText();
                    dialogo.accept();
                }
            });
            espera.start(10);
            dialogo.exec();
        });
        digita(s, QStringLiteral("primeira"));
        QTRY_VERIFY(abriu);
        QTRY_VERIFY(!dialogo.isVisible());
        QCOMPARE(vistoComDialogoAberto, QStringList{QStringLiteral("primeira\nsegunda")});
    }
};

// The windows need a full QApplication, unlike the protocol tests.
QTEST_MAIN(TstRede)
#include "tst_rede.moc"
