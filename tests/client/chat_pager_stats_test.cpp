// What the player types and clicks: chat input, pager, statistics, the user list.

#include "tests/support/client_fixture.h"

namespace hangarnet::testing {
namespace {

using Strings = std::vector<std::string>;

TEST_F(ClientTest, ChatInputSendsNickTextColourAndAudience) {
    LogIn("Bob");
    client.chat().Send();
    // Send with nothing typed puts no frame on the socket.
    EXPECT_TRUE(SentSinceLogin().empty()) << "an empty line sends nothing";
    views.chat_input.chosen_colour = 255;
    client.chat().ChooseColour();
    client.chat().SetInput("hi");
    client.chat().Send();
    // The Chat frame holds the nick and text joined by a colon, then the colour chosen in the
    // dialog, then the audience, which is 0 when Send gets no argument.
    EXPECT_EQ(SentSinceLogin(), Strings{"Chat\nBob:hi\n255\n0"});
    EXPECT_EQ(client.chat().Input(), "");
    // Sending does not write the line into the local chat document, whose size stays where login
    // left it.
    EXPECT_EQ(client.chat().Document().Size(), 3u) << "nothing written locally";

    views.chat_input.chosen_colour.reset();
    client.chat().ChooseColour();
    EXPECT_EQ(client.chat().InputColour(), 255u) << "a cancelled dialog changes nothing";
    client.chat().SetInput("  ");
    client.chat().AppendSmileyCode(":)");
    client.chat().Send(3);
    // The input goes out as typed, with its leading spaces and the appended smiley code, and
    // Send(3) puts 3 on the last line.
    EXPECT_EQ(SentSinceLogin().back(), "Chat\nBob:  :)\n255\n3");
}

TEST_F(ClientTest, PagerSendsLogsAndKeepsTheRecipient) {
    LogIn("Bob");
    client.pager().Send();
    // A missing recipient or message gives the same warning on each try. The second Send, which
    // has only a recipient, adds a second warning and sends nothing.
    EXPECT_EQ(dialogs.warnings, Strings{"Enter user name and text!"});
    client.pager().SetRecipient("Ann");
    client.pager().Send();
    EXPECT_EQ(dialogs.warnings.size(), 2u);
    EXPECT_TRUE(SentSinceLogin().empty());

    client.pager().SetMessage("hi");
    client.pager().Send();
    // The frame names the recipient and prefixes the message with the local nick and ": ". The
    // same text is appended to the local log, and the recipient is kept for the next message.
    EXPECT_EQ(SentSinceLogin(), Strings{"Pager\nAnn\nBob: hi"});
    EXPECT_EQ(client.pager().State().log, Strings{"Bob: hi"});
    EXPECT_EQ(client.pager().State().recipient, "Ann");
    client.pager().SetMessage("\n");  // the line break the Enter key leaves behind
    // A message holding only the leftover line break is emptied on release and is not sent.
    client.pager().OnEnterReleased();
    EXPECT_EQ(client.pager().State().message, "");

    // Ctrl+Enter sends nothing (the window's keys decide), but its release empties the box.
    client.pager().SetMessage("draft\n");
    client.pager().OnEnterReleased();
    EXPECT_EQ(SentSinceLogin().size(), 1u);
    EXPECT_EQ(client.pager().State().message, "");

    client.pager().SetMessage("x");
    client.pager().Clear();
    EXPECT_TRUE(client.pager().State().log.empty());
    EXPECT_EQ(client.pager().State().message, "");
    // Clear empties the log and the message box but keeps the recipient.
    EXPECT_EQ(client.pager().State().recipient, "Ann");
}

TEST_F(ClientTest, PagerOpensOnlyWhileConnectedAndIsAddressedFromMenus) {
    client.StartUp();
    // Before login the pager window does not open.
    client.pager().Open();
    EXPECT_EQ(views.pager.shown, 0);
    LogIn("Ace");
    Receive({EnterSlot("1", "Bob", 2, 0, 1, 3), EnterSlot("2", "Cy", 0, 0, 0)});
    Receive({"Pager\nx\nBob: psst"});
    ASSERT_TRUE(client.pager().State().unread);

    // Row 1 of the user list is Cy. Writing to the selected user sets the recipient, clears the
    // unread mark left by Bob's message and shows the window.
    client.user_list().Select(1);
    client.pager().WriteToSelectedUser();
    EXPECT_EQ(client.pager().State().recipient, "Cy");
    EXPECT_FALSE(client.pager().State().unread);
    EXPECT_EQ(views.pager.shown, 1);

    // ClickSeat(3, 0) is slot 2, seat 0, where Bob sits. RequestOpponentsForSeatUser addresses him
    // and fills in a fixed request text, and WriteToSeatUser then empties that text.
    client.hosting().ClickSeat(3, 0);
    client.pager().RequestOpponentsForSeatUser();
    EXPECT_EQ(client.pager().State().recipient, "Bob");
    EXPECT_EQ(client.pager().State().message, "Make Opposing Force Request for ID=");
    client.pager().WriteToSeatUser();
    EXPECT_EQ(client.pager().State().message, "");

    // Row 7 lies past the two roster entries, so the recipient and the draft both stay.
    client.user_list().Select(7);
    client.pager().SetMessage("kept");
    client.pager().WriteToSelectedUser();
    EXPECT_EQ(client.pager().State().recipient, "Bob") << "a blank row addresses nobody";
    EXPECT_EQ(client.pager().State().message, "kept");
}

TEST_F(ClientTest, StatisticsRequestsAndPages) {
    LogIn("Ace");
    Receive({"EnterSlot\n1\nBob\n2\n1\n1\n1234\n0\n0\n3\n"});
    client.stats().RequestForSelectedUser();
    client.stats().OpenPageOfSelectedUser();
    client.hosting().ClickSeat(4, 0);
    client.stats().RequestForSeatUser();
    client.stats().OpenPageOfSeatUser();
    // The selected row and ClickSeat(4, 0), which is slot 2, seat 1, both reach Bob. Each route
    // sends the same GetStatUser frame with his nick and the 1234 from his EnterSlot, and opens
    // the same page.
    EXPECT_EQ(SentSinceLogin(), (Strings{"GetStatUser\nBob\n1234", "GetStatUser\nBob\n1234"}));
    EXPECT_EQ(browser.opened, (Strings{"http://127.0.0.1/zim/singlepilotstat.php?pilotid=1234",
                                       "http://127.0.0.1/zim/singlepilotstat.php?pilotid=1234"}));
    client.user_list().Select(1);
    client.stats().RequestForSelectedUser();
    client.stats().OpenPageOfSelectedUser();
    // Row 1 is blank, so neither call sends or opens anything.
    EXPECT_EQ(SentSinceLogin().size(), 2u);
    EXPECT_EQ(browser.opened.size(), 2u);
    EXPECT_EQ(StatCellText(client.stats().Figures(), 0, 11), "Kills cars+trains");
}

TEST_F(ClientTest, UserListSelectionBarAndMenu) {
    LogIn("Ace");
    EXPECT_EQ(client.user_list().PositionBar(), 100);
    client.user_list().OnMouseReleased();
    EXPECT_EQ(views.user_list.menus, 0) << "empty roster";
    Receive({EnterSlot("1", "Bob", 0, 0, 0)});
    client.user_list().OnMouseReleased();
    EXPECT_EQ(views.user_list.menus, 1);

    // SelectPrevious at row 0 stays at row 0 but focuses the list. SelectNext moves to row 1,
    // which gives a bar of 98.
    client.user_list().SelectPrevious();
    EXPECT_EQ(client.user_list().SelectedRow(), 0);
    EXPECT_EQ(views.user_list.focus, 1);
    client.user_list().SelectNext();
    EXPECT_EQ(client.user_list().SelectedRow(), 1);
    EXPECT_EQ(client.user_list().PositionBar(), 98);
    client.user_list().OnMouseReleased();
    EXPECT_EQ(views.user_list.menus, 1) << "row 1 is blank";
    // Row 39 is the last row, so SelectNext stays there and the bar reads 2.
    client.user_list().Select(39);
    client.user_list().SelectNext();
    EXPECT_EQ(client.user_list().SelectedRow(), 39);
    EXPECT_EQ(client.user_list().PositionBar(), 2);

    // The values equal 100 minus 2.5 per row, with halves rounded to the even neighbour. For
    // example, row 1 gives 97.5, which becomes 98; row 3 gives 92.5, which becomes 92; row 39
    // gives 2.5, which becomes 2. Every four rows the bar falls by 10, in steps of 2, 3, 3 and 2.
    const int expected[] = {100, 98, 95, 92, 90, 88, 85, 82, 80, 78, 75, 72, 70, 68,
                            65,  62, 60, 58, 55, 52, 50, 48, 45, 42, 40, 38, 35, 32,
                            30,  28, 25, 22, 20, 18, 15, 12, 10, 8,  5,  2};
    for (int row = 0; row < kUserListRows; ++row)
        EXPECT_EQ(UserList::PositionBarValue(row), expected[row]) << row;
}

}  // namespace
}  // namespace hangarnet::testing
