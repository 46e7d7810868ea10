// The pager: private messages to one user, and the log of the run's messages.

#include "core/wire/lobby_frame.h"
#include "core/lobby_client.h"

namespace hangarnet {

namespace {
constexpr std::string_view kOppositeRequest = "Make Opposing Force Request for ID=";
}  // namespace

void Lobby::SpeedButtonRunClick() {
    if (pager_.EditTo.empty() || pager_.MemoMsg.empty()) {
        ports_.screen.ShowWarning("Enter user name and text!");
        return;
    }
    const std::string line = login_.EditNick + ": " + pager_.MemoMsg;
    pager_.Log.push_back(line);
    SendPacket(ports_.socket, "Pager\n" + pager_.EditTo + "\n" + line);
    pager_.MemoMsg.clear();
    ports_.screen.StateChanged();
}

void Lobby::SpeedButton2Click() {
    pager_.MemoMsg.clear();
    pager_.Log.clear();
    ports_.screen.StateChanged();
}

void Lobby::MemoMsgKeyPress(char key) {
    if (key == kEnterKey) SpeedButtonRunClick();
}

void Lobby::MemoMsgKeyUp(int key_code) {
    // The release of Enter, with any modifier, empties the box: it takes away the line break
    // that the key put there after the message was sent.
    if (key_code != kEnterKey) return;
    pager_.MemoMsg.clear();
    ports_.screen.StateChanged();
}

void Lobby::PagerFormActivate() {
    ports_.screen.FocusPagerMessage();
}

void Lobby::VsButtonPagerClick() {
    pager_.VsButtonPagerDown = false;
    ports_.screen.StateChanged();
    if (ports_.socket.IsOpen()) ports_.screen.ShowPagerWindow();
}

void Lobby::AddressPager(std::string_view nick, std::string_view message) {
    pager_.EditTo = std::string(nick);
    pager_.MemoMsg = std::string(message);
    VsButtonPagerClick();
}

void Lobby::Pager1Click() {
    if (const RosterEntry* user = SelectedUser()) AddressPager(user->Nick, "");
}

void Lobby::pmSendPagerClick() {
    AddressPager(ClickedSeatRecord().Nick, "");
}

void Lobby::pmSendReqClick() {
    AddressPager(ClickedSeatRecord().Nick, kOppositeRequest);
}

}  // namespace hangarnet
