/*
 * Maps each setting of section "System" onto one IniFile call with its key and default, so every
 * getter reads the file again and every setter rewrites it at once.
 */
#include "core/settings/settings.h"

namespace hangarnet {

namespace fs = std::filesystem;

// replace_extension swaps only the last extension: "client.exe" gives "client.ini", and "a.b.exe"
// gives "a.b.ini".
fs::path SettingsPathFor(const fs::path& executable) {
    fs::path path = executable;
    path.replace_extension(".ini");
    return path;
}

std::string Settings::Host() const {
    return file_.ReadString(kSystemSection, system_key::kHost, system_default::kHost);
}

std::int32_t Settings::Port() const {
    return file_.ReadInteger(kSystemSection, system_key::kPort, system_default::kPort);
}

std::string Settings::GamePath() const {
    return file_.ReadString(kSystemSection, system_key::kGamePath, system_default::kGamePath);
}

std::string Settings::Nick() const {
    return file_.ReadString(kSystemSection, system_key::kNick, system_default::kNick);
}

std::string Settings::Pass() const {
    return file_.ReadString(kSystemSection, system_key::kPass, system_default::kPass);
}

// The signed value is converted modulo 2^32, so "$FFFFFFFF" reads as -1 and comes back as
// 0xFFFFFFFF.
std::uint32_t Settings::ChatColor() const {
    return static_cast<std::uint32_t>(
        file_.ReadInteger(kSystemSection, system_key::kChatColor, system_default::kChatColor));
}

std::int32_t Settings::CodePage() const {
    return file_.ReadInteger(kSystemSection, system_key::kCodePage, system_default::kCodePage);
}

std::string Settings::Web() const {
    return file_.ReadString(kSystemSection, system_key::kWeb, system_default::kWeb);
}

std::string Settings::WebBase() const {
    std::string base = Web();
    while (base.ends_with('/'))
        base.pop_back();  // "http://host/" must not give "//zim/"
    return base + "/zim/";
}

std::string Settings::Wine() const {
    return file_.ReadString(kSystemSection, system_key::kWine, system_default::kWine);
}

std::string Settings::WinePrefix() const {
    return file_.ReadString(kSystemSection, system_key::kWinePrefix, system_default::kWinePrefix);
}

void Settings::SetGamePath(std::string_view path) {
    file_.WriteString(kSystemSection, system_key::kGamePath, path);
}

void Settings::SetNick(std::string_view nick) {
    file_.WriteString(kSystemSection, system_key::kNick, nick);
}

void Settings::SetPass(std::string_view pass) {
    file_.WriteString(kSystemSection, system_key::kPass, pass);
}

void Settings::SetChatColor(std::uint32_t colour) {
    // Colours above 0x7FFFFFFF become negative, so 0xFFFFFFFF is written as "-1".
    file_.WriteInteger(kSystemSection, system_key::kChatColor, static_cast<std::int32_t>(colour));
}

}  // namespace hangarnet
