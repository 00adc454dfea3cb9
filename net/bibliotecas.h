#pragma once
// libsodium, miniupnpc and libnatpmp are loaded the first time a private
// line, a fair deal or the router's port is needed: each library loaded
// with the program cost start-up its share of a millisecond, and they are
// not needed before a peer or a router is.

#include <miniupnpc/miniupnpc.h>
#include <miniupnpc/upnpcommands.h>
#include <miniupnpc/upnperrors.h>
#include <natpmp.h>
#include <sodium.h>

#include <QList>
#include <QString>
#include <utility>

namespace bibliotecas {

// Every function of each library the program calls, named once.
#define TRUCO_FUNCOES_SODIUM(F) \
    F(crypto_core_ristretto255_add) \
    F(crypto_core_ristretto255_from_hash) \
    F(crypto_core_ristretto255_is_valid_point) \
    F(crypto_core_ristretto255_scalar_add) \
    F(crypto_core_ristretto255_scalar_invert) \
    F(crypto_core_ristretto255_scalar_mul) \
    F(crypto_core_ristretto255_scalar_random) \
    F(crypto_core_ristretto255_scalar_reduce) \
    F(crypto_core_ristretto255_scalar_sub) \
    F(crypto_generichash) \
    F(crypto_kx_client_session_keys) \
    F(crypto_kx_keypair) \
    F(crypto_kx_server_session_keys) \
    F(crypto_scalarmult_ristretto255) \
    F(crypto_scalarmult_ristretto255_base) \
    F(crypto_secretstream_xchacha20poly1305_init_pull) \
    F(crypto_secretstream_xchacha20poly1305_init_push) \
    F(crypto_secretstream_xchacha20poly1305_pull) \
    F(crypto_secretstream_xchacha20poly1305_push) \
    F(randombytes_buf) \
    F(randombytes_random) \
    F(sodium_init) \
    F(sodium_is_zero) \
    F(sodium_memcmp) \
    F(sodium_memzero)

#define TRUCO_FUNCOES_UPNP(F) \
    F(FreeUPNPUrls) \
    F(UPNP_AddPortMapping) \
    F(UPNP_DeletePortMapping) \
    F(UPNP_GetExternalIPAddress) \
    F(UPNP_GetValidIGD) \
    F(freeUPNPDevlist) \
    F(strupnperror) \
    F(upnpDiscoverDevices)

#define TRUCO_FUNCOES_NATPMP(F) \
    F(closenatpmp) \
    F(getnatpmprequesttimeout) \
    F(initnatpmp) \
    F(readnatpmpresponseorretry) \
    F(sendnewportmappingrequest) \
    F(sendpublicaddressrequest)

#define TRUCO_CAMPO(nome) decltype(&::nome) nome;
struct Sodium
{
    TRUCO_FUNCOES_SODIUM(TRUCO_CAMPO)
};
struct Upnp
{
    TRUCO_FUNCOES_UPNP(TRUCO_CAMPO)
};
struct NatPmp
{
    TRUCO_FUNCOES_NATPMP(TRUCO_CAMPO)
};
#undef TRUCO_CAMPO

// libsodium, loaded and initialised; throws std::runtime_error when it
// cannot be.
const Sodium &sodium();
// Null when the library cannot be loaded: no mapping by that protocol.
const Upnp *upnp();
const NatPmp *natPmp();

// This platform's names of the libraries as QLibrary takes them, with their
// versions, in the order to try them.
QList<std::pair<QString, int>> nomesSodium();
QList<std::pair<QString, int>> nomesUpnp();
QList<std::pair<QString, int>> nomesNatPmp();

} // namespace bibliotecas
