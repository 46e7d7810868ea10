#pragma once
// core/settings/: the files the program keeps for the player. The INI layer with the Windows
// rules, the settings (this file) and the store that writes them while the client runs, the
// window placement file, and replacing a file through a temporary one.
//
// The program's settings: section "System" of the INI file beside the executable. Each getter
// reads the file, each setter writes its one key through at once (see IniFile). A setter throws
// WriteError when the file refuses the write; start-up and closing catch it, show it and go on.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "core/settings/ini_file.h"

namespace hangarnet {

inline constexpr std::string_view kSystemSection = "System";

// Keys and defaults of section "System".
namespace system_key {
inline constexpr std::string_view kHost = "Host";
inline constexpr std::string_view kPort = "Port";
inline constexpr std::string_view kGamePath = "GamePath";
inline constexpr std::string_view kNick = "Nick";
inline constexpr std::string_view kPass = "Pass";
inline constexpr std::string_view kChatColor = "ChatColor";
inline constexpr std::string_view kCodePage = "CodePage";
inline constexpr std::string_view kWeb = "Web";
inline constexpr std::string_view kWine = "Wine";
inline constexpr std::string_view kWinePrefix = "WinePrefix";
}  // namespace system_key

namespace system_default {
inline constexpr std::string_view kHost = "127.0.0.1";
inline constexpr std::int32_t kPort = 60000;
inline constexpr std::string_view kGamePath = "C:";
inline constexpr std::string_view kNick = "?";
inline constexpr std::string_view kPass = "?";
inline constexpr std::int32_t kChatColor = 16777215;  // white
inline constexpr std::int32_t kCodePage = 1251;
inline constexpr std::string_view kWeb = "http://127.0.0.1";
inline constexpr std::string_view kWine = "wine";
inline constexpr std::string_view kWinePrefix = "";  // WINEPREFIX, else ~/.wine
}  // namespace system_default

// The settings file of an executable: its name with the extension replaced by ".ini", or ".ini"
// appended when it has none (/opt/hangarnet/hangarnet gives /opt/hangarnet/hangarnet.ini).
std::filesystem::path SettingsPathFor(const std::filesystem::path& executable);

class Settings {
  public:
    explicit Settings(std::filesystem::path path) : file_(std::move(path)) {}

    IniFile& File() { return file_; }
    const std::filesystem::path& Path() const { return file_.Path(); }

    std::string Host() const;
    std::int32_t Port() const;
    std::string GamePath() const;
    std::string Nick() const;
    std::string Pass() const;
    std::uint32_t ChatColor() const;  // a colour value 0x00BBGGRR
    std::int32_t CodePage() const;
    std::string Web() const;      // scheme and host of the web site
    std::string WebBase() const;  // Web() without trailing slashes, followed by "/zim/"
    std::string Wine() const;
    std::string WinePrefix() const;  // a folder of this machine; empty: the usual prefix

    void SetGamePath(std::string_view path);
    void SetNick(std::string_view nick);
    void SetPass(std::string_view pass);
    void SetChatColor(std::uint32_t colour);  // written in decimal

  private:
    IniFile file_;
};

}  // namespace hangarnet
