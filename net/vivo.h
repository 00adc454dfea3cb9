#pragma once
// TCP keepalive with short timers, as each system sets it: a peer that is
// gone without a word is noticed within about a minute, and no byte of the
// game's own goes on the wire for it.

#include <QtGlobal>

namespace vivo {
constexpr int OciosoS = 20;     // quiet this long, the system starts probing
constexpr int IntervaloS = 5;   // between probes
constexpr int Sondas = 6;       // unanswered probes that end the connection

// `descritor` is a connected socket's (QAbstractSocket::socketDescriptor()).
void liga(qintptr descritor);
} // namespace vivo
