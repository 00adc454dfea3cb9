#pragma once
// The user's own folder for what a copy keeps between runs (a match kept for
// a copy started again), ending with '/'.

#include <QString>

QString pastaEstadoDoUsuario();
