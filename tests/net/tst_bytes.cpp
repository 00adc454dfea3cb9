// The bytes on the wire, seen by a raw socket peer of a copy of the game.
#include "apoio/arquivos.h"
#include "apoio/caixas.h"
#include "apoio/espia.h"
#include "apoio/pasta.h"
#include "apoio/rede.h"
#include "app/programa.h"

#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextDocument>
#include <QToolButton>

namespace {
// The byte that ends a command on the wire. The length is given because the array holds this one
// byte and no more. In windows-1252 the same byte is the letter ÿ, which is why chat text cannot
// carry it.
const QByteArray FF("\xFF", 1);
// The first command in both directions; until the peer has sent its own, the board does not
// introduce its player.
const QByteArray Identificacao = QByteArray("TrucoBR01;") + FF;
} // namespace

using protocolo::LimiteLinhaChat;
using protocolo::LinhasChat;

// Each case starts a fresh copy of the program in its own folder and talks to it over the loopback
// interface, as client or as server. Most go through servidorComPeer(), which leaves an identified
// peer with the greeting already read, and then compare bytes with recebeAte() or wait for the
// window to show an effect. EspiaPrincipal gives access to state that the window does not show.
class TstBytes : public QObject
{
    Q_OBJECT

    std::unique_ptr<PastaTeste> pasta;
    std::unique_ptr<Programa> prog;
    TfrmPrincipal *f = nullptr;
    std::unique_ptr<FechaCaixas> caixas;
    // Meaningful while the server listens; QTcpServer reports port 0 otherwise.
    quint16 porta() const { return f->Servidor->serverPort(); }

    // The copy listens as server; `peer` connects and identifies itself.
    void servidorComPeer(QTcpSocket &peer, bool identifica = true)
    {
        // A failed check in here returns from this helper alone, and the calling test runs on with
        // a peer that may not be connected.
        tornaServidor(f);
        f->btnConectar->click();
        peer.connectToHost(QHostAddress::LocalHost, porta());
        QVERIFY(peer.waitForConnected(3000));
        // The board speaks first, before the peer has written anything. Reading the whole greeting
        // also empties the stream for later comparisons.
        QCOMPARE(recebeAte(peer, Identificacao), Identificacao);
        if (identifica) {
            peer.write(Identificacao);
            // Portrait, nickname and announcement go out in this order once the peer has
            // identified itself. With `identifica` false the connection stays at the step before.
            const QByteArray esperado = QByteArray("Perso;1") + FF + "Apelido;Jogador1" + FF + Anuncio;
            QCOMPARE(recebeAte(peer, esperado), esperado);
            QCOMPARE(f->SB->texto(0), QStringLiteral("Conectado... Ok!"));
        }
    }

private slots:
    // Qt Test calls this before each test function and again for each data row, so no state passes
    // from one row to the next.
    void init()
    {
        caixas = std::make_unique<FechaCaixas>();
        pasta = std::make_unique<PastaTeste>();
        prog = std::make_unique<Programa>(pasta->ambiente());
        f = prog->frmPrincipal;
        // Called directly, so that the cases need no window activation from the desktop.
        f->FormActivate();
    }
    // Reverse order of creation: the program goes before the folder it works in, and the box
    // closer outlives both, in case a message appears while the program shuts down.
    void cleanup()
    {
        prog.reset();
        pasta.reset();
        caixas.reset();
    }

    void clienteSeIdentificaEPrefixaChat()
    {
        QTcpServer peer;
        QVERIFY(peer.listen(QHostAddress::LocalHost));
        apontaPara(f, peer.serverPort());
        f->btnConectar->click();
        QVERIFY(peer.waitForNewConnection(3000));
        // The socket belongs to the QTcpServer and is deleted with it.
        QTcpSocket *s = peer.nextPendingConnection();
        QCOMPARE(recebeAte(*s, Identificacao), Identificacao);
        QCOMPARE(f->SB->texto(0), QStringLiteral("Conectado...(Aguardando Identificação)"));
        // Identification word followed by anything still counts.
        s->write(QByteArray("TrucoBR01xyz") + FF);
        const QByteArray ident = QByteArray("Perso;1") + FF + "Apelido;Jogador1" + FF + Anuncio;
        QCOMPARE(recebeAte(*s, ident), ident);
        // Identified or not, a copy that plays as client cannot start a game.
        QVERIFY(!f->btnNovoJogo->isEnabled());
        f->txtChat->setText(QStringLiteral("olá ÿ € ☺"));
        QTest::keyClick(f->txtChat, Qt::Key_Return);
        // á becomes E1 and € becomes 80 in windows-1252. ÿ is taken out, which leaves two spaces
        // in a row, and ☺, which the code page lacks, turns into a question mark.
        const QByteArray chat = QByteArray("Chat1;> ol\xE1  \x80 ?") + FF;
        QCOMPARE(recebeAte(*s, chat), chat);
        // The own memo shows the text as typed, without the losses of the wire.
        QCOMPARE(f->Chat1->toPlainText(), QStringLiteral("> olá ÿ € ☺"));
    }

    // A nickname ends at a NUL, the own one and the opponent's: the wire and
    // the records hold what the labels show.
    void apelidoCortadoNoNulo()
    {
        // QByteArrayLiteral takes its length from the literal and so keeps the NUL. The second
        // FormActivate() below reads the nickname from this file.
        escreveArquivo(pasta->caminho(QStringLiteral("Truco.ini")), QByteArrayLiteral("[Truco]\r\nApelido=Ze\0ca\r\n"));
        f->FormActivate();
        QCOMPARE(f->lblJogador1->text(), QStringLiteral("Ze"));
        QTcpSocket peer;
        servidorComPeer(peer, false);
        peer.write(Identificacao);
        const QByteArray esperado = QByteArray("Perso;1") + FF + "Apelido;Ze" + FF + Anuncio;
        QCOMPARE(recebeAte(peer, esperado), esperado);
        // The collision rule takes the name that is left.
        peer.write(QByteArrayLiteral("Apelido;Ze\0xx\xFF"));
        // "Ze\0xx" is cut to "Ze", which equals the own nickname and therefore gets an underscore.
        // Comparing before the cut would have found no collision.
        QTRY_COMPARE(f->lblJogador2->text(), QStringLiteral("Ze_"));
        // A label might hide what follows a NUL, so the stored nickname is compared as well.
        QCOMPARE(EspiaPrincipal{*f}.apelidoOponente(), QStringLiteral("Ze_"));
        peer.write(QByteArrayLiteral("Apelido;Rui\0\xFF"));
        QTRY_COMPARE(f->lblJogador2->text(), QStringLiteral("Rui"));
        QCOMPARE(EspiaPrincipal{*f}.apelidoOponente(), QStringLiteral("Rui"));
    }

    // A command that fails ends its own read: the rest of that read is
    // dropped, the error is shown, and the next read is handled.
    void falhaEncerraSuaLeitura()
    {
        // Without this picture the turned-up card in "Tombo;4espada" cannot be shown, which makes
        // that command fail.
        QVERIFY(QFile::remove(pasta->caminho(QStringLiteral("Cartas/") + cartas::arquivoCarta(QStringLiteral("4espada")))));
        QTcpServer peer;
        QVERIFY(peer.listen(QHostAddress::LocalHost));
        apontaPara(f, peer.serverPort());
        f->btnConectar->click();
        QVERIFY(peer.waitForNewConnection(3000));
        QTcpSocket *s = peer.nextPendingConnection();
        QCOMPARE(recebeAte(*s, Identificacao), Identificacao);
        s->write(Identificacao);
        const QByteArray ident = QByteArray("Perso;1") + FF + "Apelido;Jogador1" + FF + Anuncio;
        QCOMPARE(recebeAte(*s, ident), ident);
        // Sent in one write so that the chat line waits behind the failing command in the same
        // read. The three cards before it are valid.
        s->write("suaCarta1;Azap" + FF + "suaCarta2;7copas" + FF + "suaCarta3;Kouro" + FF + "Tombo;4espada" + FF
                 + "Chat1;mesma leitura" + FF);
        QTRY_COMPARE(caixas->textos.size(), 1);
        // The picture is named as it lies in the program folder.
        QCOMPARE(caixas->textos[0], QStringLiteral("Não foi possível carregar a figura \"%1\".")
                                        .arg(QDir::toNativeSeparators(QStringLiteral("Cartas/4espada.bmp"))));
        // Written after the box has appeared, so it belongs to a later read. The memo must then
        // hold this line alone, which shows that "mesma leitura" was dropped.
        s->write("Chat1;seguinte" + FF);
        QTRY_COMPARE(f->Chat2->toPlainText(), QStringLiteral("seguinte"));
    }

    void enquadramento_data()
    {
        QTest::addColumn<QList<QByteArray>>("escritas");
        QTest::addColumn<QString>("chat2");
        // Both carriage returns go, also the one in the middle of a word, and the line feed stays:
        // "o\ri\r\nx" becomes "oi\nx".
        QTest::newRow("CR removido, LF fica") << QList<QByteArray>{QByteArray("Chat1;o\ri\r\nx") + FF} << "oi\nx";
        QTest::newRow("partido em duas escritas")
            << QList<QByteArray>{"Chat1;me", QByteArray("io") + FF} << "meio";
        // The second write starts with the terminator of the first command, so one read has to
        // finish the old command and take a new one.
        QTest::newRow("partido no terminador")
            << QList<QByteArray>{"Chat1;a", FF + QByteArray("Chat1;b") + FF} << "a\nb";
        // Unknown words, a word in the wrong case and card commands, which a copy as client obeys
        // but a server does not. The line behind them must still arrive.
        QTest::newRow("desconhecidos ignorados")
            << QList<QByteArray>{QByteArray("Bogus;") + FF + "Seis;x" + FF + "truco;" + FF + "suaCarta1;Azap" + FF
                                 + "Tombo;Kouro" + FF + "Chat1;ok" + FF}
            << "ok";
        // A portrait that is no number or lies above 8 is skipped without an error box and without
        // ending the read, unlike the failing command in falhaEncerraSuaLeitura().
        QTest::newRow("perso invalido nao para a leitura")
            << QList<QByteArray>{QByteArray("Perso;abc") + FF + "Perso;9" + FF + "Chat1;depois" + FF} << "depois";
        QTest::newRow("acento em windows-1252") << QList<QByteArray>{QByteArray("Chat1;ma\xE7\xE3") + FF} << "maçã";
    }
    void enquadramento()
    {
        QFETCH(QList<QByteArray>, escritas);
        QFETCH(QString, chat2);
        QTcpSocket peer;
        servidorComPeer(peer);
        // Taken after the greeting, to show that none of the rows changes the opponent's portrait.
        const QImage antes = f->Cara2->picture().toImage();
        for (const QByteArray &e : escritas) {
            peer.write(e);
            peer.flush();
            // TCP may join neighbouring writes. The flush and the pause let the board read one
            // piece before the next comes.
            QTest::qWait(30);
        }
        QTRY_COMPARE(f->Chat2->toPlainText(), chat2);
        QCOMPARE(f->Cara2->picture().toImage(), antes);
        QCOMPARE(f->SB->texto(0), QStringLiteral("Conectado... Ok!"));
        QVERIFY(caixas->textos.isEmpty());
    }

    void cinquentaComandosNumaEscrita()
    {
        QTcpSocket peer;
        servidorComPeer(peer);
        QByteArray tudo;
        QStringList esperado;
        for (int i = 0; i < 50; ++i) {
            tudo += "Chat1;linha " + QByteArray::number(i) + FF;
            esperado << QStringLiteral("linha %1").arg(i);
        }
        peer.write(tudo);
        // One comparison covers loss, repetition and order of the lines.
        QTRY_COMPARE(f->Chat2->toPlainText(), esperado.join(QLatin1Char('\n')));
    }

    void retratoEApelidoDoPeer()
    {
        QTcpSocket peer;
        servidorComPeer(peer);
        peer.write(QByteArray("Perso;8") + FF + "Apelido;Z\xE9" + FF);
        // Portraits are numbered from 1 on the wire and from 0 in the array, so "Perso;8" is
        // Perso[7].
        QTRY_COMPARE(f->Cara2->picture().toImage(), f->Perso[7]->picture().toImage());
        QTRY_COMPARE(f->lblJogador2->text(), QStringLiteral("Zé"));
        peer.write(QByteArray("Perso;0") + FF + "Apelido;Jogador1" + FF);
        // The nickname was sent behind "Perso;0", so once it shows, the portrait command has been
        // handled too and the check below needs no wait.
        QTRY_COMPARE(f->lblJogador2->text(), QStringLiteral("Jogador1_"));
        QCOMPARE(f->Cara2->picture().toImage(), f->Perso[7]->picture().toImage());
    }

    void ffSaiDoChat()
    {
        QTcpSocket peer;
        servidorComPeer(peer);
        f->txtChat->setText(QStringLiteral("aÿb"));
        QTest::keyClick(f->txtChat, Qt::Key_Return);
        // Sent as it is, the ÿ would be the byte FF and end the command after "a", leaving "b" as
        // a command of its own.
        const QByteArray esperado = QByteArray("Chat1;ab") + FF;
        QCOMPARE(recebeAte(peer, esperado), esperado);
    }

    void identificacaoErradaDerrubaConexao()
    {
        QTcpSocket peer;
        servidorComPeer(peer, false);
        // One character short of the identification word, with a chat line behind it that must not
        // be shown.
        peer.write(QByteArray("TrucoBR0") + FF + "Chat1;x" + FF);
        QTRY_COMPARE(peer.state(), QAbstractSocket::UnconnectedState);
        QTRY_COMPARE(f->SB->texto(0), QStringLiteral("Desconectado..."));
        // A wrong identification ends the server role's listening as well, not just the one
        // connection; the player has to press Connect again.
        QVERIFY(!f->Servidor->isListening());
        QVERIFY(f->Chat2->toPlainText().isEmpty());
        QVERIFY(f->btnConectar->isEnabled());
    }

    void segundoClienteRecusado()
    {
        QTcpSocket peer;
        servidorComPeer(peer);
        QTcpSocket intruso;
        intruso.connectToHost(QHostAddress::LocalHost, porta());
        // The system completes the connection before the program sees it, so a refused client
        // still connects and is closed afterwards.
        QVERIFY(intruso.waitForConnected(3000));
        QTRY_COMPARE(intruso.state(), QAbstractSocket::UnconnectedState);
        // The refused client is not greeted, so it cannot take itself for an opponent.
        QVERIFY(!intruso.readAll().contains("TrucoBR01"));
        // The game in progress goes on untouched.
        QCOMPARE(f->SB->texto(0), QStringLiteral("Conectado... Ok!"));
        peer.write(QByteArray("Chat1;sigo aqui") + FF);
        QTRY_COMPARE(f->Chat2->toPlainText(), QStringLiteral("sigo aqui"));
    }

    void erroNaConexaoDoClienteLiberaAVaga()
    {
        QTcpSocket peer;
        servidorComPeer(peer);
        EspiaPrincipal e{*f};
        QCOMPARE(e.conexoes().size(), 1);
        // The handler is called directly, because a network error cannot be produced reliably over
        // loopback.
        f->ServidorClientError(e.conexoes()[0], QAbstractSocket::NetworkError);
        QCOMPARE(caixas->textos.size(), 1);
        QCOMPARE(f->SB->texto(0), QStringLiteral("Erro de Conexão ao Cliente..."));
        // The controls return to those of a server without a client, although the socket goes on
        // listening.
        QVERIFY(f->btnConectar->isEnabled() && !f->btnDesconectar->isEnabled() && f->Servidor1->isEnabled());
        QVERIFY(f->Servidor->isListening());
        // The place must be free, or the next client would be refused as a second one.
        QVERIFY(e.conexoes().isEmpty());
        // Connect changes nothing on the socket while it still listens.
        f->btnConectar->click();
        QCOMPARE(f->SB->texto(0), QStringLiteral("Erro de Conexão ao Cliente..."));
        // The next client is served.
        QTcpSocket outro;
        outro.connectToHost(QHostAddress::LocalHost, porta());
        QVERIFY(outro.waitForConnected(3000));
        QCOMPARE(recebeAte(outro, Identificacao), Identificacao);
        outro.write(Identificacao);
        QTRY_COMPARE(f->SB->texto(0), QStringLiteral("Conectado... Ok!"));
    }

    // Commands over the limit are dropped whole, however they arrive; long
    // lines under it are shown cut. The window keeps answering throughout:
    // a zero-length timer never waits long, which only a freeze could break.
    void comandosLongos_data()
    {
        QTest::addColumn<QList<QByteArray>>("escritas");
        QTest::addColumn<QStringList>("linhas");
        const QByteArray curta = QByteArray("Chat1;curta") + FF;
        // The text a long line is reduced to: the first LimiteLinhaChat characters and a mark for
        // the cut.
        const QString cortada = QString(LimiteLinhaChat, QLatin1Char('y')) + QStringLiteral(" [\u2026]");
        // The terminator comes in the second write, so the limit must act on a command whose end
        // is not yet in sight, and the drop must last until that end. The short line then shows
        // that reading has found its place again.
        QTest::newRow("cauda gigante") << QList<QByteArray>{QByteArray("Chat1;") + QByteArray(70 * 1024, 'x'), FF + curta}
                                       << QStringList{"curta"};
        QTest::newRow("400 KB numa escrita")
            << QList<QByteArray>{QByteArray("Chat1;") + QByteArray(400 * 1000, 'x') + FF + curta} << QStringList{"curta"};
        QTest::newRow("1 MiB numa escrita")
            << QList<QByteArray>{QByteArray("Chat1;") + QByteArray(1 << 20, 'x') + FF + curta} << QStringList{"curta"};
        QByteArray cinquenta;
        // Each command is 60006 bytes and is shown, while the 71686 bytes of the first row are
        // dropped, so the limit on a command lies between the two.
        for (int i = 0; i < 50; ++i)
            cinquenta += QByteArray("Chat1;") + QByteArray(60 * 1000, 'y') + FF;
        QTest::newRow("cinquenta linhas de 60 KB") << QList<QByteArray>{cinquenta + curta}
                                                   << (QStringList(50, cortada) << QStringLiteral("curta"));
    }
    void comandosLongos()
    {
        QFETCH(QList<QByteArray>, escritas);
        QFETCH(QStringList, linhas);
        QTcpSocket peer;
        servidorComPeer(peer);
        QElapsedTimer relogio;
        qint64 ultimo = 0, maiorEspera = 0;
        // A timer of zero length fires on each pass of the event loop, so the longest gap between
        // two firings is the longest time the window could not answer.
        QTimer zero;
        connect(&zero, &QTimer::timeout, this, [&] {
            maiorEspera = std::max(maiorEspera, relogio.elapsed() - ultimo);
            ultimo = relogio.elapsed();
        });
        relogio.start();
        zero.start(0);
        for (const QByteArray &e : escritas) {
            peer.write(e);
            peer.flush();
        }
        QTRY_COMPARE_WITH_TIMEOUT(f->Chat2->toPlainText(), linhas.join(QLatin1Char('\n')), 10000);
        // Checked after the text is complete, so that the figure covers the whole handling.
        QVERIFY2(maiorEspera < 2000, qPrintable(QString::number(maiorEspera)));
        QCOMPARE(f->SB->texto(0), QStringLiteral("Conectado... Ok!"));
    }

    // A flood of chat lines: the memo keeps the most recent ones, and the
    // process does not grow with the flood.
    void enxurradaDeChat()
    {
        QTcpSocket peer;
        servidorComPeer(peer);
        // Sends the numbered lines from `de` up to but not including `ate`, about 480 bytes each,
        // and waits until the last one is shown. A timeout leaves just the lambda.
        const auto enxurrada = [&](int de, int ate) {
            QByteArray lote;
            for (int i = de; i < ate; ++i)
                lote += QByteArray("Chat1;") + QByteArray::number(i) + ' ' + QByteArray("palavra ").repeated(60) + FF;
            peer.write(lote);
            QTRY_VERIFY_WITH_TIMEOUT(f->Chat2->document()->lastBlock().text().startsWith(QString::number(ate - 1) + ' '), 20000);
        };
        // Fills the memo before the first measurement, so that the growth measured later does not
        // include the memo's normal size.
        enxurrada(0, LinhasChat);
        const qint64 antes = memoriaResidente();
        for (int k = 1; k <= 5; ++k)
            enxurrada(k * LinhasChat, (k + 1) * LinhasChat);
        const qint64 depois = memoriaResidente();
        QCOMPARE(f->Chat2->blockCount(), LinhasChat);
        // Six batches are numbered from 0 to 6 * LinhasChat - 1, so the oldest line kept is the
        // first of the last batch.
        QVERIFY(f->Chat2->document()->firstBlock().text().startsWith(QString::number(5 * LinhasChat) + ' '));
        // The variable is read just in the conditional block below; this keeps builds without that
        // block free of a warning.
        Q_UNUSED(depois)
#if !defined(__SANITIZE_ADDRESS__)
        // A sanitizer's quarantine keeps freed memory: the bound means nothing there.
        if (antes > 0)
            QVERIFY2(depois - antes < 16 * 1024 * 1024, qPrintable(QString::number((depois - antes) / 1024)));
#endif
    }

    // Numbered chat lines with a nickname change every 100 lines, written in
    // many pieces: the memo takes every line once, in order, and shows each
    // line while the nickname is still the one sent just before it.
    void ordemAtravesDeFatiasELeituras()
    {
        QTcpSocket peer;
        servidorComPeer(peer);
        // Makes 12 writes with 5 nickname changes in each.
        constexpr int Total = 6000, Passo = 100, PorEscrita = 500;
        int ultima = -1;
        QStringList falhas;
        // The signal comes while the document changes, so the label read in the handler is the
        // nickname in force at that moment. Comparing at the end could not tell whether a change
        // came too early.
        connect(f->Chat2->document(), &QTextDocument::contentsChange, this, [&](int, int, int adicionados) {
            // Old lines leaving the full memo also raise the signal, with nothing added.
            if (adicionados == 0)
                return;
            QList<int> novas;
            // One change may add several lines, so the walk goes back from the end to the last
            // line already counted, and prepending restores their order.
            for (QTextBlock b = f->Chat2->document()->lastBlock(); b.isValid() && !b.text().isEmpty(); b = b.previous()) {
                const int n = b.text().section(QLatin1Char(' '), 0, 0).toInt();
                if (n <= ultima)
                    break;
                novas.prepend(n);
            }
            const QString apelido = f->lblJogador2->text();
            for (int n : novas) {
                if (n != ultima + 1 || apelido != QStringLiteral("A%1").arg(n / Passo))
                    falhas << QStringLiteral("%1 depois de %2 com %3").arg(n).arg(ultima).arg(apelido);
                ultima = n;
            }
        });
        QStringList esperadas;
        for (int e = 0; e < Total / PorEscrita; ++e) {
            QByteArray escrita;
            for (int i = e * PorEscrita; i < (e + 1) * PorEscrita; ++i) {
                if (i % Passo == 0)
                    escrita += "Apelido;A" + QByteArray::number(i / Passo) + FF;
                escrita += "Chat1;" + QByteArray::number(i) + ' ' + QByteArray("palavra ").repeated(8) + FF;
                // The memo keeps the last LinhasChat lines, so the earlier ones are checked by the
                // handler alone.
                if (i >= Total - LinhasChat)
                    esperadas << QString::number(i) + QLatin1Char(' ') + QStringLiteral("palavra ").repeated(8);
            }
            peer.write(escrita);
            peer.flush();
            // Lets the board read between two writes, so that arrival and handling overlap.
            QCoreApplication::processEvents();
        }
        // Waits on the handler's counter; `falhas` is complete once it has seen the last line.
        QTRY_COMPARE_WITH_TIMEOUT(ultima, Total - 1, 20000);
        QVERIFY2(falhas.isEmpty(), qPrintable(falhas.mid(0, 5).join(QStringLiteral("; "))));
        QCOMPARE(f->Chat2->toPlainText(), esperadas.join(QLatin1Char('\n')));
    }

    // A reset while commands still wait drops them all, and the next peer is
    // served at once.
    void resetComComandosNaFila()
    {
        QTcpSocket peer;
        servidorComPeer(peer);
        int vistaNoReset = -1;
        size_t naFila = 0;
        // The clicks run inside the memo's own change signal, in the middle of handling a command,
        // which is the hardest moment for a reset: the code that is emptying the queue must notice
        // that it is gone.
        connect(f->Chat2->document(), &QTextDocument::contentsChange, this, [&](int, int, int adicionados) {
            const QString texto = f->Chat2->document()->lastBlock().text();
            // Reacts once, at the first line with text, and ignores removals and empty blocks.
            // Setting `vistaNoReset` before the clicks keeps a nested signal from resetting again.
            if (vistaNoReset >= 0 || adicionados == 0 || texto.isEmpty())
                return;
            vistaNoReset = texto.toInt();
            // Read before the clicks, which empty the queue.
            naFila = EspiaPrincipal{*f}.fila().size();
            f->btnDesconectar->click();
            f->btnConectar->click();
        });
        QByteArray enxurrada;
        for (int i = 0; i < 20000; ++i)
            enxurrada += "Chat1;" + QByteArray::number(i) + FF;
        peer.write(enxurrada);
        QTRY_VERIFY(vistaNoReset >= 0);
        // Without commands still waiting, the case would pass without testing anything.
        QVERIFY(naFila > 0);
        QTRY_COMPARE(peer.state(), QAbstractSocket::UnconnectedState);
        // Time for a leftover command to show itself, if one survived the reset.
        QTest::qWait(50);
        QCOMPARE(f->Chat2->document()->lastBlock().text(), QString::number(vistaNoReset));
        // Listening again at once, as the player asked.
        QVERIFY(f->Servidor->isListening());
        QCOMPARE(f->SB->texto(0), QStringLiteral("Aguardando Conexão..."));

        QTcpSocket outro;
        outro.connectToHost(QHostAddress::LocalHost, porta());
        QVERIFY(outro.waitForConnected(3000));
        QCOMPARE(recebeAte(outro, Identificacao), Identificacao);
        outro.write(Identificacao + "Chat1;novo" + FF);
        QTRY_COMPARE(f->Chat2->document()->lastBlock().text(), QStringLiteral("novo"));
        // Blocks are numbered from 0, so blockCount() - 2 is the one before the last. The new
        // peer's line follows directly on the line shown at the reset, with nothing of the old
        // queue between them.
        QCOMPARE(f->Chat2->document()->findBlockByNumber(f->Chat2->blockCount() - 2).text(),
                 QString::number(vistaNoReset));
    }

    // A peer that floods with short lines, more than the board takes in
    // before it stops reading, and leaves: every line is handled before its departure.
    void enxurradaAntesDeSair()
    {
        QTcpSocket peer;
        servidorComPeer(peer);
        constexpr int Total = 100000;
        QByteArray enxurrada;
        for (int i = 0; i < Total; ++i)
            enxurrada += "Chat1;" + QByteArray::number(i) + FF;
        peer.write(enxurrada);
        // Qt sends what is still buffered before it closes, so the whole flood goes out ahead of
        // the departure.
        peer.disconnectFromHost();
        // The status changes when the departure is handled. The last line is then compared without
        // waiting, so it must already be in the memo.
        QTRY_COMPARE_WITH_TIMEOUT(f->SB->texto(0), QStringLiteral("Aguardando Conexão..."), 20000);
        QCOMPARE(f->Chat2->document()->lastBlock().text(), QString::number(Total - 1));
        QCOMPARE(f->Chat2->blockCount(), LinhasChat);
    }

    // Nothing read after a failed identification acts: neither the right
    // word that follows in the same read nor anything on the next connection.
    void nadaDepoisDeUmaIdentificacaoFalha()
    {
        QTcpSocket peer;
        servidorComPeer(peer, false);
        // The wrong word comes first and the right one behind it in the same write: a second
        // attempt does not count.
        peer.write(QByteArray("XXXXXXXXX;") + FF + Identificacao + "Chat1;oi" + FF);
        QTRY_COMPARE(peer.state(), QAbstractSocket::UnconnectedState);
        QTest::qWait(50);
        QCOMPARE(f->SB->texto(0), QStringLiteral("Desconectado..."));
        QVERIFY(f->btnConectar->isEnabled() && !f->btnDesconectar->isEnabled() && f->Preferencia->isEnabled());
        // The connection's identified state must be cleared too, or the next client would inherit
        // it.
        QVERIFY(!EspiaPrincipal{*f}.identificado());
        QVERIFY(f->Chat2->toPlainText().isEmpty());

        // The next peer must identify itself too.
        f->btnConectar->click();
        QTcpSocket outro;
        outro.connectToHost(QHostAddress::LocalHost, porta());
        QVERIFY(outro.waitForConnected(3000));
        QCOMPARE(recebeAte(outro, Identificacao), Identificacao);
        outro.write(QByteArray("Chat1;sem identidade") + FF);
        QTRY_COMPARE(outro.state(), QAbstractSocket::UnconnectedState);
        QVERIFY(f->Chat2->toPlainText().isEmpty());
        // An unidentified client gets the identification word but not the player's portrait and
        // nickname.
        QVERIFY(!outro.readAll().contains("Perso;"));
    }

    // A client arriving at a server whose previous client has gone gets the
    // controls of a connected client, and leaving the role resets the table.
    void clienteNovoDepoisDeOutroSair()
    {
        {
            // The inner scope destroys the first socket before the second one connects.
            QTcpSocket primeiro;
            servidorComPeer(primeiro);
            primeiro.disconnectFromHost();
            QTRY_COMPARE(f->SB->texto(0), QStringLiteral("Aguardando Conexão..."));
        }
        // With no client, the player may change role or press Connect, although the server still
        // listens.
        QVERIFY(f->btnConectar->isEnabled() && f->Servidor1->isEnabled());
        QTcpSocket segundo;
        segundo.connectToHost(QHostAddress::LocalHost, porta());
        QVERIFY(segundo.waitForConnected(3000));
        QCOMPARE(recebeAte(segundo, Identificacao), Identificacao);
        QCOMPARE(f->SB->texto(0), QStringLiteral("Conectado...(Aguardando Identificação)"));
        // The controls lock on connection, before the client has identified itself, and must stay
        // so afterwards.
        QVERIFY(!f->btnConectar->isEnabled() && f->btnDesconectar->isEnabled() && !f->Servidor1->isEnabled());
        segundo.write(Identificacao);
        QTRY_COMPARE(f->SB->texto(0), QStringLiteral("Conectado... Ok!"));
        QVERIFY(!f->btnConectar->isEnabled() && f->btnDesconectar->isEnabled() && !f->Servidor1->isEnabled());
        // F5 is out of reach there; the role handler itself never drops the client silently.
        f->Servidor1->trigger();
        // Triggering a disabled action does nothing, so the copy is still the server.
        QVERIFY(f->Servidor1->isChecked());
        // Calls the handler past the disabled action: the role changes, and the client is
        // disconnected with the status saying so.
        f->Servidor1Click();
        QCOMPARE(f->SB->texto(1), QStringLiteral("Cliente"));
        QCOMPARE(f->SB->texto(0), QStringLiteral("Desconectado..."));
        QVERIFY(!EspiaPrincipal{*f}.identificado());
        QTRY_COMPARE(segundo.state(), QAbstractSocket::UnconnectedState);
    }

    // A client that reconnects at once is never taken for a second client.
    void reconexoesRapidas()
    {
        tornaServidor(f);
        f->btnConectar->click();
        const QByteArray ident = QByteArray("Perso;1") + FF + "Apelido;Jogador1" + FF + Anuncio;
        int recusadas = 0;
        for (int i = 0; i < 500; ++i) {
            QTcpSocket peer;
            peer.connectToHost(QHostAddress::LocalHost, porta());
            QVERIFY(peer.waitForConnected(3000));
            // Written without waiting for the board's greeting, to keep the round short.
            peer.write(Identificacao);
            // Polled without the pauses of qWaitFor, so that the next attempt follows at once.
            QByteArray recebido;
            QElapsedTimer espera;
            espera.start();
            // Ends when the full greeting is there, when the board closes the connection or after
            // a second; the last two count as a refusal.
            while (!recebido.contains(ident) && peer.state() == QAbstractSocket::ConnectedState && espera.elapsed() < 1000) {
                QCoreApplication::processEvents();
                recebido += peer.readAll();
            }
            if (!recebido.contains(ident))
                ++recusadas;
            // The next round connects right away, possibly before the board has handled this
            // departure. A board that still counted the old client would refuse the new one.
            peer.disconnectFromHost();
        }
        QCOMPARE(recusadas, 0);
        QTRY_COMPARE(f->SB->texto(0), QStringLiteral("Aguardando Conexão..."));
        QVERIFY(caixas->textos.isEmpty());
    }
};

QTEST_MAIN(TstBytes)
#include "tst_bytes.moc"
