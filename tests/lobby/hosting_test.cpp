// Taking seats, hosting a slot, counting down to a join, and joining by address.

#include "fakes.h"

namespace hangarnet::testing {
namespace {

using Strings = std::vector<std::string>;

// In these tests, grid g and row r stand for slot (g+1)/2 and seat 2r, plus 1 when g is even. So
// grid 4 row 3 gives slot 2 seat 7, and grid 1 row 2 gives slot 1 seat 4.
TEST_F(LobbyTest, SeatClicks) {
    LogIn("Ace");
    lobby.GridClick(4, 3);  // slot 2, seat 7, free
    EXPECT_EQ(SentSinceLogin(), Strings{"EnterSlot\nAce\n2\n7\n"});
    EXPECT_EQ(lobby.slots().CurrentSlot, 2);
    EXPECT_EQ(lobby.slots().ClickedSeat, 7);

    // Ace sits in seat 0 of slot 1 with state 1, which makes him the host of that slot.
    Receive({EnterSlot("1", "Ace", 1, 0, 1), EnterSlot("2", "Bob", 1, 4, 1),
             EnterSlot("3", "Cy", 2, 0, 1), EnterSlot("4", "Dee", 2, 2, 1)});
    lobby.GridClick(1, 0);  // own seat
    EXPECT_EQ(SentSinceLogin().back(), "EnterSlot\nAce\n1\n0\n");
    const auto sent = SentSinceLogin().size();
    lobby.GridClick(1, 2);  // Bob, in the slot Ace hosts
    lobby.GridClick(3, 1);  // Dee, in Cy's slot
    // Clicking someone else's seat opens the seat menu, with kick enabled only in the slot Ace
    // hosts.
    EXPECT_EQ(screen.seat_menus, (std::vector<bool>{true, false}));
    EXPECT_EQ(SentSinceLogin().size(), sent) << "a menu, no message";

    lobby.GridClick(1, 2);
    lobby.pmKickClick();
    // The kick names the slot and the clicked seat, here slot 1 seat 4.
    EXPECT_EQ(SentSinceLogin().back(), "KickFromSlot\n1\n4");
}

TEST_F(LobbyTest, SeatClicksDoNothingWhileLoggedOutOrCountingDown) {
    lobby.FormCreate();
    lobby.GridClick(1, 1);
    EXPECT_TRUE(socket.sent.empty());
    LogIn("Ace");
    Receive({EnterSlot("1", "Cy", 2, 0, 1), EnterSlot("2", "Ace", 2, 2, 1)});
    // Grid 3 row 1 is slot 2 seat 2, Ace's own seat. Clicking it sets CurrentSlot, so the RunGame
    // below starts a countdown.
    lobby.GridClick(3, 1);
    Receive({"RunGame\n2\n10.0.0.7"});
    ASSERT_TRUE(lobby.run_timer_enabled());
    const auto sent = socket.sent.size();
    lobby.GridClick(1, 3);
    EXPECT_EQ(socket.sent.size(), sent);
}

// Hosting runs in one call. Closing the room window sends the new name, then RunGame with the
// host's own address, then two name resets. The simulator is launched, the host log is written,
// and the player's slot and the roster are cleared.
TEST_F(LobbyTest, HostingSlotTwoSendsInOrderLogsAndLaunches) {
    WriteSettings("[System]\nGamePath=C:\\IL2\\il2.exe\n");
    simulator.existing_files = {"C:\\IL2\\il2.exe"};
    LogIn("Ace");
    Receive({EnterSlot("10.0.0.5", "Ace", 2, 0, 1), EnterSlot("10.0.0.6", "Bob", 2, 3, 1),
             "SlotName\n2\nEvening"});
    // Grid 3 row 0 is seat 0 of slot 2, taken by Ace, so Run_Click(2) opens the room window.
    lobby.GridClick(3, 0);
    screen.on_room_window = [&] {
        EXPECT_EQ(lobby.room().RoomName(), "Evening");
        EXPECT_EQ(lobby.room().LimitItems().size(), 5u);
        EXPECT_EQ(lobby.room().LimitItems()[static_cast<std::size_t>(lobby.room().LimitIndex())],
                  "8x8");
        lobby.room().SetRoomName("Room 5");
        lobby.room().SpeedButton1Click();
        lobby.RoomFormClose();
    };
    const auto before = SentSinceLogin().size();
    lobby.Run_Click(2);
    const Strings sent = SentSinceLogin();
    EXPECT_EQ(Strings(sent.begin() + static_cast<long>(before), sent.end()),
              (Strings{"SlotName\n2\nRoom 5", "RunGame\n2\n10.0.0.5", "SlotName\n2\nGame 2",
                       "SlotName\n2\nGame2"}));
    EXPECT_EQ(simulator.started,
              Strings{"C:\\IL2\\il2.exe Ace -room Room 5 -type coop -maxclients 16"});
    // Bob sits in seat 3 and is logged as Player 4, so the log counts seats from 1; each line ends
    // in CR LF.
    EXPECT_EQ(ReadFile(folder / "host.log"),
              "Game started at 06.12.2026 17:05:09 at slot 2\r\nGame host 'Ace'\r\n"
              "Player 4'Bob'\r\n");
    EXPECT_EQ(lobby.slots().CurrentSlot, 0);
    EXPECT_EQ(lobby.roster().RosterCount(), 0);
    EXPECT_TRUE(lobby.game_running());
    EXPECT_EQ(screen.minimised, 1);
}

// Run_Click opens nothing for a slot another player hosts or for slot numbers 0 and 9. Closing the
// window without starting sends only the slot's current name.
TEST_F(LobbyTest, RunButtonOfOthersAndCancelledRoomWindow) {
    LogIn("Ace");
    Receive({EnterSlot("1", "Cy", 3, 0, 1), EnterSlot("2", "Ace", 1, 0, 1)});
    lobby.Run_Click(3);
    lobby.Run_Click(0);
    lobby.Run_Click(9);
    EXPECT_EQ(screen.room_windows, 0);
    Receive({"SlotName\n1\nDusk"});
    screen.on_room_window = [&] { lobby.RoomFormClose(); };
    lobby.GridClick(1, 0);
    const auto before = SentSinceLogin().size();
    lobby.Run_Click(1);
    EXPECT_EQ(screen.room_windows, 1);
    EXPECT_EQ(SentSinceLogin().size(), before + 1) << "only the closing window spoke";
    EXPECT_EQ(SentSinceLogin().back(), "SlotName\n1\nDusk");
    EXPECT_TRUE(simulator.started.empty());
}

TEST_F(LobbyTest, HostLogThatCannotBeWrittenAbandonsTheStart) {
    LogIn("Ace");
    Receive({EnterSlot("1", "Ace", 1, 0, 1)});
    // With a folder where host.log should go, the log cannot be opened. Run_Click then throws
    // after the name reset is sent and before any launch.
    std::filesystem::create_directory(folder / "host.log");  // a folder where the file goes
    screen.on_room_window = [&] { lobby.room().SpeedButton1Click(); };
    EXPECT_THROW(lobby.Run_Click(1), HostLogError);
    EXPECT_EQ(SentSinceLogin().back(), "SlotName\n1\nGame 1");
    EXPECT_TRUE(simulator.started.empty());
}

// After RunGame, the slot's host becomes kGameHost and the others kInGame, with slot and seat set
// to 0 as checked below. A player in another slot keeps state 1.
TEST_F(LobbyTest, RunGameCountsDownToTheJoin) {
    WriteSettings("[System]\nGamePath=C:\\IL2\\il2.exe\n");
    simulator.existing_files = {"C:\\IL2\\il2.exe"};
    LogIn("Bob");
    Receive({EnterSlot("1", "Host", 2, 0, 1), EnterSlot("2", "Pal", 2, 1, 1),
             EnterSlot("3", "Bob", 2, 2, 1), EnterSlot("4", "Other", 3, 1, 1)});
    lobby.GridClick(3, 1);
    Receive({"RunGame\n2\n10.0.0.7"});
    const auto& r = lobby.roster();
    EXPECT_EQ(r.Entry(0)->State, kGameHost);
    EXPECT_EQ(r.Entry(0)->Slot, 0);
    EXPECT_EQ(r.Entry(1)->State, kInGame);
    EXPECT_EQ(r.Entry(1)->Seat, 0);
    EXPECT_EQ(r.Entry(2)->Slot, 0);
    EXPECT_EQ(r.Entry(3)->State, 1);
    EXPECT_EQ(lobby.slots().HostAddress, "10.0.0.7");
    EXPECT_TRUE(timers.run);

    // The first tick shows 19, cuts the chat down to that line, empties the roster and plays the
    // start sound.
    lobby.TimerRunTimer();
    EXPECT_NE(lobby.chat().Text().find("Start game! 19"), std::string::npos);
    EXPECT_EQ(lobby.chat().Size(), 1u);
    EXPECT_EQ(lobby.roster().RosterCount(), 0);
    EXPECT_EQ(sounds.played.back(), "rungame.wav");
    // Ticks 2 to 19 launch nothing. The twentieth tick reaches 0, launches with the host address
    // and port 21000, and stops the timer.
    for (int t = 2; t < 20; ++t)
        lobby.TimerRunTimer();
    EXPECT_TRUE(simulator.started.empty());
    lobby.TimerRunTimer();
    EXPECT_NE(lobby.chat().Text().find("Start game! 0"), std::string::npos);
    EXPECT_EQ(simulator.started, Strings{"C:\\IL2\\il2.exe 10.0.0.7:21000 -name \"Bob\""});
    EXPECT_FALSE(timers.run);
    EXPECT_TRUE(lobby.game_running());
}

// RunGame starts no countdown when CurrentSlot is 0 or when the player sits in seat 0 of the slot.
// The host's entry still becomes kGameHost.
TEST_F(LobbyTest, RunGameWithoutASlotOrForTheHostStartsNoCountdown) {
    LogIn("Ace");
    Receive({EnterSlot("1", "Ace", 2, 0, 1), "RunGame\n2\n10.0.0.7"});
    EXPECT_FALSE(lobby.run_timer_enabled()) << "CurrentSlot is 0";
    lobby.GridClick(3, 0);
    Receive({"RunGame\n2\n10.0.0.7"});
    EXPECT_FALSE(lobby.run_timer_enabled()) << "the host does not join himself";
    EXPECT_EQ(lobby.roster().Entry(0)->State, kGameHost);
}

// Joining by address asks first, naming the nick in the selected row. A refusal changes nothing; a
// yes sends EnterSlot for slot 0 seat 0 and launches to that row's address.
TEST_F(LobbyTest, JoinByAddressAfterConfirmation) {
    LogIn("Ace");
    Receive({EnterSlot("10.0.0.9", "Bob", 0, 0, 0)});
    screen.confirm_answer = false;
    lobby.ConnecttoIP1Click();
    EXPECT_EQ(screen.questions, Strings{"You sure want connect to Bob?"});
    EXPECT_TRUE(simulator.started.empty());
    screen.confirm_answer = true;
    lobby.ConnecttoIP1Click();
    EXPECT_EQ(SentSinceLogin().back(), "EnterSlot\nAce\n0\n0\n4");
    ASSERT_EQ(simulator.started.size(), 1u);
    EXPECT_NE(simulator.started[0].find(" 10.0.0.9:21000 -name \"Ace\""), std::string::npos);
    // Row 5 holds no one, so the third click asks no question.
    lobby.RxDrawGridAllClick(5);
    lobby.ConnecttoIP1Click();
    EXPECT_EQ(screen.questions.size(), 2u) << "a blank row asks nothing";
}

}  // namespace
}  // namespace hangarnet::testing
