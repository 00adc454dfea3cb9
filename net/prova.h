#pragma once
// Zero-knowledge proofs over ristretto255 for the fair deal, made
// non-interactive by Fiat-Shamir (BLAKE2b, each proof with its own domain
// and a context the caller gives, so that a proof made for one hand, step or
// connection does not check in another). Every primitive is libsodium's.
//
// - Chaum-Pedersen: log_G H = log_P Q, and its batched form for many pairs
//   under one key (a random combination drawn from the statement).
// - A shuffle under one key: Y_i = k·X_π(i) for a secret k and permutation
//   π, with K = k·B published; Bayer-Groth's shuffle argument (EUROCRYPT
//   2012) for one row, its multi-exponentiation step replaced by a proof,
//   on the product argument's own vector and answers, that the committed
//   weights give the output deck k times the input's weight, the k of K.
// docs/protocolo.md gives the messages' bytes.

#include <QByteArray>
#include <array>
#include <functional>
#include <vector>

namespace prova {

using Ponto = std::array<unsigned char, 32>;
using Escalar = std::array<unsigned char, 32>;

// A canonical encoding of a point other than the identity.
bool pontoValido(const Ponto &p);
// A scalar reduced modulo the group's order.
bool escalarCanonico(const Escalar &s);
Escalar escalarAleatorio();
// k·B, B the group's standard base.
Ponto vezesBase(const Escalar &k);
Ponto vezes(const Escalar &k, const Ponto &p);
Ponto soma(const Ponto &p, const Ponto &q);
Escalar diferenca(const Escalar &a, const Escalar &b);

// Chaum-Pedersen: the challenge and the answer.
struct Igualdade
{
    Escalar c{}, r{};
    QByteArray bytes() const;
    // False for anything but two canonical scalars.
    static bool le(const QByteArray &bytes, Igualdade &prova);
};

// H = x·G and Q = x·P.
Igualdade provaIgualdade(const QByteArray &contexto, const Ponto &g, const Ponto &h, const Ponto &p, const Ponto &q,
                         const Escalar &x);
bool confereIgualdade(const QByteArray &contexto, const Ponto &g, const Ponto &h, const Ponto &p, const Ponto &q,
                      const Igualdade &prova);
// H = x·G and Q_j = x·P_j for every j.
Igualdade provaIgualdadeLote(const QByteArray &contexto, const Ponto &g, const Ponto &h, const std::vector<Ponto> &p,
                             const std::vector<Ponto> &q, const Escalar &x);
bool confereIgualdadeLote(const QByteArray &contexto, const Ponto &g, const Ponto &h, const std::vector<Ponto> &p,
                          const std::vector<Ponto> &q, const Igualdade &prova);

// The shuffle argument for n entries (2 to 64).
struct Embaralhamento
{
    Ponto cA{}, cB{}, cU{}, cDelta{}, cDeltaMaiusculo{}, tY{}, tK{};
    std::vector<Escalar> a, b;   // n each
    Escalar r{}, sx{}, t{};
    QByteArray bytes() const;
    // False for a length other than n's, or any field not canonical (a point the identity).
    static bool le(const QByteArray &bytes, int n, Embaralhamento &prova);
    static qsizetype tamanho(int n) { return (7 + 2 * qsizetype(n) + 3) * 32; }
};

// Seam for a forging prover: what it commits to instead of a_i = pi[i]+1
// (before the challenge x) and b_i = x^(pi[i]+1) (from x^1..x^n, after it).
struct Forja
{
    std::vector<Escalar> a;
    std::function<std::vector<Escalar>(const std::vector<Escalar> &potencias)> b;
};

// Y_i = k·X_pi[i] and K = k·B.
Embaralhamento provaEmbaralhamento(const QByteArray &contexto, const std::vector<Ponto> &x, const std::vector<Ponto> &y,
                                   const Ponto &chave, const Escalar &k, const std::vector<int> &pi,
                                   const Forja *forja = nullptr);
bool confereEmbaralhamento(const QByteArray &contexto, const std::vector<Ponto> &x, const std::vector<Ponto> &y,
                           const Ponto &chave, const Embaralhamento &prova);

} // namespace prova
