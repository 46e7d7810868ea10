/*
 * Reads the Wine command, the prefix setting and the code page from the settings file. When
 * reading throws, values read before the throw stay and the rest keep their defaults. The prefix
 * is then chosen from whatever setting and code page resulted.
 */
#include "platform/posix/simulator_setup.h"

#include <exception>

#include "core/settings/settings.h"
#include "platform/posix/wine_prefix.h"

namespace hangarnet {

SimulatorSetup ReadSimulatorSetup(const std::filesystem::path& settings_file) {
    std::string wine_command(system_default::kWine);
    std::string prefix_setting(system_default::kWinePrefix);
    int code_page = system_default::kCodePage;
    try {
        const Settings settings(settings_file);
        wine_command = settings.Wine();
        prefix_setting = settings.WinePrefix();
        code_page = settings.CodePage();
    } catch (const std::exception&) {
        // Start-up reports an unreadable settings file itself; the defaults do until then.
    }
    return {wine_command, ChooseWinePrefix(prefix_setting, code_page), code_page};
}

}  // namespace hangarnet
