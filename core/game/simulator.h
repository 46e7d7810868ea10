#pragma once
// Finding and starting the flight simulator, and the record of hosted games. The simulator is a
// Windows program: its path is a Windows path (drive letters, backslashes) that the host
// services resolve on this machine.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "core/lobby/seat_table.h"
#include "core/ports/clock.h"
#include "core/ports/simulator_host.h"

namespace hangarnet {

inline constexpr int kGamePort = 21000;
// The simulator path when the settings hold none.
inline constexpr std::string_view kDefaultGamePath = "C:";
inline constexpr std::string_view kSimulatorExe = "il2.exe";
inline constexpr std::string_view kHostLogName = "host.log";

// Folder part of a path: up to and including the last '\', '/' or ':', without that final
// separator unless the character before it is a separator or a colon ("C:" stays "C:",
// "C:\il2.exe" gives "C:\").
std::string FolderOf(std::string_view path);

// File-name part of a path: the text after its last '\', '/' or ':'.
std::string_view FileNameOf(std::string_view path);

// Whether a process's executable name, whole or in its file-name part, equals the wanted name
// without regard to (ASCII) case.
bool ProcessNameMatches(std::string_view process_name, std::string_view wanted);

struct SimulatorLocation {
    std::string path;        // the simulator path for this run
    bool store = false;      // the path came from the registry: write it to "GamePath"
    bool not_found = false;  // show "Game not found!"
};

// Settles the simulator path from the one in the settings: kept when il2.exe sits in its
// folder, otherwise taken from the registry's installation folder. A registry key without a
// usable "Directory" counts as not found.
SimulatorLocation LocateSimulator(std::string_view game_path, SimulatorHost& host);

enum class GameType { Coop, Dogfight };

// "<path> <nick> -room <room> -type coop|dogfight -maxclients <limit>", nothing quoted.
std::string HostCommandLine(std::string_view simulator_path, std::string_view nick,
                            std::string_view room, GameType type, std::int32_t limit);

// "<path> <address>:21000 -name "<nick>"".
std::string JoinCommandLine(std::string_view simulator_path, std::string_view host_address,
                            std::string_view nick);

// Text in single quotes, single quotes inside doubled.
std::string QuotedText(std::string_view text);

// The lines one hosted game adds to the host log, each ended by CR LF: when and in which slot,
// the host in seat 0, then every occupied seat 1..31 as player seat + 1.
std::string HostLogRecord(int slot, const SeatTable& seats, const LocalTimeText& now);

// The host log could not be opened or written; the host start must not go on.
class HostLogError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Appends the record to the file, creating it when missing. Throws HostLogError.
void WriteHostLog(const std::filesystem::path& file, int slot, const SeatTable& seats,
                  const LocalTimeText& now);

}  // namespace hangarnet
