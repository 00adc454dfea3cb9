#pragma once
// A relay between a client board and its server that can go silent, with
// state per connection (a redial gets a pair of its own).
#include "apoio/partida.h"

#include <QHostAddress>
#include <QObject>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>

// A relay on 127.0.0.1 that can go silent: from then on what its current
// connections carry is dropped both ways, and nothing is closed.
class PonteMuda : public QObject
{
public:
    bool abre(quint16 portaServidor)
    {
        connect(&FOuvinte, &QTcpServer::newConnection, this, [this, portaServidor] {
            while (QTcpSocket *c = FOuvinte.nextPendingConnection()) {
                auto *s = new QTcpSocket(this);
                auto *par = new Par{c, s, false};
                FPares.append(par);
                liga(par, c, s, true);
                liga(par, s, c, false);
                s->connectToHost(QHostAddress::LocalHost, portaServidor);
            }
        });
        return FOuvinte.listen(QHostAddress::LocalHost, 0);
    }
    quint16 porta() const { return FOuvinte.serverPort(); }
    void emudece()
    {
        for (Par *p : FPares)
            p->mudo = true;
    }
    int conexoes() const { return int(FPares.size()); }
    // The relay's end towards the server on its `i`-th connection.
    QAbstractSocket::SocketState ladoServidor(int i) const
    {
        const QTcpSocket *s = FPares.value(i) ? FPares.value(i)->s.data() : nullptr;
        return s ? s->state() : QAbstractSocket::UnconnectedState;
    }
    // What crossed, from the client and from the server.
    QByteArray doCliente, doServidor;

    ~PonteMuda() override
    {
        for (Par *p : FPares) {
            for (QTcpSocket *s : {p->c.data(), p->s.data()})
                if (s)
                    s->disconnect(this);
            delete p;
        }
    }

private:
    struct Par
    {
        QPointer<QTcpSocket> c, s;
        bool mudo;
    };
    void liga(Par *par, QTcpSocket *de, QTcpSocket *para, bool doC)
    {
        connect(de, &QTcpSocket::readyRead, this, [this, par, de, para, doC] {
            const QByteArray b = de->readAll();
            if (par->mudo)
                return;
            (doC ? doCliente : doServidor) += b;
            para->write(b);
        });
        connect(de, &QTcpSocket::disconnected, this, [par, para] {
            if (!par->mudo && para)
                para->disconnectFromHost();
        });
    }
    QTcpServer FOuvinte;
    QList<Par *> FPares;
};

// The client dials the server through the relay; both end connected, with a match id.
inline bool conectaPela(Partida &p, PonteMuda &ponte)
{
    tornaServidor(p.s);
    p.s->btnConectar->click();
    if (!ponte.abre(p.s->Servidor->serverPort()))
        return false;
    apontaPara(p.c, ponte.porta());
    p.c->txtServidor->setText(QStringLiteral("127.0.0.1"));
    p.c->btnConectar->click();
    const QString ok = QStringLiteral("Conectado... Ok!");
    return espera([&] { return p.s->SB->texto(0) == ok && p.c->SB->texto(0) == ok; }, 5000)
           && espera([&] { return !EspiaPrincipal{*p.c}.idPartida().isEmpty(); }, 5000);
}
