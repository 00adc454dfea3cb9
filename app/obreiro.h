#pragma once
// A thread for start-up work that runs beside the GUI thread. The calling
// thread stays Qt's main thread whatever the new one does with Qt.

#include <functional>
#include <thread>

// Kept off the calling thread's core where the system allows it: a new
// thread otherwise waits for the busy core that made it (measured: up to
// 4 ms at start-up).
std::thread obreiroEmOutroNucleo(std::function<void()> trabalho);
