/*
 * Turns the main window's placement into five keys of section "TFormMain" and back. SavePlacement
 * writes each key through IniFile, so each write reads and rewrites the file, and a refusal
 * partway leaves the earlier keys saved. RestorePlacement reads the keys back and falls back on
 * the current window wherever a key is missing, unreadable or stored at another pixels-per-inch
 * value.
 */
#include "core/settings/window_placement.h"

#include <array>
#include <string>

namespace hangarnet {

namespace fs = std::filesystem;

namespace {

std::string FourNumbers(std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d) {
    return std::to_string(a) + "," + std::to_string(b) + "," + std::to_string(c) + "," +
           std::to_string(d);
}

// The comma-separated numbers of a position text; a missing or unreadable word keeps its
// default.
std::array<std::int32_t, 4> ParseFour(std::string_view text, std::array<std::int32_t, 4> values) {
    // Words after the fourth are ignored, and missing ones keep their defaults: "10, x,30" over
    // {0,0,0,0} gives {10,0,30,0}. Each word goes through ParseIniInteger, so hexadecimal is
    // accepted.
    for (std::size_t i = 0; i < values.size() && !text.empty(); ++i) {
        const std::size_t comma = text.find(',');
        std::string_view word = text.substr(0, comma);
        text = comma == std::string_view::npos ? std::string_view{} : text.substr(comma + 1);
        const std::size_t first = word.find_first_not_of(" \t");
        word = first == std::string_view::npos
                   ? std::string_view{}
                   : word.substr(first, word.find_last_not_of(" \t") - first + 1);
        if (const auto number = ParseIniInteger(word)) values[i] = *number;
    }
    return values;
}

}  // namespace

// Only the executable's file name is used, with an upper-case extension: "/opt/x/client.exe" gives
// client.INI inside config_folder.
fs::path PlacementPathFor(const fs::path& config_folder, const fs::path& executable) {
    fs::path name = executable.filename();
    name.replace_extension(".INI");
    return config_folder / name;
}

void SavePlacement(IniFile& file, const PlacementSnapshot& s) {
    using namespace placement_key;
    file.WriteInteger(kPlacementSection, kFlags, s.flags);
    file.WriteInteger(kPlacementSection, kShowCmd,
                      s.application_minimized ? kShowMinimized : s.show_cmd);
    file.WriteInteger(kPlacementSection, kPixelsPerInch, s.pixels_per_inch);
    file.WriteString(
        kPlacementSection, kMinMaxPos,
        FourNumbers(s.min_position.x, s.min_position.y, s.max_position.x, s.max_position.y));
    file.WriteString(kPlacementSection, kNormPos,
                     FourNumbers(s.normal.left, s.normal.top, s.normal.right, s.normal.bottom));
}

ShowState ShowStateFor(std::int32_t show_cmd) {
    switch (show_cmd) {
        case 2:
        case 6:
        case 7:
            return ShowState::Minimized;
        case 3:
            return ShowState::Maximized;
        default:
            return ShowState::Normal;
    }
}

RestoredPlacement RestorePlacement(const IniFile& file, const CurrentWindow& now) {
    using namespace placement_key;
    RestoredPlacement result;
    result.flags = file.ReadInteger(kPlacementSection, kFlags, now.flags);
    // A missing ShowCmd reads as 0, which opens the window normal.
    result.show = ShowStateFor(file.ReadInteger(kPlacementSection, kShowCmd, 0));

    const std::string min_max = file.ReadString(kPlacementSection, kMinMaxPos, "");
    const std::string norm = file.ReadString(kPlacementSection, kNormPos, "");
    // Flags and the show state are returned even when the stored position is not used.
    if (min_max.empty() && norm.empty()) return result;
    const std::int32_t ppi =
        file.ReadInteger(kPlacementSection, kPixelsPerInch, now.pixels_per_inch);
    // A position stored at another pixels-per-inch value is dropped entirely, leaving normal unset
    // and both the min and max points at zero.
    if (ppi != now.pixels_per_inch) return result;

    const auto mm = ParseFour(min_max, {0, 0, 0, 0});
    result.min_position = {mm[0], mm[1]};
    result.max_position = {mm[2], mm[3]};
    const WindowRect& cur = now.rect;
    const auto n = ParseFour(norm, {cur.left, cur.top, cur.right, cur.bottom});
    // The window cannot be resized by the user, so only the stored position is taken.
    result.normal = WindowRect{n[0], n[1], n[0] + cur.Width(), n[1] + cur.Height()};
    return result;
}

}  // namespace hangarnet
