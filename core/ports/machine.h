#pragma once
// The machine, as the core reaches it: one of each machine port.

#include "core/ports/browser.h"
#include "core/ports/clock.h"
#include "core/ports/file_locator.h"
#include "core/ports/http_fetch.h"
#include "core/ports/lobby_socket.h"
#include "core/ports/simulator_host.h"
#include "core/ports/sounds.h"
#include "core/ports/timers.h"

namespace hangarnet {

struct MachinePorts {
    LobbySocket& socket;
    Sounds& sounds;
    Timers& timers;
    Browser& browser;
    Clock& clock;
    FileLocator& files;
    SimulatorHost& simulator;
    HttpFetch& http;
};

}  // namespace hangarnet
