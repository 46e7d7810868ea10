/*
 * Asks the lobby server for a pilot's figures, stores the GetStatUser reply in figures_, and opens
 * the pilot's page on the statistics web site. Each menu handler takes the nick and pilot id from
 * the user list's selection or from the clicked seat, then goes through Request or OpenPage.
 * ApplyGetStatUser parses the reply before it shows the window, and StatCellText turns the stored
 * figures into grid text.
 */
#include "core/stats/pilot_stats.h"

#include "core/lobby/lobby_state.h"
#include "core/lobby/user_list.h"
#include "core/ports/browser.h"
#include "core/ports/views.h"
#include "core/wire/lobby_frame.h"
#include "core/wire/outgoing_messages.h"
#include "core/wire/text_fields.h"

namespace hangarnet {

void ApplyStatReply(PilotFigures& figures, std::string_view message) {
    // Row r (1-based) reads fields 2r+2 and 2r+3, so row 1 takes fields 4 and 5 and row 14 takes
    // fields 30 and 31. A missing field comes back empty, and StrToInt throws on it.
    for (int r = 1; r <= kStatRows; ++r) {
        auto& row = figures.rows[static_cast<std::size_t>(r - 1)];
        row[0] = StrToInt(Field(message, 2 * r + 2));
        row[1] = StrToInt(Field(message, 2 * r + 3));
    }
    figures.pilot = std::string(Field(message, 2));
}

std::string StatPageUrl(std::string_view web_base, std::int32_t pilot_id) {
    return std::string(web_base) + "singlepilotstat.php?pilotid=" + std::to_string(pilot_id);
}

std::string StatCellText(const PilotFigures& figures, int column, int row) {
    // A row outside 0..13, or a column other than 0, 1 or 2, gives empty text.
    if (row < 0 || row >= kStatRows) return {};
    const auto r = static_cast<std::size_t>(row);
    switch (column) {
        case 0:
            return std::string(kStatCaptions[r]);
        case 1:
            return std::to_string(figures.rows[r][0]);
        case 2:
            return std::to_string(figures.rows[r][1]);
        default:
            return {};
    }
}

void PilotStats::Request(std::string_view nick, std::int32_t pilot_id) {
    SendPacket(deps_.socket, outgoing::GetStatUser(nick, pilot_id));
}

void PilotStats::OpenPage(std::int32_t pilot_id) {
    deps_.browser.OpenUrl(StatPageUrl(web_base_, pilot_id));
}

void PilotStats::RequestForSelectedUser() {
    // Nothing is sent when no user is selected.
    if (const RosterEntry* user = deps_.user_list.SelectedUser())
        Request(user->Nick, user->PilotId);
}

void PilotStats::RequestForSeatUser() {
    const SeatRecord& seat = deps_.lobby.ClickedSeatUser();
    Request(seat.Nick, seat.PilotId);
}

void PilotStats::OpenPageOfSelectedUser() {
    if (const RosterEntry* user = deps_.user_list.SelectedUser()) OpenPage(user->PilotId);
}

void PilotStats::OpenPageOfSeatUser() {
    OpenPage(deps_.lobby.ClickedSeatUser().PilotId);
}

void PilotStats::ApplyGetStatUser(std::string_view message) {
    // If parsing throws, the window is not shown.
    ApplyStatReply(figures_, message);
    deps_.view.ShowStatWindow();
}

}  // namespace hangarnet
