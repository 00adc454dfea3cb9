// Writes the three MIDI files of the music folder from note tables of
// Brazilian folk songs in the public domain.
// Usage: geramusicas <output-folder>

#include "media/smf.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QSaveFile>
#include <QStringList>

#include <cstdio>
#include <optional>

namespace {

constexpr int TiquesColcheia = 240;   // 480 per quarter note

// General MIDI programs and channels of the band.
constexpr int Violao = 24, Baixo = 32, Flauta = 73, Acordeao = 21, Clarineta = 71, Violino = 40, Oboe = 68;
constexpr int CanalViolao = 1, CanalBaixo = 2, CanalPercussao = 9;
constexpr int CanaisMelodia[] = {0, 3, 4, 5};   // one per time through the tune, each with its voice
constexpr int Ganza = 70;             // maracas, on the percussion channel

struct Cancao
{
    const char *arquivo;
    const char *titulo;
    int bpm;
    int colcheiasPorCompasso;
    const char *melodia;   // "A4:2" = note and octave : length in eighths; "R" rests
    const char *acordes;   // "Am:6" = chord : length in eighths
    QList<int> instrumentos;   // melody instrument of each time through the tune
};

// Tunes as sung in Brazilian children's rounds, transcribed here.
const Cancao Cancoes[] = {
    {"Ciranda Cirandinha.Mid", "Ciranda, cirandinha", 108, 4,
     // Ciranda, cirandinha, vamos todos cirandar; vamos dar a meia volta, volta e meia vamos dar
     "G4:1 E4:1 G4:1 E4:1  G4:1 A4:1 G4:2  F4:1 F4:1 E4:1 E4:1  D4:1 D4:1 C4:2 "
     "G4:1 G4:1 A4:1 A4:1  G4:1 F4:1 E4:2  F4:1 F4:1 D4:1 D4:1  E4:1 D4:1 C4:2 "
     // O anel que tu me deste era vidro e se quebrou; o amor que tu me tinhas era pouco e se acabou
     "E4:1 E4:1 F4:1 G4:1  A4:1 A4:1 G4:2  F4:1 F4:1 E4:1 E4:1  D4:1 E4:1 F4:2 "
     "G4:1 G4:1 A4:1 G4:1  F4:1 E4:1 D4:2  E4:1 E4:1 D4:1 D4:1  C4:4",
     "C:4 C:4 F:2 C:2 G7:2 C:2  C:2 F:2 C:4 G7:4 G7:2 C:2 "
     "C:4 F:2 C:2 F:2 C:2 G7:4  C:2 F:2 C:2 G7:2 C:2 G7:2 C:4",
     {Flauta, Acordeao, Clarineta, Flauta}},
    {"Peixe Vivo.Mid", "Peixe vivo", 92, 8,
     // Como pode o peixe vivo viver fora da agua fria (twice)
     "G4:1 G4:1 C5:1 C5:1 C5:1 D5:1 E5:1 C5:1  D5:1 D5:1 D5:1 C5:1 B4:1 C5:1 D5:2 "
     "G4:1 G4:1 B4:1 B4:1 B4:1 C5:1 D5:1 B4:1  C5:1 C5:1 C5:1 B4:1 A4:1 B4:1 C5:2 "
     "G4:1 G4:1 C5:1 C5:1 C5:1 D5:1 E5:1 C5:1  D5:1 D5:1 D5:1 C5:1 B4:1 C5:1 D5:2 "
     "G4:1 G4:1 B4:1 B4:1 B4:1 C5:1 D5:1 B4:1  C5:1 C5:1 C5:1 B4:1 A4:1 B4:1 C5:2 "
     // Como poderei viver, como poderei viver
     "E5:1 E5:1 E5:1 D5:1 C5:2 C5:2  D5:1 D5:1 D5:1 C5:1 B4:4 "
     "E5:1 E5:1 E5:1 D5:1 C5:2 A4:2  D5:1 D5:1 C5:1 B4:1 C5:4 "
     // sem a tua, sem a tua, sem a tua companhia
     "G4:1 A4:1 B4:2 G4:1 A4:1 B4:2  G4:1 A4:1 B4:1 C5:1 D5:4 "
     "E5:1 D5:1 C5:1 B4:1 A4:1 B4:1 C5:2  G4:2 B4:2 C5:4",
     "C:8 G7:8 G7:8 C:8  C:8 G7:8 G7:8 C:8 "
     "C:4 F:4 G7:8 C:4 Am:4 G7:4 C:4 "
     "G:8 G7:8 C:4 F:4 G7:4 C:4",
     {Acordeao, Violino}},
    {"Se Essa Rua.Mid", "Se essa rua fosse minha", 100, 6,
     // Se essa rua, se essa rua fosse minha
     "R:4 E4:2  A4:2 A4:1 B4:1 C5:2  B4:2 A4:1 B4:1 C5:2  D5:2 C5:1 B4:1 A4:2  E5:4 R:2 "
     // eu mandava, eu mandava ladrilhar
     "R:2 E5:1 D5:1 C5:2  D5:2 C5:1 B4:1 A4:2  B4:2 A4:1 G#4:1 A4:2  B4:4 R:2 "
     // com pedrinhas, com pedrinhas de brilhante
     "R:2 E4:1 E4:1 A4:2  A4:2 B4:1 C5:1 D5:2  C5:2 B4:1 A4:1 G4:2  C5:4 R:2 "
     // para o meu, para o meu amor passar
     "R:2 C5:1 D5:1 E5:2  D5:2 C5:1 B4:1 A4:2  B4:2 G#4:1 B4:1 E4:2  A4:4 R:2",
     "Am:6 Am:6 E7:6 E7:6 Am:6  Am:6 Dm:6 E7:6 E7:6  Am:6 Dm:6 G7:6 C:6  Am:6 Dm:6 E7:6 Am:6",
     {Oboe, Violino, Flauta}},
};

struct Evento
{
    QString nome;
    int colcheias;
};

std::optional<QList<Evento>> leEventos(const char *texto)
{
    QList<Evento> lista;
    for (const QString &t : QString::fromLatin1(texto).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const qsizetype dois = t.indexOf(QLatin1Char(':'));
        bool ok = false;
        const int c = t.mid(dois + 1).toInt(&ok);
        if (dois < 1 || !ok || c <= 0)
            return std::nullopt;
        lista.append({t.left(dois), c});
    }
    return lista;
}

// "C4" is middle C (60); '#' and 'b' after the letter.
std::optional<int> tecla(const QString &nome)
{
    static const int semitons[] = {9, 11, 0, 2, 4, 5, 7};   // A B C D E F G
    if (nome.size() < 2 || nome[0] < QLatin1Char('A') || nome[0] > QLatin1Char('G'))
        return std::nullopt;
    int n = semitons[nome[0].unicode() - 'A'];
    int i = 1;
    if (nome[i] == QLatin1Char('#'))
        ++n, ++i;
    else if (nome[i] == QLatin1Char('b'))
        --n, ++i;
    bool ok = false;
    const int oitava = nome.mid(i).toInt(&ok);
    if (!ok)
        return std::nullopt;
    return 12 * (oitava + 1) + n;
}

struct Acorde
{
    int raiz;                // pitch class
    QList<int> intervalos;
};

std::optional<Acorde> acorde(const QString &nome)
{
    const int letra = nome.size() > 1 && (nome[1] == QLatin1Char('#') || nome[1] == QLatin1Char('b')) ? 2 : 1;
    const auto r = tecla(nome.left(letra) + QLatin1Char('4'));
    if (!r)
        return std::nullopt;
    const QString tipo = nome.mid(letra);
    Acorde a{*r % 12, {}};
    if (tipo.isEmpty())
        a.intervalos = {0, 4, 7};
    else if (tipo == QLatin1String("m"))
        a.intervalos = {0, 3, 7};
    else if (tipo == QLatin1String("7"))
        a.intervalos = {0, 4, 7, 10};
    else if (tipo == QLatin1String("m7"))
        a.intervalos = {0, 3, 7, 10};
    else
        return std::nullopt;
    return a;
}

// The lowest key of pitch class `classe` at or above `minimo`.
int acima(int classe, int minimo)
{
    int k = minimo;
    while (k % 12 != classe)
        ++k;
    return k;
}

struct Arranjo
{
    QList<smf::Faixa> melodias;
    smf::Faixa violao{QStringLiteral("Violao"), CanalViolao, Violao, 85, 40, {}};
    smf::Faixa baixo{QStringLiteral("Baixo"), CanalBaixo, Baixo, 100, 64, {}};
    smf::Faixa ganza{QStringLiteral("Ganza"), CanalPercussao, 0, 60, 90, {}};
};

// Bass on the first beat of a bar (and the fifth on the third of four),
// the guitar's chord on the other beats, the shaker on every eighth.
void acompanha(Arranjo &a, const Acorde &ac, int inicio, int colcheias, int porCompasso)
{
    for (int c = 0; c < colcheias; ++c) {
        const int pos = inicio + c;
        const int noCompasso = pos % porCompasso;
        const int t = pos * TiquesColcheia;
        a.ganza.notas.append({t, TiquesColcheia / 2, Ganza, noCompasso % 2 == 0 ? 56 : 36});
        if (noCompasso % 2 != 0)
            continue;
        const int raiz = acima(ac.raiz, 36);
        if (noCompasso == 0) {
            a.baixo.notas.append({t, 2 * TiquesColcheia - 20, raiz, 92});
        } else if (porCompasso == 8 && noCompasso == 4) {
            a.baixo.notas.append({t, 2 * TiquesColcheia - 20, raiz + 7 >= 48 ? raiz - 5 : raiz + 7, 84});
        } else {
            for (int iv : ac.intervalos)
                a.violao.notas.append({t, 2 * TiquesColcheia - 40, acima((ac.raiz + iv) % 12, 52), 62});
        }
    }
}

bool escreveCancao(const Cancao &c, const QDir &pasta)
{
    const auto melodia = leEventos(c.melodia);
    const auto acordes = leEventos(c.acordes);
    if (!melodia || !acordes)
        return false;
    int tamanho = 0, tamanhoAcordes = 0;
    for (const Evento &e : *melodia)
        tamanho += e.colcheias;
    for (const Evento &e : *acordes)
        tamanhoAcordes += e.colcheias;
    if (tamanho != tamanhoAcordes || tamanho % c.colcheiasPorCompasso != 0)
        return false;

    smf::Musica m;
    m.titulo = QString::fromLatin1(c.titulo);
    m.microsPorSeminima = 60000000 / c.bpm;
    Arranjo a;
    int inicio = 0;
    for (int volta = 0; volta < c.instrumentos.size(); ++volta) {
        smf::Faixa voz{QStringLiteral("Melodia %1").arg(volta + 1), CanaisMelodia[volta], c.instrumentos[volta], 110, 64, {}};
        int pos = inicio;
        for (const Evento &e : *melodia) {
            if (e.nome != QLatin1String("R")) {
                const auto k = tecla(e.nome);
                if (!k)
                    return false;
                voz.notas.append({pos * TiquesColcheia, e.colcheias * TiquesColcheia - 30, *k, 100});
            }
            pos += e.colcheias;
        }
        a.melodias.append(voz);
        pos = inicio;
        for (const Evento &e : *acordes) {
            const auto ac = acorde(e.nome);
            if (!ac)
                return false;
            acompanha(a, *ac, pos, e.colcheias, c.colcheiasPorCompasso);
            pos += e.colcheias;
        }
        inicio += tamanho;
    }
    // Ends on the tonic chord, held for a bar.
    const auto final = acorde(acordes->last().nome);
    const int t = inicio * TiquesColcheia;
    const int segura = c.colcheiasPorCompasso * TiquesColcheia;
    a.baixo.notas.append({t, segura, acima(final->raiz, 36), 90});
    for (int iv : final->intervalos)
        a.violao.notas.append({t, segura, acima((final->raiz + iv) % 12, 52), 70});

    m.faixas = a.melodias;
    m.faixas += {a.violao, a.baixo, a.ganza};
    const QByteArray bytes = smf::escreve(m);
    QSaveFile f(pasta.filePath(QString::fromLatin1(c.arquivo)));
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size() && f.commit();
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "uso: geramusicas <pasta>\n");
        return 2;
    }
    const QDir pasta(QString::fromLocal8Bit(argv[1]));
    if (!QDir().mkpath(pasta.path())) {
        std::fprintf(stderr, "geramusicas: cannot create %s\n", argv[1]);
        return 1;
    }
    for (const Cancao &c : Cancoes) {
        if (!escreveCancao(c, pasta)) {
            std::fprintf(stderr, "geramusicas: bad note table or write failed: %s\n", c.arquivo);
            return 1;
        }
    }
    return 0;
}
