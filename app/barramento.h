#pragma once
// The desktop's message bus is looked for on another thread while the
// toolkit connects to the display: the first window's accessibility waits
// for that look-up, which takes milliseconds where no bus runs (the D-Bus
// library then tries to start one).

#include <thread>

class AntecipaBarramento
{
public:
    AntecipaBarramento();
    // Waits for the look-up.
    ~AntecipaBarramento();
    AntecipaBarramento(const AntecipaBarramento &) = delete;
    AntecipaBarramento &operator=(const AntecipaBarramento &) = delete;

private:
    std::thread FObreiro;
};
