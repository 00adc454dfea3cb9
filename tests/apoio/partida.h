#pragma once
// Two copies of the game connected over 127.0.0.1 that play hands: a fixed
// deal on the dealer, and the cut and answer dialogs answered as a script says.

#include "apoio/baralho.h"
#include "apoio/caixas.h"
#include "apoio/pasta.h"
#include "apoio/rede.h"
#include "app/controles.h"
#include "app/frmprincipal.h"
#include "app/programa.h"
#include "game/frmcorta.h"
#include "game/frmtruco.h"

#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <deque>
#include <functional>

// Waits for `pronto` while handling events, without the pauses of qWaitFor,
// so that long runs of hands stay quick.
template <class F>
bool espera(F pronto, int ms = 3000)
{
    QElapsedTimer relogio;
    relogio.start();
    while (!pronto()) {
        if (relogio.elapsed() > ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return true;
}

// Draws the cards it is given, in order; at random once they run out.
class SorteioRoteiro : public cartas::Sorteio
{
public:
    void semeia() override {}
    int sorteia() override
    {
        if (roteiro.empty())
            return FReserva.sorteia();
        const int i = roteiro.front();
        roteiro.pop_front();
        return i;
    }
    // Server's card 1, client's card 1, ..., client's card 3, the turned card.
    void proximaMao(const QStringList &cartas)
    {
        cartas::TabelaNomes nomes;
        cartas::TabelaValores valores{};
        cartas::carregaTabela(nomes, valores);
        for (const QString &c : cartas)
            roteiro.push_back(cartas::localizaCarta(nomes, c, true));
    }
    std::deque<int> roteiro;

private:
    // Seeded, so that a long run of random deals repeats.
    struct Reserva : cartas::Sorteio
    {
        void semeia() override {}
        int sorteia() override { return distribuicao(gerador); }
        std::mt19937 gerador{1999};
        std::uniform_int_distribution<int> distribuicao{1, 40};
    } FReserva;
};

// Answers for the answer dialog: 'V' Vem, 'M' the raise button, 'C' Correr.
struct Partida : QObject
{
    std::unique_ptr<FechaCaixas> caixas = std::make_unique<FechaCaixas>();
    std::shared_ptr<SorteioRoteiro> sorteio = std::make_shared<SorteioRoteiro>();
    std::unique_ptr<PastaTeste> pastaS = std::make_unique<PastaTeste>(), pastaC = std::make_unique<PastaTeste>();
    std::unique_ptr<Programa> progS, progC;
    TfrmPrincipal *s = nullptr, *c = nullptr;
    QString respostas;           // consumed by whichever copy's dialog opens next
    std::function<QChar(TfrmTruco *)> escolheResposta;   // answers once `respostas` is used up
    bool paraSeCair = false;     // the waits give up as soon as the connection is gone
    QStringList titulosVistos;   // the answer dialog's titles, in order
    int cortes = 0;
    bool cortaSozinho = true;
    // Offered every open cut or answer dialog, inside that dialog's own loop,
    // until it takes one (returns true).
    std::function<bool(QDialog *)> aoAbrir;
    QTimer vigia;

    // The client connects to `portaCliente` (something of the test's in
    // between) when the test clicks it; conecta() points it at the server.
    // `ajusta` changes a copy's seams before it starts (true: the server).
    explicit Partida(const QString &apelidoS = QStringLiteral("Servo"), const QString &apelidoC = QStringLiteral("Cli"),
                     quint16 portaCliente = 0, const std::function<void(Ambiente &, bool)> &ajusta = {})
    {
        escreveApelido(*pastaS, apelidoS);
        escreveApelido(*pastaC, apelidoC);
        Ambiente a = pastaS->ambiente();
        a.sorteio = sorteio;
        // The fixed deal holds under the fair deal too.
        a.embaralhamento = [s = sorteio] { return embaralhamentoDoSorteio(*s); };
        Ambiente b = pastaC->ambiente(portaCliente);
        b.embaralhamento = mesmaOrdem;
        if (ajusta) {
            ajusta(a, true);
            ajusta(b, false);
        }
        progS = std::make_unique<Programa>(a);
        progC = std::make_unique<Programa>(b);
        s = progS->frmPrincipal;
        c = progC->frmPrincipal;
        s->show();
        c->show();
        s->FormActivate();
        c->FormActivate();
        vigia.setInterval(1);
        connect(&vigia, &QTimer::timeout, this, [this] { responde(); });
        vigia.start();
    }

    static void escreveApelido(PastaTeste &p, const QString &apelido)
    {
        QFile f(p.caminho(QStringLiteral("Truco.ini")));
        if (f.open(QIODevice::WriteOnly))
            f.write("[Truco]\r\nApelido=" + apelido.toLatin1() + "\r\n");
    }

    void responde()
    {
        for (Programa *p : {progS.get(), progC.get()}) {
            for (QDialog *d : {static_cast<QDialog *>(p->frmCorta), static_cast<QDialog *>(p->frmTruco)}) {
                if (!aoAbrir || !d->isVisible())
                    continue;
                auto gancho = std::exchange(aoAbrir, {});
                if (!gancho(d))
                    aoAbrir = gancho;
            }
        }
        for (Programa *p : {progS.get(), progC.get()}) {
            if (cortaSozinho && p->frmCorta->isVisible()) {
                ++cortes;
                QTest::mouseClick(p->frmCorta->Image[19], Qt::LeftButton);
            }
            TfrmTruco *t = p->frmTruco;
            if (t->isVisible() && respostas.isEmpty() && escolheResposta)
                respostas = escolheResposta(t);
            if (t->isVisible() && !respostas.isEmpty()) {
                titulosVistos << t->lblTruco->text() + QLatin1Char('/') + t->btnMais->text()
                                     + (t->btnMais->isEnabled() ? QString() : QStringLiteral("/desligado"));
                const QChar r = respostas.front();
                respostas.remove(0, 1);
                QToolButton *b = r == QLatin1Char('V') ? t->btnVem : r == QLatin1Char('M') ? t->btnMais : t->btnCorre;
                b->click();
            }
        }
    }

    bool conecta() { return ::conecta(s, c); }

    bool caiu() const
    {
        const QString ok = QStringLiteral("Conectado... Ok!");
        return s->SB->texto(0) != ok || c->SB->texto(0) != ok;
    }
    template <class F>
    bool aguarda(F pronto, int ms = 3000)
    {
        return espera([&] { return pronto() || (paraSeCair && caiu()); }, ms) && !(paraSeCair && caiu());
    }

    // Deals the given cards and waits until the player to lead is unlocked.
    bool novaMao(const QStringList &cartas)
    {
        sorteio->proximaMao(cartas);
        QTest::mouseClick(s->btnNovoJogo, Qt::LeftButton);
        return aguarda([this] { return vez() != nullptr; }, 5000);
    }

    // The copy whose player is to play, if exactly one is.
    TfrmPrincipal *vez() const
    {
        const bool vs = s->suaCarta1->isEnabled(), vc = c->suaCarta1->isEnabled();
        return vs == vc ? nullptr : vs ? s : c;
    }
    TfrmPrincipal *outro(TfrmPrincipal *f) const { return f == s ? c : s; }

    static TImage *carta(TfrmPrincipal *f, int slot)
    {
        return std::array<TImage *, 3>{f->suaCarta1, f->suaCarta2, f->suaCarta3}[slot - 1];
    }

    // Plays one trick, each player its card of the given slot, and waits
    // until both copies have resolved it.
    bool vaza(int rodada, int slotS, int slotC)
    {
        TfrmPrincipal *primeiro = vez();
        if (!primeiro)
            return false;
        QTest::mouseClick(carta(primeiro, primeiro == s ? slotS : slotC), Qt::LeftButton);
        TfrmPrincipal *segundo = outro(primeiro);
        if (!aguarda([&] { return carta(segundo, 1)->isEnabled(); }))
            return false;
        QTest::mouseClick(carta(segundo, segundo == s ? slotS : slotC), Qt::LeftButton);
        QLabel *linha = std::array<QLabel *, 3>{s->lblRodada1, s->lblRodada2, s->lblRodada3}[rodada - 1];
        QLabel *linhaC = std::array<QLabel *, 3>{c->lblRodada1, c->lblRodada2, c->lblRodada3}[rodada - 1];
        return aguarda([&] { return !linha->text().isEmpty() && !linhaC->text().isEmpty(); });
    }

    // The hand is over on both copies.
    bool fim()
    {
        return aguarda([this] { return s->btnNovoJogo->isEnabled() && !c->suaCarta1->isEnabled()
                                      && !s->suaCarta1->isEnabled() && !c->lblResultado->text().isEmpty(); });
    }
};

// One tick of a person at the board: cuts, accepts every raise and, on
// turn, puts down the first card still in hand.
inline void jogaComoPessoa(Programa &prog)
{
    TfrmPrincipal *f = prog.frmPrincipal;
    if (prog.frmCorta->isVisible())
        QTest::mouseClick(prog.frmCorta->Image[19], Qt::LeftButton);
    if (prog.frmTruco->isVisible())
        prog.frmTruco->btnVem->click();
    if (!f->suaCarta1->isEnabled())
        return;
    for (TImage *carta : {f->suaCarta1, f->suaCarta2, f->suaCarta3}) {
        if (carta->isVisible()) {
            QTest::mouseClick(carta, Qt::LeftButton);
            return;
        }
    }
}
