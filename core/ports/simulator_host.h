#pragma once
// What finding and starting the flight simulator needs from the operating system. The simulator
// is a Windows program: its paths are Windows paths that the host resolves on this machine.

#include <optional>
#include <string>
#include <string_view>

namespace hangarnet {

class SimulatorHost {
  public:
    virtual ~SimulatorHost() = default;
    virtual bool FileExists(const std::string& windows_path) = 0;
    // Value "Directory" of the simulator's installation key; nullopt when the key cannot be
    // opened.
    virtual std::optional<std::string> ReadRegistryDirectory() = 0;
    // Starts a program from a command line without waiting for it; failures go unnoticed.
    virtual void StartCommandLine(const std::string& command_line) = 0;
    // True when a running process has this executable name (see ProcessNameMatches).
    virtual bool IsProcessRunning(std::string_view exe_name) = 0;
};

}  // namespace hangarnet
