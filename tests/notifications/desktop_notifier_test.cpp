// The desktop notifier against a real notification daemon (dunst) on a private session bus,
// and without a bus or without a daemon on it.

#include "platform/qt/desktop_notifier.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTemporaryDir>

#include "tests/notifications/private_session.h"
#include "tests/support/event_loop.h"

namespace hangarnet {
namespace {

using testing::PrivateSession;
using testing::Received;
using Kind = DesktopNotifier::Kind;

// Collects the warnings Qt reports while a test runs: "nothing happens" includes no noise.
class WarningLog {
  public:
    WarningLog() {
        warnings().clear();
        previous_ = qInstallMessageHandler(
            [](QtMsgType type, const QMessageLogContext&, const QString& message) {
                if (type != QtDebugMsg && type != QtInfoMsg) warnings() << message;
            });
    }
    ~WarningLog() { qInstallMessageHandler(previous_); }
    static QStringList& warnings() {
        static QStringList list;
        return list;
    }

  private:
    QtMessageHandler previous_;
};

class WithDaemon : public ::testing::Test {
  protected:
    void SetUp() override {
        if (const QString missing = PrivateSession::Missing(true); !missing.isEmpty())
            GTEST_SKIP() << missing.toStdString();
        ASSERT_TRUE(session_.StartBus()) << session_.Error().toStdString();
        ASSERT_TRUE(session_.StartDaemon(HANGARNET_ICON_DIR)) << session_.Error().toStdString();
        notifier_ = std::make_unique<DesktopNotifier>(session_.Bus());
    }

    PrivateSession session_;
    std::unique_ptr<DesktopNotifier> notifier_;
};

TEST_F(WithDaemon, PagerMessageArrivesAsPlainTextFromTheProgram) {
    notifier_->Notify(Kind::PagerMessage, "Pager: <Falcon>",
                      "Meet at <b>20:00</b> & bring <a href=\"http://x\">maps</a>\nsecond line");

    const std::vector<Received> got = session_.WaitForReceived(1);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].app_name, "Hangarnet");
    EXPECT_EQ(got[0].summary, "Pager: <Falcon>");  // summaries are never markup
    // dunst reads bodies as markup, so the lobby's text must arrive with nothing to interpret.
    EXPECT_EQ(
        got[0].body,
        "Meet at &lt;b&gt;20:00&lt;/b&gt; &amp; bring &lt;a href=\"http://x\"&gt;maps&lt;/a&gt;"
        "\nsecond line");
    EXPECT_EQ(got[0].urgency, "NORMAL");
    EXPECT_EQ(got[0].desktop_entry, "hangarnet");
    EXPECT_EQ(got[0].icon_path, QString(HANGARNET_ICON_DIR) + "/hangarnet.png");
}

TEST_F(WithDaemon, OneNotificationPerKindRepeatsReplaceItEvenBeforeItsIdIsKnown) {
    // Three quick repeats: the first has no id yet when the others are asked for.
    notifier_->Notify(Kind::PagerMessage, "Pager: Falcon", "one");
    notifier_->Notify(Kind::PagerMessage, "Pager: Falcon", "two");
    notifier_->Notify(Kind::PagerMessage, "Pager: Falcon", "three");
    notifier_->Notify(Kind::GameStarting, "Game starting", "Slot 2 takes off");

    std::vector<Received> got = session_.WaitForReceived(3);
    ASSERT_EQ(got.size(), 3u);
    std::vector<Received> pager, game;
    for (const Received& r : got)
        (r.summary == "Game starting" ? game : pager).push_back(r);
    ASSERT_EQ(pager.size(), 2u);
    EXPECT_EQ(pager[0].body, "one");
    EXPECT_EQ(pager[1].body, "three");  // "two" was overtaken while waiting
    EXPECT_EQ(pager[1].id, pager[0].id);
    ASSERT_EQ(game.size(), 1u);
    EXPECT_NE(game[0].id, pager[0].id);
    EXPECT_EQ(game[0].urgency, "CRITICAL");  // the countdown does not wait
    testing::Settle();
    EXPECT_EQ(session_.Displayed(), 2u);
}

TEST_F(WithDaemon, ClickingANotificationActivatesItsKindInItsProgramOnly) {
    // A second program on the bus shows its notification and gets its click; ours stays quiet.
    DesktopNotifier other(QDBusConnection::connectToBus(session_.Address(), "other-program"));
    QSignalSpy ours(notifier_.get(), &DesktopNotifier::Activated);
    QSignalSpy theirs(&other, &DesktopNotifier::Activated);
    other.Notify(Kind::PagerMessage, "Pager", "for the other program");
    ASSERT_EQ(session_.WaitForReceived(1).size(), 1u);
    ASSERT_TRUE(session_.InvokeDefaultAction());
    ASSERT_TRUE(testing::WaitUntil([&] { return theirs.count() == 1; }));
    other.Withdraw(Kind::PagerMessage);
    ASSERT_TRUE(testing::WaitUntil([&] { return session_.Displayed() == 0; }));
    EXPECT_EQ(ours.count(), 0);

    notifier_->Notify(Kind::KickedFromSlot, "Kicked", "You were kicked from slot 3");
    ASSERT_EQ(session_.WaitForReceived(2).size(), 2u);
    ASSERT_TRUE(testing::WaitUntil([&] { return session_.Displayed() == 1; }));
    ASSERT_TRUE(session_.InvokeDefaultAction());
    ASSERT_TRUE(testing::WaitUntil([&] { return ours.count() == 1; }));
    EXPECT_EQ(ours.at(0).at(0).value<Kind>(), Kind::KickedFromSlot);
    EXPECT_EQ(theirs.count(), 1);
}

TEST_F(WithDaemon, WithdrawTakesTheNotificationOffTheScreen) {
    notifier_->Notify(Kind::GameStarting, "Game starting", "Slot 1");
    ASSERT_EQ(session_.WaitForReceived(1).size(), 1u);
    ASSERT_TRUE(testing::WaitUntil([&] { return session_.Displayed() == 1; }));

    notifier_->Withdraw(Kind::GameStarting);
    EXPECT_TRUE(testing::WaitUntil([&] { return session_.Displayed() == 0; }));

    // Withdrawn before the service has even answered with its id.
    notifier_->Notify(Kind::PagerMessage, "Pager: Falcon", "gone at once");
    notifier_->Withdraw(Kind::PagerMessage);
    ASSERT_EQ(session_.WaitForReceived(2).size(), 2u);
    EXPECT_TRUE(testing::WaitUntil([&] { return session_.Displayed() == 0; }));
}

TEST(WithoutBus, NotifyDoesNothingAndSaysNothing) {
    WarningLog log;
    DesktopNotifier notifier(QDBusConnection::connectToBus(
        QString("unix:path=%1/no-bus").arg(QDir::tempPath()), "no-bus"));
    QSignalSpy activated(&notifier, &DesktopNotifier::Activated);
    EXPECT_FALSE(notifier.HasBus());
    notifier.Notify(Kind::PagerMessage, "Pager: Falcon", "hello");
    notifier.Withdraw(Kind::PagerMessage);
    testing::Settle();
    EXPECT_EQ(activated.count(), 0);
    EXPECT_EQ(WarningLog::warnings(), QStringList());
}

TEST(WithoutBus, SessionBusIsNotLaunchedWhenNoneIsKnown) {
    // Outside a desktop session: no address and no bus socket in the runtime folder.
    QTemporaryDir runtime;
    qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    qputenv("XDG_RUNTIME_DIR", runtime.path().toUtf8());
    WarningLog log;
    DesktopNotifier notifier;
    EXPECT_FALSE(notifier.HasBus());
    notifier.Notify(Kind::GameStarting, "Game starting", "Slot 1");
    EXPECT_EQ(WarningLog::warnings(), QStringList());
}

TEST(WithoutDaemon, NotifyIsDroppedQuietlyAndADaemonThatComesLaterGetsTheNext) {
    if (const QString missing = PrivateSession::Missing(true); !missing.isEmpty())
        GTEST_SKIP() << missing.toStdString();
    PrivateSession session;
    ASSERT_TRUE(session.StartBus()) << session.Error().toStdString();
    WarningLog log;
    DesktopNotifier notifier(session.Bus());
    EXPECT_TRUE(notifier.HasBus());
    // The bus answers "no such service" at once; the notifier must not stay waiting for it.
    notifier.Notify(Kind::PagerMessage, "Pager: Falcon", "nobody shows this");
    notifier.Notify(Kind::PagerMessage, "Pager: Falcon", "nor this");
    testing::Settle(500);
    EXPECT_EQ(WarningLog::warnings(), QStringList());

    ASSERT_TRUE(session.StartDaemon(HANGARNET_ICON_DIR)) << session.Error().toStdString();
    notifier.Notify(Kind::PagerMessage, "Pager: Falcon", "now it shows");
    const std::vector<Received> got = session.WaitForReceived(1);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].body, "now it shows");
}

TEST(BodyFor, EscapesOnlyForServicesThatReadMarkup) {
    EXPECT_EQ(DesktopNotifier::BodyFor("a<b>&c\"d'", true), "a&lt;b&gt;&amp;c\"d'");
    EXPECT_EQ(DesktopNotifier::BodyFor("a<b>&c", false), "a<b>&c");
}

}  // namespace
}  // namespace hangarnet
