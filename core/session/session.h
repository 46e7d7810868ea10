#pragma once
// The user's session with the lobby server: the login fields, the connection and the reader that
// cuts the server's byte stream into lobby messages, a slice per turn of the event loop.
// Connecting starts the chat afresh; the server's answers go, message by message, to the message
// handler (the router); losing the connection empties the picture of the lobby. When the server
// closes while received messages still wait to be read, the disconnect is handled after them, in
// arrival order; a close of our own is handled at once.

#include <string>
#include <string_view>

#include "core/ports/lobby_socket.h"
#include "core/session/paced_reader.h"
#include "core/wire/frame_reader.h"

namespace hangarnet {

class Chat;
class Clock;
class Dialogs;
class LobbySocket;
class LobbySounds;
class LobbyState;
class LobbyView;
class SessionView;
class SettingsStore;
class Timers;

// Where the session hands each lobby message it reads.
class MessageHandler {
  public:
    virtual ~MessageHandler() = default;
    // Stop only after the local user was removed from the lobby.
    virtual DispatchResult Route(std::string_view message) = 0;
};

struct LoginFields {
    std::string nick;
    std::string password;
    bool nick_editable = true;
    bool connect_enabled = true;
    bool disconnect_enabled = false;
};

// What the session learns from the settings at start-up.
struct SessionSetup {
    std::string host;
    int port = 60000;
    std::string logo_link;     // opened by a click on the greeting's picture
    std::string logo_picture;  // the greeting's picture file
};

class Session : public SocketListener, private FrameSink {
  public:
    struct Deps {
        LobbySocket& socket;
        Timers& timers;
        const Clock& clock;
        Dialogs& dialogs;
        SessionView& view;
        LobbyView& lobby_view;
        LobbyState& lobby;
        Chat& chat;
        LobbySounds& sounds;
        SettingsStore& settings;
        MessageHandler& messages;
    };
    explicit Session(Deps deps) : deps_(deps), reading_({deps.socket, deps.timers, deps.clock}) {}

    void SetUp(SessionSetup setup) { setup_ = std::move(setup); }

    // The user's requests.
    void Connect();
    void Disconnect();
    // Enter in the nick or password box.
    void SubmitLogin();
    // The boxes' text changed; a non-empty value is written to the settings at once.
    void SetNick(std::string_view nick);
    void SetPassword(std::string_view password);

    // SocketListener
    void OnConnected() override;
    void OnBytesReceived(std::string_view bytes) override;
    void OnDisconnected() override;
    void OnSocketError(int code) override;
    // The read-on timer: the next slice of what was received.
    void OnReadOn();

    // The main window became active: the nick box takes the focus while it can be edited.
    void OnWindowActivated();

    // The server refused the login: the line says why.
    void ApplyLoginRefused(std::string_view line);
    // Closes the connection; the disconnect handling runs inside the call.
    void CloseConnection();
    // The program closes: from now on the disconnect handling stays quiet.
    void BeginClose();

    const LoginFields& Login() const { return login_; }
    bool IsLocalNick(std::string_view nick) const { return nick == login_.nick; }
    bool IsConnected() const { return deps_.socket.IsOpen(); }

  private:
    // FrameSink
    DispatchResult OnMessage(std::string_view message) override;
    void OnError(const ReaderError& error) override;

    void EnableConnect(bool connect_enabled);
    void AfterSlice(FrameReader::Outcome outcome);
    void FinishDisconnect();

    Deps deps_;
    SessionSetup setup_;
    LoginFields login_;
    PacedReader reading_;
    bool closing_ = false;
    bool disconnect_pending_ = false;  // the server closed; its last messages are still read
};

}  // namespace hangarnet
