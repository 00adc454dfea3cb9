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
    FAnuncio = new Anuncio(this);
    connect(FAnuncio, &Anuncio::linhas, this, [this](const QStringList &linhas) {
        for (const QString &l : linhas)
            Chat1->appendPlainText(l);
    });
    connect(FAnuncio, &Anuncio::mudou, this, [this] {
        CopiarEndereco1->setEnabled(!FAnuncio->copiavel().isEmpty());
        // Game prompts own the panel once a peer is here.
        if (!FConexao->identificado())
            SB->setTexto(2, FAnuncio->status());
    });
    connect(CopiarEndereco1, &QAction::triggered, this, &TfrmPrincipal::CopiarEndereco1Click);
}

void TfrmPrincipal::anunciaServidor()
{
    if (FAmbiente.internet)
        FAnuncio->comeca(Servidor->serverPort(), FAbrePorta, enderecos::ipv6Globais(), enderecos::ipv4Locais());
}

void TfrmPrincipal::CopiarEndereco1Click()
{
    if (const QString texto = FAnuncio->copiavel(); !texto.isEmpty())
        QGuiApplication::clipboard()->setText(texto);
}
