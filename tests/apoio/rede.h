#pragma once
// Two copies of the game connected over 127.0.0.1, and raw peers.

#include "apoio/espia.h"
#include "app/controles.h"
#include "app/frmprincipal.h"

#include <QLabel>
#include <QLineEdit>
#include <QTcpServer>
#include <QTest>
#include <QToolButton>

// A port nobody listens on now (one the system picked, then closed).
inline quint16 portaSemOuvinte()
{
    QTcpServer s;
    if (!s.listen(QHostAddress::LocalHost, 0))
        return 0;
    return s.serverPort();
}

// Where `cliente` connects from now on.
inline void apontaPara(TfrmPrincipal *cliente, quint16 porta)
{
    EspiaPrincipal{*cliente}.porta() = porta;
}

inline void tornaServidor(TfrmPrincipal *f)
{
    if (!f->Servidor1->isChecked())
        f->Servidor1->trigger();
}

// The client connects to the port the server listens on now; both end identified.
inline bool conectaCliente(TfrmPrincipal *servidor, TfrmPrincipal *cliente)
{
    apontaPara(cliente, servidor->Servidor->serverPort());
    cliente->txtServidor->setText(QStringLiteral("127.0.0.1"));
    cliente->btnConectar->click();
    const QString ok = QStringLiteral("Conectado... Ok!");
    return QTest::qWaitFor([&] { return servidor->SB->texto(0) == ok && cliente->SB->texto(0) == ok; }, 5000);
}

// Server listens, client connects to it.
inline bool conecta(TfrmPrincipal *servidor, TfrmPrincipal *cliente)
{
    tornaServidor(servidor);
    servidor->btnConectar->click();
    return conectaCliente(servidor, cliente);
}

// What our copy sends right after its nickname.
inline const QByteArray Anuncio = QByteArrayLiteral("Extensoes;retoma,privado2,justo2,pulso,recibo\xFF");

// Everything a raw peer has received so far, waiting until `esperado` bytes are in.
inline QByteArray recebeAte(QTcpSocket &s, const QByteArray &esperado, int ms = 3000)
{
    QByteArray tudo;
    (void)QTest::qWaitFor([&] {
        tudo += s.readAll();
        return tudo.contains(esperado);
    }, ms);
    return tudo;
}

// `f` listens as server; `peer` connects and identifies itself, and the
// board answers with its portrait and nickname.
inline bool peerIdentificado(TfrmPrincipal *f, QTcpSocket &peer)
{
    const QByteArray identificacao("TrucoBR01;\xFF", 11);
    tornaServidor(f);
    f->btnConectar->click();
    peer.connectToHost(QHostAddress::LocalHost, f->Servidor->serverPort());
    if (!peer.waitForConnected(3000) || recebeAte(peer, identificacao) != identificacao)
        return false;
    peer.write(identificacao);
    // Then the announcement of what a copy of ours adds, which a plain peer ignores.
    const QByteArray apelido = QByteArray("Apelido;") + f->lblJogador1->text().toLatin1() + '\xFF' + Anuncio;
    return recebeAte(peer, apelido).endsWith(apelido) && f->SB->texto(0) == QStringLiteral("Conectado... Ok!");
}

// `f` connects as client to `servidor`, which listens on `porta`; the two
// identify each other. The server's end of the connection, or null.
inline QTcpSocket *servidorIdentificado(TfrmPrincipal *f, QTcpServer &servidor)
{
    const QByteArray identificacao("TrucoBR01;\xFF", 11);
    if (!servidor.listen(QHostAddress::LocalHost, 0))
        return nullptr;
    apontaPara(f, servidor.serverPort());
    f->txtServidor->setText(QStringLiteral("127.0.0.1"));
    f->btnConectar->click();
    if (!servidor.waitForNewConnection(3000))
        return nullptr;
    QTcpSocket *s = servidor.nextPendingConnection();
    if (recebeAte(*s, identificacao) != identificacao)
        return nullptr;
    s->write(identificacao);
    // Then the announcement of what a copy of ours adds, which a plain peer ignores.
    const QByteArray apelido = QByteArray("Apelido;") + f->lblJogador1->text().toLatin1() + '\xFF' + Anuncio;
    return recebeAte(*s, apelido).endsWith(apelido) && f->SB->texto(0) == QStringLiteral("Conectado... Ok!") ? s : nullptr;
}
