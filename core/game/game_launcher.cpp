/*
 * Keeps the simulator's path and a flag for a game started from here, and hands the real work to
 * the simulator host, settings, dialogs and view held in Deps. path_ stays empty until Locate
 * runs, so Locate comes before Start and SimulatorProcessRunning.
 */
#include "core/game/game_launcher.h"

#include "core/game/simulator.h"
#include "core/ports/dialogs.h"
#include "core/ports/simulator_host.h"
#include "core/ports/views.h"
#include "core/settings/settings_store.h"

namespace hangarnet {

void GameLauncher::Locate(std::string_view game_path) {
    const SimulatorLocation found = LocateSimulator(game_path, deps_.simulator);
    path_ = found.path;
    if (found.store) deps_.settings.SaveGamePath(found.path);
    if (found.not_found) deps_.dialogs.ShowWarning("Game not found!");
}

void GameLauncher::Start(const std::string& command_line) {
    deps_.simulator.StartCommandLine(command_line);
    running_ = true;
    deps_.view.MinimiseApplication();
}

bool GameLauncher::SimulatorProcessRunning() {
    return deps_.simulator.IsProcessRunning(FileNameOf(path_));
}

void GameLauncher::KeepOutOfTheWay() {
    deps_.view.MinimiseApplication();
}

}  // namespace hangarnet
