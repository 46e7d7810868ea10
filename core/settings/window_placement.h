#pragma once
// The main window's placement file: section "TFormMain" of an INI file in the user's
// configuration folder. Saving writes the window's placement; restoring decides, as pure logic,
// what the front end applies when the window is first shown.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>

#include "core/settings/ini_file.h"

namespace hangarnet {

inline constexpr std::string_view kPlacementSection = "TFormMain";

namespace placement_key {
inline constexpr std::string_view kFlags = "Flags";
inline constexpr std::string_view kShowCmd = "ShowCmd";
inline constexpr std::string_view kPixelsPerInch = "PixelsPerInch";
inline constexpr std::string_view kMinMaxPos = "MinMaxPos";
inline constexpr std::string_view kNormPos = "NormPos";
}  // namespace placement_key

// Show commands of the window system that the rules name.
inline constexpr std::int32_t kShowNormal = 1;
inline constexpr std::int32_t kShowMinimized = 2;
inline constexpr std::int32_t kShowMaximized = 3;

struct WindowPoint {
    std::int32_t x = 0;
    std::int32_t y = 0;
    bool operator==(const WindowPoint&) const = default;
};

struct WindowRect {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;
    std::int32_t Width() const { return right - left; }
    std::int32_t Height() const { return bottom - top; }
    bool operator==(const WindowRect&) const = default;
};

// The placement file of an executable: its file name with the extension replaced by ".INI" (or
// ".INI" appended), inside the given configuration folder.
std::filesystem::path PlacementPathFor(const std::filesystem::path& config_folder,
                                       const std::filesystem::path& executable);

// What the window system reports when the window closes.
struct PlacementSnapshot {
    std::int32_t flags = 0;
    std::int32_t show_cmd = kShowNormal;
    bool application_minimized = false;  // then ShowCmd is stored as 2 whatever show_cmd says
    std::int32_t pixels_per_inch = 96;
    WindowPoint min_position;
    WindowPoint max_position;
    WindowRect normal;
};

// Writes "Flags", "ShowCmd", "PixelsPerInch", "MinMaxPos" and "NormPos", in this order.
// Throws WriteError when the file refuses a write.
void SavePlacement(IniFile& file, const PlacementSnapshot& snapshot);

// The window as it is before the stored placement is applied: the source of the defaults.
struct CurrentWindow {
    std::int32_t flags = 0;
    WindowRect rect;
    std::int32_t pixels_per_inch = 96;
};

enum class ShowState { Normal, Minimized, Maximized };

struct RestoredPlacement {
    std::int32_t flags = 0;
    // Set when the stored position applies: the stored left and top with the current size.
    // Unset: the window opens centred on the desktop.
    std::optional<WindowRect> normal;
    WindowPoint min_position;
    WindowPoint max_position;
    ShowState show = ShowState::Normal;
};

// ShowCmd 2, 6 and 7 start minimised, 3 maximised, anything else normal.
ShowState ShowStateFor(std::int32_t show_cmd);

// The stored position is used only when one of "MinMaxPos" and "NormPos" is present and the
// stored pixels per inch (default: the current value) equal the screen's current value. Missing
// or unreadable numbers default to 0 in "MinMaxPos" and to the current rectangle in "NormPos".
RestoredPlacement RestorePlacement(const IniFile& file, const CurrentWindow& now);

}  // namespace hangarnet
