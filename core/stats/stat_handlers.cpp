// Asking for a pilot's figures, showing the reply, and the pilot's web page.

#include "core/wire/lobby_frame.h"
#include "core/stats/pilot_stats.h"
#include "core/lobby_client.h"

namespace hangarnet {

void Lobby::AskForStats(std::string_view nick, std::int32_t pilot_id) {
    SendPacket(ports_.socket, StatRequest(nick, pilot_id));
}

void Lobby::OpenStatPage(std::int32_t pilot_id) {
    ports_.browser.OpenUrl(StatPageUrl(web_base_, pilot_id));
}

void Lobby::Viewpilotstat1Click() {
    // Does nothing when no user is selected. The seat handlers below take the clicked seat record
    // with no such check.
    if (const RosterEntry* user = SelectedUser()) AskForStats(user->Nick, user->PilotId);
}

void Lobby::Viewuserstat1Click() {
    const SeatRecord& seat = ClickedSeatRecord();
    AskForStats(seat.Nick, seat.PilotId);
}

void Lobby::Statinweb1Click() {
    if (const RosterEntry* user = SelectedUser()) OpenStatPage(user->PilotId);
}

void Lobby::Statonsite1Click() {
    OpenStatPage(ClickedSeatRecord().PilotId);
}

void Lobby::OnGetStatUser(std::string_view message) {
    // The reply is parsed first, so a ConvertError thrown from it means neither StateChanged nor
    // ShowStatWindow is called.
    ApplyStatReply(stats_, message);
    ports_.screen.StateChanged();
    ports_.screen.ShowStatWindow();
}

}  // namespace hangarnet
