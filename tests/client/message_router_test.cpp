// The lobby server's messages applied to the client's picture of the lobby.

#include "tests/support/client_fixture.h"

namespace hangarnet::testing {
namespace {

using Strings = std::vector<std::string>;

// Collects the roster's nicks in roster order, so a whole roster can be compared in one check.
std::vector<std::string> Nicks(const Roster& roster) {
    Strings nicks;
    for (const auto& e : roster.Entries())
        nicks.push_back(e.Nick);
    return nicks;
}

TEST_F(ClientTest, EnterSlotAddsMovesAndKeepsTheAddress) {
    LogIn();
    // Both frames arrive in one read. Bob's sixth argument, 12, becomes the Icon of slot 1, seat
    // 2.
    Receive({EnterSlot("10.0.0.2", "Bob", 1, 2, 1, 12), EnterSlot("10.0.0.3", "Cy", 0, 0, 0)});
    EXPECT_EQ(Nicks(client.lobby().roster()), (Strings{"Bob", "Cy"}))
        << "two EnterSlots in one read";
    EXPECT_EQ(client.lobby().seats().At(1, 2).Nick, "Bob");
    EXPECT_EQ(client.lobby().seats().At(1, 2).Icon, 12);

    // A second EnterSlot for Bob moves him. The roster keeps two rows, slot 1, seat 2 is freed,
    // and the first stored address stays.
    Receive({EnterSlot("10.9.9.9", "Bob", 2, 5, 1)});
    EXPECT_EQ(client.lobby().roster().RosterCount(), 2);
    EXPECT_FALSE(client.lobby().seats().At(1, 2).Occupied());
    EXPECT_EQ(client.lobby().seats().At(2, 5).Nick, "Bob");
    EXPECT_EQ(client.lobby().roster().Entry(0)->Address, "10.0.0.2");
    // The single sound played is connect.wav from login.
    EXPECT_TRUE(sounds.played.size() == 1u) << "no enterslot sound for others";
}

TEST_F(ClientTest, EnterSlotWithSixFieldsAndTheLocalUsersSound) {
    LogIn("Ace");
    // The six-field form leaves PilotId at 0. Entering slot 0 plays nothing for the local user,
    // while slot 3 plays enterslot.wav.
    Receive({"EnterSlot\n10.0.0.1\nAce\n0\n0\n0\n"});
    EXPECT_EQ(client.lobby().roster().Entry(0)->PilotId, 0);
    EXPECT_EQ(sounds.played, Strings{"connect.wav"}) << "slot 0: no sound";
    Receive({"EnterSlot\n10.0.0.1\nAce\n3\n4\n1\n"});
    EXPECT_EQ(sounds.played.back(), "enterslot.wav");
    EXPECT_EQ(client.lobby().seats().At(3, 4).Nick, "Ace");
}

TEST_F(ClientTest, ALongNickAnnouncedAgainKeepsItsOneRow) {
    LogIn();
    const std::string nick(25, 'n');
    // A 25-byte nick announced twice stays one row. KickFromLobby by the full nick removes that
    // row and frees its seat.
    Receive({EnterSlot("10.0.0.2", nick, 0, 0, 0), EnterSlot("10.0.0.2", nick, 1, 1, 1)});
    EXPECT_EQ(client.lobby().roster().RosterCount(), 1);
    Receive({"KickFromLobby\n" + nick});
    EXPECT_EQ(client.lobby().roster().RosterCount(), 0);
    EXPECT_FALSE(client.lobby().seats().At(1, 1).Occupied());
}

// Nicks that share their first 20 bytes are two users: each keeps its address and seat, and
// everything aimed at one of them reaches that one only.
TEST_F(ClientTest, NicksSharingTheirFirstTwentyBytesStayTwoUsers) {
    const std::string one = "ABCDEFGHIJKLMNOPQRST_one", two = "ABCDEFGHIJKLMNOPQRST_two";
    LogIn();
    Receive({"EnterSlot\n1.1.1.1\n" + one + "\n1\n1\n1\n",
             "EnterSlot\n1.1.1.3\n" + two + "\n1\n3\n1\n"});
    ASSERT_EQ(client.lobby().roster().RosterCount(), 2);
    EXPECT_EQ(client.lobby().roster().Entry(0)->Address, "1.1.1.1");
    EXPECT_EQ(client.lobby().roster().Entry(1)->Address, "1.1.1.3");
    EXPECT_EQ(client.lobby().seats().At(1, 1).Nick, one) << "seat 1 keeps the first user";
    EXPECT_EQ(client.lobby().seats().At(1, 3).Address, "1.1.1.3");

    // Connect to IP on the second goes to its own address.
    client.user_list().Select(1);
    client.hosting().JoinSelectedUser();
    ASSERT_EQ(simulator.started.size(), 1u);
    EXPECT_NE(simulator.started[0].find("1.1.1.3:21000"), std::string::npos);
    EXPECT_EQ(dialogs.questions.back(), "You sure want connect to ABCDEFGHIJKLMNOPQRST?")
        << "the box shows the nick as the list does";

    // The pager from a seat addresses the whole nick; a kick of one leaves the other.
    client.hosting().ClickSeat(2, 1);  // slot 1's right grid, row 1: seat 3
    client.pager().WriteToSeatUser();
    EXPECT_EQ(client.pager().State().recipient, two);
    // Kicking the first nick removes only its row and frees only seat 1.
    Receive({"KickFromLobby\n" + one});
    ASSERT_EQ(client.lobby().roster().RosterCount(), 1);
    EXPECT_EQ(client.lobby().roster().Entry(0)->Nick, two);
    EXPECT_FALSE(client.lobby().seats().At(1, 1).Occupied());
    EXPECT_TRUE(client.lobby().seats().At(1, 3).Occupied());
}

// A local user with a long nick is recognised by the whole of it: a click on their own seat
// moves them instead of opening the seat menu, and a game started in their slot counts them in.
TEST_F(ClientTest, ALongLocalNickIsTheLocalUser) {
    const std::string me = "TwentyFiveBytesLongNick_1";
    LogIn(me);
    Receive({EnterSlot("1.1.1.9", "Host", 2, 0, 1), EnterSlot("1.1.1.1", me, 2, 4, 1)});
    client.hosting().ClickSeat(3, 2);  // slot 2, seat 4: our own seat
    EXPECT_TRUE(views.hosting.seat_menus.empty());
    // Because the whole nick matches, the click sends EnterSlot for the own seat and opens no
    // menu.
    EXPECT_EQ(SentSinceLogin(), Strings{"EnterSlot\n" + me + "\n2\n4\n"});
    // The local user sits in slot 2, so RunGame for slot 2 starts the join countdown.
    Receive({"RunGame\n2\n1.1.1.9"});
    EXPECT_TRUE(client.hosting().JoinCountdown().running);
}

TEST_F(ClientTest, ABadNumberIsReportedAndLaterFramesStillCount) {
    LogIn();
    // The middle frame has "x" as its slot. It raises one error and changes nothing, while the
    // frames before and after it are still applied.
    Receive({EnterSlot("10.0.0.2", "Bob", 1, 2, 1), "EnterSlot\n10.0.0.2\nBob\nx\n3\n1\n",
             EnterSlot("10.0.0.3", "Cy", 0, 0, 0)});
    EXPECT_EQ(dialogs.errors, Strings{"'x' is not a valid integer value"});
    EXPECT_EQ(client.lobby().seats().At(1, 2).Nick, "Bob") << "the bad message changed nothing";
    EXPECT_EQ(client.lobby().roster().RosterCount(), 2);
}

TEST_F(ClientTest, KickFromSlotMarksByTextAndEmptiesTheSeat) {
    LogIn();
    Receive({EnterSlot("1.1.1.1", "Bob", 1, 3, 1), EnterSlot("1.1.1.2", "Bobby", 0, 0, 0)});
    // KickFromSlotA marks the user at slot 1, seat 3 as kicked, keeps Slot at 1 and empties the
    // seat.
    Receive({"KickFromSlotA\n1\n3"});
    EXPECT_EQ(client.lobby().roster().Entry(0)->State, kKickedFromSlot);
    EXPECT_EQ(client.lobby().roster().Entry(0)->Slot, 1);
    EXPECT_FALSE(client.lobby().seats().At(1, 3).Occupied());

    // "Bobby" speaks: the first entry whose nick begins the line is Bob's.
    Receive({"Chat\nBobby: hello\n255\n"});
    // Bob's entry is matched by prefix, so Bob returns to kInLobby even though Bobby spoke.
    EXPECT_EQ(client.lobby().roster().Entry(0)->State, kInLobby);

    // The seat text "03" differs from "3", so Bob is not marked kicked, yet seat 3 of slot 2 is
    // emptied.
    Receive({EnterSlot("1.1.1.1", "Bob", 2, 3, 1), "KickFromSlot\n2\n03"});
    EXPECT_EQ(client.lobby().roster().Entry(0)->State, 1) << "03 is not the text 3";
    EXPECT_FALSE(client.lobby().seats().At(2, 3).Occupied()) << "but seat 3 is emptied";
}

TEST_F(ClientTest, AThousandKicksForEmptySeatsAreHarmless) {
    LogIn();
    std::string bytes;
    // Slots run from -1 to 5 and seats from -3 to 36, so many are out of range and all are empty.
    // None of the frames may raise an error.
    for (int i = 0; i < 1000; ++i)
        bytes += EncodeFrame("KickFromSlot\n" + std::to_string(i % 7 - 1) + "\n" +
                             std::to_string(i % 40 - 3));
    client.session().OnBytesReceived(bytes);
    EXPECT_TRUE(dialogs.errors.empty());
}

TEST_F(ClientTest, LimitPlayersLowersASlot) {
    LogIn();
    Receive({EnterSlot("1", "Eight", 2, 8, 1), EnterSlot("2", "Nine", 2, 9, 1),
             EnterSlot("3", "Other", 3, 12, 1)});
    views.lobby.repainted_grids.clear();
    // A limit of 8 on slot 2 zeroes the slot, seat and state of the seat 9 user and frees that
    // seat. The seat 8 user and slot 3 are left alone, and grids 4, 3 and 4 are repainted in that
    // order.
    Receive({"LimitPlayers\n2\n8"});
    EXPECT_EQ(client.lobby().slot_state().SlotLimit[2], 8);
    EXPECT_EQ(client.lobby().roster().Entry(0)->Slot, 2);
    const RosterEntry& nine = *client.lobby().roster().Entry(1);
    EXPECT_EQ(nine.Slot + nine.Seat + nine.State, 0);
    EXPECT_FALSE(client.lobby().seats().At(2, 9).Occupied());
    EXPECT_EQ(client.lobby().roster().Entry(2)->Slot, 3);
    EXPECT_EQ(views.lobby.repainted_grids, (std::vector<int>{4, 3, 4}));

    // LimitPlayers for slot 9 and SlotName for slot 0 are ignored. Only the slot 3 name reaches
    // the view.
    Receive({"LimitPlayers\n9\n8", "SlotName\n0\nNowhere", "SlotName\n3\nDawn patrol"});
    EXPECT_EQ(views.lobby.slot_names,
              (std::vector<std::pair<int, std::string>>{{3, "Dawn patrol"}}));
}

TEST_F(ClientTest, RefusedLoginsCloseAndSayWhy) {
    struct Case {
        const char* word;
        const char* line;
    };
    // Each refusal word closes the socket, makes the nick editable again and writes an escaped
    // notice to the chat. The Chat frame after it in the same read is still handled.
    for (const Case c :
         {Case{"IncorrectVersion", "&gt; Incorrect client version! Please update! &lt;"},
          Case{"BadLogOrPass", "&gt; Bad login or password! &lt;"}}) {
        LogIn();
        Receive({c.word, "Chat\nServer:after\n255\n"});
        EXPECT_FALSE(socket.open) << c.word;
        EXPECT_TRUE(client.session().Login().nick_editable) << c.word;
        const std::string text = client.chat().Document().Text();
        EXPECT_NE(text.find(c.line), std::string::npos) << c.word;
        EXPECT_NE(text.find("after"), std::string::npos) << "later frames still read";
    }
}

TEST_F(ClientTest, KickFromLobbyForUsStopsTheReader) {
    LogIn("Ace");
    Receive({EnterSlot("1", "Ace", 1, 0, 1), EnterSlot("2", "Bob", 1, 1, 1)});
    views.lobby.repainted_grids.clear();
    // When the kicked nick is the local one, the reader stops. The roster and seats are cleared,
    // and the Chat frame that follows is never applied.
    Receive({"KickFromLobby\nAce", "Chat\nBob:not seen\n255\n"});
    EXPECT_FALSE(socket.open);
    EXPECT_EQ(client.lobby().roster().RosterCount(), 0);
    EXPECT_FALSE(client.lobby().seats().At(1, 1).Occupied());
    EXPECT_EQ(client.chat().Document().Text().find("not seen"), std::string::npos);
}

TEST_F(ClientTest, KickFromLobbyForOthersRemovesEveryMatchingEntry) {
    LogIn();
    Receive({EnterSlot("1", "Bob", 1, 4, 1), EnterSlot("2", "Ann", 0, 0, 0),
             EnterSlot("3", "Cy", 0, 0, 0)});
    // Removal by nick frees Bob's seat, and an unknown nick changes nothing.
    Receive({"KickFromLobby\nAnn", "KickFromLobby\nBob", "KickFromLobby\nNobody"});
    EXPECT_EQ(Nicks(client.lobby().roster()), Strings{"Cy"});
    EXPECT_FALSE(client.lobby().seats().At(1, 4).Occupied());
}

TEST_F(ClientTest, ChatLinesAndPagerMessages) {
    LogIn();
    // The markup in the nick is escaped and shown as text, and the fourth line of the frame is not
    // shown.
    Receive({"Chat\n<b>Bob</b>:hi\n255\nignored"});
    EXPECT_NE(client.chat().Document().Text().find("&lt;b&gt;Bob&lt;/b&gt;:"), std::string::npos);
    // The logged message keeps every line after the sender line, joined by line breaks. It also
    // sets the unread mark and plays pager.wav.
    Receive({"Pager\nx\nBob: ping\nsecond line"});
    EXPECT_EQ(client.pager().State().log, Strings{"Bob: ping\nsecond line"});
    EXPECT_TRUE(client.pager().State().unread);
    EXPECT_EQ(sounds.played.back(), "pager.wav");
    // With the pager visible, a new message is still logged but plays no sound.
    views.pager.visible = true;
    Receive({"Pager\nx\nBob: again"});
    EXPECT_EQ(client.pager().State().log.size(), 2u);
    EXPECT_EQ(std::count(sounds.played.begin(), sounds.played.end(), "pager.wav"), 1);
}

TEST_F(ClientTest, StatisticsReply) {
    LogIn();
    // The reply holds a nick, an ignored field and 28 numbers, which fill 14 rows of two: row 0 is
    // {1, 2} and row 13 is {27, 28}.
    std::string reply = "GetStatUser\nAce\nanything\n";
    for (int i = 1; i <= 28; ++i)
        reply += std::to_string(i) + "\n";
    Receive({reply});
    EXPECT_EQ(client.stats().Figures().pilot, "Ace");
    EXPECT_EQ(client.stats().Figures().rows[0], (std::array<std::int32_t, 2>{1, 2}));
    EXPECT_EQ(client.stats().Figures().rows[13], (std::array<std::int32_t, 2>{27, 28}));
    EXPECT_EQ(views.stats.shown, 1);

    std::string second = "GetStatUser\nBob\n\n";
    for (int i = 1; i <= 28; ++i)
        second += std::to_string(100 + i) + (i < 28 ? "\n" : "");
    // This reply lacks a final line break. An error naming an empty value is reported, and the
    // figures up to row 13's first take the new values. Row 13's second keeps 28, the heading
    // stays Ace, and the window is not shown again.
    Receive({second});
    EXPECT_EQ(dialogs.errors, Strings{"'' is not a valid integer value"});
    EXPECT_EQ(client.stats().Figures().pilot, "Ace") << "heading unchanged";
    EXPECT_EQ(client.stats().Figures().rows[12][1], 126);
    EXPECT_EQ(client.stats().Figures().rows[13][0], 127);
    EXPECT_EQ(client.stats().Figures().rows[13][1], 28);
    EXPECT_EQ(views.stats.shown, 1) << "window not shown";
}

}  // namespace
}  // namespace hangarnet::testing
