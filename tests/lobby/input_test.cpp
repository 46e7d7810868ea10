// What the player types and clicks: chat input, pager, statistics, the user list.

#include "fakes.h"

namespace hangarnet::testing {
namespace {

using Strings = std::vector<std::string>;

// Enter on an empty line sends nothing, and neither does any other key on a filled line. Enter
// sends "Chat", then nick and text joined by a colon, then the colour and audience 0, and empties
// the input.
TEST_F(LobbyTest, ChatInputSendsNickTextColourAndAudience) {
    LogIn("Bob");
    lobby.EditChatKeyPress(kEnterKey);
    EXPECT_TRUE(SentSinceLogin().empty()) << "an empty line sends nothing";
    // The colour dialog returns 255, which ShapeColorMouseDown stores and the next message
    // carries.
    screen.chosen_colour = 255;
    lobby.ShapeColorMouseDown();
    lobby.EditChatChange("hi");
    lobby.EditChatKeyPress('x');
    EXPECT_TRUE(SentSinceLogin().empty());
    lobby.EditChatKeyPress(kEnterKey);
    EXPECT_EQ(SentSinceLogin(), Strings{"Chat\nBob:hi\n255\n0"});
    EXPECT_EQ(lobby.chat_input().EditChat, "");
    EXPECT_EQ(lobby.chat().Size(), 3u) << "nothing written locally";

    screen.chosen_colour.reset();
    lobby.ShapeColorMouseDown();
    EXPECT_EQ(lobby.chat_input().ShapeColor, 255u) << "a cancelled dialog changes nothing";
    lobby.EditChatChange("  ");
    lobby.AppendSmileyCode(":)");
    // The text, even when it is only blanks, gets the smiley appended with no separator, and the
    // button's number 3 becomes the audience.
    lobby.VsButtonAllClick(3);
    EXPECT_EQ(SentSinceLogin().back(), "Chat\nBob:  :)\n255\n3");
}

// A pager message needs both a recipient and text. Each missing part gets the same warning and
// sends nothing.
TEST_F(LobbyTest, PagerSendsLogsAndKeepsTheRecipient) {
    LogIn("Bob");
    lobby.SpeedButtonRunClick();
    EXPECT_EQ(screen.warnings, Strings{"Enter user name and text!"});
    lobby.EditToChange("Ann");
    lobby.SpeedButtonRunClick();
    EXPECT_EQ(screen.warnings.size(), 2u);
    EXPECT_TRUE(SentSinceLogin().empty());

    lobby.MemoMsgChange("hi");
    lobby.MemoMsgKeyPress(kEnterKey);
    // The pager sends the recipient, then "nick: text". It logs the same line and keeps the
    // recipient for the next message.
    EXPECT_EQ(SentSinceLogin(), Strings{"Pager\nAnn\nBob: hi"});
    EXPECT_EQ(lobby.pager().Log, Strings{"Bob: hi"});
    EXPECT_EQ(lobby.pager().EditTo, "Ann");
    lobby.MemoMsgChange("\n");  // the line break the Enter key leaves behind
    lobby.MemoMsgKeyUp(kEnterKey);
    EXPECT_EQ(lobby.pager().MemoMsg, "");

    // Ctrl+Enter types a line feed: nothing is sent, the release empties the box.
    lobby.MemoMsgChange("draft\n");
    // A key press of a line feed is not Enter, so it sends nothing.
    lobby.MemoMsgKeyPress('\n');
    lobby.MemoMsgKeyUp(kEnterKey);
    EXPECT_EQ(SentSinceLogin().size(), 1u);
    EXPECT_EQ(lobby.pager().MemoMsg, "");
    // EditToKeyPress returns true for Enter and false for any other key.
    EXPECT_TRUE(lobby.EditToKeyPress(kEnterKey));
    EXPECT_FALSE(lobby.EditToKeyPress('a'));

    lobby.MemoMsgChange("x");
    // Clears the log and the message but keeps the recipient.
    lobby.SpeedButton2Click();
    EXPECT_TRUE(lobby.pager().Log.empty());
    EXPECT_EQ(lobby.pager().MemoMsg, "");
    EXPECT_EQ(lobby.pager().EditTo, "Ann");
}

// The pager window opens only while connected. An incoming pager message sets VsButtonPagerDown,
// and opening the pager clears it.
TEST_F(LobbyTest, PagerOpensOnlyWhileConnectedAndIsAddressedFromMenus) {
    lobby.FormCreate();
    lobby.VsButtonPagerClick();
    EXPECT_EQ(screen.pager_shown, 0);
    LogIn("Ace");
    Receive({EnterSlot("1", "Bob", 2, 0, 1, 3), EnterSlot("2", "Cy", 0, 0, 0)});
    Receive({"Pager\nx\nBob: psst"});
    ASSERT_TRUE(lobby.pager().VsButtonPagerDown);

    // User-list rows follow roster order, so row 1 is Cy, the second entry.
    lobby.RxDrawGridAllClick(1);
    lobby.Pager1Click();
    EXPECT_EQ(lobby.pager().EditTo, "Cy");
    EXPECT_FALSE(lobby.pager().VsButtonPagerDown);
    EXPECT_EQ(screen.pager_shown, 1);

    // Grid 3 row 0 is seat 0 of slot 2, Bob's seat. The request fills in his nick and a fixed
    // opening text.
    lobby.GridClick(3, 0);
    lobby.pmSendReqClick();
    EXPECT_EQ(lobby.pager().EditTo, "Bob");
    EXPECT_EQ(lobby.pager().MemoMsg, "Make Opposing Force Request for ID=");
    lobby.pmSendPagerClick();
    EXPECT_EQ(lobby.pager().MemoMsg, "");

    lobby.RxDrawGridAllClick(7);
    lobby.MemoMsgChange("kept");
    lobby.Pager1Click();
    EXPECT_EQ(lobby.pager().EditTo, "Bob") << "a blank row addresses nobody";
    EXPECT_EQ(lobby.pager().MemoMsg, "kept");
}

// The four clicks send two identical requests and open two identical pages, all for Bob's nick and
// the pilot id 1234 from his EnterSlot line. A blank row sends and opens nothing.
TEST_F(LobbyTest, StatisticsRequestsAndPages) {
    LogIn("Ace");
    Receive({"EnterSlot\n1\nBob\n2\n1\n1\n1234\n0\n0\n3\n"});
    lobby.Viewpilotstat1Click();
    lobby.Statinweb1Click();
    lobby.GridClick(4, 0);
    lobby.Viewuserstat1Click();
    lobby.Statonsite1Click();
    EXPECT_EQ(SentSinceLogin(), (Strings{"GetStatUser\nBob\n1234", "GetStatUser\nBob\n1234"}));
    EXPECT_EQ(browser.opened, (Strings{"http://127.0.0.1/zim/singlepilotstat.php?pilotid=1234",
                                       "http://127.0.0.1/zim/singlepilotstat.php?pilotid=1234"}));
    lobby.RxDrawGridAllClick(1);
    lobby.Viewpilotstat1Click();
    lobby.Statinweb1Click();
    EXPECT_EQ(SentSinceLogin().size(), 2u);
    EXPECT_EQ(browser.opened.size(), 2u);
    EXPECT_EQ(StatCellText(lobby.stats(), 0, 11), "Kills cars+trains");
}

// The menu opens only over a filled row. Up at row 0 stays there and focuses the list, Down moves
// one row, and Down at row 39, the last row, stays put.
TEST_F(LobbyTest, UserListSelectionBarAndMenu) {
    LogIn("Ace");
    EXPECT_EQ(lobby.user_list().VsProgressBar1, 100);
    lobby.RxDrawGridAllMouseUp();
    EXPECT_EQ(screen.user_menus, 0) << "empty roster";
    Receive({EnterSlot("1", "Bob", 0, 0, 0)});
    lobby.RxDrawGridAllMouseUp();
    EXPECT_EQ(screen.user_menus, 1);

    lobby.VsButtonUpClick();
    EXPECT_EQ(lobby.user_list().Row, 0);
    EXPECT_EQ(screen.focus_list, 1);
    lobby.VsButtonDownClick();
    EXPECT_EQ(lobby.user_list().Row, 1);
    EXPECT_EQ(lobby.user_list().VsProgressBar1, 98);
    lobby.RxDrawGridAllMouseUp();
    EXPECT_EQ(screen.user_menus, 1) << "row 1 is blank";
    lobby.RxDrawGridAllClick(39);
    lobby.VsButtonDownClick();
    EXPECT_EQ(lobby.user_list().Row, 39);
    EXPECT_EQ(lobby.user_list().VsProgressBar1, 2);

    // The table equals 100 − 2.5·row, with halves rounded to the even neighbour. Row 1 gives 97.5
    // → 98, row 3 gives 92.5 → 92, and row 39 gives 2.5 → 2.
    const int expected[] = {100, 98, 95, 92, 90, 88, 85, 82, 80, 78, 75, 72, 70, 68,
                            65,  62, 60, 58, 55, 52, 50, 48, 45, 42, 40, 38, 35, 32,
                            30,  28, 25, 22, 20, 18, 15, 12, 10, 8,  5,  2};
    // The loop indexes the 40-value table by row, so it relies on kUserListRows being at most 40.
    for (int row = 0; row < kUserListRows; ++row)
        EXPECT_EQ(Lobby::PositionBarValue(row), expected[row]) << row;
}

}  // namespace
}  // namespace hangarnet::testing
