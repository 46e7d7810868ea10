/*
 * Drives simulated pilots that addBot puts straight into the lobby with no login. They then act
 * through send_, as a client's requests would. A single-shot timer rearms itself after each tick.
 * Each tick first counts down the bots sitting in games, then picks one bot and at most one action
 * for it. onMessage reacts to pages and to newcomers' EnterSlot broadcasts, always through a
 * deferred timer whose callback checks again that the sessions still exist. Every choice draws
 * from one mt19937 seeded by the caller.
 */
#include "tools/lobbyd/bots.h"

#include "tools/lobbyd/wire.h"

#include <algorithm>

namespace lobbyd {

namespace {

const std::vector<QByteArray> kNicks = {
    "Falke",   "Sokol",  "Kranich", "Berkut", "Adler", "Yastreb", "Sperber", "Orel",
    "Habicht", "Strizh", "Bussard", "Grach",  "Milan", "Chaika",  "Uhu",     "Filin",
};

const std::vector<QByteArray> kLines = {
    "S! all",
    "anyone up for a coop? :)",
    "landed with half a wing again :D",
    "my engine quit over the river :(",
    "check six, always :P",
    ":beer: after this sortie",
    ":idea: escort for the bombers this time",
    "who flies red tonight?",
    "that was a close one :re:",
    ":letim: to the front",
    "nice flying out there :kruto:",
    "lost my wingman in the clouds :(",
    "friday furball soon :gulba:",
    "ok, one more and then :bb:",
};

const std::vector<QByteArray> kPagerReplies = {
    "S! busy flying, talk later :)",
    "got it, see you in the slot",
    "sure, take seat 1 :D",
    ":beer: later?",
};

const std::vector<QByteArray> kRoomNames = {
    "Kuban coop", "Furball 8x8", "Escort run", "Bridge busting", "Dawn patrol",
};

const std::vector<int> kColors = {16777215, 65535, 8454143, 16744576, 8421631, 12632256};

QByteArray num(int value) {
    return QByteArray::number(value);
}

}  // namespace

Bots::Bots(Lobby& lobby, int count, int intervalMs, quint32 seed,
           std::function<void(int, const QByteArray&)> send)
    : lobby_(lobby), intervalMs_(std::max(intervalMs, 10)), send_(std::move(send)), random_(seed) {
    for (int i = 0; i < count; ++i) {
        // Nicks repeat with a number once the list runs out. With 16 names, bot 16 is "Falke2" and
        // bot 32 is "Falke3".
        const auto round = static_cast<size_t>(i) / kNicks.size();
        QByteArray nick = kNicks[static_cast<size_t>(i) % kNicks.size()];
        if (round > 0) nick += num(static_cast<int>(round) + 1);
        // Addresses cycle over .11 to .250, so bot 240 gets .11 again.
        const QByteArray address = "10.10.0." + num(11 + i % 240);
        // Even indexes fly Blue and odd ones Red. A bot whose nick is already taken gets session 0
        // and is left out of bots_.
        const int session = lobby_.addBot(nick, address, i % 2 == 0 ? Army::Blue : Army::Red);
        if (session != 0) bots_.push_back({session, nick, pick(kColors), 0});
    }
    // Single-shot, so each tick draws its own delay. With no bots the timer never starts, so tick,
    // which picks from bots_, never runs on an empty list.
    timer_.setSingleShot(true);
    QObject::connect(&timer_, &QTimer::timeout, this, [this] { tick(); });
    if (!bots_.empty()) scheduleTick();
}

bool Bots::owns(int session) const {
    return std::any_of(bots_.begin(), bots_.end(),
                       [session](const Bot& b) { return b.session == session; });
}

Bots::Bot* Bots::botBySession(int session) {
    auto it = std::find_if(bots_.begin(), bots_.end(),
                           [session](const Bot& b) { return b.session == session; });
    return it == bots_.end() ? nullptr : &*it;
}

int Bots::roll(int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(random_);
}

void Bots::later(int minMs, int maxMs, std::function<void()> action) {
    QTimer::singleShot(roll(minMs, maxMs), this, std::move(action));
}

void Bots::scheduleTick() {
    // The delay is uniform between half and one and a half times the interval: 3000 gives 1500 to
    // 4500 ms. The constructor's floor of 10 keeps the minimum at 5 ms.
    timer_.start(roll(intervalMs_ / 2, intervalMs_ * 3 / 2));
}

void Bots::onMessage(int session, const QByteArray& message) {
    Bot* bot = botBySession(session);
    if (bot == nullptr) return;
    const QByteArray nick = bot->nick;
    if (message.startsWith("Pager\n")) {
        // The sender's nick, which Lobby::pager places first after the word.
        const QByteArray sender = field(message, 2);
        const Member* from = lobby_.memberByNick(sender);
        if (from == nullptr || from->bot) return;  // bots do not page each other in circles
        const QByteArray reply = nick + ": " + pick(kPagerReplies);
        // The reply is captured by value. When the timer fires, both the bot and the sender are
        // looked up again, since either may have left in the meantime.
        later(1500, 4000, [this, session, sender, reply] {
            if (lobby_.member(session) && lobby_.memberByNick(sender)) {
                send_(session, restMessage("Pager", {sender}, reply));
            }
        });
        return;
    }
    // Newcomers are greeted once, by one voice: only the first bot's copy counts.
    if (message.startsWith("EnterSlot\n") && session == bots_.front().session) {
        // The nick is the second field of the lobby's EnterSlot, after the address.
        const QByteArray newcomer = field(message, 3);
        const Member* m = lobby_.memberByNick(newcomer);
        // The nick goes into greeted_ even when the roll below skips the greeting. EnterSlot is
        // broadcast on every seat change, so each human nick gets one chance for the life of the
        // process.
        if (m == nullptr || m->bot || greeted_.contains(newcomer)) return;
        greeted_.insert(newcomer);
        // Rolls of 61 to 100 end here, so 60 of 100 newcomers are greeted.
        if (roll(1, 100) > 60) return;
        // Any bot may greet. Its values are copied into the lambda instead of holding a reference
        // into bots_.
        const Bot& greeter = pick(bots_);
        const int greeterSession = greeter.session;
        const QByteArray line = greeter.nick + ":hi " + newcomer + " :)";
        const int color = greeter.color;
        later(1500, 4000, [this, greeterSession, line, color] {
            if (lobby_.member(greeterSession)) {
                send_(greeterSession, fieldsMessage("Chat", {line, num(color)}) + "0");
            }
        });
    }
}

void Bots::tick() {
    endGames();
    const Bot& bot = pick(bots_);
    // 0-34 chat (35%), 35-59 take a seat (25%), 60-74 leave a seat (15%), 75-84 host a game (10%),
    // 85-99 nothing (15%).
    const int action = roll(0, 99);
    // One action per tick at most; an action that does not fit the bot's state is skipped,
    // which keeps the lobby calm.
    if (const Member* m = self(bot)) {
        if (action < 35) {
            chat(bot);
        } else if (action < 60) {
            if (m->state == kInLobby || m->state == kKickedFromSlot) takeSeat(bot);
        } else if (action < 75) {
            if (m->state == kInSlot) lobby_.returnToLobby(bot.session);
        } else if (action < 85) {
            hostGame();
        }
    }
    scheduleTick();
}

void Bots::chat(const Bot& bot) {
    send_(bot.session,
          fieldsMessage("Chat", {bot.nick + ":" + pick(kLines), num(bot.color)}) + "0");
}

void Bots::takeSeat(const Bot& bot) {
    const int slot = roll(1, kSlotCount);
    // The limit is capped at kSeatCount because occupant indexes a 32-entry array.
    const int limit = std::min(lobby_.slotLimit(slot), kSeatCount);
    std::vector<int> free;
    for (int seat = 0; seat < limit; ++seat) {
        if (lobby_.occupant(slot, seat) == 0) free.push_back(seat);
    }
    if (free.empty()) return;
    // Seat 0 is taken often enough that games get hosted.
    const int seat = free.front() == 0 && roll(1, 100) <= 40 ? 0 : pick(free);
    send_(bot.session, fieldsMessage("EnterSlot", {bot.nick, num(slot), num(seat)}));
}

void Bots::hostGame() {
    // The bot that hosts is the one in seat 0 of some slot with company, if any.
    for (int slot = 1; slot <= kSlotCount; ++slot) {
        const int host = lobby_.occupant(slot, 0);
        Bot* hostBot = botBySession(host);
        if (hostBot == nullptr) continue;
        std::vector<int> players;
        for (const Member& m : lobby_.members()) {
            if (m.slot == slot && m.session != host) players.push_back(m.session);
        }
        if (players.empty()) continue;
        const Member* hostMember = lobby_.member(host);
        send_(host, restMessage("SlotName", {num(slot)}, pick(kRoomNames)));
        send_(host, restMessage("RunGame", {num(slot)}, hostMember->address));
        send_(host, restMessage("SlotName", {num(slot)}, "Game " + num(slot)));
        // Bot players share the host's 6 to 12 ticks so they come back together. Humans in the
        // game are not touched.
        hostBot->busyTicks = roll(6, 12);
        for (int session : players) {
            if (Bot* player = botBySession(session)) player->busyTicks = hostBot->busyTicks;
        }
        return;
    }
}

void Bots::endGames() {
    for (Bot& bot : bots_) {
        const Member* m = self(bot);
        if (m == nullptr || (m->state != kGameHost && m->state != kInGame)) continue;
        // A bot put into a game by a human host still has busyTicks 0, so it drops to -1 and
        // returns on the next tick.
        if (--bot.busyTicks <= 0) lobby_.returnToLobby(bot.session);
    }
}

}  // namespace lobbyd
