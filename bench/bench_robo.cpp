// ./bench_robo: CPU time of the robot's decisions at every level. Each
// level plays whole matches against the rule player; every one of its
// decisions is timed on the thread's CPU clock, and the table gives the
// median, the 99th percentile and the longest against the 50 ms allowed.
// Exit status 1 when a level's p99 is over it.
#include "robo/adversarios.h"
#include "robo/mente.h"
#include "robo/torneio.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

using namespace robo;

namespace {

double agoraMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1000.0 + t.tv_nsec / 1e6;
}

// Times every decision of the player inside.
class Cronometrado : public Jogador
{
public:
    Cronometrado(std::unique_ptr<Jogador> dentro, std::vector<double> &tempos) : FDentro(std::move(dentro)), FTempos(tempos) {}
    Acao decide(const Visao &v) override
    {
        const double antes = agoraMs();
        const Acao a = FDentro->decide(v);
        FTempos.push_back(agoraMs() - antes);
        return a;
    }
    void fimDaMao(const Visao &v, bool correu) override { FDentro->fimDaMao(v, correu); }

private:
    std::unique_ptr<Jogador> FDentro;
    std::vector<double> &FTempos;
};

} // namespace

int main(int argc, char **argv)
{
    const int partidas = argc > 1 ? std::max(1, std::atoi(argv[1])) : 200;
    constexpr double Limite = 50.0;
    struct Linha
    {
        const char *nome;
        Fabrica fabrica;
    };
    const Linha linhas[] = {
        {"Fácil", fabricaNivel(NivelRobo::Facil)},
        {"Médio", fabricaNivel(NivelRobo::Medio)},
        {"Difícil", fabricaNivel(NivelRobo::Dificil)},
        {"robô anterior", fabricaRobo()},
    };
    std::printf("Tempo de CPU por decisão, %d partidas contra o jogador de regras, uma thread\n", partidas);
    std::printf("%-14s %9s %9s %9s %9s  %s\n", "Nível", "decisões", "p50 ms", "p99 ms", "máx ms", "p99 <= 50 ms");
    int falhas = 0;
    for (const Linha &l : linhas) {
        std::vector<double> tempos;
        for (int i = 0; i < partidas; ++i) {
            const std::uint64_t s = 977u * std::uint64_t(i) + 5u;
            Cronometrado eu(l.fabrica(s + 1), tempos);
            JogadorRegras ele(s + 2);
            if (i % 2)
                jogaPartida(ele, eu, s);
            else
                jogaPartida(eu, ele, s);
        }
        std::sort(tempos.begin(), tempos.end());
        const auto quantil = [&](double q) { return tempos[std::min(tempos.size() - 1, size_t(q * tempos.size()))]; };
        const bool cumpre = quantil(0.99) <= Limite;
        falhas += !cumpre;
        std::printf("%-14s %9zu %9.3f %9.3f %9.3f  %s\n", l.nome, tempos.size(), quantil(0.5), quantil(0.99),
                    tempos.back(), cumpre ? "sim" : "NÃO");
    }
    return falhas ? 1 : 0;
}
