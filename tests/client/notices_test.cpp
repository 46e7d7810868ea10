// What the player is told of while looking elsewhere: a pager message, a game starting in their
// slot, being sent out of their seat. Whether a notice is shown is the front end's matter; the
// core tells of every such event and of nothing else.

#include "tests/support/client_fixture.h"

namespace hangarnet::testing {
namespace {

using Sent = FakeNotifier::Sent;
using Sents = std::vector<Sent>;

TEST_F(ClientTest, PagerMessageIsANoticeWithItsBytesAsTheyCame) {
    LogIn("Ace");
    // Lobby text in its code page (cp1251 "Privet"), a line break and would-be markup: passed on
    // as it is; the front end converts it and shows it as plain text.
    const std::string text = "Bob: \xCF\xF0\xE8\xE2\xE5\xF2 <b>now</b>\nsecond line";
    Receive({"Pager\nBob\n" + text});
    EXPECT_EQ(views.notifier.sent, (Sents{{Notice::PagerMessage, "Pager message from Bob", text}}));

    views.pager.visible = true;  // read in the pager window, which may itself be in the back
    Receive({"Pager\nBob\nBob: again"});
    EXPECT_EQ(views.notifier.sent.size(), 2u);
}

TEST_F(ClientTest, GameStartingInOurSlotIsANoticeNamingTheSlot) {
    LogIn("Bob");
    Receive({EnterSlot("1", "Host", 2, 0, 1), EnterSlot("3", "Bob", 2, 2, 1),
             "SlotName\n2\nEvening coop"});
    Receive({"RunGame\n2\n10.0.0.7"});
    EXPECT_TRUE(views.notifier.sent.empty()) << "no slot clicked yet: not our game";

    client.hosting().ClickSeat(3, 1);
    Receive({"RunGame\n2\n10.0.0.7"});
    EXPECT_EQ(views.notifier.sent, (Sents{{Notice::GameStarting, "Game starting: Evening coop",
                                           "The simulator joins the host in 20 seconds."}}));
}

TEST_F(ClientTest, HostStartingHisOwnGameIsNoNotice) {
    LogIn("Ace");
    Receive({EnterSlot("1", "Ace", 2, 0, 1)});
    client.hosting().ClickSeat(3, 0);
    Receive({"RunGame\n2\n10.0.0.7"});
    EXPECT_TRUE(views.notifier.sent.empty());
}

TEST_F(ClientTest, OnlyLosingOurOwnSeatIsANotice) {
    LogIn("Ace");
    Receive({EnterSlot("1", "Cy", 1, 0, 1), EnterSlot("2", "Ace", 1, 3, 1),
             EnterSlot("3", "Bob", 2, 5, 1)});
    // Somebody else's seat, a free seat, seats outside the table: nothing for us.
    Receive({"KickFromSlotA\n2\n5", "KickFromSlotA\n1\n7", "KickFromSlotA\n9\n3",
             "KickFromSlot\n1\n40", "KickFromSlot\n-1\n3"});
    EXPECT_TRUE(views.notifier.sent.empty());

    Receive({"KickFromSlotA\n1\n3"});
    Receive({EnterSlot("2", "Ace", 3, 1, 1), "KickFromSlot\n3\n1"});
    EXPECT_EQ(
        views.notifier.sent,
        (Sents{{Notice::KickedFromSlot, "Kicked from slot 1",
                "The host of slot 1 sent you out of your seat."},
               {Notice::KickedFromSlot, "Out of slot 3", "The lobby freed your seat in slot 3."}}));
    EXPECT_FALSE(client.lobby().seats().At(3, 1).Occupied());
}

}  // namespace
}  // namespace hangarnet::testing
