#include "game/partidaquatro.h"

#include <algorithm>

namespace quatro {

using regras::Lado;
using regras::Nivel;

namespace {

bool assentoValido(Assento a)
{
    return a >= 0 && a < Assentos;
}

Lado ladoDe(Equipe e)
{
    return e == 0 ? Lado::Proprio : e == 1 ? Lado::Oponente : Lado::Amarro;
}

Equipe equipeDoLado(Lado l)
{
    return l == Lado::Proprio ? 0 : l == Lado::Oponente ? 1 : Ninguem;
}

} // namespace

QString nomeDoSinal(Sinal s)
{
    switch (s) {
    case Sinal::Nada:
        break;
    case Sinal::Zap:
        return QStringLiteral("piscada");
    case Sinal::Copas:
        return QStringLiteral("sobrancelhas erguidas");
    case Sinal::Espadas:
        return QStringLiteral("boca torta");
    case Sinal::Ouros:
        return QStringLiteral("bochechas infladas");
    case Sinal::Tres:
        return QStringLiteral("lábio mordido");
    }
    return QStringLiteral("nada");
}

Vaza resolveVaza(const std::array<std::uint8_t, 4> &forcas, const std::array<Assento, 4> &assentos,
                 Configuracao::AposEmpate regra)
{
    const std::uint8_t maior = *std::max_element(forcas.begin(), forcas.end());
    Vaza v;
    Assento primeiro = Ninguem, ultimo = Ninguem;
    bool duasDuplas = false;
    for (int i = 0; i < 4; ++i) {
        if (forcas[i] != maior)
            continue;
        if (primeiro == Ninguem)
            primeiro = assentos[i];
        else if (equipeDe(assentos[i]) != equipeDe(primeiro))
            duasDuplas = true;
        ultimo = assentos[i];
    }
    if (!duasDuplas) {
        // Equal highest cards of partners: their pair takes it, the first of them leads.
        v.equipe = equipeDe(primeiro);
        v.lider = primeiro;
        return v;
    }
    v.lider = regra == Configuracao::AposEmpate::QuemAbriu ? assentos[0] : ultimo;
    return v;
}

TPartidaQuatro::TPartidaQuatro(Configuracao c, Assento primeiroDistribuidor)
    : FConfig(c), FDistribuidor(assentoValido(primeiroDistribuidor) ? primeiroDistribuidor : 0)
{
}

bool TPartidaQuatro::partidaAcabou() const
{
    return FPontos[0] >= regras::PontosPartida || FPontos[1] >= regras::PontosPartida;
}

Recusa TPartidaQuatro::zeraPlacar()
{
    if (FFase != Fase::Espera)
        return Recusa::MaoEmCurso;
    FPontos = {};
    return Recusa::Aceita;
}

Recusa TPartidaQuatro::novaMao()
{
    if (FFase != Fase::Espera)
        return Recusa::MaoEmCurso;
    if (partidaAcabou())
        return Recusa::PartidaAcabou;
    if (FNumeroMao > 0)
        FDistribuidor = seguinte(FDistribuidor);
    ++FNumeroMao;
    FMaos = {};
    FJogou = {};
    FTombo = 0;
    FOnze = FFerro = false;
    FEquipeOnze = Ninguem;
    FVotoOnze = {};
    FVez = Ninguem;
    FRodada = 1;
    FNaVaza = 0;
    FPostas.clear();
    FVazas = {};
    FAmarrou = false;
    FNivel = FAposta = Nivel::Nenhum;
    FEquipeAposta = FTravada = Ninguem;
    FSinais.clear();
    FResultado = {};
    FFase = Fase::Corte;
    return Recusa::Aceita;
}

Recusa TPartidaQuatro::corta(Assento quem)
{
    if (FFase != Fase::Corte || quem != cortador())
        return Recusa::CorteForaDeLugar;
    FFase = Fase::Distribuicao;
    return Recusa::Aceita;
}

Recusa TPartidaQuatro::distribui(cartas::Sorteio &sorteio)
{
    if (FFase != Fase::Distribuicao)
        return daCartas({}, 0);
    sorteio.semeia();
    std::array<bool, cartas::TotalCartas + 1> tirada{};
    const auto tira = [&] {
        int c = sorteio.sorteia();
        while (c < 1 || c > cartas::TotalCartas || tirada[c])
            c = sorteio.sorteia();
        tirada[c] = true;
        return c;
    };
    std::array<std::array<int, 3>, Assentos> maos{};
    for (int k = 0; k < 3 * Assentos; ++k)
        maos[(FDistribuidor + 1 + k) % Assentos][k / Assentos] = tira();
    const int tombo = tira();
    return daCartas(maos, tombo);
}

Recusa TPartidaQuatro::daCartas(const std::array<std::array<int, 3>, Assentos> &maos, int tombo)
{
    switch (FFase) {
    case Fase::Espera:
        return Recusa::SemMao;
    case Fase::Corte:
        return Recusa::Distribuicao;
    case Fase::Onze:
    case Fase::Jogo:
        return Recusa::MaoEmCurso;
    case Fase::Distribuicao:
        break;
    }
    std::array<bool, cartas::TotalCartas + 1> vista{};
    const auto nova = [&vista](int c) {
        if (c < 1 || c > cartas::TotalCartas || vista[c])
            return false;
        return vista[c] = true;
    };
    for (const auto &m : maos)
        for (int c : m)
            if (!nova(c))
                return Recusa::Distribuicao;
    if (!nova(tombo))
        return Recusa::Distribuicao;
    FMaos = maos;
    FTombo = tombo;
    FValores = cartas::valoresComTombo(tombo);
    const bool onze0 = FPontos[0] == 11, onze1 = FPontos[1] == 11;
    FFerro = onze0 && onze1;
    FOnze = onze0 != onze1;
    if (FOnze) {
        FEquipeOnze = onze0 ? 0 : 1;
        FFase = Fase::Onze;
    } else {
        abreJogo();
    }
    return Recusa::Aceita;
}

void TPartidaQuatro::abreJogo()
{
    FFase = Fase::Jogo;
    FVez = primeiro();
}

Recusa TPartidaQuatro::podeDecidirOnze(Assento quem) const
{
    if (!assentoValido(quem))
        return Recusa::AssentoInvalido;
    if (FFase != Fase::Onze || equipeDe(quem) != FEquipeOnze || FVotoOnze[quem] != 0)
        return Recusa::NaoDecideOnze;
    return Recusa::Aceita;
}

Recusa TPartidaQuatro::decideOnze(Assento quem, bool jogar)
{
    if (const Recusa r = podeDecidirOnze(quem); r != Recusa::Aceita)
        return r;
    FVotoOnze[quem] = jogar ? 1 : 2;
    const bool ambos = FConfig.decisaoOnze == Configuracao::DecisaoOnze::Unanime;
    if (!jogar)
        encerra(outraEquipe(FEquipeOnze), true);
    else if (!ambos || FVotoOnze[parceiro(quem)] == 1)
        abreJogo();
    return Recusa::Aceita;
}

int TPartidaQuatro::cartaVista(Assento quem, Assento dono, int slot) const
{
    if (!assentoValido(quem) || !assentoValido(dono) || slot < 0 || slot > 2)
        return 0;
    const int c = FMaos[dono][slot];
    if (FJogou[dono][slot]) {
        const auto p = std::find_if(FPostas.begin(), FPostas.end(),
                                    [&](const CartaPosta &x) { return x.assento == dono && x.slot == slot; });
        if (!p->encoberta)
            return c;
        // A covered card stays its owner's; in the mão de ferro not even the owner saw it.
        return quem == dono && !FFerro ? c : 0;
    }
    if (FFerro)
        return 0;
    if (quem == dono)
        return c;
    // The pair at eleven sees each other's hands.
    return FOnze && dono == parceiro(quem) && equipeDe(quem) == FEquipeOnze ? c : 0;
}

Recusa TPartidaQuatro::podeJogar(Assento quem, int slot, bool encoberta, int carta) const
{
    if (!assentoValido(quem) || slot < 0 || slot > 2)
        return Recusa::AssentoInvalido;
    if (FFase == Fase::Onze)
        return Recusa::AguardaOnze;
    if (!emJogo())
        return Recusa::SemMao;
    if (FJogou[quem][slot])
        return Recusa::CartaJogada;
    if (FVez != quem)
        return Recusa::ForaDaVez;
    if (FAposta != Nivel::Nenhum)
        return Recusa::ApostaPendente;
    if (encoberta && FRodada == 1)
        return Recusa::EncobertaNaPrimeira;
    if (carta != 0 && carta != FMaos[quem][slot])
        return Recusa::CartaAlheia;
    return Recusa::Aceita;
}

Recusa TPartidaQuatro::joga(Assento quem, int slot, bool encoberta, int carta)
{
    if (const Recusa r = podeJogar(quem, slot, encoberta, carta); r != Recusa::Aceita)
        return r;
    FJogou[quem][slot] = true;
    FPostas.push_back({quem, slot, FMaos[quem][slot], encoberta, FRodada});
    if (++FNaVaza < Assentos)
        FVez = seguinte(quem);
    else
        fechaVaza();
    return Recusa::Aceita;
}

void TPartidaQuatro::fechaVaza()
{
    std::array<std::uint8_t, 4> forcas{};
    std::array<Assento, 4> assentos{};
    const size_t inicio = FPostas.size() - Assentos;
    for (int i = 0; i < Assentos; ++i) {
        const CartaPosta &p = FPostas[inicio + i];
        forcas[i] = FValores[p.encoberta ? cartas::IndiceEncobre : p.carta];
        assentos[i] = p.assento;
    }
    const Vaza v = resolveVaza(forcas, assentos, FConfig.aposEmpate);
    // The hand follows from the tricks as in the game of two, pair 0 as "own".
    const regras::Desfecho d = regras::fechaVaza(FRodada, ladoDe(v.equipe), FVazas, FAmarrou);
    FNaVaza = 0;
    if (d.peloEmpate) {
        FVazas[FRodada - 1] = d.vaza;
        encerra(equipeDoLado(d.mao), false);
        return;
    }
    FVazas[FRodada - 1] = d.vaza;
    FAmarrou = d.amarrou;
    if (d.mao != Lado::Nenhum) {
        encerra(equipeDoLado(d.mao), false);
        return;
    }
    ++FRodada;
    FVez = v.lider;
}

Recusa TPartidaQuatro::podeTrucar(Assento quem) const
{
    if (!assentoValido(quem))
        return Recusa::AssentoInvalido;
    if (FFase == Fase::Onze)
        return Recusa::AguardaOnze;
    if (!emJogo())
        return Recusa::SemMao;
    if (FOnze || FFerro)
        return Recusa::ApostaNaOnze;
    if (FVez != quem)
        return Recusa::ForaDaVez;
    if (FAposta != Nivel::Nenhum)
        return Recusa::ApostaPendente;
    if (FTravada == equipeDe(quem))
        return Recusa::ApostaTravada;
    if (regras::proximoNivel(FNivel) == Nivel::Nenhum)
        return Recusa::ApostaInvalida;
    return Recusa::Aceita;
}

Recusa TPartidaQuatro::truca(Assento quem)
{
    if (const Recusa r = podeTrucar(quem); r != Recusa::Aceita)
        return r;
    FAposta = regras::proximoNivel(FNivel);
    FEquipeAposta = FTravada = equipeDe(quem);
    return Recusa::Aceita;
}

Recusa TPartidaQuatro::podeResponder(Assento quem) const
{
    if (!assentoValido(quem))
        return Recusa::AssentoInvalido;
    if (!emJogo())
        return Recusa::SemMao;
    if (FAposta == Nivel::Nenhum)
        return Recusa::SemAposta;
    if (equipeDe(quem) == FEquipeAposta)
        return Recusa::MesmaDupla;
    return Recusa::Aceita;
}

Recusa TPartidaQuatro::aceita(Assento quem)
{
    if (const Recusa r = podeResponder(quem); r != Recusa::Aceita)
        return r;
    FNivel = FAposta;
    FAposta = Nivel::Nenhum;
    FEquipeAposta = Ninguem;
    return Recusa::Aceita;
}

Recusa TPartidaQuatro::aumenta(Assento quem)
{
    if (const Recusa r = podeResponder(quem); r != Recusa::Aceita)
        return r;
    if (regras::proximoNivel(FAposta) == Nivel::Nenhum)
        return Recusa::ApostaInvalida;
    // Raising again accepts the raise answered.
    FNivel = FAposta;
    FAposta = regras::proximoNivel(FAposta);
    FEquipeAposta = FTravada = equipeDe(quem);
    return Recusa::Aceita;
}

Recusa TPartidaQuatro::podeCorrer(Assento quem) const
{
    if (FAposta != Nivel::Nenhum)
        return podeResponder(quem);
    if (!assentoValido(quem))
        return Recusa::AssentoInvalido;
    if (FFase == Fase::Onze)
        return Recusa::AguardaOnze;
    if (!emJogo())
        return Recusa::SemMao;
    return FVez == quem ? Recusa::Aceita : Recusa::ForaDaVez;
}

Recusa TPartidaQuatro::corre(Assento quem)
{
    if (const Recusa r = podeCorrer(quem); r != Recusa::Aceita)
        return r;
    // The stake stays at the level settled before the raise run from.
    FAposta = Nivel::Nenhum;
    encerra(outraEquipe(equipeDe(quem)), true);
    return Recusa::Aceita;
}

Recusa TPartidaQuatro::sinaliza(Assento quem, Sinal s)
{
    if (!assentoValido(quem) || int(s) >= Sinais)
        return Recusa::AssentoInvalido;
    if ((FFase != Fase::Jogo && FFase != Fase::Onze) || FFerro)
        return Recusa::SinalInvalido;
    SinalFeito f;
    f.de = quem;
    f.sinal = s;
    f.viu[quem] = f.viu[parceiro(quem)] = true;
    FSinais.push_back(f);
    return Recusa::Aceita;
}

Recusa TPartidaQuatro::pegaSinal(int indice, Assento quem)
{
    if (!assentoValido(quem) || indice < 0 || indice >= int(FSinais.size()))
        return Recusa::AssentoInvalido;
    SinalFeito &f = FSinais[indice];
    if (equipeDe(quem) == equipeDe(f.de))
        return Recusa::SinalInvalido;
    f.viu[quem] = true;
    return Recusa::Aceita;
}

std::vector<SinalFeito> TPartidaQuatro::sinaisVistos(Assento quem) const
{
    std::vector<SinalFeito> r;
    if (!assentoValido(quem))
        return r;
    for (const SinalFeito &f : FSinais)
        if (f.viu[quem])
            r.push_back(f);
    return r;
}

void TPartidaQuatro::encerra(Equipe vencedora, bool correu)
{
    Resultado r;
    r.correu = correu;
    r.maoDeOnze = FOnze;
    r.maoDeFerro = FFerro;
    if (vencedora != Ninguem) {
        r.equipe = vencedora;
        // The mão de ferro's winner takes the match.
        r.pontos = FFerro ? regras::PontosPartida - FPontos[vencedora] : regras::valorMao(FNivel, correu, FOnze);
        const bool antes = partidaAcabou();
        FPontos[vencedora] = regras::somaPontos(FPontos[vencedora], r.pontos);
        r.fechouPartida = !antes && partidaAcabou();
    }
    r.placar = FPontos;
    FResultado = r;
    FFase = Fase::Espera;
    FVez = Ninguem;
    FAposta = Nivel::Nenhum;
}

} // namespace quatro
