#pragma once
// The environment the simulator is started with: the program's own, with WINEPREFIX naming the
// prefix the program reads the registry and the drives of (the "WinePrefix" setting may name
// another than the program's WINEPREFIX) and LC_CTYPE the locale simulator_locale.h chooses.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace hangarnet {

using EnvironmentEntries = std::vector<std::string>;  // "NAME=value"

// The environment of this process.
EnvironmentEntries CurrentEnvironment();

// The value of NAME, or "" when it is not set.
std::string_view EnvironmentValue(const EnvironmentEntries& entries, std::string_view name);

// The locale LC_CTYPE has under these entries: LC_ALL, else LC_CTYPE, else LANG (the first that
// is set and not empty), else "C".
std::string EffectiveCtype(const EnvironmentEntries& entries);

// The entries with WINEPREFIX set to the prefix (left alone when it is empty) and, when `ctype`
// differs from their effective LC_CTYPE, LC_CTYPE set to it. LC_ALL would override LC_CTYPE, so
// it is then dropped and its value given to every other category through LANG (any other LC_*
// entry dropped too, as LC_ALL had hidden it).
EnvironmentEntries SimulatorEnvironment(EnvironmentEntries entries,
                                        const std::filesystem::path& prefix,
                                        std::string_view ctype);

}  // namespace hangarnet
