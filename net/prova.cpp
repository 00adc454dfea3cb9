#include "net/prova.h"

#include "net/bibliotecas.h"

#include <QtEndian>
#include <cstring>

using bibliotecas::sodium;

namespace prova {
namespace {

constexpr int MaximoEntradas = 64;
const Escalar Zero{};

Escalar inteiro(quint32 v)
{
    Escalar e{};
    qToLittleEndian<quint32>(v, e.data());
    return e;
}

Escalar operator+(const Escalar &a, const Escalar &b)
{
    Escalar r;
    sodium().crypto_core_ristretto255_scalar_add(r.data(), a.data(), b.data());
    return r;
}

Escalar operator-(const Escalar &a, const Escalar &b)
{
    Escalar r;
    sodium().crypto_core_ristretto255_scalar_sub(r.data(), a.data(), b.data());
    return r;
}

Escalar operator*(const Escalar &a, const Escalar &b)
{
    Escalar r;
    sodium().crypto_core_ristretto255_scalar_mul(r.data(), a.data(), b.data());
    return r;
}

// Points and scalars are both 32 bytes: points are added by name.
Ponto adiciona(const Ponto &p, const Ponto &q)
{
    Ponto r;
    sodium().crypto_core_ristretto255_add(r.data(), p.data(), q.data());
    return r;
}

bool iguais(const Ponto &p, const Ponto &q)
{
    return sodium().sodium_memcmp(p.data(), q.data(), p.size()) == 0;
}

const Ponto &base()
{
    static const Ponto b = vezesBase(inteiro(1));
    return b;
}

// Σ c_i·P_i, one product at a time: libsodium has no multi-scalar product.
struct Soma
{
    Ponto total{};   // the identity's encoding
    bool vazia = true;

    void mais(const Escalar &c, const Ponto &p)
    {
        if (sodium().sodium_is_zero(c.data(), c.size()))
            return;
        junta(vezes(c, p));
    }
    void junta(const Ponto &p)
    {
        total = vazia ? p : adiciona(total, p);
        vazia = false;
    }
};

// The hash of everything so far, each challenge with its own label.
class Transcricao
{
public:
    Transcricao(const char *dominio, const QByteArray &contexto) : FDominio(dominio) { bytes(contexto); }
    void bytes(const QByteArray &b)
    {
        inteiro(quint32(b.size()));
        FTexto.append(b);
    }
    void inteiro(quint32 v)
    {
        char n[4];
        qToBigEndian<quint32>(v, n);
        FTexto.append(n, 4);
    }
    void ponto(const Ponto &p) { FTexto.append(reinterpret_cast<const char *>(p.data()), qsizetype(p.size())); }
    void pontos(const std::vector<Ponto> &l)
    {
        inteiro(quint32(l.size()));
        for (const Ponto &p : l)
            ponto(p);
    }
    // BLAKE2b-512 keyed with the domain, reduced modulo the group's order.
    Escalar desafio(char rotulo) const
    {
        QByteArray m = FTexto;
        m.append(rotulo);
        return reduz(m);
    }
    Escalar reduz(const QByteArray &m) const
    {
        unsigned char resumo[crypto_core_ristretto255_NONREDUCEDSCALARBYTES];
        sodium().crypto_generichash(resumo, sizeof resumo, reinterpret_cast<const unsigned char *>(m.constData()),
                                    quint64(m.size()), reinterpret_cast<const unsigned char *>(FDominio),
                                    strlen(FDominio));
        Escalar e;
        sodium().crypto_core_ristretto255_scalar_reduce(e.data(), resumo);
        return e;
    }

private:
    const char *FDominio;
    QByteArray FTexto;
};

// The commitment key: H_i from the hash of their index, with logarithms nobody knows.
struct Geradores
{
    std::array<Ponto, MaximoEntradas> h;
    std::array<Ponto, MaximoEntradas + 1> somas;   // somas[n] = H_0 + ... + H_{n-1}
};

const Geradores &geradores()
{
    static const Geradores g = [] {
        Geradores g;
        static const char Dominio[] = "Truco prova gerador";
        for (int i = 0; i < MaximoEntradas; ++i) {
            unsigned char indice[4];
            qToBigEndian<quint32>(quint32(i), indice);
            unsigned char resumo[crypto_core_ristretto255_HASHBYTES];
            sodium().crypto_generichash(resumo, sizeof resumo, indice, sizeof indice,
                                        reinterpret_cast<const unsigned char *>(Dominio), sizeof Dominio - 1);
            sodium().crypto_core_ristretto255_from_hash(g.h[size_t(i)].data(), resumo);
        }
        g.somas[0] = Ponto{};
        g.somas[1] = g.h[0];
        for (int i = 1; i < MaximoEntradas; ++i)
            g.somas[size_t(i) + 1] = adiciona(g.somas[size_t(i)], g.h[size_t(i)]);
        return g;
    }();
    return g;
}

// Pedersen's commitment to a vector: r·B + Σ v_i·H_i.
Ponto compromete(const std::vector<Escalar> &v, const Escalar &r)
{
    Soma s;
    for (size_t i = 0; i < v.size(); ++i)
        s.mais(v[i], geradores().h[i]);
    s.junta(vezesBase(r));
    return s.total;
}

bool todosValidos(const std::vector<Ponto> &l)
{
    for (const Ponto &p : l)
        if (!pontoValido(p))
            return false;
    return true;
}

// Chaum-Pedersen under a domain and a transcript of what the proof is about.
Igualdade igualdade(Transcricao t, const Ponto &g, const Ponto &h, const Ponto &p, const Ponto &q, const Escalar &x)
{
    const Escalar w = escalarAleatorio();
    for (const Ponto *e : {&g, &h, &p, &q})
        t.ponto(*e);
    t.ponto(vezes(w, g));
    t.ponto(vezes(w, p));
    Igualdade prova;
    prova.c = t.desafio('c');
    prova.r = w - prova.c * x;
    return prova;
}

bool confere(Transcricao t, const Ponto &g, const Ponto &h, const Ponto &p, const Ponto &q, const Igualdade &prova)
{
    if (!escalarCanonico(prova.c) || !escalarCanonico(prova.r))
        return false;
    for (const Ponto *e : {&g, &h, &p, &q}) {
        if (!pontoValido(*e))
            return false;
        t.ponto(*e);
    }
    // w·G = r·G + c·H and w·P = r·P + c·Q when the logarithms agree.
    Soma a, b;
    a.mais(prova.r, g);
    a.mais(prova.c, h);
    b.mais(prova.r, p);
    b.mais(prova.c, q);
    t.ponto(a.total);
    t.ponto(b.total);
    return sodium().sodium_memcmp(t.desafio('c').data(), prova.c.data(), 32) == 0;
}

// The batch's statement and its random combination: Σ e_j·P_j and Σ e_j·Q_j.
Transcricao lote(const QByteArray &contexto, const Ponto &g, const Ponto &h, const std::vector<Ponto> &p,
                 const std::vector<Ponto> &q, Ponto &somaP, Ponto &somaQ)
{
    Transcricao t("Truco prova igualdade lote", contexto);
    t.ponto(g);
    t.ponto(h);
    t.pontos(p);
    t.pontos(q);
    const Escalar semente = t.desafio('s');
    Soma sp, sq;
    for (size_t j = 0; j < p.size(); ++j) {
        QByteArray m(reinterpret_cast<const char *>(semente.data()), 32);
        char n[4];
        qToBigEndian<quint32>(quint32(j), n);
        m.append(n, 4);
        const Escalar e = t.reduz(m);
        sp.mais(e, p[j]);
        sq.mais(e, q[j]);
    }
    somaP = sp.total;
    somaQ = sq.total;
    return t;
}

void leCampo(const QByteArray &bytes, qsizetype &pos, std::array<unsigned char, 32> &campo)
{
    memcpy(campo.data(), bytes.constData() + pos, 32);
    pos += 32;
}

void anexa(QByteArray &b, const std::array<unsigned char, 32> &campo)
{
    b.append(reinterpret_cast<const char *>(campo.data()), 32);
}

} // namespace

bool pontoValido(const Ponto &p)
{
    return sodium().crypto_core_ristretto255_is_valid_point(p.data()) == 1 && !sodium().sodium_is_zero(p.data(), p.size());
}

bool escalarCanonico(const Escalar &s)
{
    unsigned char longo[crypto_core_ristretto255_NONREDUCEDSCALARBYTES] = {};
    memcpy(longo, s.data(), s.size());
    Escalar reduzido;
    sodium().crypto_core_ristretto255_scalar_reduce(reduzido.data(), longo);
    return reduzido == s;
}

Escalar escalarAleatorio()
{
    Escalar e;
    sodium().crypto_core_ristretto255_scalar_random(e.data());
    return e;
}

Ponto vezesBase(const Escalar &k)
{
    Ponto r;
    // Refused only when the product is the identity.
    if (sodium().crypto_scalarmult_ristretto255_base(r.data(), k.data()) != 0)
        r = Ponto{};
    return r;
}

Ponto vezes(const Escalar &k, const Ponto &p)
{
    if (iguais(p, base()))
        return vezesBase(k);
    Ponto r;
    if (sodium().crypto_scalarmult_ristretto255(r.data(), k.data(), p.data()) != 0)
        r = Ponto{};
    return r;
}

Ponto soma(const Ponto &p, const Ponto &q)
{
    return adiciona(p, q);
}

Escalar diferenca(const Escalar &a, const Escalar &b)
{
    return a - b;
}

QByteArray Igualdade::bytes() const
{
    QByteArray b;
    anexa(b, c);
    anexa(b, r);
    return b;
}

bool Igualdade::le(const QByteArray &bytes, Igualdade &prova)
{
    if (bytes.size() != 64)
        return false;
    qsizetype pos = 0;
    leCampo(bytes, pos, prova.c);
    leCampo(bytes, pos, prova.r);
    return escalarCanonico(prova.c) && escalarCanonico(prova.r);
}

Igualdade provaIgualdade(const QByteArray &contexto, const Ponto &g, const Ponto &h, const Ponto &p, const Ponto &q,
                         const Escalar &x)
{
    return igualdade(Transcricao("Truco prova igualdade", contexto), g, h, p, q, x);
}

bool confereIgualdade(const QByteArray &contexto, const Ponto &g, const Ponto &h, const Ponto &p, const Ponto &q,
                      const Igualdade &prova)
{
    return confere(Transcricao("Truco prova igualdade", contexto), g, h, p, q, prova);
}

Igualdade provaIgualdadeLote(const QByteArray &contexto, const Ponto &g, const Ponto &h, const std::vector<Ponto> &p,
                             const std::vector<Ponto> &q, const Escalar &x)
{
    Ponto somaP, somaQ;
    const Transcricao t = lote(contexto, g, h, p, q, somaP, somaQ);
    return igualdade(t, g, h, somaP, somaQ, x);
}

bool confereIgualdadeLote(const QByteArray &contexto, const Ponto &g, const Ponto &h, const std::vector<Ponto> &p,
                          const std::vector<Ponto> &q, const Igualdade &prova)
{
    if (p.empty() || p.size() != q.size() || !todosValidos(p) || !todosValidos(q))
        return false;
    Ponto somaP, somaQ;
    const Transcricao t = lote(contexto, g, h, p, q, somaP, somaQ);
    return confere(t, g, h, somaP, somaQ, prova);
}

QByteArray Embaralhamento::bytes() const
{
    QByteArray r;
    for (const Ponto *p : {&cA, &cB, &cU, &cDelta, &cDeltaMaiusculo, &tY, &tK})
        anexa(r, *p);
    for (const std::vector<Escalar> *v : {&a, &b})
        for (const Escalar &e : *v)
            anexa(r, e);
    for (const Escalar *e : {&this->r, &sx, &t})
        anexa(r, *e);
    return r;
}

bool Embaralhamento::le(const QByteArray &bytes, int n, Embaralhamento &prova)
{
    if (n < 2 || n > MaximoEntradas || bytes.size() != tamanho(n))
        return false;
    qsizetype pos = 0;
    for (Ponto *p : {&prova.cA, &prova.cB, &prova.cU, &prova.cDelta, &prova.cDeltaMaiusculo, &prova.tY, &prova.tK}) {
        leCampo(bytes, pos, *p);
        if (!pontoValido(*p))
            return false;
    }
    for (std::vector<Escalar> *v : {&prova.a, &prova.b}) {
        v->resize(size_t(n));
        for (Escalar &e : *v) {
            leCampo(bytes, pos, e);
            if (!escalarCanonico(e))
                return false;
        }
    }
    for (Escalar *e : {&prova.r, &prova.sx, &prova.t}) {
        leCampo(bytes, pos, *e);
        if (!escalarCanonico(*e))
            return false;
    }
    return true;
}

namespace {
Transcricao transcricaoEmbaralhamento(const QByteArray &contexto, const std::vector<Ponto> &x, const std::vector<Ponto> &y,
                                      const Ponto &chave)
{
    Transcricao t("Truco prova embaralhamento", contexto);
    t.pontos(x);
    t.pontos(y);
    t.ponto(chave);
    return t;
}

// x^1 .. x^n.
std::vector<Escalar> potencias(const Escalar &x, size_t n)
{
    std::vector<Escalar> p(n);
    p[0] = x;
    for (size_t j = 1; j < n; ++j)
        p[j] = p[j - 1] * x;
    return p;
}
} // namespace

Embaralhamento provaEmbaralhamento(const QByteArray &contexto, const std::vector<Ponto> &x, const std::vector<Ponto> &y,
                                   const Ponto &chave, const Escalar &k, const std::vector<int> &pi,
                                   const Forja *forja)
{
    const size_t n = x.size();
    Embaralhamento prova;
    Transcricao t = transcricaoEmbaralhamento(contexto, x, y, chave);

    // The permutation, committed before its challenge.
    std::vector<Escalar> a(n);
    for (size_t i = 0; i < n; ++i)
        a[i] = inteiro(quint32(pi[i] + 1));
    std::vector<size_t> inversa(n);
    for (size_t i = 0; i < n; ++i)
        inversa[size_t(pi[i])] = i;
    const Escalar rA = escalarAleatorio();
    if (forja) {
        a = forja->a;
        prova.cA = compromete(a, rA);
    } else {
        // Σ (π(i)+1)·H_i is the sum of the suffix sums of the H_i in the
        // order π puts them: additions only.
        const Geradores &g = geradores();
        Ponto sufixo = g.h[inversa[n - 1]], total = sufixo;
        for (size_t j = n - 1; j-- > 0;) {
            sufixo = adiciona(sufixo, g.h[inversa[j]]);
            total = adiciona(total, sufixo);
        }
        prova.cA = adiciona(total, vezesBase(rA));
    }
    t.ponto(prova.cA);
    const std::vector<Escalar> xs = potencias(t.desafio('x'), n);

    // b_i = x^(π(i)+1), then d = y·a + b − z, whose product the challenges fix.
    std::vector<Escalar> b(n);
    for (size_t i = 0; i < n; ++i)
        b[i] = xs[size_t(pi[i])];
    if (forja)
        b = forja->b(xs);
    const Escalar rB = escalarAleatorio();
    prova.cB = compromete(b, rB);
    t.ponto(prova.cB);
    const Escalar ey = t.desafio('y'), ez = t.desafio('z');
    std::vector<Escalar> d(n), q(n);
    for (size_t i = 0; i < n; ++i) {
        d[i] = ey * a[i] + b[i] - ez;
        q[i] = i == 0 ? d[0] : q[i - 1] * d[i];
    }
    const Escalar rD = ey * rA + rB;

    // The single value product argument.
    std::vector<Escalar> u(n), delta(n), v1(n - 1), v2(n - 1);
    for (size_t i = 0; i < n; ++i)
        u[i] = escalarAleatorio();
    delta[0] = u[0];
    for (size_t i = 1; i + 1 < n; ++i)
        delta[i] = escalarAleatorio();
    delta[n - 1] = Zero;
    for (size_t i = 0; i + 1 < n; ++i) {
        v1[i] = Zero - delta[i] * u[i + 1];
        v2[i] = delta[i + 1] - d[i + 1] * delta[i] - q[i] * u[i + 1];
    }
    const Escalar ru = escalarAleatorio(), s1 = escalarAleatorio(), sx = escalarAleatorio();
    prova.cU = compromete(u, ru);
    prova.cDelta = compromete(v1, s1);
    prova.cDeltaMaiusculo = compromete(v2, sx);

    // Σ (d_i + z)·Y_i = k·W, W = Σ (y·(j+1) + x^(j+1))·X_j, with the k of K,
    // on the product argument's d and u. Σ u_i·Y_i is taken over X, where
    // the prover knows the entries' ratio: half the products.
    const Escalar tt = escalarAleatorio();
    Soma ty;
    if (forja) {
        for (size_t i = 0; i < n; ++i)
            ty.mais(u[i], y[i]);
        for (size_t j = 0; j < n; ++j)
            ty.mais(Zero - tt * (ey * inteiro(quint32(j + 1)) + xs[j]), x[j]);
    } else {
        for (size_t j = 0; j < n; ++j)
            ty.mais(k * u[inversa[j]] - tt * (ey * inteiro(quint32(j + 1)) + xs[j]), x[j]);
    }
    prova.tY = ty.total;
    prova.tK = vezesBase(tt);

    for (const Ponto *p : {&prova.cU, &prova.cDelta, &prova.cDeltaMaiusculo, &prova.tY, &prova.tK})
        t.ponto(*p);
    const Escalar e = t.desafio('e');
    prova.a.resize(n);
    prova.b.resize(n);
    for (size_t i = 0; i < n; ++i) {
        prova.a[i] = e * d[i] + u[i];
        prova.b[i] = e * q[i] + delta[i];
    }
    prova.r = e * rD + ru;
    prova.sx = e * sx + s1;
    prova.t = tt + e * k;
    return prova;
}

bool confereEmbaralhamento(const QByteArray &contexto, const std::vector<Ponto> &x, const std::vector<Ponto> &y,
                           const Ponto &chave, const Embaralhamento &prova)
{
    const size_t n = x.size();
    if (n < 2 || n > MaximoEntradas || y.size() != n || prova.a.size() != n || prova.b.size() != n)
        return false;
    if (!todosValidos(x) || !todosValidos(y) || !pontoValido(chave))
        return false;
    for (const Ponto *p : {&prova.cA, &prova.cB, &prova.cU, &prova.cDelta, &prova.cDeltaMaiusculo, &prova.tY, &prova.tK})
        if (!pontoValido(*p))
            return false;
    for (const std::vector<Escalar> *v : {&prova.a, &prova.b})
        for (const Escalar &e : *v)
            if (!escalarCanonico(e))
                return false;
    for (const Escalar *e : {&prova.r, &prova.sx, &prova.t})
        if (!escalarCanonico(*e))
            return false;

    Transcricao t = transcricaoEmbaralhamento(contexto, x, y, chave);
    t.ponto(prova.cA);
    const std::vector<Escalar> xs = potencias(t.desafio('x'), n);
    t.ponto(prova.cB);
    const Escalar ey = t.desafio('y'), ez = t.desafio('z');
    for (const Ponto *p : {&prova.cU, &prova.cDelta, &prova.cDeltaMaiusculo, &prova.tY, &prova.tK})
        t.ponto(*p);
    const Escalar e = t.desafio('e');

    // The product of y·j + x^j − z over j = 1..n, which the committed d must have.
    Escalar produto = inteiro(1);
    for (size_t j = 0; j < n; ++j)
        produto = produto * (ey * inteiro(quint32(j + 1)) + xs[j] - ez);
    if (prova.b[0] != prova.a[0] || prova.b[n - 1] != e * produto)
        return false;

    // The two commitment checks at once, weighted at random:
    //   e·c_D + c_U = Com(a; r), with c_D = y·c_A + c_B − z·ΣH
    //   e·c_Δ + c_δ = Com(e·b_(i+1) − b_i·a_(i+1); sx)
    const Escalar w = escalarAleatorio();
    Soma esquerda;
    for (size_t i = 0; i < n; ++i) {
        Escalar c = prova.a[i];
        if (i + 1 < n)
            c = c + w * (e * prova.b[i + 1] - prova.b[i] * prova.a[i + 1]);
        esquerda.mais(c, geradores().h[i]);
    }
    esquerda.junta(vezesBase(prova.r + w * prova.sx));
    Soma direita;
    direita.mais(e * ey, prova.cA);
    direita.mais(e, prova.cB);
    direita.mais(Zero - e * ez, geradores().somas[n]);
    direita.junta(prova.cU);
    direita.mais(w * e, prova.cDeltaMaiusculo);
    direita.mais(w, prova.cDelta);
    if (!iguais(esquerda.total, direita.total))
        return false;

    // Σ (a_i + e·z)·Y_i − t·W = T_Y, W = Σ (y·(j+1) + x^(j+1))·X_j, and t·B = T_K + e·K.
    const Escalar ez2 = e * ez;
    Soma ty;
    for (size_t i = 0; i < n; ++i)
        ty.mais(prova.a[i] + ez2, y[i]);
    for (size_t j = 0; j < n; ++j)
        ty.mais(Zero - prova.t * (ey * inteiro(quint32(j + 1)) + xs[j]), x[j]);
    if (!iguais(ty.total, prova.tY))
        return false;
    Soma tk;
    tk.junta(prova.tK);
    tk.mais(e, chave);
    return iguais(vezesBase(prova.t), tk.total);
}

} // namespace prova
