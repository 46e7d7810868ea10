#pragma once
// What the program reads from its settings file before its windows exist: how the simulator is
// started under Wine and the code page its text is in.

#include <filesystem>
#include <string>

namespace hangarnet {

struct SimulatorSetup {
    std::string wine_command;           // "Wine"
    std::filesystem::path wine_prefix;  // "WinePrefix", else WINEPREFIX, else ~/.wine
    int code_page;                      // "CodePage"
};

// The setup from the settings file, or its defaults where the file cannot be read.
SimulatorSetup ReadSimulatorSetup(const std::filesystem::path& settings_file);

}  // namespace hangarnet
