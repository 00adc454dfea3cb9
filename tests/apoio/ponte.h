#pragma once
// A relay on 127.0.0.1 between a client board and its server: what comes
// from either side is handed to the test's subclass, which passes it on.
#include "apoio/partida.h"

#include <QHostAddress>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>

class PonteLocal : public QObject
{
public:
    bool abre(quint16 portaServidor)
    {
        connect(&FOuvinte, &QTcpServer::newConnection, this, [this, portaServidor] {
            // Each pair's own sockets: a late close of the last pair must not close the new one.
            QTcpSocket *c = FOuvinte.nextPendingConnection(), *s = new QTcpSocket(this);
            FC = c;
            FS = s;
            connect(s, &QTcpSocket::readyRead, this, [this, s] { doServidorChegou(s->readAll()); });
            connect(c, &QTcpSocket::readyRead, this, [this, c] { doClienteChegou(c->readAll()); });
            connect(c, &QTcpSocket::disconnected, s, [s] { s->disconnectFromHost(); });
            connect(s, &QTcpSocket::disconnected, c, [c] { c->disconnectFromHost(); });
            FS->connectToHost(QHostAddress::LocalHost, portaServidor);
            FS->waitForConnected(3000);
        });
        return FOuvinte.listen(QHostAddress::LocalHost, 0);
    }
    quint16 porta() const { return FOuvinte.serverPort(); }
    ~PonteLocal() override
    {
        for (QTcpSocket *s : {FC.data(), FS.data()})
            if (s)
                s->disconnect(this);
    }

protected:
    virtual void doServidorChegou(const QByteArray &b) = 0;
    virtual void doClienteChegou(const QByteArray &b) = 0;

    QTcpServer FOuvinte;
    QPointer<QTcpSocket> FC, FS;   // the client's socket, the one to the server
};

// The server listens, the client dials the relay; both must say they are connected.
inline bool conectaPelaPonte(Partida &p, PonteLocal &ponte)
{
    tornaServidor(p.s);
    p.s->btnConectar->click();
    if (!ponte.abre(p.s->Servidor->serverPort()))
        return false;
    apontaPara(p.c, ponte.porta());
    p.c->txtServidor->setText(QStringLiteral("127.0.0.1"));
    p.c->btnConectar->click();
    const QString ok = QStringLiteral("Conectado... Ok!");
    return espera([&] { return p.s->SB->texto(0) == ok && p.c->SB->texto(0) == ok; }, 5000);
}
