#pragma once
// The pager: private messages to one user, and the log of the run's pager messages. A message
// that arrives while the pager window is hidden lights the pager button and rings; every one
// is also a notice for a player who looks elsewhere.

#include <string>
#include <string_view>
#include <vector>

namespace hangarnet {

class Dialogs;
class LobbySocket;
class LobbySounds;
class LobbyState;
class Notifier;
class PagerView;
class Session;
class UserList;

inline constexpr std::string_view kOpponentsRequest = "Make Opposing Force Request for ID=";

struct PagerState {
    std::string recipient;
    std::string message;           // the message being written
    std::vector<std::string> log;  // the run's messages, oldest first
    bool unread = false;           // a message arrived while the window was hidden
};

class Pager {
  public:
    struct Deps {
        LobbySocket& socket;
        PagerView& view;
        Dialogs& dialogs;
        LobbySounds& sounds;
        Notifier& notifier;
        const Session& session;
        const LobbyState& lobby;
        const UserList& user_list;
    };
    explicit Pager(Deps deps) : deps_(deps) {}

    // The boxes' text changed.
    void SetRecipient(std::string_view text) { state_.recipient = std::string(text); }
    void SetMessage(std::string_view text) { state_.message = std::string(text); }
    // Sends the message to the recipient and logs it; both must be filled in.
    void Send();
    // Empties the message box and the log.
    void Clear();
    // Enter went up in the message box: the line break it typed after a send goes too.
    void OnEnterReleased();
    void OnWindowActivated();

    // The pager button: the unread mark goes; the window opens while connected.
    void Open();
    // The menus: a message to the user chosen in the user list or in a seat grid.
    void WriteToSelectedUser();
    void WriteToSeatUser();
    void RequestOpponentsForSeatUser();

    void ApplyPager(std::string_view message);

    const PagerState& State() const { return state_; }

  private:
    void WriteTo(std::string_view nick, std::string_view message);

    Deps deps_;
    PagerState state_;
};

}  // namespace hangarnet
