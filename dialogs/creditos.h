#pragma once
// The about box's credits scroller: two carriers move credit lines up a
// column of 20 rows, one row per tick, each at the pace of the row it is in.

#include <QString>

namespace creditos {

inline constexpr int Fileiras = 20;            // lblAnim1 (top) .. lblAnim20 (bottom)
inline constexpr int TotalLinhas = 13;         // FCreditos[1..13]; index 14 reads as empty
inline constexpr int InicioImpar = 22;         // Timer1's position at creation
inline constexpr int InicioPar = 28;           // Timer2's position at creation
inline constexpr int Atraso = 6;               // Timer2 restarts this many rows below Timer1

enum class Carregador { Impar, Par };          // Timer1 (odd lines), Timer2 (even lines)

struct Carga
{
    int posicao;   // 1..20 a visible row, above 20 below the window
    int linha;     // index in the credits, odd for Timer1, even for Timer2
    friend bool operator==(const Carga &, const Carga &) = default;
};

// What one tick of a carrier does.
struct Passo
{
    int apaga = 0;      // row to empty, 0 for none
    Carga carga{};      // the carrier after the tick
    int escreve = 0;    // row that now shows carga.linha, 0 for none
    int intervalo = 0;  // ms until the carrier's next tick
};

// Interval of a carrier standing at `posicao`: slow through the middle rows.
int intervalo(int posicao);

// One tick of `quem` carrying `atual`; `posicaoImpar` is Timer1's position at
// that moment, where Timer2 restarts from.
Passo avanca(Carregador quem, Carga atual, int posicaoImpar);

// Credit line 1..13; any other index reads as empty.
QString linha(int indice);

} // namespace creditos
