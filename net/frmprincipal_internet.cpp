// What a listening board tells its user to give a friend far away.
#include "app/frmprincipal.h"

#include "app/controles.h"
#include "net/anuncio.h"
#include "net/enderecos.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPlainTextEdit>

void TfrmPrincipal::ligaAnuncio()
{
    Anuncio *anuncio = FSessao->anuncio();
    connect(anuncio, &Anuncio::linhas, this, [this](const QStringList &linhas) {
        for (const QString &l : linhas)
            Chat1->appendPlainText(l);
    });
    connect(anuncio, &Anuncio::mudou, this, [this, anuncio] {
        CopiarEndereco1->setEnabled(!anuncio->copiavel().isEmpty());
        // Game prompts own the panel once a peer is here.
        if (!FSessao->identificado())
            aviso(anuncio->status());
    });
    connect(CopiarEndereco1, &QAction::triggered, this, &TfrmPrincipal::CopiarEndereco1Click);
}

void TfrmPrincipal::anunciaServidor()
{
    if (FAmbiente.internet)
        FSessao->anuncio()->comeca(Servidor->serverPort(), FAjustes.abrePorta, enderecos::ipv6Globais(), enderecos::ipv4Locais());
}

void TfrmPrincipal::CopiarEndereco1Click()
{
    if (const QString texto = FSessao->anuncio()->copiavel(); !texto.isEmpty())
        QGuiApplication::clipboard()->setText(texto);
}
