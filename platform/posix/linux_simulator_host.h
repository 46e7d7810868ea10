#pragma once
// platform/posix/: the Linux stand-ins for Windows services, plain C++. The Wine prefix's
// registry and drives, Windows paths and command lines, launching without a shell, the /proc
// process check, code pages; the simulator host (this file) and file locator built on them.
//
// The simulator under Wine: the registry file of the prefix, files through the prefix's drive
// links, launching without a shell, and the /proc process check. The core hands over its text
// in the lobby's code page; the files, the launcher and /proc take UTF-8. The simulator starts
// in the prefix (WINEPREFIX) and with a locale of the code page (simulator_locale.h).

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "core/ports/simulator_host.h"
#include "platform/posix/code_page_path.h"

namespace hangarnet {

class LinuxSimulatorHost : public SimulatorHost {
  public:
    LinuxSimulatorHost(std::filesystem::path wine_prefix, std::string wine_command,
                       std::filesystem::path working_folder);
    bool FileExists(const std::string& windows_path) override;
    std::optional<std::string> ReadRegistryDirectory() override;
    void StartCommandLine(const std::string& command_line) override;
    bool IsProcessRunning(std::string_view exe_name) override;
    // The simulator path the program composed, taken as the program even with blanks in it.
    void SetKnownProgram(std::string path) { known_program_ = std::move(path); }
    // The code page of the paths, nicks and room names in the command lines.
    void SetCodePage(int code_page) { code_page_ = code_page; }

  private:
    std::string ToUtf8(std::string_view text) const;

    std::filesystem::path prefix_;
    std::string wine_command_;
    std::filesystem::path working_folder_;
    std::string known_program_;
    int code_page_ = kDefaultCodePage;
};

}  // namespace hangarnet
