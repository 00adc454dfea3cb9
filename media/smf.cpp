/*
 * Serialises a Musica to the bytes of a format 1 MIDI file. escreve turns each part into Evento
 * records at absolute ticks, faixa sorts them and rewrites the ticks as distances from the
 * previous event, and bloco puts a four-letter type and the length in front of the result. The
 * small helpers append big-endian or variable-length numbers to the buffer they are given.
 */
#include "media/smf.h"

#include <algorithm>
#include <vector>

namespace smf {
namespace {

void be32(QByteArray &b, quint32 v)
{
    for (int s = 24; s >= 0; s -= 8)
        b.append(char((v >> s) & 0xFF));
}

void be16(QByteArray &b, quint16 v)
{
    b.append(char(v >> 8));
    b.append(char(v & 0xFF));
}

// Seven bits a byte, highest group first, with the top bit set on all but the last. The groups
// come out lowest first, so they are gathered and then appended backwards: 480 gives 0x60, then
// 0x83, and is written 83 60.
void vlq(QByteArray &b, quint32 v)
{
    char bytes[5];
    int n = 0;
    bytes[n++] = char(v & 0x7F);
    while (v >>= 7)
        bytes[n++] = char((v & 0x7F) | 0x80);
    while (n)
        b.append(bytes[--n]);
}

struct Evento
{
    int tique;
    int ordem;       // at one tick: note-offs before note-ons
    QByteArray dados;
};

QByteArray bloco(const char *tipo, const QByteArray &corpo)
{
    QByteArray b(tipo, 4);
    be32(b, quint32(corpo.size()));
    return b + corpo;
}

QByteArray meta(int tipo, const QByteArray &dados)
{
    QByteArray b;
    b.append(char(0xFF));
    b.append(char(tipo));
    vlq(b, quint32(dados.size()));
    return b + dados;
}

QByteArray faixa(std::vector<Evento> eventos, int fimFaixa)
{
    std::stable_sort(eventos.begin(), eventos.end(), [](const Evento &a, const Evento &b) {
        return a.tique != b.tique ? a.tique < b.tique : a.ordem < b.ordem;
    });
    QByteArray corpo;
    int agora = 0;
    for (const Evento &e : eventos) {
        vlq(corpo, quint32(e.tique - agora));
        corpo += e.dados;
        agora = e.tique;
    }
    // Each track closes at the tick of the music's last note, so a part that falls silent early
    // lasts as long as the others.
    vlq(corpo, quint32(std::max(0, fimFaixa - agora)));
    corpo += meta(0x2F, {});
    return bloco("MTrk", corpo);
}

QByteArray canal(int status, int c, int a, int b = -1)
{
    QByteArray d;
    d.append(char(status | (c & 0x0F)));
    d.append(char(a & 0x7F));
    if (b >= 0)
        d.append(char(b & 0x7F));
    return d;
}
} // namespace

int fim(const Musica &m)
{
    int f = 0;
    for (const Faixa &fx : m.faixas)
        for (const Nota &n : fx.notas)
            f = std::max(f, n.inicio + n.duracao);
    return f;
}

// For example, 960 ticks at 480 a quarter note of 500000 microseconds make 1 second.
double segundos(const Musica &m)
{
    return double(fim(m)) / m.tiquesPorSeminima * m.microsPorSeminima / 1e6;
}

QByteArray escreve(const Musica &m)
{
    const int ultimo = fim(m);
    QByteArray arquivo;
    QByteArray cabecalho;
    be16(cabecalho, 1);
    be16(cabecalho, quint16(m.faixas.size() + 1));
    be16(cabecalho, quint16(m.tiquesPorSeminima));
    arquivo += bloco("MThd", cabecalho);

    QByteArray tempo;
    tempo.append(char((m.microsPorSeminima >> 16) & 0xFF));
    tempo.append(char((m.microsPorSeminima >> 8) & 0xFF));
    tempo.append(char(m.microsPorSeminima & 0xFF));
    arquivo += faixa({{0, 0, meta(0x03, m.titulo.toLatin1())}, {0, 1, meta(0x51, tempo)}}, ultimo);

    for (const Faixa &fx : m.faixas) {
        std::vector<Evento> eventos;
        eventos.push_back({0, 0, meta(0x03, fx.nome.toLatin1())});
        if (fx.canal != 9)
            eventos.push_back({0, 1, canal(0xC0, fx.canal, fx.programa)});
        eventos.push_back({0, 1, canal(0xB0, fx.canal, 7, fx.volume)});
        eventos.push_back({0, 1, canal(0xB0, fx.canal, 10, fx.pan)});
        for (const Nota &n : fx.notas) {
            eventos.push_back({n.inicio, 3, canal(0x90, fx.canal, n.tecla, n.forca)});
            // A key struck again at the tick where it ends is released first (2 sorts before 3);
            // otherwise the release would cut off the new note.
            eventos.push_back({n.inicio + n.duracao, 2, canal(0x80, fx.canal, n.tecla, 0)});
        }
        arquivo += faixa(std::move(eventos), ultimo);
    }
    return arquivo;
}

} // namespace smf
