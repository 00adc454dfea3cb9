// The synth really makes sound from the music folder's files, and its
// failures carry FluidSynth's own messages. No sound card is needed.
#include "media/sintetizador.h"
#include "media/somplataforma.h"
#include "media/tocador.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>
#include <cmath>

namespace {
// TRUCO_MUSICAS has to expand to a string literal, or the concatenation does not compile. The song
// is the input for the cases that need a file that loads.
const QString Ciranda = QStringLiteral(TRUCO_MUSICAS "/Ciranda Cirandinha.Mid");

// What leWav() found. Zeros and an empty list stand for a file it could not use. The samples of
// the channels are interleaved, so the length in seconds is the sample count divided by canais and
// by taxa.
struct Som
{
    int canais = 0;
    int taxa = 0;
    QList<qint16> amostras;
};

// A 16-bit PCM WAV file: its format chunk and its samples.
Som leWav(const QString &caminho)
{
    QFile f(caminho);
    Som s;
    if (!f.open(QIODevice::ReadOnly))
        return s;
    const QByteArray b = f.readAll();
    if (b.size() < 12 || !b.startsWith("RIFF") || b.mid(8, 4) != "WAVE")
        return s;
    // Walks the chunks after the 12-byte RIFF header. Each starts with a 4-byte name and a
    // little-endian length, and a tail of fewer than 8 bytes ends the walk.
    for (qsizetype p = 12; p + 8 <= b.size();) {
        const QByteArray id = b.mid(p, 4);
        const quint32 tam = qFromLittleEndian<quint32>(b.constData() + p + 4);
        const char *corpo = b.constData() + p + 8;
        if (id == "fmt " && tam >= 16 && qFromLittleEndian<quint16>(corpo + 14) == 16) {
            s.canais = qFromLittleEndian<quint16>(corpo + 2);
            s.taxa = int(qFromLittleEndian<quint32>(corpo + 4));
        } else if (id == "data") {
            // The declared length can exceed what the file holds, so it is cut to the bytes
            // present. The division by 2 drops an odd last byte.
            const qsizetype n = std::min<qsizetype>(tam, b.size() - p - 8) / 2;
            for (qsizetype i = 0; i < n; ++i)
                s.amostras.append(qFromLittleEndian<qint16>(corpo + 2 * i));
        }
        // RIFF pads chunks to an even length that the length field leaves out: a 5-byte chunk
        // moves p by 8 + 5 + 1 = 14.
        p += 8 + tam + (tam & 1);
    }
    return s;
}

// Turns the error into a value that can be compared. Empty means that no EMCIDeviceError came; an
// exception of another type passes through.
QString mensagem(const std::function<void()> &f)
{
    try {
        f();
    } catch (const EMCIDeviceError &e) {
        return QString::fromUtf8(e.what());
    }
    return {};
}
} // namespace

// The cases share one temporary folder, removed with the object. They go from the synth alone
// (rendering, its errors, the choice of soundfont) to the player built on a song, and read
// failures through mensagem().
class TstSintetizador : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;

private slots:
    void renderizaSomAudivel()
    {
        const QString wav = dir.filePath(QStringLiteral("ciranda.wav"));
        som::Sintese s(Ciranda, som::soundfonts());
        s.renderiza(wav, 4.0);
        // The file is read while the synth still exists, so renderiza() must have written it out
        // completely by the time it returns.
        const Som som = leWav(wav);
        QCOMPARE(som.canais, 2);
        // This and the channel check come first because both values are divisors below. At 44100
        // Hz in stereo, 4 seconds are 352800 samples, and the tolerance of 0.01 s is 441 frames.
        QVERIFY(som.taxa > 0);
        // Four seconds, give or take a block.
        QVERIFY2(std::abs(double(som.amostras.size()) / som.canais / som.taxa - 4.0) < 0.01,
                 qPrintable(QString::number(som.amostras.size())));
        double energia = 0;
        int pico = 0;
        for (qint16 a : som.amostras) {
            // Summed as double: one square can reach 2^30, so a few loud samples would overflow an
            // int.
            energia += double(a) * a;
            pico = std::max(pico, std::abs(int(a)));
        }
        const double rms = std::sqrt(energia / som.amostras.size());
        // The peak alone would accept a single click in silence; the RMS asks for sound that
        // lasts.
        QVERIFY2(pico > 2000 && rms > 200, qPrintable(QStringLiteral("pico %1 rms %2").arg(pico).arg(rms)));
    }

    void falhas_data()
    {
        QTest::addColumn<QByteArray>("conteudo");   // the MIDI file; empty: none
        QTest::addColumn<QStringList>("soundfonts");
        QTest::addColumn<QStringList>("drivers");
        QTest::addColumn<QString>("trecho");
        const QStringList sf = som::soundfonts();
        QTest::newRow("not a MIDI file") << QByteArray("isto nao e MIDI") << sf << QStringList() << "MThd";
        // The explicit length of 22 keeps the NUL bytes, at the first of which a plain literal
        // would end. The track header announces 256 bytes and none follow.
        QTest::newRow("cut short") << QByteArray("MThd\0\0\0\6\0\1\0\2\1\xE0MTrk\0\0\1\0", 22) << sf << QStringList() << "end of file";
        QTest::newRow("missing file") << QByteArray() << sf << QStringList() << "open";
        // The content "valid" is a marker that falhas() replaces with the real song, so that the
        // soundfont or the driver is what fails.
        QTest::newRow("no soundfont") << QByteArray("valid") << QStringList{dir.filePath("nada.sf2")} << QStringList()
                                      << "nada.sf2";
        QTest::newRow("no audio driver") << QByteArray("valid") << sf << QStringList{"nenhum"} << "nenhum";
    }
    void falhas()
    {
        QFETCH(QByteArray, conteudo);
        QFETCH(QStringList, soundfonts);
        QFETCH(QStringList, drivers);
        QFETCH(QString, trecho);
        QString arquivo = dir.filePath(QStringLiteral("teste.mid"));
        // The rows share this file name. Without the removal, "missing file" would find what the
        // row before it wrote.
        QFile::remove(arquivo);
        if (conteudo == "valid") {
            arquivo = Ciranda;
        } else if (!conteudo.isEmpty()) {
            // The inner scope closes the file, which flushes it before the synth opens it.
            QFile f(arquivo);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(conteudo);
        }
        // Loading and opening the output both run inside the lambda, since the error may come from
        // either. The output is left alone unless the row names a driver.
        const QString m = mensagem([&] {
            som::Sintese s(arquivo, soundfonts);
            if (!drivers.isEmpty())
                s.abreSaida(drivers);
        });
        QVERIFY2(!m.isEmpty(), "no error");
        QVERIFY2(m.contains(trecho), qPrintable(m));
    }

    // A soundfont that fails to load gives way to the next one, silently.
    void soundfontDeReserva()
    {
        const QString ruim = dir.filePath(QStringLiteral("ruim.sf2"));
        QFile f(ruim);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("RIFF isto nao e um banco de sons");
        f.close();
        // One file that does not exist and one with a RIFF start but no sound bank come before the
        // real ones, so both kinds of failure must be passed over.
        const QStringList lista = QStringList{dir.filePath(QStringLiteral("ausente.sf2")), ruim} + som::soundfonts();
        QCOMPARE(mensagem([&] { som::Sintese s(Ciranda, lista); }), QString());
    }

    // Without an audio driver the player opens, plays and closes at once.
    void tocadorSemSaida()
    {
        TMediaPlayer mp({});
        QVERIFY(!mp.aberto());
        // Closing a player that has nothing open must do no harm.
        mp.Close();
        mp.setFileName(Ciranda);
        mp.Open();
        QVERIFY(mp.aberto() && !mp.tocando());
        mp.Play();
        QVERIFY(mp.tocando());
        QCOMPARE(mp.arquivo(), Ciranda);
        mp.Stop();
        QVERIFY(!mp.tocando());
        mp.Close();
        QVERIFY(!mp.aberto());
        // Close() also forgets which file was open.
        QCOMPARE(mp.arquivo(), QString());
    }

    // Opening a file that fails keeps nothing open.
    void aberturaFalhaFechaAnterior()
    {
        TMediaPlayer mp({});
        mp.setFileName(Ciranda);
        mp.Open();
        mp.Play();
        mp.setFileName(dir.filePath(QStringLiteral("inexistente.mid")));
        // The first song is still open and playing here, so the failed Open() must leave neither
        // the new file nor the old one behind.
        QVERIFY(!mensagem([&] { mp.Open(); }).isEmpty());
        QVERIFY(!mp.aberto());
    }
};

QTEST_GUILESS_MAIN(TstSintetizador)
#include "tst_sintetizador.moc"
