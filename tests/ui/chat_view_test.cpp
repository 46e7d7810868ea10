// The chat view: newest piece on top, a linked picture opens the browser through its port, and
// a reader scrolled into the history keeps the lines in view while new ones arrive, also before
// the scroll bar catches up at the end of the turn.

#include <QCoreApplication>
#include <QScrollBar>

#include "qt/widgets/chat_view.h"
#include "qt/widgets/coalesced_call.h"
#include "tests/support/event_loop.h"
#include "tests/ui/window_fixture.h"

namespace hangarnet::testing {
namespace {

TEST_F(WindowTest, ChatShowsTheNewestPieceOnTop) {
    ChatDocument& chat = client().chat().Document();
    chat.AppendToChatColor("Bob: first", 255);
    chat.AppendToChatColor("Bob: second", 65280);
    chat.AppendToChatColor("Bob: third", 65535);
    ChatView* view = form().chat_view;
    ASSERT_EQ(view->PieceCount(), 3u);
    const ChatPiece* top = view->PieceAt(QPoint(50, 22));
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top, &chat.Piece(0));
    chat.ClearChat();
    EXPECT_EQ(view->PieceCount(), 0u);
    EXPECT_EQ(view->PieceAt(QPoint(50, 22)), nullptr);
}

TEST_F(WindowTest, ClickOnALinkedPictureOpensTheBrowser) {
    ChatDocument& chat = client().chat().Document();
    chat.AppendToChatColor("Bob: below the picture", 255);
    chat.AppendImage("http://stats.example/zim/index1.php", (folder / "no-such.jpg").string());
    ChatView* view = form().chat_view;
    // A missing picture is a 16 x 16 frame centred at the top of the page.
    const int centre = 10 + (view->viewport()->width() - 20) / 2;
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, QPoint(centre, 19 + 8));
    EXPECT_EQ(window->machine.browser.opened,
              std::vector<std::string>{"http://stats.example/zim/index1.php"});
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, QPoint(5, 19 + 8));
    QTest::mouseClick(view->viewport(), Qt::RightButton, {}, QPoint(centre, 19 + 8));
    EXPECT_EQ(window->machine.browser.opened.size(), 1u);
}

TEST_F(WindowTest, ScrolledReaderKeepsTheLinesInView) {
    ChatDocument& chat = client().chat().Document();
    for (int i = 0; i < 100; ++i)
        chat.AppendToChatColor("Bob: line " + std::to_string(i), 255);
    ChatView* view = form().chat_view;
    QScrollBar* bar = view->verticalScrollBar();
    QCoreApplication::processEvents();  // the scroll range follows once per turn
    ASSERT_GT(bar->maximum(), 0);
    bar->setValue(200);
    const ChatPiece* shown = view->PieceAt(QPoint(50, 100));
    chat.AppendToChatColor("Bob: new", 255);
    EXPECT_EQ(view->PieceAt(QPoint(50, 100)), shown);
    QCoreApplication::processEvents();
    EXPECT_EQ(view->PieceAt(QPoint(50, 100)), shown);
    bar->setValue(0);
    chat.AppendToChatColor("Bob: newer", 255);
    EXPECT_EQ(bar->value(), 0);
    EXPECT_EQ(view->PieceAt(QPoint(50, 22)), &chat.Piece(0));
}

TEST_F(WindowTest, LinesLeavingMemoryLeaveTheViewToo) {
    ChatDocument& chat = client().chat().Document();
    for (std::size_t i = 0; i < kChatLinesKept + kChatLinesFiledTogether; ++i)
        chat.AppendToChatColor("Bob: line " + std::to_string(i), 255);
    ChatView* view = form().chat_view;
    ASSERT_EQ(chat.Size(), kChatLinesKept);
    EXPECT_EQ(view->PieceCount(), kChatLinesKept);
    QCoreApplication::processEvents();
    QScrollBar* bar = view->verticalScrollBar();
    EXPECT_EQ(view->PieceAt(QPoint(50, 22)), &chat.Piece(0));
    bar->setValue(bar->maximum());
    const int bottom = view->viewport()->height() - 16;
    EXPECT_EQ(view->PieceAt(QPoint(50, bottom)), &chat.Piece(chat.Size() - 1));
    // New lines take the places the old ones left; each shows its own text.
    bar->setValue(0);
    chat.AppendToChatColor("Bob: after", 255);
    QCoreApplication::processEvents();
    view->grab();
    EXPECT_EQ(view->PieceAt(QPoint(50, 22))->text, "Bob: after");
}

// What keeps a flood from costing a repaint per read: requests in one turn make one call, and a
// request soon after a call waits for the interval.
TEST(CoalescedCallTest, ManyRequestsInATurnMakeOneCallAndTheNextWaitsForTheInterval) {
    int calls = 0;
    CoalescedCall call(1000, [&] { ++calls; });
    for (int i = 0; i < 100; ++i)
        call.Request();
    EXPECT_EQ(calls, 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(calls, 1);
    call.Request();
    call.Request();
    QCoreApplication::processEvents();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(WaitUntil([&] { return calls == 2; }, 5000));
    QTest::qWait(50);
    EXPECT_EQ(calls, 2);
}

}  // namespace
}  // namespace hangarnet::testing
