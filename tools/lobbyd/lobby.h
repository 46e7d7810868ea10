// The lobby's state (members, the four game slots) and the handling of every message a
// member sends. Knows nothing of sockets: it talks to its sessions through LobbyPort.
#pragma once

#include "tools/lobbyd/pilots.h"

#include <QByteArray>
#include <QHash>
#include <QString>

#include <array>
#include <optional>
#include <vector>

namespace lobbyd {

constexpr QByteArrayView kClientVersion = "0.051";
constexpr int kSlotCount = 4;
constexpr int kSeatCount = 32;
constexpr int kMaxNickLength = 20;  // the client cuts longer nicks, which would break lookups
constexpr int kMaxSlotNameLength = 100;

// Nick -> password, from the users file.
using Accounts = QHash<QByteArray, QByteArray>;

class LobbyPort {
  public:
    virtual ~LobbyPort() = default;
    // Queue a message for a session. Must not call back into the lobby.
    virtual void deliver(int session, const QByteArray& message) = 0;
    // End a session after what was delivered to it has gone out. Must not call back either.
    virtual void close(int session, const QString& reason) = 0;
    // One line for the log (logins, refusals, ignored requests).
    virtual void note(const QString& line) = 0;
};

enum UserState { kInLobby = 0, kInSlot = 1, kKickedFromSlot = 2, kGameHost = 3, kInGame = 4 };

struct Member {
    int session = 0;
    QByteArray nick;
    QByteArray address;
    int slot = 0;  // 1..4, 0 = none
    int seat = 0;
    int state = kInLobby;
    int hostedSlot = 0;  // slot of the game this member last started, for its later renames
    bool bot = false;
    Pilot pilot;
};

class Lobby {
  public:
    explicit Lobby(LobbyPort& port, std::optional<Accounts> accounts = std::nullopt);

    // A new connection from an address; it becomes a member once its Login is accepted.
    int open(const QByteArray& address);
    // A message from a session (connection or bot).
    void receive(int session, const QByteArray& message);
    // The session is gone: its seat is freed and the others are told.
    void close(int session);

    // A simulated member that needs no login. Returns its session, or 0 if the nick is taken.
    int addBot(const QByteArray& nick, const QByteArray& address, Army army);
    // Back to the lobby with state 0, leaving a seat or a game.
    void returnToLobby(int session);

    const Member* member(int session) const;
    const Member* memberByNick(QByteArrayView nick) const;
    const std::vector<Member>& members() const { return members_; }
    int slotLimit(int slot) const { return slots_[slot - 1].limit; }
    QByteArray slotName(int slot) const { return slots_[slot - 1].name; }
    // Session in a seat, 0 when free.
    int occupant(int slot, int seat) const { return slots_[slot - 1].seats[seat]; }

  private:
    struct Slot {
        int limit = 16;
        QByteArray name;
        std::array<int, kSeatCount> seats{};
    };

    Member* find(int session);
    void login(int session, const QByteArray& message);
    void refuse(int session, const char* word, const QString& why);
    void chat(Member& m, const QByteArray& message);
    void enterSlot(Member& m, const QByteArray& message);
    void kickFromSlot(Member& m, const QByteArray& message);
    void runGame(Member& m, const QByteArray& message);
    void slotName(Member& m, const QByteArray& message);
    void limitPlayers(Member& m, const QByteArray& message);
    void pager(Member& m, const QByteArray& message);
    void statistics(Member& m, const QByteArray& message);

    // Slot number of a request, when it is 1..4.
    static std::optional<int> slotOf(const QByteArray& text);
    bool hosts(const Member& m, int slot) const;
    void vacateSeat(Member& m);
    void moveTo(Member& m, int slot, int seat, int state);
    void leaveSlot(Member& m);
    void welcome(const Member& newcomer);

    QByteArray enterSlotMessage(const Member& m) const;
    void broadcast(const QByteArray& message, int exceptSession = 0);
    QString who(const Member& m) const;

    LobbyPort& port_;
    std::optional<Accounts> accounts_;
    int nextSession_ = 1;
    QHash<int, QByteArray> pending_;  // session -> address, before login
    std::vector<Member> members_;     // in the order they joined
    std::array<Slot, kSlotCount> slots_;
};

}  // namespace lobbyd
