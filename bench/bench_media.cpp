// Costs of the board's decorations and music: a whole LED cycle of both
// handlers with its repaints, opening a MIDI file (soundfont and check),
// and rendering music against real time.
#include "apoio/pasta.h"
#include "app/frmprincipal.h"
#include "app/programa.h"
#include "media/sintetizador.h"
#include "media/smf.h"
#include "media/somplataforma.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class BenchMedia : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;
    QString midi;

private slots:
    void initTestCase()
    {
        // Two minutes of a four-note chord pattern.
        smf::Musica m;
        smf::Faixa f{QStringLiteral("Piano"), 0, 0, 100, 64, {}};
        for (int t = 0; t < 240; ++t)
            for (int k : {60, 64, 67, 72})
                f.notas.append({t * 240, 230, k + (t % 4), 90});
        m.faixas = {f};
        midi = dir.filePath(QStringLiteral("bench.mid"));
        QFile arq(midi);
        QVERIFY(arq.open(QIODevice::WriteOnly));
        arq.write(smf::escreve(m));
    }

    void cicloDeLeds()
    {
        PastaTeste pasta;
        Programa p(pasta.ambiente());
        TfrmPrincipal *f = p.frmPrincipal;
        f->tmAnima->stop();
        f->tmAnima2->stop();
        f->show();
        QVERIFY(QTest::qWaitForWindowExposed(f));
        QBENCHMARK {
            for (int t = 0; t < 77; ++t) {
                f->tmAnima2Timer();
                f->tmAnimaTimer();
                QApplication::processEvents();
            }
        }
    }

    void abreArquivo()
    {
        QBENCHMARK {
            som::Sintese s(midi, som::soundfonts());
        }
    }

    void renderizaDezSegundos()
    {
        som::Sintese s(midi, som::soundfonts());
        const QString wav = dir.filePath(QStringLiteral("bench.wav"));
        QElapsedTimer r;
        r.start();
        s.renderiza(wav, 10.0);
        qInfo("10 s of music rendered in %lld ms", r.elapsed());
    }
};

QTEST_MAIN(BenchMedia)
#include "bench_media.moc"
