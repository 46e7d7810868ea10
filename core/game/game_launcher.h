#pragma once
// The flight simulator on this machine: where it is, starting it, and whether the game we
// started still runs.

#include <string>
#include <string_view>

namespace hangarnet {

class Dialogs;
class HostingView;
class SettingsStore;
class SimulatorHost;

class GameLauncher {
  public:
    struct Deps {
        SimulatorHost& simulator;
        HostingView& view;
        Dialogs& dialogs;
        SettingsStore& settings;
    };
    explicit GameLauncher(Deps deps) : deps_(deps) {}

    // Start-up: the path from the settings is kept when il2.exe is there, otherwise taken from
    // the registry (and stored); "Game not found!" when neither has it.
    void Locate(std::string_view game_path);
    const std::string& SimulatorPath() const { return path_; }

    // Starts the simulator and gets the program's windows out of its way.
    void Start(const std::string& command_line);
    // A game we started and have not yet seen ended.
    bool GameRunning() const { return running_; }
    // Looks for the simulator among the running processes.
    bool SimulatorProcessRunning();
    void ForgetGame() { running_ = false; }
    // The game still runs: the program's windows go back out of its way.
    void KeepOutOfTheWay();

  private:
    Deps deps_;
    std::string path_;
    bool running_ = false;
};

}  // namespace hangarnet
