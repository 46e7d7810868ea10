#include "core/stats/pilot_stats.h"

#include "core/wire/text_fields.h"

namespace hangarnet {

void ApplyStatReply(PilotStats& stats, std::string_view message) {
    for (int r = 1; r <= kStatRows; ++r) {
        auto& row = stats.Rows[static_cast<std::size_t>(r - 1)];
        row[0] = StrToInt(Field(message, 2 * r + 2));
        row[1] = StrToInt(Field(message, 2 * r + 3));
    }
    stats.LabelPilot = std::string(Field(message, 2));
}

std::string StatRequest(std::string_view nick, std::int32_t pilot_id) {
    return "GetStatUser\n" + std::string(nick) + "\n" + std::to_string(pilot_id);
}

std::string StatPageUrl(std::string_view web_base, std::int32_t pilot_id) {
    return std::string(web_base) + "singlepilotstat.php?pilotid=" + std::to_string(pilot_id);
}

std::string StatCellText(const PilotStats& stats, int column, int row) {
    if (row < 0 || row >= kStatRows) return {};
    const auto r = static_cast<std::size_t>(row);
    switch (column) {
        case 0:
            return std::string(kStatCaptions[r]);
        case 1:
            return std::to_string(stats.Rows[r][0]);
        case 2:
            return std::to_string(stats.Rows[r][1]);
        default:
            return {};
    }
}

}  // namespace hangarnet
