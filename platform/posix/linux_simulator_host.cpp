/*
 * Adapts the core's simulator host to Linux under Wine. Every text from the core is converted from
 * the set code page to UTF-8 before it reaches the file system, the launcher or /proc, and the
 * registry folder is converted back. StartCommandLine builds the launch options from the prefix,
 * the Wine command, the known program and an environment with a locale for the code page.
 */
#include "platform/posix/linux_simulator_host.h"

#include <cstdio>

#include "platform/posix/process_check.h"
#include "platform/posix/process_launcher.h"
#include "platform/posix/simulator_environment.h"
#include "platform/posix/simulator_locale.h"
#include "platform/posix/windows_path.h"
#include "platform/posix/wine_registry.h"

namespace hangarnet {

LinuxSimulatorHost::LinuxSimulatorHost(std::filesystem::path wine_prefix, std::string wine_command,
                                       std::filesystem::path working_folder)
    : prefix_(std::move(wine_prefix)),
      wine_command_(std::move(wine_command)),
      working_folder_(std::move(working_folder)) {}

std::string LinuxSimulatorHost::ToUtf8(std::string_view text) const {
    return CodePageToUtf8(code_page_, text);
}

bool LinuxSimulatorHost::FileExists(const std::string& windows_path) {
    // Resolved against the working folder and the Wine prefix. A path that does not resolve, or
    // names no regular file, gives false without throwing.
    const ResolvedPath resolved =
        ResolveWindowsPath(ToUtf8(windows_path), working_folder_, prefix_);
    std::error_code error;
    return resolved && std::filesystem::is_regular_file(resolved.path, error);
}

std::optional<std::string> LinuxSimulatorHost::ReadRegistryDirectory() {
    const RegistryValue value = ReadSimulatorDirectory(prefix_);
    switch (value.status) {
        case RegistryValue::Status::Found:
            // The registry value arrives as UTF-8, while the core expects code page text.
            return Utf8ToCodePage(code_page_, value.value);
        case RegistryValue::Status::NoValue:
            return std::string();  // the key opens but names no folder
        case RegistryValue::Status::CannotOpenKey:
            break;
    }
    return std::nullopt;
}

void LinuxSimulatorHost::StartCommandLine(const std::string& command_line) {
    LaunchOptions options;
    options.wineCommand = wine_command_;
    // Converted like the command line, so the launcher's prefix match compares the same bytes.
    options.knownProgram = ToUtf8(known_program_);
    options.winePrefix = prefix_;
    EnvironmentEntries own = CurrentEnvironment();
    const SimulatorLocale locale = ChooseSimulatorLocale(code_page_, EffectiveCtype(own));
    if (!locale.has_code_page) {
        std::fprintf(stderr,
                     "No UTF-8 locale of code page %d is installed: the simulator runs in %s and "
                     "reads text of other code pages as '?'\n",
                     code_page_, locale.name.c_str());
    }
    options.environment = SimulatorEnvironment(std::move(own), prefix_, locale.name);
    // The caller does not look at the outcome; a failed start is at least logged.
    const LaunchResult result = LaunchCommandLine(ToUtf8(command_line), options);
    if (!result.started) std::fprintf(stderr, "Simulator not started: %s\n", result.error.c_str());
}

bool LinuxSimulatorHost::IsProcessRunning(std::string_view exe_name) {
    // Qualified so that the call reaches the free function and not this member.
    return hangarnet::IsProcessRunning(ToUtf8(exe_name));
}

}  // namespace hangarnet
