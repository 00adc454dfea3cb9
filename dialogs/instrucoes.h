#pragma once
// The rules shown by the how-to-play window: 35 lines of at most 45
// characters, so that the box never wraps one.

#include <QString>

namespace instrucoes {

inline constexpr int Linhas = 35;
inline constexpr int LarguraMaxima = 45;

QString texto();

} // namespace instrucoes
