#pragma once
// Two fair-deal objects talking to each other directly: each command one
// makes goes to the other at once, until neither has anything more to say.

#include "net/justo.h"

#include <QStringList>
#include <deque>
#include <utility>

struct ParJusto
{
    TBaralhoJusto s{true}, c{false};
    // Every command delivered, in order, with who sent it (true: the server).
    std::deque<std::pair<bool, QString>> fio;
    // The events of the last delivery to each side.
    TBaralhoJusto::Resposta ultimaS, ultimaC;

    void entrega(bool doServidor, const QString &comando)
    {
        std::deque<std::pair<bool, QString>> fila{{doServidor, comando}};
        while (!fila.empty()) {
            auto [deS, texto] = fila.front();
            fila.pop_front();
            if (texto.isEmpty())
                continue;
            fio.push_back({deS, texto});
            TBaralhoJusto &para = deS ? c : s;
            const TBaralhoJusto::Resposta r = para.recebe(texto);
            (deS ? ultimaC : ultimaS) = r;
            for (const QString &e : r.envia)
                fila.push_back({!deS, e});
        }
    }
    // Decks, shuffles and shares, up to both hands open.
    bool distribui()
    {
        entrega(true, s.comecaMao());
        if (!s.maoPronta())
            return false;
        entrega(true, s.chavesDoCliente());
        return c.maoPronta();
    }
    // Each copy plays its cards face up, the client first.
    bool jogaTudo()
    {
        for (int slot = 1; slot <= 3; ++slot) {
            entrega(false, c.abreCarta(slot));
            if (ultimaS.evento != TBaralhoJusto::Evento::CartaAberta)
                return false;
            entrega(true, s.abreCarta(slot));
            if (ultimaC.evento != TBaralhoJusto::Evento::CartaAberta)
                return false;
        }
        return true;
    }
};
