#include "game/cartas.h"

#include <utility>

namespace cartas {

namespace {
constexpr char Ranks[] = "A234567QJK";
// Runs parallel to Ranks: A is 8, 3 is the highest at 10 and 4 the lowest at 1.
constexpr std::uint8_t ForcaRank[] = {8, 9, 10, 1, 2, 3, 4, 5, 6, 7};
const char *const Naipes[] = {"zap", "copas", "espada", "ouro"};
// The cycle 4 5 6 7 Q J K A 2 3, each rank mapped to the next.
constexpr char Ciclo[] = "4567QJKA23";
} // namespace

QString nomeCarta(int indice)
{
    if (indice == IndiceEncobre)
        return NomeEncobre;
    if (indice < 1 || indice > TotalCartas)
        return {};
    // Index 27 gives i = 26: 26 / 4 = 6 is the rank 7 and 26 % 4 = 2 is espada, so 7espada.
    const int i = indice - 1;
    return QLatin1Char(Ranks[i / 4]) + QLatin1String(Naipes[i % 4]);
}

std::uint8_t valorBase(int indice)
{
    if (indice < 1 || indice > TotalCartas)
        return 0;
    return ForcaRank[(indice - 1) / 4];
}

void carregaTabela(TabelaNomes &nomes, TabelaValores &valores)
{
    for (int i = 1; i <= IndiceEncobre; ++i) {
        nomes[i] = nomeCarta(i);
        valores[i] = valorBase(i);
    }
}

QString achaMaior(const QString &rank)
{
    if (rank.isEmpty())
        return {};
    const QChar c = rank.at(0);
    for (int i = 0; i < 10; ++i)
        if (c == QLatin1Char(Ciclo[i]))
            return QString(QLatin1Char(Ciclo[(i + 1) % 10]));
    return {};
}

int localizaCarta(const TabelaNomes &nomes, const QString &nome, bool exato)
{
    for (int i = 1; i <= IndiceEncobre; ++i) {
        const QString &entrada = nomes[i];
        if (exato ? entrada == nome
                  : (!entrada.isEmpty() && !nome.isEmpty() && entrada.at(0) == nome.at(0)))
            return i;
    }
    return 0;
}

// Only raises entries, so a table reused without carregaTabela keeps the previous manilhas.
void atribuiManilhas(const TabelaNomes &nomes, TabelaValores &valores, const QString &tombo)
{
    // With 7copas turned, the next rank is Q, found at b = 29: Qzap gets 14 and Qouro, at 32, gets
    // 11. Encobre has no next rank, so b is 0 and nothing changes.
    const int b = localizaCarta(nomes, achaMaior(tombo.left(1)), false);
    if (b < 1 || b + 3 > TotalCartas)
        return;
    valores[b] = 14;
    valores[b + 1] = 13;
    valores[b + 2] = 12;
    valores[b + 3] = 11;
}

TabelaValores valoresComTombo(int tombo)
{
    static const auto base = [] {
        std::pair<TabelaNomes, TabelaValores> t;
        t.second.fill(0);
        carregaTabela(t.first, t.second);
        return t;
    }();
    TabelaValores v = base.second;
    if (tombo >= 1 && tombo <= TotalCartas)
        atribuiManilhas(base.first, v, base.first[tombo]);
    return v;
}

std::uint8_t forca(const TabelaNomes &nomes, const TabelaValores &valores, const QString &nome)
{
    // An unknown name reads valores[0], which carregaTabela doesn't write, so the caller must have
    // zeroed it.
    return valores[localizaCarta(nomes, nome, true)];
}

QString nomeFalado(const QString &nome)
{
    if (nome == NomeEncobre)
        return QStringLiteral("carta virada para baixo");
    static const char *const Ranks_[] = {"ás", "dois", "três", "quatro", "cinco", "seis", "sete",
                                         "dama", "valete", "rei"};
    static const char *const Naipes_[] = {"paus", "copas", "espadas", "ouros"};
    for (int i = 1; i <= TotalCartas; ++i) {
        if (nomeCarta(i) == nome)
            return QString::fromUtf8(Ranks_[(i - 1) / 4]) + QStringLiteral(" de ") + QLatin1String(Naipes_[(i - 1) % 4]);
    }
    return {};
}

QString arquivoCarta(const QString &nome)
{
    return nome + QStringLiteral(".bmp");
}

} // namespace cartas
