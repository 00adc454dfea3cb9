#pragma once
// The desktop's message bus is looked for on another thread while the
// toolkit connects to the display: the first window's accessibility waits
// for that look-up, which takes milliseconds where no bus runs (the D-Bus
// library then tries to start one). Construct it before any other thread
// starts: where no bus can be found it names one for the look-up.

#include <thread>

class AntecipaBarramento
{
public:
    AntecipaBarramento();
    // Waits for the look-up; the environment is as it was before.
    ~AntecipaBarramento();
    AntecipaBarramento(const AntecipaBarramento &) = delete;
    AntecipaBarramento &operator=(const AntecipaBarramento &) = delete;

private:
    bool FNomeado = false;
    std::thread FObreiro;
};
