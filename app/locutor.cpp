#include "app/locutor.h"

#include "app/controles.h"
#include "game/falas.h"

#include <QAccessible>

TAviso::TAviso(QWidget *pai) : QWidget(pai)
{
    setGeometry(0, 0, 1, 1);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    hide();
}

TLocutor::TLocutor(QWidget *area, TStatusBar *barra, std::function<QString()> oponente)
    : QObject(area), FBarra(barra), FOponente(std::move(oponente))
{
    for (int i = 0; i < Avisos; ++i) {
        FAvisos[i] = new TAviso(area);
        FAvisos[i]->setObjectName(QStringLiteral("Aviso%1").arg(i + 1));
    }
    FTimer.setSingleShot(true);
    connect(&FTimer, &QTimer::timeout, this, &TLocutor::descarrega);
    connect(barra, &TStatusBar::textoMudou, this, &TLocutor::estadoMudou);
}

void TLocutor::avisa(const QString &frase)
{
    if (frase.isEmpty())
        return;
    FPendentes << frase;
    agenda();
}

void TLocutor::agenda()
{
    if (FTimer.isActive())
        return;
    // Before the first announcement the clock is invalid and counts as a full interval, so the
    // wait is 0; 100 ms after one, it is 150 ms.
    const qint64 passou = FDesdeUltimo.isValid() ? FDesdeUltimo.elapsed() : IntervaloMs;
    // Zero at the earliest: what the same handler says next goes out with it.
    FTimer.start(int(std::max<qint64>(0, IntervaloMs - passou)));
}

void TLocutor::descarrega()
{
    FTimer.stop();
    // The flag is cleared even when the panel has changed since, so a turn already over is never
    // announced late.
    if (std::exchange(FVez, false) && FBarra->texto(2) == QLatin1String("Sua Vez..."))
        FPendentes << falas::suaVez();
    if (FPendentes.isEmpty())
        return;
    // Emptied before falou is emitted, so a phrase added by a listener starts a new batch.
    const QString texto = std::exchange(FPendentes, {}).join(QLatin1Char(' '));
    FDesdeUltimo.start();
    // Hidden and shown again: Orca reads a notification when it starts showing.
    TAviso *aviso = FAvisos[FProximo];
    FProximo = (FProximo + 1) % Avisos;
    aviso->hide();
    aviso->setAccessibleName(texto);
    aviso->show();
    emit falou(texto);
}

void TLocutor::estadoMudou(int painel, const QString &texto)
{
    if (painel == 0) {
        // The server goes back to listening only when its peer has gone.
        if (texto == QStringLiteral("Aguardando Conexão...") && FConexao == QLatin1String("Conectado... Ok!"))
            avisa(falas::saiu(FOponente()));
        FConexao = texto;
        avisa(falas::conexao(texto));
    } else if (painel == 2 && texto == QLatin1String("Sua Vez...")) {
        FVez = true;
        agenda();
    } else if (painel == 2 && texto == QLatin1String("Aguardando Corte no Baralho...")) {
        avisa(falas::corteDe(FOponente()));
    }
}
