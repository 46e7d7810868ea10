/*
 * Runs lobbyd with simulated pilots and watches from one real client. The client checks that the
 * bots appear in its login burst with distinct pilot ids and icons from both armies, and that,
 * with a short interval, they chat with smileys, take seats, host games and answer a pager.
 */
#include "tests/lobbyd/lobbyd_harness.h"

#include <QDeadlineTimer>
#include <QSet>

namespace lobbyd_test {
namespace {

using LobbydBots = LobbydTest;

// A Chat message containing any of these codes counts as a smiley.
const QList<QByteArray> kSmileys = {":)",     ":(",     ":D",      ":P",      ":[]",     ":re:",
                                    ":beer:", ":idea:", ":kruto:", ":gulba:", ":letim:", ":bb:"};

TEST_F(LobbydBots, PilotsOfBothArmiesAreInTheLobby) {
    // A one-hour interval keeps the bots idle, so the burst holds only the fixed messages.
    startServer({"--bots", "6", "--bot-interval", "3600000"});
    LobbyClient ace(server_.port());
    const QList<QByteArray> burst = ace.login("Ace");
    // Eight limit and slot-name messages, one EnterSlot per bot, then Ace's own.
    ASSERT_EQ(burst.size(), 8 + 6 + 1);
    QSet<int> armies;
    QSet<QByteArray> pilotIds;
    for (const QByteArray& m : burst.mid(8, 6)) {
        const QList<QByteArray> f = fieldsOf(m);
        ASSERT_EQ(f.size(), 11) << m.data();
        EXPECT_GT(f[6].toInt(), 0);
        pilotIds.insert(f[6]);
        const int icon = f[9].toInt();
        EXPECT_TRUE(icon >= 0 && icon <= 17) << icon;
        // Icons of 10 and up count as one army and lower icons as the other; six bots must cover
        // both.
        armies.insert(icon >= 10 ? 1 : 0);
    }
    EXPECT_EQ(armies.size(), 2);
    EXPECT_EQ(pilotIds.size(), 6);
}

TEST_F(LobbydBots, BotsChatWithSmileysTakeSeatsHostGamesAndAnswerPagers) {
    // A fixed seed and a 20 ms interval make the bots act quickly and the same way on every run.
    startServer({"--bots", "4", "--bot-interval", "20", "--seed", "7"});
    LobbyClient ace(server_.port());
    const QList<QByteArray> burst = ace.login("Ace");
    // Burst element 8 is the first bot's EnterSlot, and its field 2 is that bot's nick.
    const QByteArray bot = fieldsOf(burst.value(8)).value(2);
    ace.send("Pager\n" + bot + "\nAce: hello");

    bool smiley = false;
    bool seated = false;
    bool hosted = false;
    bool answered = false;
    const QDeadlineTimer deadline(30000);
    // Keeps reading until all four things are seen or 30 s pass; a 500 ms read with nothing in it
    // just loops again.
    while (!(smiley && seated && hosted && answered) && !deadline.hasExpired()) {
        const std::optional<QByteArray> m = ace.next(500);
        if (!m) continue;
        const QList<QByteArray> f = fieldsOf(*m);
        if (f[0] == "Chat") {
            smiley |= std::any_of(kSmileys.begin(), kSmileys.end(),
                                  [&](const QByteArray& code) { return f[1].contains(code); });
        } else if (f[0] == "EnterSlot") {
            // Field 5 of EnterSlot is the seat state: 1 counts as seated and 3 as hosting.
            seated |= f.value(5) == "1";
            hosted |= f.value(5) == "3";
        } else if (f[0] == "Pager") {
            EXPECT_EQ(f.value(1), bot);
            EXPECT_TRUE(f.value(2).startsWith(bot + ": ")) << m->data();
            answered = true;
        }
    }
    EXPECT_TRUE(smiley);
    EXPECT_TRUE(seated);
    EXPECT_TRUE(hosted);
    EXPECT_TRUE(answered);
    EXPECT_TRUE(ace.framingError().isEmpty());
}

}  // namespace
}  // namespace lobbyd_test
