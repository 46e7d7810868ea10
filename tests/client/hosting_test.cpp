// Taking seats, hosting a slot, counting down to a join, and joining by address.

#include "tests/support/client_fixture.h"

namespace hangarnet::testing {
namespace {

using Strings = std::vector<std::string>;

TEST_F(ClientTest, SeatClicks) {
    LogIn("Ace");
    client.hosting().ClickSeat(4, 3);  // slot 2, seat 7, free
    // A free seat sends EnterSlot with the nick, slot and seat and a trailing empty line. The
    // client records the slot and seat before any reply comes.
    EXPECT_EQ(SentSinceLogin(), Strings{"EnterSlot\nAce\n2\n7\n"});
    EXPECT_EQ(client.lobby().slot_state().CurrentSlot, 2);
    EXPECT_EQ(client.lobby().slot_state().ClickedSeat, 7);

    // A seat number is twice the grid row plus 1 on an even grid, and the slot is (grid + 1) / 2.
    // So ClickSeat(1, 2) is slot 1, seat 4 (Bob), and ClickSeat(3, 1) is slot 2, seat 2 (Dee).
    Receive({EnterSlot("1", "Ace", 1, 0, 1), EnterSlot("2", "Bob", 1, 4, 1),
             EnterSlot("3", "Cy", 2, 0, 1), EnterSlot("4", "Dee", 2, 2, 1)});
    client.hosting().ClickSeat(1, 0);  // own seat
    // A click on one's own seat sends EnterSlot for it again instead of opening a menu.
    EXPECT_EQ(SentSinceLogin().back(), "EnterSlot\nAce\n1\n0\n");
    const auto sent = SentSinceLogin().size();
    client.hosting().ClickSeat(1, 2);  // Bob, in the slot Ace hosts
    client.hosting().ClickSeat(3, 1);  // Dee, in Cy's slot
    // A click on another user opens a seat menu and sends nothing. The menu in Ace's own slot is
    // flagged true, and the one in Cy's slot false.
    EXPECT_EQ(views.hosting.seat_menus, (std::vector<bool>{true, false}));
    EXPECT_EQ(SentSinceLogin().size(), sent) << "a menu, no message";

    client.hosting().ClickSeat(1, 2);
    client.hosting().KickSeatUser();
    // KickSeatUser sends the slot and seat of the last clicked seat, here slot 1, seat 4.
    EXPECT_EQ(SentSinceLogin().back(), "KickFromSlot\n1\n4");
}

TEST_F(ClientTest, SeatClicksDoNothingWhileLoggedOutOrCountingDown) {
    client.StartUp();
    client.hosting().ClickSeat(1, 1);
    // Before login a seat click sends nothing at all.
    EXPECT_TRUE(socket.sent.empty());
    LogIn("Ace");
    Receive({EnterSlot("1", "Cy", 2, 0, 1), EnterSlot("2", "Ace", 2, 2, 1)});
    // ClickSeat(3, 1) is Ace's own seat, slot 2, seat 2. It makes slot 2 current, so the RunGame
    // for slot 2 starts the countdown.
    client.hosting().ClickSeat(3, 1);
    Receive({"RunGame\n2\n10.0.0.7"});
    ASSERT_TRUE(client.hosting().JoinCountdown().running);
    const auto sent = socket.sent.size();
    client.hosting().ClickSeat(1, 3);
    // ClickSeat(1, 3) is slot 1, seat 6, which is free. Even so, the click sends nothing while the
    // countdown runs.
    EXPECT_EQ(socket.sent.size(), sent);
}

TEST_F(ClientTest, HostingSlotTwoSendsInOrderLogsAndLaunches) {
    // The settings give a simulator path and the test simulator reports that file as present, so
    // the launch can go ahead.
    WriteSettings("[System]\nGamePath=C:\\IL2\\il2.exe\n");
    simulator.existing_files = {"C:\\IL2\\il2.exe"};
    LogIn("Ace");
    Receive({EnterSlot("10.0.0.5", "Ace", 2, 0, 1), EnterSlot("10.0.0.6", "Bob", 2, 3, 1),
             "SlotName\n2\nEvening"});
    // Ace clicks the own seat at slot 2, seat 0, which makes slot 2 current before hosting.
    client.hosting().ClickSeat(3, 0);
    // This runs while the room window is open. The window shows the slot's current name and five
    // limit items with "8x8" chosen; the callback then renames the room, confirms and closes the
    // window.
    views.hosting.while_room_window_open = [&] {
        EXPECT_EQ(client.hosting().Room().State().room_name, "Evening");
        EXPECT_EQ(client.hosting().Room().State().limit_items.size(), 5u);
        EXPECT_EQ(client.hosting().Room().State().limit_items[static_cast<std::size_t>(
                      client.hosting().Room().State().limit_index)],
                  "8x8");
        client.hosting().Room().SetRoomName("Room 5");
        client.hosting().Room().Confirm();
        client.hosting().Room().Close();
    };
    const auto before = SentSinceLogin().size();
    client.hosting().HostGame(2);
    const Strings sent = SentSinceLogin();
    // After the room name the frames follow a fixed order: RunGame with the slot and Ace's own
    // address, then two more SlotName frames for the same slot.
    EXPECT_EQ(Strings(sent.begin() + static_cast<long>(before), sent.end()),
              (Strings{"SlotName\n2\nRoom 5", "RunGame\n2\n10.0.0.5", "SlotName\n2\nGame 2",
                       "SlotName\n2\nGame2"}));
    // The command line carries the nick, the unquoted room name and fixed options.
    EXPECT_EQ(simulator.started,
              Strings{"C:\\IL2\\il2.exe Ace -room Room 5 -type coop -maxclients 16"});
    // The log names the slot, the host, and each other player with their seat plus one, so Bob in
    // seat 3 is written as Player 4.
    EXPECT_EQ(FileText(folder / "host.log"),
              "Game started at 06.12.2026 17:05:09 at slot 2\r\nGame host 'Ace'\r\n"
              "Player 4'Bob'\r\n");
    // Once launched, the client leaves the lobby picture: there is no current slot and the roster
    // is empty. The game is marked running and the window is minimised once.
    EXPECT_EQ(client.lobby().slot_state().CurrentSlot, 0);
    EXPECT_EQ(client.lobby().roster().RosterCount(), 0);
    EXPECT_TRUE(client.hosting().Launcher().GameRunning());
    EXPECT_EQ(views.hosting.minimised, 1);
}

TEST_F(ClientTest, RunButtonOfOthersAndCancelledRoomWindow) {
    LogIn("Ace");
    Receive({EnterSlot("1", "Cy", 3, 0, 1), EnterSlot("2", "Ace", 1, 0, 1)});
    // None of slots 3, 0 and 9 opens a room window for Ace.
    client.hosting().HostGame(3);
    client.hosting().HostGame(0);
    client.hosting().HostGame(9);
    EXPECT_EQ(views.hosting.room_windows, 0);
    Receive({"SlotName\n1\nDusk"});
    views.hosting.while_room_window_open = [&] { client.hosting().Room().Close(); };
    // Ace's own seat in slot 1 becomes current. The window then closes without Confirm.
    client.hosting().ClickSeat(1, 0);
    const auto before = SentSinceLogin().size();
    client.hosting().HostGame(1);
    EXPECT_EQ(views.hosting.room_windows, 1);
    EXPECT_EQ(SentSinceLogin().size(), before + 1) << "only the closing window spoke";
    EXPECT_EQ(SentSinceLogin().back(), "SlotName\n1\nDusk");
    // Closing without Confirm sends the slot's existing name and starts no game.
    EXPECT_TRUE(simulator.started.empty());
}

TEST_F(ClientTest, HostLogThatCannotBeWrittenStopsTheStartBeforeTheLobbyHearsOfIt) {
    LogIn("Ace");
    Receive({EnterSlot("1", "Ace", 1, 0, 1), "SlotName\n1\nDusk"});
    client.hosting().ClickSeat(1, 0);
    std::filesystem::create_directory(folder / "host.log");  // a folder where the file goes
    views.hosting.while_room_window_open = [&] {
        client.hosting().Room().Confirm();
        client.hosting().Room().Close();
    };
    const auto before = SentSinceLogin().size();
    // host.log cannot be written, and HostGame throws HostLogError. The checks below show that
    // this happens before RunGame, the renames or any launch.
    EXPECT_THROW(client.hosting().HostGame(1), HostLogError);
    // Only the closing room window spoke: no RunGame, no renames, no game.
    EXPECT_EQ(SentSinceLogin().size(), before + 1);
    EXPECT_EQ(SentSinceLogin().back(), "SlotName\n1\nDusk");
    EXPECT_TRUE(simulator.started.empty());
    EXPECT_FALSE(client.hosting().Launcher().GameRunning());
    EXPECT_EQ(views.hosting.minimised, 0);
    // The lobby stays as it was: the host still sits in the slot and may try again.
    EXPECT_EQ(client.lobby().slot_state().CurrentSlot, 1);
    EXPECT_EQ(client.lobby().seats().At(1, 0).Nick, "Ace");
}

TEST_F(ClientTest, RunGameCountsDownToTheJoin) {
    WriteSettings("[System]\nGamePath=C:\\IL2\\il2.exe\n");
    simulator.existing_files = {"C:\\IL2\\il2.exe"};
    LogIn("Bob");
    // Host, Pal and Bob sit in slot 2, and Other in slot 3. ClickSeat(3, 1) is Bob's own seat,
    // slot 2, seat 2, so the RunGame for slot 2 concerns him.
    Receive({EnterSlot("1", "Host", 2, 0, 1), EnterSlot("2", "Pal", 2, 1, 1),
             EnterSlot("3", "Bob", 2, 2, 1), EnterSlot("4", "Other", 3, 1, 1)});
    client.hosting().ClickSeat(3, 1);
    Receive({"RunGame\n2\n10.0.0.7"});
    const auto& r = client.lobby().roster();
    // RunGame marks the seat 0 user of the slot as host and the others in it as in game, and
    // clears their slot and seat. Other, in slot 3, keeps state 1.
    EXPECT_EQ(r.Entry(0)->State, kGameHost);
    EXPECT_EQ(r.Entry(0)->Slot, 0);
    EXPECT_EQ(r.Entry(1)->State, kInGame);
    EXPECT_EQ(r.Entry(1)->Seat, 0);
    EXPECT_EQ(r.Entry(2)->Slot, 0);
    EXPECT_EQ(r.Entry(3)->State, 1);
    EXPECT_EQ(client.lobby().slot_state().HostAddress, "10.0.0.7");
    EXPECT_TRUE(timers.countdown);

    // The first tick writes "Start game! 19" into the emptied chat, clears the roster and plays
    // the start sound. Each later tick lowers the count by one.
    client.hosting().OnCountdownTick();
    EXPECT_NE(client.chat().Document().Text().find("Start game! 19"), std::string::npos);
    EXPECT_EQ(client.chat().Document().Size(), 1u);
    EXPECT_EQ(client.lobby().roster().RosterCount(), 0);
    EXPECT_EQ(sounds.played.back(), "rungame.wav");
    // Ticks 2 to 19 bring the count down to 1 without a launch.
    for (int t = 2; t < 20; ++t)
        client.hosting().OnCountdownTick();
    EXPECT_TRUE(simulator.started.empty());
    // The twentieth tick shows 0 and starts the simulator at the host address on port 21000 with
    // the quoted nick. It also stops the countdown timer.
    client.hosting().OnCountdownTick();
    EXPECT_NE(client.chat().Document().Text().find("Start game! 0"), std::string::npos);
    EXPECT_EQ(simulator.started, Strings{"C:\\IL2\\il2.exe 10.0.0.7:21000 -name \"Bob\""});
    EXPECT_FALSE(timers.countdown);
    EXPECT_TRUE(client.hosting().Launcher().GameRunning());
}

TEST_F(ClientTest, RunGameWithoutASlotOrForTheHostStartsNoCountdown) {
    LogIn("Ace");
    Receive({EnterSlot("1", "Ace", 2, 0, 1), "RunGame\n2\n10.0.0.7"});
    EXPECT_FALSE(client.hosting().JoinCountdown().running) << "CurrentSlot is 0";
    client.hosting().ClickSeat(3, 0);
    // Ace sits at seat 0 of slot 2 and is marked host, so RunGame starts no countdown for him.
    Receive({"RunGame\n2\n10.0.0.7"});
    EXPECT_FALSE(client.hosting().JoinCountdown().running) << "the host does not join himself";
    EXPECT_EQ(client.lobby().roster().Entry(0)->State, kGameHost);
}

TEST_F(ClientTest, JoinByAddressAfterConfirmation) {
    LogIn("Ace");
    Receive({EnterSlot("10.0.0.9", "Bob", 0, 0, 0)});
    // The question names the row's nick. A No answer launches nothing.
    dialogs.confirm_answer = false;
    client.hosting().JoinSelectedUser();
    EXPECT_EQ(dialogs.questions, Strings{"You sure want connect to Bob?"});
    EXPECT_TRUE(simulator.started.empty());
    dialogs.confirm_answer = true;
    client.hosting().JoinSelectedUser();
    // After Yes the client sends EnterSlot with slot 0, seat 0 and a fifth line of 4. It then
    // launches toward Bob's address on port 21000.
    EXPECT_EQ(SentSinceLogin().back(), "EnterSlot\nAce\n0\n0\n4");
    ASSERT_EQ(simulator.started.size(), 1u);
    EXPECT_NE(simulator.started[0].find(" 10.0.0.9:21000 -name \"Ace\""), std::string::npos);
    // Row 5 is empty, so no question is asked.
    client.user_list().Select(5);
    client.hosting().JoinSelectedUser();
    EXPECT_EQ(dialogs.questions.size(), 2u) << "a blank row asks nothing";
}

}  // namespace
}  // namespace hangarnet::testing
