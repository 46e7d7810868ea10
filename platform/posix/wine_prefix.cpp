/*
 * Finds the Wine prefix folder, either from WINEPREFIX and the home folder or from a setting. The
 * setting's bytes are kept when they form valid UTF-8 and are otherwise converted from the given
 * code page. A leading tilde is expanded and a relative result is made absolute.
 */
#include "platform/posix/wine_prefix.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/posix/case_fold.h"
#include "platform/posix/code_page_path.h"

namespace hangarnet {
namespace {

std::filesystem::path HomeFolder() {
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') return home;
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf returns -1 when the system sets no limit, and 16384 bytes is used then.
    std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 &&
        found != nullptr && found->pw_dir != nullptr && *found->pw_dir != '\0') {
        return found->pw_dir;
    }
    // An empty path tells callers that no home folder is known.
    return {};
}

bool IsUtf8(std::string_view text) {
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t length = Utf8CharacterLength(text, pos);
        if (length == 0) return false;
        pos += length;
    }
    return true;
}

}  // namespace

std::filesystem::path WinePrefixFromEnvironment() {
    if (const char* prefix = std::getenv("WINEPREFIX"); prefix != nullptr && *prefix != '\0') {
        return prefix;
    }
    std::filesystem::path home = HomeFolder();
    return home.empty() ? home : home / ".wine";
}

std::filesystem::path ChooseWinePrefix(std::string_view setting, int code_page) {
    if (setting.empty()) return WinePrefixFromEnvironment();
    const std::string name =
        IsUtf8(setting) ? std::string(setting) : CodePageToUtf8(code_page, setting);
    std::filesystem::path prefix = name;
    if (const std::filesystem::path home = HomeFolder(); !home.empty()) {
        // Only "~" alone and "~/..." are expanded, so "~user" stays as written, and nothing is
        // expanded when no home folder is known; "~/games" with HOME /home/a becomes
        // /home/a/games.
        if (name == "~") prefix = home;
        if (name.starts_with("~/")) prefix = home / name.substr(2);
    }
    std::error_code error;
    std::filesystem::path absolute = std::filesystem::absolute(prefix, error);
    return error ? prefix : absolute;
}

}  // namespace hangarnet
