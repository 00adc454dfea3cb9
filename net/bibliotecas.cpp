/*
 * Loads each library on first use and fills a struct of function pointers from it. carrega does
 * the work for the three accessors, which keep the library and the result in static locals: one
 * attempt is made per library, and a failure is remembered too. Without libsodium the caller gets
 * an exception, without the other two a null pointer.
 */
#include "net/bibliotecas.h"

#include <QLibrary>
#include <optional>
#include <stdexcept>
#include <type_traits>

namespace bibliotecas {
namespace {

// Loads into `biblioteca` the first of `nomes` that loads and takes the
// functions from it; nothing when none loads or a function is missing. The
// library stays loaded.
template<typename Funcoes, typename Liga>
std::optional<Funcoes> carrega(QLibrary &biblioteca, const QList<std::pair<QString, int>> &nomes, Liga ligaTodas)
{
    bool ok = false;
    for (const auto &[nome, versao] : nomes) {
        biblioteca.setFileNameAndVersion(nome, versao);
        if ((ok = biblioteca.load()))
            break;
    }
    if (!ok)
        return std::nullopt;
    Funcoes f;
    const auto liga = [&](auto &funcao, const char *nome) {
        funcao = reinterpret_cast<std::remove_reference_t<decltype(funcao)>>(biblioteca.resolve(nome));
        // One missing function spoils the whole set, so callers need not test single pointers.
        ok = ok && funcao;
    };
    ligaTodas(f, liga);
    if (!ok)
        return std::nullopt;
    return f;
}

// The listed name serves as field and as symbol: sodium_init becomes liga(f.sodium_init,
// "sodium_init").
#define TRUCO_LIGA(nome) liga(f.nome, #nome);

} // namespace

const Sodium &sodium()
{
    static QLibrary biblioteca;
    static const std::optional<Sodium> s = [] {
        auto f = carrega<Sodium>(biblioteca, nomesSodium(), [](Sodium &f, auto liga) { TRUCO_FUNCOES_SODIUM(TRUCO_LIGA) });
        // sodium_init returns 1 when already initialised, so only a negative result is a failure.
        return f && f->sodium_init() >= 0 ? f : std::nullopt;
    }();
    if (!s)
        throw std::runtime_error("libsodium não iniciou");
    return *s;
}

const Upnp *upnp()
{
    static QLibrary biblioteca;
    static const std::optional<Upnp> u =
        carrega<Upnp>(biblioteca, nomesUpnp(), [](Upnp &f, auto liga) { TRUCO_FUNCOES_UPNP(TRUCO_LIGA) });
    return u ? &*u : nullptr;
}

const NatPmp *natPmp()
{
    static QLibrary biblioteca;
    static const std::optional<NatPmp> n =
        carrega<NatPmp>(biblioteca, nomesNatPmp(), [](NatPmp &f, auto liga) { TRUCO_FUNCOES_NATPMP(TRUCO_LIGA) });
    return n ? &*n : nullptr;
}

} // namespace bibliotecas
