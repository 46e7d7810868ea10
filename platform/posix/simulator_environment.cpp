/*
 * Builds the simulator's environment as a list of "NAME=value" strings. CurrentEnvironment copies
 * this process's own list; SimulatorEnvironment sets WINEPREFIX and then, when EffectiveCtype
 * shows a different locale, forces LC_CTYPE. Set replaces a value by erasing every entry of that
 * name and appending a new one, so no name appears twice afterwards.
 */
#include "platform/posix/simulator_environment.h"

#include <algorithm>

extern char** environ;

namespace hangarnet {
namespace {

std::string_view NameOf(std::string_view entry) {
    // An entry without "=" has its whole text as its name, since find then gives npos.
    return entry.substr(0, entry.find('='));
}

void Remove(EnvironmentEntries& entries, std::string_view name) {
    std::erase_if(entries, [name](const std::string& entry) { return NameOf(entry) == name; });
}

void Set(EnvironmentEntries& entries, std::string_view name, std::string_view value) {
    Remove(entries, name);
    entries.push_back(std::string(name) + "=" + std::string(value));
}

}  // namespace

EnvironmentEntries CurrentEnvironment() {
    EnvironmentEntries entries;
    for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry)
        entries.emplace_back(*entry);
    return entries;
}

std::string_view EnvironmentValue(const EnvironmentEntries& entries, std::string_view name) {
    for (const std::string& entry : entries) {
        // A bare "NAME" is skipped. The first "NAME=..." entry decides, and "NAME=" gives "",
        // which reads as unset.
        if (NameOf(entry) == name && entry.size() > name.size())
            return std::string_view(entry).substr(name.size() + 1);
    }
    return {};
}

std::string EffectiveCtype(const EnvironmentEntries& entries) {
    for (std::string_view name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const std::string_view value = EnvironmentValue(entries, name);
        if (!value.empty()) return std::string(value);
    }
    return "C";
}

EnvironmentEntries SimulatorEnvironment(EnvironmentEntries entries,
                                        const std::filesystem::path& prefix,
                                        std::string_view ctype) {
    if (!prefix.empty()) Set(entries, "WINEPREFIX", prefix.string());
    // WINEPREFIX is set before this early return, so it is applied even when the locale already
    // matches.
    if (EffectiveCtype(entries) == ctype) return entries;
    // Example: with LC_ALL=de_DE.UTF-8 and ctype ru_RU.UTF-8, every LC_* entry is erased, LANG
    // becomes de_DE.UTF-8, and then LC_CTYPE=ru_RU.UTF-8 is appended.
    if (const std::string all(EnvironmentValue(entries, "LC_ALL")); !all.empty()) {
        std::erase_if(entries,
                      [](const std::string& entry) { return NameOf(entry).starts_with("LC_"); });
        Set(entries, "LANG", all);
    }
    Set(entries, "LC_CTYPE", ctype);
    return entries;
}

}  // namespace hangarnet
