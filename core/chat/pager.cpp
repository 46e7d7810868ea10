/*
 * Drives the pager from its state. Send logs and sends the typed message, the WriteTo family fills
 * in a recipient and opens the window, and ApplyPager logs an incoming message. It marks that
 * message unread and rings only while the window is hidden. Each change ends with PagerChanged, so
 * the view repaints from State().
 */
#include "core/chat/pager.h"

#include "core/lobby/lobby_state.h"
#include "core/lobby/user_list.h"
#include "core/lobby_sounds.h"
#include "core/ports/dialogs.h"
#include "core/ports/notifier.h"
#include "core/ports/views.h"
#include "core/session/session.h"
#include "core/wire/lobby_frame.h"
#include "core/wire/outgoing_messages.h"
#include "core/wire/text_fields.h"

namespace hangarnet {

void Pager::Send() {
    if (state_.recipient.empty() || state_.message.empty()) {
        deps_.dialogs.ShowWarning("Enter user name and text!");
        return;
    }
    // The sent line carries the sender's own nick, and the log keeps exactly that line: nick "Ace"
    // and message "hi" give "Ace: hi".
    const std::string line = deps_.session.Login().nick + ": " + state_.message;
    state_.log.push_back(line);
    SendPacket(deps_.socket, outgoing::Pager(state_.recipient, line));
    state_.message.clear();
    deps_.view.PagerChanged();
}

void Pager::Clear() {
    state_.message.clear();
    state_.log.clear();
    deps_.view.PagerChanged();
}

void Pager::OnEnterReleased() {
    state_.message.clear();
    deps_.view.PagerChanged();
}

void Pager::OnWindowActivated() {
    deps_.view.FocusPagerMessage();
}

void Pager::Open() {
    state_.unread = false;
    deps_.view.PagerChanged();
    // The unread mark goes even when not connected; only the window stays shut.
    if (deps_.session.IsConnected()) deps_.view.ShowPagerWindow();
}

void Pager::WriteTo(std::string_view nick, std::string_view message) {
    state_.recipient = std::string(nick);
    state_.message = std::string(message);
    Open();
}

void Pager::WriteToSelectedUser() {
    // With no user selected, nothing happens.
    if (const RosterEntry* user = deps_.user_list.SelectedUser()) WriteTo(user->Nick, "");
}

void Pager::WriteToSeatUser() {
    WriteTo(deps_.lobby.ClickedSeatUser().Nick, "");
}

void Pager::RequestOpponentsForSeatUser() {
    WriteTo(deps_.lobby.ClickedSeatUser().Nick, kOpponentsRequest);
}

void Pager::ApplyPager(std::string_view message) {
    const std::string_view text = Rest(message, 2);
    state_.log.emplace_back(text);
    if (!deps_.view.PagerWindowVisible()) {
        state_.unread = true;
        deps_.sounds.Play(LobbySound::Pager);
    }
    deps_.view.PagerChanged();
    deps_.notifier.Notify(Notice::PagerMessage,
                          "Pager message from " + std::string(Field(message, 2)), text);
}

}  // namespace hangarnet
