/*
 * Exercises the lobby server's slot handling over real client connections: seat requests and their
 * bounds, moves, joining by address, kicks, game launch, and the host's slot name and player
 * limit. Each test starts a server, logs clients in through join, sends newline-separated commands
 * and reads what each client received via settle. seatOf picks the last EnterSlot report for a
 * nick out of those messages, so one comparison checks a seat's slot, seat and state. No report at
 * all means the request was refused or not broadcast to that client.
 */
#include "tests/lobbyd/lobbyd_harness.h"

namespace lobbyd_test {
namespace {

// Slot, seat and state of the last EnterSlot for the nick among the messages, if any.
std::optional<QList<QByteArray>> seatOf(const QList<QByteArray>& messages, const QByteArray& nick) {
    // Stays empty when no report matches, so callers can assert a refusal with EXPECT_FALSE; a
    // later report overwrites an earlier one, so a move from 2/0 to 3/5 yields {"3","5","1"}.
    std::optional<QList<QByteArray>> seat;
    for (const QByteArray& m : messages) {
        const QList<QByteArray> f = fieldsOf(m);
        // In the server's report the nick is field 2, and slot, seat and state are fields 3 to 5,
        // unlike the request, whose nick is field 1.
        if (f.value(0) == "EnterSlot" && f.value(2) == nick) seat = f.mid(3, 3);
    }
    return seat;
}

using Seat = QList<QByteArray>;

class LobbydSlots : public LobbydTest {
  protected:
    // Logs a client in and seats it; slot 0 leaves it in the lobby.
    std::unique_ptr<LobbyClient> join(const QByteArray& nick, int slot = 0, int seat = 0) {
        auto client = std::make_unique<LobbyClient>(server_.port());
        client->login(nick);
        if (slot != 0) {
            client->send("EnterSlot\n" + nick + "\n" + QByteArray::number(slot) + "\n" +
                         QByteArray::number(seat) + "\n");
            EXPECT_EQ(seatOf(client->settle(), nick),
                      (Seat{QByteArray::number(slot), QByteArray::number(seat), "1"}));
        }
        return client;
    }
};

TEST_F(LobbydSlots, SeatRequestsStayWithinTheSlotAndItsLimit) {
    startServer();
    auto ace = join("Ace");
    // Slot and seat are text so that malformed values such as "x" or "" go out verbatim; taken
    // says whether Ace's report should echo them with state 1.
    struct Case {
        const char* slot;
        const char* seat;
        bool taken;
    } const cases[] = {
        {"2", "0", true},   {"2", "15", true}, {"2", "16", false}, {"1", "31", true},
        {"1", "32", false}, {"5", "0", false}, {"-1", "0", false}, {"2", "-1", false},
        {"x", "1", false},  {"2", "", false},  {"3", "7", true},
    };
    // Cases run in order on one connection, so each accepted case moves Ace from his previous
    // seat. The neighbours show slot 2 takes seats 0 to 15, slot 1 seats 0 to 31, and slot 5 or
    // negative values none.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.slot) + "/" + c.seat);
        ace->send(QByteArray("EnterSlot\nAce\n") + c.slot + "\n" + c.seat + "\n");
        const auto seat = seatOf(ace->settle(), "Ace");
        if (c.taken) {
            EXPECT_EQ(seat, (Seat{c.slot, c.seat, "1"}));
        } else {
            EXPECT_FALSE(seat);
        }
    }
}

TEST_F(LobbydSlots, TakenSeatIsRefusedAndAMoveFreesTheOldSeat) {
    startServer();
    auto ace = join("Ace", 2, 0);
    auto bob = join("Bob");
    // Ace holds 2/0, so Bob's identical request must produce no EnterSlot for Bob.
    bob->send("EnterSlot\nBob\n2\n0\n");
    EXPECT_FALSE(seatOf(bob->settle(), "Bob"));

    ace->send("EnterSlot\nAce\n3\n5\n");
    ace->settle();  // the server has handled it: what it sent Bob is on its way before his answer
    EXPECT_EQ(seatOf(bob->settle(), "Ace"), (Seat{"3", "5", "1"}));  // everybody sees the move
    bob->send("EnterSlot\nBob\n2\n0\n");
    EXPECT_EQ(seatOf(bob->settle(), "Bob"), (Seat{"2", "0", "1"}));
    EXPECT_EQ(seatOf(ace->settle(), "Bob"), (Seat{"2", "0", "1"}));
    // A click on one's own seat is confirmed to the clicker; nothing changes.
    bob->send("EnterSlot\nBob\n2\n0\n");
    EXPECT_EQ(seatOf(bob->settle(), "Bob"), (Seat{"2", "0", "1"}));
    // The repeat goes only to Bob: Ace, who already saw Bob take the seat, gets no new report.
    EXPECT_FALSE(seatOf(ace->settle(), "Bob"));
}

TEST_F(LobbydSlots, JoinByAddressMeansPlayingAndFreesTheSeat) {
    startServer();
    auto ace = join("Ace", 1, 4);
    auto bob = join("Bob");
    // The trailing 4 after slot 0, seat 0 gives state 4, which Bob sees as {"0","0","4"}, and it
    // releases seat 1/4 for Bob to take.
    ace->send("EnterSlot\nAce\n0\n0\n4");
    ace->settle();
    EXPECT_EQ(seatOf(bob->settle(), "Ace"), (Seat{"0", "0", "4"}));
    bob->send("EnterSlot\nBob\n1\n4\n");
    EXPECT_EQ(seatOf(bob->settle(), "Bob"), (Seat{"1", "4", "1"}));
    // Slot 0, seat 0 without the 4: back in the lobby.
    bob->send("EnterSlot\nBob\n0\n0\n");
    EXPECT_EQ(seatOf(bob->settle(), "Bob"), (Seat{"0", "0", "0"}));
    ace->send("EnterSlot\nAce\n1\n4\n");
    EXPECT_EQ(seatOf(ace->settle(), "Ace"), (Seat{"1", "4", "1"}));
}

TEST_F(LobbydSlots, OnlyTheHostKicksAndEverybodyIsToldWithKickFromSlotA) {
    startServer();
    auto ace = join("Ace", 2, 0);
    auto bob = join("Bob", 2, 3);
    auto cat = join("Cat");

    // Bob is seated in the slot but is not its host, so his kick is ignored and Cat, who watches
    // from the lobby, gets nothing.
    bob->send("KickFromSlot\n2\n0");
    bob->settle();
    EXPECT_TRUE(cat->settle().isEmpty());

    ace->send("KickFromSlot\n2\n3");
    ace->settle();
    const QList<QByteArray> seen = cat->settle();
    ASSERT_EQ(seen.size(), 2);
    // The kick announcement comes first, then the kicked user's EnterSlot back in the lobby with
    // state 2.
    EXPECT_EQ(seen[0], "KickFromSlotA\n2\n3");
    EXPECT_EQ(seatOf(seen, "Bob"), (Seat{"0", "0", "2"}));

    // Speaking puts the kicked user back to state 0, as every client does on its own.
    bob->send("Chat\nBob:why?\n255\n0");
    bob->settle();
    LobbyClient dan(server_.port());
    // A fresh login's burst shows the current seats, so Dan reveals Bob's state after the chat
    // without relying on a broadcast.
    EXPECT_EQ(seatOf(dan.login("Dan"), "Bob"), (Seat{"0", "0", "0"}));
}

TEST_F(LobbydSlots, RunGameGoesToTheSlotsPlayersWithTheHostsAddress) {
    startServer();
    auto ace = join("Ace", 2, 0);
    auto bob = join("Bob", 2, 3);
    auto cat = join("Cat", 1, 1);
    ace->settle();
    bob->settle();

    bob->send("RunGame\n2\n127.0.0.1");  // not the host
    EXPECT_TRUE(bob->settle().isEmpty());

    ace->send("RunGame\n2\n10.9.9.9");
    EXPECT_TRUE(ace->settle().isEmpty());
    EXPECT_EQ(bob->settle(), (QList<QByteArray>{"RunGame\n2\n127.0.0.1"}));
    const QList<QByteArray> outside = cat->settle();
    EXPECT_EQ(outside.size(), 2);
    // Cat, in another slot, sees both leave their seats: the host with state 3, the other player
    // with state 4.
    EXPECT_EQ(seatOf(outside, "Ace"), (Seat{"0", "0", "3"}));
    EXPECT_EQ(seatOf(outside, "Bob"), (Seat{"0", "0", "4"}));

    // The host renames the slot after the launch, although no longer seated.
    ace->send("SlotName\n2\nGame 2");
    EXPECT_EQ(cat->waitFor("SlotName").value_or("nothing"), "SlotName\n2\nGame 2");
}

TEST_F(LobbydSlots, HostSetsNameAndLimitAndSeatsBeyondTheLimitAreEmptied) {
    startServer();
    auto ace = join("Ace", 2, 0);
    auto bob = join("Bob", 2, 8);
    auto cat = join("Cat", 2, 9);
    auto dan = join("Dan", 2, 7);
    ace->settle();
    bob->settle();

    for (const char* refused : {"SlotName\n2\nMine", "LimitPlayers\n2\n4"}) {
        bob->send(refused);
        EXPECT_TRUE(bob->settle().isEmpty()) << refused;
    }
    // Each of these is refused without any reply: limits 0, 33 and x, slot 9, and a name for slot
    // 0.
    for (const char* invalid : {"LimitPlayers\n2\n0", "LimitPlayers\n2\n33", "LimitPlayers\n2\nx",
                                "LimitPlayers\n9\n8", "SlotName\n0\nNone"}) {
        ace->send(invalid);
        EXPECT_TRUE(ace->settle().isEmpty()) << invalid;
    }

    // The name runs to the end of the message, so its embedded newline is kept in Dan's copy and
    // in Eve's burst.
    ace->send("SlotName\n2\nKuban coop\n8x8");
    ace->send("LimitPlayers\n2\n8");
    ace->settle();
    const QList<QByteArray> seen = dan->settle();
    // Limit 8 keeps seats 0 to 7: Dan on seat 7 stays, while Bob on 8 and Cat on 9 are each kicked
    // and returned to the lobby with state 0, in seat order.
    ASSERT_EQ(seen.size(), 6);
    EXPECT_EQ(seen[0], "SlotName\n2\nKuban coop\n8x8");
    EXPECT_EQ(seen[1], "LimitPlayers\n2\n8");
    EXPECT_EQ(seen[2], "KickFromSlot\n2\n8");
    EXPECT_EQ(seatOf(seen.mid(3, 1), "Bob"), (Seat{"0", "0", "0"}));
    EXPECT_EQ(seen[4], "KickFromSlot\n2\n9");
    EXPECT_EQ(seatOf(seen.mid(5, 1), "Cat"), (Seat{"0", "0", "0"}));

    LobbyClient eve(server_.port());
    const QList<QByteArray> burst = eve.login("Eve");
    EXPECT_TRUE(burst.contains("LimitPlayers\n2\n8"));
    EXPECT_TRUE(burst.contains("SlotName\n2\nKuban coop\n8x8"));
    EXPECT_EQ(seatOf(burst, "Dan"), (Seat{"2", "7", "1"}));
    eve.send("EnterSlot\nEve\n2\n8\n");
    // Seat 8 is now beyond the limit, so Eve is refused even though Bob left it empty.
    EXPECT_FALSE(seatOf(eve.settle(), "Eve"));
}

}  // namespace
}  // namespace lobbyd_test
