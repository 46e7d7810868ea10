// The main window's notices against a real notification daemon (dunst on a private session
// bus): shown only while the player looks elsewhere, in the lobby's code page turned readable,
// cut to a glance; a click brings the window back (and the pager for a pager message), and
// coming back takes them off the screen.

#include "qt/desktop_notices.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QSignalSpy>
#include <QWidget>

#include "platform/qt/code_page_text.h"
#include "tests/notifications/private_session.h"
#include "tests/support/event_loop.h"

namespace hangarnet {
namespace {

using testing::PrivateSession;
using testing::Received;

class DesktopNoticesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (const QString missing = PrivateSession::Missing(true); !missing.isEmpty())
            GTEST_SKIP() << missing.toStdString();
        ASSERT_TRUE(session_.StartBus()) << session_.Error().toStdString();
        ASSERT_TRUE(session_.StartDaemon(HANGARNET_ICON_DIR)) << session_.Error().toStdString();
        notices_ = std::make_unique<DesktopNotices>(
            window_, text_, std::make_unique<DesktopNotifier>(session_.Bus()));
        window_.resize(200, 100);
    }

    void ShowActive() {
        window_.showNormal();
        window_.activateWindow();
        ASSERT_TRUE(testing::WaitUntil([&] { return QApplication::activeWindow() == &window_; }));
    }
    // The player minimises the window and works in another: the offscreen platform has no
    // window manager that would take the activation away by itself.
    void Minimise() {
        ShowActive();
        window_.showMinimized();
        ASSERT_TRUE(testing::WaitUntil([&] { return window_.isMinimized(); }));
        elsewhere_.show();
        elsewhere_.activateWindow();
        ASSERT_TRUE(
            testing::WaitUntil([&] { return QApplication::activeWindow() == &elsewhere_; }));
    }

    PrivateSession session_;
    QWidget window_, elsewhere_;
    CodePageText text_{1251};
    std::unique_ptr<DesktopNotices> notices_;
};

TEST_F(DesktopNoticesTest, NothingWhileThePlayerLooksAtTheProgram) {
    ShowActive();
    notices_->Notify(Notice::PagerMessage, "Pager message from Bob", "Bob: hello");
    testing::Settle(500);
    EXPECT_TRUE(session_.ReceivedSoFar().empty());
}

TEST_F(DesktopNoticesTest, WindowInTheBackgroundGetsTheNotice) {
    ShowActive();
    QApplication::setActiveWindow(nullptr);  // another program is in front
    notices_->Notify(Notice::GameStarting, "Game starting: Evening", "In 20 seconds.");
    const std::vector<Received> got = session_.WaitForReceived(1);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].summary, "Game starting: Evening");
}

TEST_F(DesktopNoticesTest, MinimisedPagerMessageIsShownReadableAndCut) {
    Minimise();
    // cp1251 "Privet" and a body far longer than a glance.
    const std::string body = "Bob: \xCF\xF0\xE8\xE2\xE5\xF2 " + std::string(1000, 'x');
    notices_->Notify(Notice::PagerMessage, "Pager message from \xC8\xE2\xE0\xED", body);

    const std::vector<Received> got = session_.WaitForReceived(1);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].summary, QString::fromUtf8("Pager message from Иван"));
    EXPECT_TRUE(got[0].body.startsWith(QString::fromUtf8("Bob: Привет xxx")))
        << got[0].body.left(40).toStdString();
    EXPECT_EQ(got[0].body.size(), DesktopNotices::kBodyLimit);
    EXPECT_TRUE(got[0].body.endsWith(QChar(0x2026)));
}

TEST_F(DesktopNoticesTest, ClickOnAPagerNoticeBringsTheWindowAndThePagerBack) {
    QSignalSpy pager(notices_.get(), &DesktopNotices::pagerWanted);
    Minimise();
    notices_->Notify(Notice::KickedFromSlot, "Kicked from slot 1", "The host sent you out.");
    ASSERT_EQ(session_.WaitForReceived(1).size(), 1u);
    ASSERT_TRUE(testing::WaitUntil([&] { return session_.Displayed() == 1; }));
    ASSERT_TRUE(session_.InvokeDefaultAction());
    ASSERT_TRUE(testing::WaitUntil([&] { return !window_.isMinimized(); }));
    EXPECT_EQ(pager.count(), 0) << "a kick is no pager message";

    Minimise();
    notices_->Notify(Notice::PagerMessage, "Pager message from Bob", "Bob: hello");
    ASSERT_EQ(session_.WaitForReceived(2).size(), 2u);
    ASSERT_TRUE(testing::WaitUntil([&] { return session_.Displayed() == 1; }));
    ASSERT_TRUE(session_.InvokeDefaultAction());
    ASSERT_TRUE(testing::WaitUntil([&] { return pager.count() == 1; }));
    EXPECT_FALSE(window_.isMinimized());
}

TEST_F(DesktopNoticesTest, ComingBackTakesTheNoticesOffTheScreen) {
    Minimise();
    notices_->Notify(Notice::GameStarting, "Game starting: Evening", "In 20 seconds.");
    notices_->Notify(Notice::PagerMessage, "Pager message from Bob", "Bob: hello");
    ASSERT_EQ(session_.WaitForReceived(2).size(), 2u);
    ASSERT_TRUE(testing::WaitUntil([&] { return session_.Displayed() == 2; }));

    ShowActive();
    EXPECT_TRUE(testing::WaitUntil([&] { return session_.Displayed() == 0; }));
}

}  // namespace
}  // namespace hangarnet
