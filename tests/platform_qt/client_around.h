#pragma once
// A lobby client built around the adapter under test: the real QtLobbySocket or QtTimers, and
// recording stand-ins for every other port, all errors reaching the one event boundary.

#include <filesystem>

#include "core/event_boundary.h"
#include "tests/support/client_fixture.h"
#include "tests/support/event_loop.h"

namespace hangarnet::testing {

struct ClientAround {
    ClientAround(LobbySocket& socket, Timers& timers, const std::filesystem::path& folder)
        : client(MachinePorts{socket, machine.sounds, timers, machine.browser, machine.clock,
                              machine.files, machine.simulator, machine.http},
                 views.Ports(), Environment{folder / "hangarnet", folder}) {}

    RecordingMachine machine;
    RecordingViews views;
    EventBoundary boundary{views.dialogs};
    LobbyClient client;
};

}  // namespace hangarnet::testing
