#pragma once
// The system's font configuration is read on another thread while the
// toolkit connects to the display; the splash's first text would otherwise
// wait for it.

#include <thread>

class AntecipaFontes
{
public:
    AntecipaFontes();
    // Waits for the reading: destroy it before the first font is used.
    ~AntecipaFontes();
    AntecipaFontes(const AntecipaFontes &) = delete;
    AntecipaFontes &operator=(const AntecipaFontes &) = delete;

private:
    std::thread FObreiro;
};
