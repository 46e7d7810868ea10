#include "core/session/session.h"

#include "core/chat/chat.h"
#include "core/lobby/lobby_state.h"
#include "core/lobby_sounds.h"
#include "core/ports/clock.h"
#include "core/ports/dialogs.h"
#include "core/ports/views.h"
#include "core/settings/settings_store.h"
#include "core/wire/lobby_frame.h"
#include "core/wire/outgoing_messages.h"

namespace hangarnet {

void Session::EnableConnect(bool connect_enabled) {
    login_.connect_enabled = connect_enabled;
    login_.disconnect_enabled = !connect_enabled;
    deps_.view.LoginChanged();
}

void Session::Connect() {
    if (disconnect_pending_) FinishDisconnect();
    EnableConnect(false);
    if (deps_.socket.IsOpen()) return;
    if (login_.nick.empty()) return;
    // Seats are already empty here: every way out of a connection empties the lobby.
    deps_.lobby.Empty();
    login_.nick_editable = false;
    ChatDocument& chat = deps_.chat.Document();
    chat.ClearChat();
    chat.AppendToChatColor("Hangarnet: Connect to " + setup_.host + " " + deps_.clock.NowText(),
                           kColourRed);
    deps_.view.LoginChanged();
    // A new connection is never read behind the bytes an old one left.
    reading_.Reset();
    if (!deps_.socket.IsOpen()) deps_.socket.Open(setup_.host, setup_.port);
}

void Session::Disconnect() {
    const bool established = deps_.socket.IsOpen();
    EnableConnect(true);
    // The user is done with the connection: what it sent and is not read yet goes with it.
    reading_.Reset();
    CloseConnection();
    // The socket drops a pending attempt quietly; nothing else will give the nick back.
    if (!established) {
        login_.nick_editable = true;
        deps_.view.LoginChanged();
    }
}

void Session::SubmitLogin() {
    if (!login_.nick.empty()) Connect();
}

void Session::SetNick(std::string_view nick) {
    login_.nick = std::string(nick);
    if (!nick.empty()) deps_.settings.SaveNick(nick);
}

void Session::SetPassword(std::string_view password) {
    login_.password = std::string(password);
    if (!password.empty()) deps_.settings.SavePassword(password);
}

void Session::OnWindowActivated() {
    if (login_.nick_editable) deps_.view.FocusNick();
}

void Session::OnConnected() {
    deps_.sounds.Play(LobbySound::Connect);
    ChatDocument& chat = deps_.chat.Document();
    chat.AppendImage(setup_.logo_link, setup_.logo_picture);
    chat.AppendToChatColor(login_.nick + ", welcome to the Hangarnet", 0xFFFF);
    SendPacket(deps_.socket, outgoing::Login(login_.nick, login_.password));
}

void Session::OnBytesReceived(std::string_view bytes) {
    AfterSlice(reading_.Receive(bytes, *this));
}

void Session::OnReadOn() {
    AfterSlice(reading_.ReadOn(*this));
}

void Session::AfterSlice(FrameReader::Outcome outcome) {
    if (outcome == FrameReader::Outcome::Stopped) return;
    // Once per slice, however many users it announced.
    deps_.lobby_view.RepaintUserList();
    if (disconnect_pending_ && !reading_.HasBacklog()) FinishDisconnect();
}

void Session::OnDisconnected() {
    // What the server sent before it closed is read first. (A close of our own reports in here
    // too, and CloseConnection handles it as soon as the socket has closed.)
    if (reading_.HasBacklog() && !closing_) {
        disconnect_pending_ = true;
        return;
    }
    FinishDisconnect();
}

void Session::FinishDisconnect() {
    disconnect_pending_ = false;
    EnableConnect(true);
    if (closing_) return;
    deps_.sounds.Play(LobbySound::Disconnect);
    deps_.chat.Document().AppendToChatColor("Hangarnet: Disconnect! " + deps_.clock.NowText(),
                                            kColourRed);
    login_.nick_editable = true;
    deps_.view.LoginChanged();
    deps_.lobby.EmptyAndRepaint();
}

void Session::OnSocketError(int code) {
    EnableConnect(true);
    deps_.dialogs.ShowWarning("Error connection! Error=" + std::to_string(code));
    login_.nick_editable = true;
    deps_.view.LoginChanged();
    // An error on a standing connection closes it, so the usual disconnect handling leaves the
    // roster, the seats and the buttons consistent.
    if (deps_.socket.IsOpen()) CloseConnection();
}

void Session::ApplyLoginRefused(std::string_view line) {
    CloseConnection();
    deps_.chat.Document().AppendToChatColor(line, 0xFF00);
    login_.nick_editable = true;
    deps_.view.LoginChanged();
}

void Session::CloseConnection() {
    // Messages already received are still read after the close, as the protocol has it (a
    // refused login's later frames); only a kick from the lobby stops the reader.
    deps_.socket.Close();
    if (disconnect_pending_) FinishDisconnect();
}

void Session::BeginClose() {
    // The mark comes first so that the disconnect handling stays quiet.
    closing_ = true;
    reading_.Reset();
    CloseConnection();
}

DispatchResult Session::OnMessage(std::string_view message) {
    return deps_.messages.Route(message);
}

void Session::OnError(const ReaderError& error) {
    // Skipped garbage is not the user's concern; broken frames and failed handlers are.
    if (error.kind == ReaderError::Kind::Resync) return;
    deps_.dialogs.ShowError(error.text);
}

}  // namespace hangarnet
