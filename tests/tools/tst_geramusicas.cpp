// The music folder the build writes: three standard MIDI files, each one to
// two minutes of melody over accompaniment on General MIDI instruments.
#include <QDir>
#include <QFile>
#include <QMap>
#include <QSet>
#include <QTest>

namespace {

// What le() found. An empty erro means the file was read to its end; otherwise the other fields
// may hold only what came before the failure.
struct Leitura
{
    QString erro;
    int formato = -1, faixas = 0, divisao = 0;
    int tempo = 500000;                 // us per quarter note
    int tempos = 0;                     // tempo events seen
    // Moved by channel events only, so a delay before the end-of-track marker does not lengthen
    // the piece.
    qint64 ultimoTique = 0;
    QMap<int, int> notasPorCanal;       // note-ons with velocity > 0
    QMap<int, int> programaPorCanal;
    int notasAbertas = 0;
};

// Big-endian number of n bytes (up to 4) at p, with no bounds check of its own. Bytes 01 E0 give 1
// << 8 | 224 = 480. The quint8 cast keeps a byte above 0x7F from being sign-extended over the
// higher bits.
quint32 be(const QByteArray &b, qsizetype p, int n)
{
    quint32 v = 0;
    for (int i = 0; i < n; ++i)
        v = v << 8 | quint8(b[p + i]);
    return v;
}

// A strict reader: chunk lengths, variable-length numbers, running status
// and end-of-track all have to be right.
Leitura le(const QByteArray &b)
{
    Leitura r;
    // The comma operator sets erro and then returns r, here and in the other early exits.
    if (b.size() < 14 || !b.startsWith("MThd") || be(b, 4, 4) != 6)
        return r.erro = QStringLiteral("header"), r;
    r.formato = int(be(b, 8, 2));
    const int declaradas = int(be(b, 10, 2));
    r.divisao = int(be(b, 12, 2));
    qsizetype p = 14;
    // Kept across tracks, because a channel's keys are the same whichever track addresses them.
    QSet<int> tocando;
    while (p < b.size()) {
        if (p + 8 > b.size() || b.mid(p, 4) != "MTrk")
            return r.erro = QStringLiteral("track chunk at %1").arg(p), r;
        const qsizetype fim = p + 8 + be(b, p + 4, 4);
        if (fim > b.size())
            return r.erro = QStringLiteral("track length"), r;
        p += 8;
        qint64 tique = 0;
        int status = 0;
        bool acabou = false;
        while (p < fim && !acabou) {
            quint32 delta = 0;
            for (int i = 0;; ++i) {
                // A delta has at most four bytes of seven bits each. Bytes 81 48 give 1 << 7 | 72
                // = 200.
                if (p >= fim || i == 4)
                    return r.erro = QStringLiteral("delta"), r;
                const quint8 c = quint8(b[p++]);
                delta = delta << 7 | (c & 0x7F);
                if (!(c & 0x80))
                    break;
            }
            tique += delta;
            if (p >= fim)
                return r.erro = QStringLiteral("event"), r;
            // A byte with the high bit clear is already data: p stays on it and the previous
            // status applies again.
            if (quint8(b[p]) & 0x80)
                status = quint8(b[p++]);
            if (status == 0xFF) {
                const int tipo = quint8(b[p++]);
                const int tam = quint8(b[p++]);   // short meta events only
                if (tipo == 0x51) {
                    r.tempo = int(be(b, p, 3));
                    ++r.tempos;
                }
                if (tipo == 0x2F)
                    acabou = true;
                p += tam;
                continue;
            }
            const int canal = status & 0x0F;
            switch (status & 0xF0) {
            case 0x90:
            case 0x80: {
                const int tecla = quint8(b[p]), forca = quint8(b[p + 1]);
                p += 2;
                // One number per channel and key: channel 9, key 36 gives 9 * 128 + 36 = 1188.
                const int chave = canal * 128 + tecla;
                // A note-on with velocity 0 is a note-off by the MIDI standard, so it closes the
                // key.
                if ((status & 0xF0) == 0x90 && forca > 0) {
                    ++r.notasPorCanal[canal];
                    tocando.insert(chave);
                } else {
                    tocando.remove(chave);
                }
                break;
            }
            case 0xB0: p += 2; break;
            // A program change carries one data byte, where notes and controllers carry two.
            case 0xC0: r.programaPorCanal[canal] = quint8(b[p++]); break;
            default: return r.erro = QStringLiteral("status %1").arg(status, 0, 16), r;
            }
            r.ultimoTique = std::max(r.ultimoTique, tique);
        }
        // The end-of-track event must be present and must end exactly where the chunk length says.
        if (!acabou || p != fim)
            return r.erro = QStringLiteral("end of track"), r;
        ++r.faixas;
    }
    if (r.faixas != declaradas)
        r.erro = QStringLiteral("track count");
    r.notasAbertas = int(tocando.size());
    return r;
}
} // namespace

class TstGeraMusicas : public QObject
{
    Q_OBJECT

private slots:
    void tresArquivos()
    {
        QDir d(QStringLiteral(TRUCO_MUSICAS));
        // Name filters ignore case by default, so a file ending in .mid would count as well.
        d.setNameFilters({QStringLiteral("*.Mid")});
        QCOMPARE(d.entryList(QDir::Files).size(), 3);
    }

    void musica_data()
    {
        QTest::addColumn<QString>("nome");
        for (const char *n : {"Ciranda Cirandinha.Mid", "Peixe Vivo.Mid", "Se Essa Rua.Mid"})
            QTest::newRow(n) << QString::fromLatin1(n);
    }
    void musica()
    {
        QFETCH(QString, nome);
        QFile f(QStringLiteral(TRUCO_MUSICAS "/") + nome);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const Leitura r = le(f.readAll());
        QVERIFY2(r.erro.isEmpty(), qPrintable(r.erro));
        QCOMPARE(r.formato, 1);
        QCOMPARE(r.tempos, 1);
        QCOMPARE(r.notasAbertas, 0);
        // Ticks to quarter notes to seconds: 96000 ticks at 480 per quarter are 200 quarters, and
        // at 500000 us each that is 100 s. One tempo for the whole piece is what makes this simple
        // product enough, hence the check on tempos above.
        const double segundos = double(r.ultimoTique) / r.divisao * r.tempo / 1e6;
        QVERIFY2(segundos >= 60 && segundos <= 120, qPrintable(QString::number(segundos)));
        // Melody and accompaniment: several voices, each tonal one with its instrument.
        QVERIFY(r.notasPorCanal.size() >= 4);
        QVERIFY(r.notasPorCanal.contains(9));
        for (auto c = r.notasPorCanal.cbegin(); c != r.notasPorCanal.cend(); ++c) {
            QVERIFY(c.value() > 0);
            // Channel 9 is the General MIDI percussion channel, where the key picks the drum, so
            // it needs no program.
            if (c.key() != 9)
                QVERIFY2(r.programaPorCanal.contains(c.key()), qPrintable(QString::number(c.key())));
        }
    }
};

QTEST_GUILESS_MAIN(TstGeraMusicas)
#include "tst_geramusicas.moc"
