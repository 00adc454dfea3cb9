// Runs the fuzz target over saved inputs where libFuzzer is not available:
// the files (or folders of files) named on the command line, or a few
// built-in inputs when none is named.

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *dados, std::size_t tamanho);

namespace {

int roda(const std::string &entrada)
{
    // Passes pointer and length, so NUL bytes inside the input count as data.
    return LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t *>(entrada.data()), entrada.size());
}

bool rodaArquivo(const std::filesystem::path &caminho)
{
    std::ifstream arquivo(caminho, std::ios::binary);
    if (!arquivo) {
        std::fprintf(stderr, "cannot read %s\n", caminho.c_str());
        return false;
    }
    roda(std::string(std::istreambuf_iterator<char>(arquivo), {}));
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    int rodadas = 0;
    if (argc < 2) {
        using namespace std::string_literals;
        // The s suffix keeps the NUL in the last input, which would otherwise be an empty string.
        // Some literals are split because a hex escape takes in the hex digits that follow it:
        // \xFF joined to Apelido would swallow the A.
        const std::string embutidas[] = {
            "\x03" "Tombo;7copas\xFFSuaVez;\xFF"s,
            "\x01" "Chat1;oi\r\n\xFF\xFFSeis;x\xFFTruco;"s,
            "\x87" "TrucoBR01;\xFF" "Apelido;Z\xE9\xFF\x80\x81\xFE"s,
            "\x00"s,
        };
        for (const std::string &e : embutidas) {
            roda(e);
            ++rodadas;
        }
    }
    for (int i = 1; i < argc; ++i) {
        const std::filesystem::path caminho(argv[i]);
        std::vector<std::filesystem::path> arquivos;
        // A folder gives only its own regular files, not those in subfolders, and in no fixed
        // order.
        if (std::filesystem::is_directory(caminho)) {
            for (const auto &item : std::filesystem::directory_iterator(caminho))
                if (item.is_regular_file())
                    arquivos.push_back(item.path());
        } else {
            arquivos.push_back(caminho);
        }
        for (const auto &a : arquivos) {
            // One unreadable file ends the whole run with exit code 1, before the count is
            // printed.
            if (!rodaArquivo(a))
                return 1;
            ++rodadas;
        }
    }
    std::printf("%d inputs replayed\n", rodadas);
    // An empty folder replays nothing and counts as a failure, so it can't pass for a good run.
    return rodadas > 0 ? 0 : 1;
}
