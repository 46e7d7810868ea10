// Connecting, logging in, and going back to the logged-out state.

#include "core/wire/lobby_frame.h"
#include "core/lobby_client.h"

namespace hangarnet {

void Lobby::SetConnButtons(bool connect_enabled) {
    login_.VsButtonConnEnabled = connect_enabled;
    login_.VsButtonDiscoEnabled = !connect_enabled;
    ports_.screen.StateChanged();
}

void Lobby::PlaySound(std::string_view file) {
    ports_.sounds.Play(ports_.files.Resolve(ProgramFolder(), "\\sounds\\" + std::string(file)));
}

void Lobby::VsButtonConnClick() {
    SetConnButtons(false);
    if (ports_.socket.IsOpen()) return;
    if (login_.EditNick.empty()) return;
    roster_.Clear();
    login_.EditNickEnabled = false;
    chat_.ClearChat();
    chat_.AppendToChatColor("Hangarnet: Connect to " + server_name_ + " " + ports_.clock.NowText(),
                            kColourRed);
    ports_.screen.StateChanged();
    // A new connection is never read behind the bytes an old one left.
    reader_.Reset();
    if (!ports_.socket.IsOpen()) ports_.socket.Open(server_name_, port_);
}

void Lobby::VsButtonDiscoClick() {
    const bool established = ports_.socket.IsOpen();
    SetConnButtons(true);
    CloseConnection();
    // The socket drops a pending attempt quietly; nothing else will give the nick back.
    if (!established) {
        login_.EditNickEnabled = true;
        ports_.screen.StateChanged();
    }
}

void Lobby::EditNickKeyPress(char key) {
    if (key == kEnterKey && !login_.EditNick.empty()) VsButtonConnClick();
}

void Lobby::EditNickChange(std::string_view text) {
    login_.EditNick = std::string(text);
    if (text.empty() || !settings_) return;
    WriteSetting([&] { settings_->SetNick(text); });
}

void Lobby::EditPassChange(std::string_view text) {
    login_.EditPass = std::string(text);
    if (text.empty() || !settings_) return;
    WriteSetting([&] { settings_->SetPass(text); });
}

void Lobby::ClientSocketConnect() {
    PlaySound("connect.wav");
    chat_.AppendImage(
        web_base_ + "index1.php",
        ports_.files.Resolve(environment_.working_folder, "\\Log\\images\\logo.jpg").string());
    chat_.AppendToChatColor(login_.EditNick + ", welcome to the Hangarnet", 0xFFFF);
    SendPacket(ports_.socket, "Login\n" + login_.EditNick + "\n" + login_.EditPass + "\n" +
                                  std::string(kClientVersion));
}

void Lobby::ClientSocketRead(std::string_view bytes) {
    if (reader_.Feed(bytes, *this) == FrameReader::Outcome::Stopped) return;
    ports_.screen.RepaintUserList();
}

void Lobby::ClientSocketDisconnect() {
    SetConnButtons(true);
    if (closing_) return;
    PlaySound("disconnect.wav");
    chat_.AppendToChatColor("Hangarnet: Disconnect! " + ports_.clock.NowText(), kColourRed);
    login_.EditNickEnabled = true;
    roster_.Clear();
    seats_.ResetSeats();
    ports_.screen.StateChanged();
    RepaintAllGrids();
    ports_.screen.RepaintUserList();
}

void Lobby::ClientSocketError(int code) {
    SetConnButtons(true);
    ports_.screen.ShowWarning("Error connection! Error=" + std::to_string(code));
    login_.EditNickEnabled = true;
    ports_.screen.StateChanged();
    // An error on a standing connection closes it, so the usual disconnect handling leaves the
    // roster, the seats and the buttons consistent.
    if (ports_.socket.IsOpen()) CloseConnection();
}

void Lobby::OnError(const ReaderError& error) {
    // Skipped garbage is not the user's concern; broken frames and failed handlers are.
    if (error.kind == ReaderError::Kind::Resync) return;
    ports_.screen.ShowError(error.text);
}

void Lobby::RepaintAllGrids() {
    for (int tag = 1; tag <= 8; ++tag)
        ports_.screen.RepaintGrid(tag);
}

void Lobby::RepaintSlotGrids(int slot) {
    if (!IsSlot(slot)) return;
    ports_.screen.RepaintGrid(2 * slot - 1);
    ports_.screen.RepaintGrid(2 * slot);
}

}  // namespace hangarnet
