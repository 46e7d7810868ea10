#pragma once
// A pilot's figures as the lobby server sends them: a name and 14 rows of two numbers.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace hangarnet {

inline constexpr int kStatRows = 14;
inline constexpr std::array<std::string_view, kStatRows> kStatCaptions = {
    "Sorties",     "Won",    "Lost",    "Landed",        "Disco",        "KIA",
    "MIA",         "Bailed", "Crashed", "Kills fighter", "Kills bomber", "Kills cars+trains",
    "Kills armor", "Score"};

struct PilotStats {
    std::string LabelPilot;  // the heading
    std::array<std::array<std::int32_t, 2>, kStatRows> Rows{};
};

// Applies a "GetStatUser" reply: the 28 figures are stored one by one, then the heading. A
// figure that does not convert throws ConvertError; the figures stored before it keep their new
// values and the heading is left as it was.
void ApplyStatReply(PilotStats& stats, std::string_view message);

// The request for a pilot's figures.
std::string StatRequest(std::string_view nick, std::int32_t pilot_id);

// The pilot's page on the statistics web site.
std::string StatPageUrl(std::string_view web_base, std::int32_t pilot_id);

// The text of cell (column, row) of the statistics grid: caption, first and second figure.
std::string StatCellText(const PilotStats& stats, int column, int row);

}  // namespace hangarnet
