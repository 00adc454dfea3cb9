/*
 * Computes the credits scroller without touching widgets or timers: avanca takes a carrier's state
 * and returns the next one, with the rows to empty and fill and the delay. The caller stores the
 * returned state and draws it.
 */
#include "dialogs/creditos.h"

#include <array>

namespace creditos {

namespace {
const std::array<const char *, TotalLinhas> Linhas = {
    "-= [KoRVaX] Apresenta =-",
    "Vortexa 91 - Internet Version",
    "Desenvolvimento",
    "KoRVaX",
    "e",
    "Beta Testers",
    "Zap de Ouro",
    "Sete Belo",
    "Espadilha",
    "Software Totalmente Brasileiro!",
    "Em Breve Mais Jogadores",
    "-= [KoRVaX] 1999 =-",
    "Canal #Truco na rede VortexaIRC",
};

bool visivel(int posicao)
{
    return posicao >= 1 && posicao <= Fileiras;
}
} // namespace

int intervalo(int posicao)
{
    if (posicao == 10 || posicao == 11)
        return 120;
    if (posicao >= 7 && posicao <= 9)
        return 80;
    return 60;
}

Passo avanca(Carregador quem, Carga atual, int posicaoImpar)
{
    Passo p;
    if (visivel(atual.posicao))
        p.apaga = atual.posicao;
    Carga c{atual.posicao - 1, atual.linha};
    if (c.posicao < 1) {
        c.linha += 2;
        if (quem == Carregador::Impar) {
            c.posicao = InicioImpar;
            if (c.linha > 14)
                c.linha = 1;
        } else {
            c.posicao = posicaoImpar + Atraso;
            if (c.linha > 14)
                c.linha = 2;
        }
    }
    if (visivel(c.posicao))
        p.escreve = c.posicao;
    p.carga = c;
    p.intervalo = intervalo(c.posicao);
    return p;
}

QString linha(int indice)
{
    if (indice < 1 || indice > TotalLinhas)
        return {};
    return QString::fromUtf8(Linhas[std::size_t(indice - 1)]);
}

} // namespace creditos
