/*
 * Keeps the lobby's members and its four slots, and turns each request into state changes and
 * outgoing messages through LobbyPort. A connection starts as a pending address from open. receive
 * lets only Login through until login moves the connection into members_; bots enter directly
 * through addBot. Seats are recorded twice, in each slot's seats array and in the member's slot
 * and seat. vacateSeat, moveTo and leaveSlot keep the two in step. Host rights come from sitting
 * in seat 0, checked by hosts.
 */
#include "tools/lobbyd/lobby.h"

#include "tools/lobbyd/wire.h"

#include <algorithm>

namespace lobbyd {

namespace {

constexpr int kDefaultChatColor = 16777215;  // white

QByteArray num(int value) {
    return QByteArray::number(value);
}

QString text(QByteArrayView bytes) {
    // Only the first 60 bytes, read as Latin-1, go into a log line, so a long field cannot flood
    // the log.
    return QString::fromLatin1(bytes.first(std::min<qsizetype>(bytes.size(), 60)));
}

}  // namespace

Lobby::Lobby(LobbyPort& port, std::optional<Accounts> accounts)
    : port_(port), accounts_(std::move(accounts)) {
    for (int s = 1; s <= kSlotCount; ++s) {
        // Slot 1 starts with room for 32 players, the others with 16.
        slots_[s - 1].limit = s == 1 ? 32 : 16;
        slots_[s - 1].name = "Game " + num(s);
    }
}

int Lobby::open(const QByteArray& address) {
    // Connections and bots share this counter, which starts at 1. So 0 never names a session and
    // can mean a free seat, a refused bot or "exclude nobody".
    const int session = nextSession_++;
    pending_.insert(session, address);
    return session;
}

Member* Lobby::find(int session) {
    auto it = std::find_if(members_.begin(), members_.end(),
                           [session](const Member& m) { return m.session == session; });
    return it == members_.end() ? nullptr : &*it;
}

const Member* Lobby::member(int session) const {
    return const_cast<Lobby*>(this)->find(session);
}

const Member* Lobby::memberByNick(QByteArrayView nick) const {
    for (const Member& m : members_) {
        if (m.nick == nick) return &m;
    }
    return nullptr;
}

void Lobby::receive(int session, const QByteArray& message) {
    const qsizetype lineFeed = message.indexOf('\n');
    // A message with no line feed is all word.
    const QByteArray word = lineFeed < 0 ? message : message.left(lineFeed);
    if (word == "Login") {
        login(session, message);
        return;
    }
    Member* m = find(session);
    if (m == nullptr) return;  // nothing but Login counts before the login
    if (word == "Chat") {
        chat(*m, message);
    } else if (word == "EnterSlot") {
        enterSlot(*m, message);
    } else if (word == "KickFromSlot") {
        kickFromSlot(*m, message);
    } else if (word == "RunGame") {
        runGame(*m, message);
    } else if (word == "SlotName") {
        slotName(*m, message);
    } else if (word == "LimitPlayers") {
        limitPlayers(*m, message);
    } else if (word == "Pager") {
        pager(*m, message);
    } else if (word == "GetStatUser") {
        statistics(*m, message);
    } else {
        port_.note(who(*m) + ": unknown request '" + text(word) + "' ignored");
    }
}

void Lobby::refuse(int session, const char* word, const QString& why) {
    port_.note(QStringLiteral("session %1: login refused, %2").arg(session).arg(why));
    port_.deliver(session, QByteArray(word));
    port_.close(session, QStringLiteral("login refused"));
    pending_.remove(session);
}

void Lobby::login(int session, const QByteArray& message) {
    // Anything not pending is ignored here: a logged-in member, a bot, or a session already
    // refused.
    if (!pending_.contains(session)) return;  // already a member, or a bot
    const QByteArray nick = field(message, 2);
    const QByteArray password = field(message, 3);
    const QByteArray version = rest(message, 3);
    // Checks run in this order, so an outdated client hears IncorrectVersion even with a bad nick.
    // Every other refusal answers BadLogOrPass.
    if (version != kClientVersion) {
        refuse(session, "IncorrectVersion", "client version '" + text(version) + "'");
        return;
    }
    if (nick.isEmpty() || nick.size() > kMaxNickLength) {
        refuse(session, "BadLogOrPass", "nick empty or longer than 20 bytes");
        return;
    }
    // Without an accounts file any nick and password pass. With one, the nick must be listed and
    // the password must match byte for byte.
    if (accounts_ && !accounts_->contains(nick)) {
        refuse(session, "BadLogOrPass", "unknown user " + text(nick));
        return;
    }
    if (accounts_ && accounts_->value(nick) != password) {
        refuse(session, "BadLogOrPass", "wrong password for " + text(nick));
        return;
    }
    // A nick held by anyone, bots included, is refused.
    if (memberByNick(nick) != nullptr) {
        refuse(session, "BadLogOrPass", text(nick) + " is already in the lobby");
        return;
    }
    Member newcomer;
    newcomer.session = session;
    newcomer.nick = nick;
    newcomer.address = pending_.take(session);
    newcomer.pilot = makePilot(nick);
    // Pushed before welcome, so the newcomer's own EnterSlot is among those it receives.
    members_.push_back(newcomer);
    port_.note(who(newcomer) + " logged in from " + text(newcomer.address));
    welcome(members_.back());
}

// The newcomer gets the whole picture (limits first, so the grids have their rows before
// anybody is seated), everybody else the newcomer.
void Lobby::welcome(const Member& newcomer) {
    for (int s = 1; s <= kSlotCount; ++s) {
        port_.deliver(newcomer.session, restMessage("LimitPlayers", {num(s)}, num(slotLimit(s))));
    }
    for (int s = 1; s <= kSlotCount; ++s) {
        port_.deliver(newcomer.session, restMessage("SlotName", {num(s)}, slotName(s)));
    }
    for (const Member& m : members_)
        port_.deliver(newcomer.session, enterSlotMessage(m));
    broadcast(enterSlotMessage(newcomer), newcomer.session);
}

int Lobby::addBot(const QByteArray& nick, const QByteArray& address, Army army) {
    // Bots skip pending_ and every login check except the empty or taken nick.
    if (nick.isEmpty() || memberByNick(nick) != nullptr) return 0;
    Member bot;
    bot.session = nextSession_++;
    bot.nick = nick.left(kMaxNickLength);
    bot.address = address;
    bot.bot = true;
    bot.pilot = makePilot(nick, army);
    members_.push_back(bot);
    // The bot itself is left out of the broadcast.
    broadcast(enterSlotMessage(bot), bot.session);
    return bot.session;
}

void Lobby::close(int session) {
    // The session may still be pending, with no member behind it.
    pending_.remove(session);
    auto it = std::find_if(members_.begin(), members_.end(),
                           [session](const Member& m) { return m.session == session; });
    if (it == members_.end()) return;
    vacateSeat(*it);
    // The nick is copied because erase invalidates the iterator. The broadcast follows the erase,
    // so the member who left is not addressed.
    const QByteArray nick = it->nick;
    port_.note(who(*it) + " left");
    members_.erase(it);
    broadcast(restMessage("KickFromLobby", {}, nick));
}

void Lobby::chat(Member& m, const QByteArray& message) {
    // Read leniently: a line without the colour after it is still a line.
    const QList<QByteArray> parts = message.split('\n');
    if (parts.size() < 2) return;
    QByteArray line = parts.value(1);
    // The line names its sender; nobody speaks under another member's nick.
    if (!line.startsWith(m.nick + ":")) line = m.nick + ":" + line;
    const int color = parseInt(parts.value(2)).value_or(kDefaultChatColor);
    // The state changes without any broadcast.
    if (m.state == kKickedFromSlot) m.state = kInLobby;  // as every client does on this line
    const QByteArray relay = fieldsMessage("Chat", {line, num(color)});
    // Measured after the nick prefix, so a prefixed line can push the relay over the limit.
    if (relay.size() > kMaxPayload) {
        port_.note(who(m) + ": chat line too long, dropped");
        return;
    }
    broadcast(relay);
}

void Lobby::enterSlot(Member& m, const QByteArray& message) {
    // Take a seat: nick LF slot LF seat LF. Join by address: nick LF 0 LF 0 LF 4.
    const QList<QByteArray> parts = message.split('\n');
    const QByteArray slotText = parts.value(2);
    const QByteArray seatText = parts.value(3);
    // Joining by address leaves any seat and sets kInGame with slot 0. moveTo broadcasts the
    // change.
    if (parts.value(4) == "4") {
        moveTo(m, 0, 0, kInGame);
        return;
    }
    const std::optional<int> slot = parseInt(slotText);
    const std::optional<int> seat = parseInt(seatText);
    // True only when both fields parse to 0, since an empty optional never equals 0.
    if (slot == 0 && seat == 0) {
        leaveSlot(m);
        return;
    }
    // The seat must be below both the slot's limit and 32. With a limit of 16, seats 0 to 15 are
    // valid.
    if (!slot || *slot < 1 || *slot > kSlotCount || !seat || *seat < 0 ||
        *seat >= std::min(slotLimit(*slot), kSeatCount)) {
        port_.note(who(m) + ": no seat '" + text(seatText) + "' in slot '" + text(slotText) + "'");
        return;
    }
    const int holder = occupant(*slot, *seat);
    if (holder == m.session) {
        // Only the requester gets the confirmation.
        port_.deliver(m.session, enterSlotMessage(m));  // already there: confirm
    } else if (holder != 0) {
        port_.note(who(m) + QStringLiteral(": seat %1 of slot %2 is taken").arg(*seat).arg(*slot));
    } else {
        moveTo(m, *slot, *seat, kInSlot);
    }
}

void Lobby::kickFromSlot(Member& m, const QByteArray& message) {
    const std::optional<int> slot = slotOf(field(message, 2));
    const std::optional<int> seat = parseInt(rest(message, 2));
    // The seat is checked against 32, not the slot's limit.
    if (!slot || !hosts(m, *slot) || !seat || *seat < 0 || *seat >= kSeatCount) {
        port_.note(who(m) + ": kick refused (not the host, or no such seat)");
        return;
    }
    Member* target = find(occupant(*slot, *seat));
    // Kicking an empty seat, or oneself, does nothing.
    if (target == nullptr || target == &m) return;
    vacateSeat(*target);
    // The kicked member stays in this state until its next chat line.
    target->state = kKickedFromSlot;
    broadcast(restMessage("KickFromSlotA", {num(*slot)}, num(*seat)));
    // The kick leaves Slot and Seat set in the clients' rosters; this puts them right.
    broadcast(enterSlotMessage(*target));
}

void Lobby::runGame(Member& m, const QByteArray& message) {
    const std::optional<int> slot = slotOf(field(message, 2));
    if (!slot || !hosts(m, *slot)) {
        port_.note(who(m) + ": RunGame refused (not the host of that slot)");
        return;
    }
    std::vector<int> players;
    for (const Member& other : members_) {
        // Players are everyone recorded in the slot except the host.
        if (other.slot == *slot && other.session != m.session) players.push_back(other.session);
    }
    // The players join the address the lobby knows, not one the host made up.
    const QByteArray start = restMessage("RunGame", {num(*slot)}, m.address);
    // Start goes out while the seats are still recorded. Seats are cleared only afterwards.
    for (int session : players)
        port_.deliver(session, start);

    vacateSeat(m);
    m.state = kGameHost;
    // Set after vacateSeat, which leaves hostedSlot alone. This lets the host rename the slot
    // later without sitting in it.
    m.hostedSlot = *slot;
    std::vector<int> inGame = players;
    inGame.push_back(m.session);
    for (int session : players) {
        Member* player = find(session);
        vacateSeat(*player);
        player->state = kInGame;
    }
    // Those in the game have started (or are counting down to) the simulator and emptied
    // their rosters; the rest of the lobby sees them leave the slot.
    for (const Member& other : members_) {
        if (std::find(inGame.begin(), inGame.end(), other.session) != inGame.end()) continue;
        for (int session : inGame)
            port_.deliver(other.session, enterSlotMessage(*find(session)));
    }
}

void Lobby::slotName(Member& m, const QByteArray& message) {
    const std::optional<int> slot = slotOf(field(message, 2));
    // After a launch seat 0 is empty, so the launcher keeps the right to rename the slot. Once
    // someone takes seat 0, only that member can rename it.
    const bool launchedHere = slot && m.hostedSlot == *slot && occupant(*slot, 0) == 0;
    if (!slot || !(hosts(m, *slot) || launchedHere)) {
        port_.note(who(m) + ": SlotName refused (not the host of that slot)");
        return;
    }
    slots_[*slot - 1].name = rest(message, 2).left(kMaxSlotNameLength);
    broadcast(restMessage("SlotName", {num(*slot)}, slotName(*slot)));
}

void Lobby::limitPlayers(Member& m, const QByteArray& message) {
    const std::optional<int> slot = slotOf(field(message, 2));
    const std::optional<int> limit = parseInt(rest(message, 2));
    if (!slot || !hosts(m, *slot) || !limit || *limit < 1 || *limit > kSeatCount) {
        port_.note(who(m) + ": LimitPlayers refused (not the host, or limit not 1..32)");
        return;
    }
    slots_[*slot - 1].limit = *limit;
    broadcast(restMessage("LimitPlayers", {num(*slot)}, num(*limit)));
    // Lowering the limit to 8 sends anyone in seats 8 and up back to the lobby. leaveSlot never
    // adds or removes members, so the loop stays valid.
    for (Member& other : members_) {
        if (other.slot == *slot && other.seat >= *limit) leaveSlot(other);
    }
}

void Lobby::pager(Member& m, const QByteArray& message) {
    const QByteArray recipient = field(message, 2);
    const Member* to = memberByNick(recipient);
    // The unknown recipient is answered in the pager's own format, as if from "lobbyd".
    if (to == nullptr) {
        port_.deliver(m.session, restMessage("Pager", {"lobbyd"},
                                             "lobbyd: " + recipient + " is not in the lobby"));
        return;
    }
    // The sender is named by the lobby, and the text passes unchanged.
    port_.deliver(to->session, restMessage("Pager", {m.nick}, rest(message, 2)));
}

void Lobby::statistics(Member& m, const QByteArray& message) {
    const QByteArray nick = field(message, 2);
    const Member* known = memberByNick(nick);
    // A nick not in the lobby still gets statistics, built from the nick alone.
    const Pilot pilot = known ? known->pilot : makePilot(nick);
    QList<QByteArray> fields = {nick, num(pilot.pilotId)};
    for (const auto& row : pilot.stats) {
        fields.append(num(row[0]));
        fields.append(num(row[1]));
    }
    port_.deliver(m.session, fieldsMessage("GetStatUser", fields));
}

void Lobby::returnToLobby(int session) {
    if (Member* m = find(session)) leaveSlot(*m);
}

std::optional<int> Lobby::slotOf(const QByteArray& text) {
    const std::optional<int> slot = parseInt(text);
    if (!slot || *slot < 1 || *slot > kSlotCount) return std::nullopt;
    return slot;
}

bool Lobby::hosts(const Member& m, int slot) const {
    // The member's record and the slot's array must agree on who sits in seat 0.
    return m.slot == slot && m.seat == 0 && occupant(slot, 0) == m.session;
}

void Lobby::vacateSeat(Member& m) {
    // The array entry is cleared only if it still holds this session, so a stale record cannot
    // empty someone else's seat. Slot 0 skips the array entirely.
    if (m.slot >= 1 && m.slot <= kSlotCount && occupant(m.slot, m.seat) == m.session) {
        slots_[m.slot - 1].seats[m.seat] = 0;
    }
    m.slot = 0;
    m.seat = 0;
}

void Lobby::moveTo(Member& m, int slot, int seat, int state) {
    vacateSeat(m);
    // Slot 0 only clears the seat. Resetting hostedSlot ends the rename right from an earlier
    // launch.
    if (slot != 0) slots_[slot - 1].seats[seat] = m.session;
    m.slot = slot;
    m.seat = seat;
    m.state = state;
    m.hostedSlot = 0;
    broadcast(enterSlotMessage(m));
}

// Leaving a seat: KickFromSlot empties it on every client with state 0, the EnterSlot puts
// the member's Slot and Seat back to 0 there.
void Lobby::leaveSlot(Member& m) {
    // KickFromSlot must carry the old slot and seat, so it goes out before vacateSeat.
    if (m.slot != 0) broadcast(restMessage("KickFromSlot", {num(m.slot)}, num(m.seat)));
    vacateSeat(m);
    m.state = kInLobby;
    m.hostedSlot = 0;
    broadcast(enterSlotMessage(m));
}

QByteArray Lobby::enterSlotMessage(const Member& m) const {
    return fieldsMessage("EnterSlot", {m.address, m.nick, num(m.slot), num(m.seat), num(m.state),
                                       num(m.pilot.pilotId), num(m.pilot.figure),
                                       num(m.pilot.spare), num(m.pilot.icon)});
}

void Lobby::broadcast(const QByteArray& message, int exceptSession) {
    // The default of 0 excludes nobody, since no session is 0.
    for (const Member& m : members_) {
        if (m.session != exceptSession) port_.deliver(m.session, message);
    }
}

QString Lobby::who(const Member& m) const {
    return QStringLiteral("#%1 %2").arg(m.session).arg(text(m.nick));
}

}  // namespace lobbyd
