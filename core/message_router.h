#pragma once
// Applies each lobby message to the parts of the client. The tests stand on their own and run in
// a fixed order, the lobby protocol's: a message may match more than one command word (the
// words are prefixes), and every peer applies them in this order.

#include <string_view>

#include "core/session/session.h"

namespace hangarnet {

class Chat;
class Hosting;
class LobbySounds;
class Notifier;
class LobbyState;
class Pager;
class PilotStats;

inline constexpr std::string_view kIncorrectVersionLine =
    "> Incorrect client version! Please update! <";
inline constexpr std::string_view kBadLoginLine = "> Bad login or password! <";

class MessageRouter : public MessageHandler {
  public:
    struct Deps {
        Session& session;
        LobbyState& lobby;
        Chat& chat;
        Hosting& hosting;
        Pager& pager;
        PilotStats& stats;
        LobbySounds& sounds;
        Notifier& notifier;
    };
    explicit MessageRouter(Deps deps) : deps_(deps) {}

    // Stops the reading of the stream only after the local user was removed from the lobby.
    DispatchResult Route(std::string_view message) override;

  private:
    void RouteChat(std::string_view message);
    void RouteEnterSlot(std::string_view message);
    void RouteKickFromSlot(std::string_view message);
    DispatchResult RouteKickFromLobby(std::string_view message);

    Deps deps_;
};

}  // namespace hangarnet
