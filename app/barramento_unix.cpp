#include "app/barramento.h"

#include "app/obreiro.h"

#include <QDBusConnection>

AntecipaBarramento::AntecipaBarramento()
    : FObreiro(obreiroEmOutroNucleo([] {
          // Qt keeps the session bus connection, or the failure to reach
          // one, for whoever asks next.
          (void)QDBusConnection::sessionBus();
      }))
{
}

AntecipaBarramento::~AntecipaBarramento()
{
    if (FObreiro.joinable())
        FObreiro.join();
}
