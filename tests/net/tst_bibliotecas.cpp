// libsodium, miniupnpc and libnatpmp stay out of start-up: the program starts
// and shows its windows without them, and each is loaded the first time it
// is needed.
#include "apoio/pasta.h"
#include "app/programa.h"
#include "net/bibliotecas.h"
#include "net/justo.h"
#include "net/privada.h"

#include <QFile>
#include <QTest>
#include <algorithm>

namespace {
// Whether a library whose file name starts with `nome` is mapped into this process.
bool carregada(const char *nome)
{
    QFile mapas(QStringLiteral("/proc/self/maps"));
    if (!mapas.open(QIODevice::ReadOnly))
        return false;
    const QByteArray procura = QByteArray("/") + nome;
    return mapas.readAll().contains(procura);
}
} // namespace

class TstBibliotecas : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        if (!QFile::exists(QStringLiteral("/proc/self/maps")))
            QSKIP("no /proc/self/maps to read the loaded libraries from");
    }

    void inicioSemElas()
    {
        PastaTeste pasta;
        Programa p(pasta.ambiente());
        QVERIFY(p.frmPrincipal);
        for (const char *nome : {"libsodium", "libminiupnpc", "libnatpmp"})
            QVERIFY2(!carregada(nome), nome);
    }

    void linhaPrivadaCarregaSodium()
    {
        TLinhaPrivada linha(true);
        QCOMPARE(linha.chavePublica().size(), qsizetype(crypto_kx_PUBLICKEYBYTES));
        QVERIFY(carregada("libsodium"));
    }

    void baralhoJustoEmbaralha()
    {
        const TBaralhoJusto::Permutacao p = TBaralhoJusto::embaralhamento();
        QList<int> vistos(p.begin(), p.end());
        std::sort(vistos.begin(), vistos.end());
        for (int i = 0; i < vistos.size(); ++i)
            QCOMPARE(vistos[i], i);
    }

    void roteadorCarregaAsSuas()
    {
        QVERIFY(bibliotecas::upnp());
        QVERIFY(bibliotecas::natPmp());
        QVERIFY(carregada("libminiupnpc"));
        QVERIFY(carregada("libnatpmp"));
        // A UPnP error code is named by the library.
        QVERIFY(bibliotecas::upnp()->strupnperror(UPNPCOMMAND_INVALID_ARGS));
    }
};

QTEST_MAIN(TstBibliotecas)
#include "tst_bibliotecas.moc"
