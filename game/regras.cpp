#include "game/regras.h"


#include <algorithm>

namespace regras {

Lado vencedorVaza(std::uint8_t forcaPrimeira, Lado donoPrimeira, std::uint8_t forcaSegunda, Lado donoSegunda)
{
    if (forcaPrimeira > forcaSegunda)
        return donoPrimeira;
    if (forcaPrimeira < forcaSegunda)
        return donoSegunda;
    return Lado::Amarro;
}

// With earlier tricks {Proprio, Oponente}, a tie in trick 3 gives the hand to Proprio; after two
// ties, a third makes the hand Amarro.
Desfecho fechaVaza(int rodada, Lado vencedor, const std::array<Lado, 3> &vazas, bool amarrou)
{
    Desfecho d;
    d.amarrou = amarrou;
    if (vencedor == Lado::Amarro) {
        // A tie is early while no trick has a winner yet: it decides nothing and only sets
        // amarrou, so the next trick won takes the hand.
        const bool cedo = rodada == 1 || (rodada == 2 && vazas[0] == Lado::Amarro);
        if (!cedo) {
            // The hand goes to whoever took the first trick, or nobody if it tied.
            d.vaza = Lado::Amarro;
            d.mao = vazas[0];
            d.peloEmpate = true;
            return d;
        }
        d.amarrou = true;
    }
    d.vaza = vencedor;

    std::array<Lado, 3> todas = vazas;
    // The caller's array need not hold this trick yet, so its result goes into the copy before
    // counting. The range test keeps the index inside the three entries.
    if (rodada >= 1 && rodada <= 3)
        todas[rodada - 1] = vencedor;
    const auto conta = [&todas](Lado l) { return int(std::count(todas.begin(), todas.end(), l)); };
    const int proprias = conta(Lado::Proprio);
    const int doOponente = conta(Lado::Oponente);
    if (proprias >= 2 || (d.amarrou && proprias == 1))
        d.mao = Lado::Proprio;
    else if (doOponente >= 2 || (d.amarrou && doOponente == 1))
        d.mao = Lado::Oponente;
    return d;
}

Nivel nivelAlcancado(bool truco, bool seis, bool nove, bool doze)
{
    // Tested from the top down, because the lower flags stay set as the stake rises.
    if (doze)
        return Nivel::Doze;
    if (nove)
        return Nivel::Nove;
    if (seis)
        return Nivel::Seis;
    if (truco)
        return Nivel::Truco;
    return Nivel::Nenhum;
}

Nivel proximoNivel(Nivel n)
{
    switch (n) {
    case Nivel::Nenhum:
        return Nivel::Truco;
    case Nivel::Truco:
        return Nivel::Seis;
    case Nivel::Seis:
        return Nivel::Nove;
    case Nivel::Nove:
        return Nivel::Doze;
    case Nivel::Doze:
        break;
    }
    return Nivel::Nenhum;
}

int pontosDoNivel(Nivel n)
{
    switch (n) {
    case Nivel::Nenhum:
        return 1;
    case Nivel::Truco:
        return 3;
    case Nivel::Seis:
        return 6;
    case Nivel::Nove:
        return 9;
    case Nivel::Doze:
        return 12;
    }
    return 1;
}

int valorMao(Nivel alcancado, bool correu, bool maoDeOnze)
{
    // A run in a hand of eleven falls through to the ladder, so with no raise it is worth 1, not
    // 3.
    if (maoDeOnze && !correu)
        return 3;
    return pontosDoNivel(alcancado);
}

QString nomeNivel(Nivel n)
{
    switch (n) {
    case Nivel::Nenhum:
        break;
    case Nivel::Truco:
        return QStringLiteral("Truco");
    case Nivel::Seis:
        return QStringLiteral("Seis");
    case Nivel::Nove:
        return QStringLiteral("Nove");
    case Nivel::Doze:
        return QStringLiteral("Doze");
    }
    return {};
}

QString comandoAposta(Nivel n)
{
    return n == Nivel::Nenhum ? QString() : nomeNivel(n) + QLatin1Char(';');
}

QString comandoAceite(Nivel n)
{
    return n == Nivel::Nenhum ? QString() : QStringLiteral("Aceito") + nomeNivel(n) + QLatin1Char(';');
}

// The caption names the raise still possible, so the title is one level below it: "Nove" gives
// "Seis !!". An empty caption means nothing is left to raise.
QString tituloResposta(const QString &proximaAposta)
{
    if (proximaAposta.isEmpty())
        return QStringLiteral("Doze !!");
    if (proximaAposta == QLatin1String("Nove"))
        return QStringLiteral("Seis !!");
    if (proximaAposta == QLatin1String("Doze"))
        return QStringLiteral("Nove !!");
    return QStringLiteral("Truco !!");
}

int lePlacar(const QString &legenda)
{
    // Text that is not a number reads as 0; a leading zero is harmless, "07" giving 7.
    return legenda.toInt();
}

QString placar(int pontos)
{
    return pontos < 10 ? QLatin1Char('0') + QString::number(pontos) : QString::number(pontos);
}

int somaPontos(int pontos, int valor)
{
    // 11 plus 3 stops at 12.
    return std::min(pontos + valor, PontosPartida);
}

bool maoDeOnze(const QString &placar1, const QString &placar2)
{
    return placar1 == QLatin1String("11") || placar2 == QLatin1String("11");
}

} // namespace regras
