#include "app/obreiro.h"

std::thread obreiroEmOutroNucleo(std::function<void()> trabalho)
{
    return std::thread(std::move(trabalho));
}
