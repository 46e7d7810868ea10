// The session reads what arrives a slice per turn of the event loop: a large read is handled over
// several turns, in arrival order, while the socket holds further bytes back; a close of the
// server's is handled after the messages it sent, one of our own at once.

#include <chrono>

#include "tests/support/client_fixture.h"

namespace hangarnet::testing {
namespace {

using namespace std::chrono_literals;

class PacedReadingTest : public ClientTest {
  protected:
    PacedReadingTest() {
        // Every look at the clock takes a millisecond: a slice ends after about 15 messages.
        machine.clock.on_steady_read = [this] { machine.clock.steady += 1ms; };
        LogIn();
    }

    static std::string Lines(int from, int to) {
        std::string bytes;
        for (int i = from; i < to; ++i)
            bytes += EncodeFrame("Chat\nBob:line " + std::to_string(i) + "\n255\n");
        return bytes;
    }

    // The read-on timer fires, as the event loop does once it is enabled; the turns it took.
    int RunTurns() {
        int turns = 0;
        while (timers.read_on && turns < 1000) {
            timers.read_on = false;  // a one-shot timer
            client.OnTimer(TimerId::ReadOn);
            ++turns;
        }
        return turns;
    }

    // Lines shown, oldest first.
    std::vector<int> LinesShown() {
        std::vector<int> shown;
        const std::string text = client.chat().Document().Text();
        for (std::size_t at = text.find("line "); at != std::string::npos;
             at = text.find("line ", at + 5))
            shown.insert(shown.begin(), std::stoi(text.substr(at + 5)));
        return shown;
    }

    static std::vector<int> Numbers(int from, int to) {
        std::vector<int> numbers;
        for (int i = from; i < to; ++i)
            numbers.push_back(i);
        return numbers;
    }

    bool ChatHas(const std::string& text) {
        return client.chat().Document().Text().find(text) != std::string::npos;
    }
};

TEST_F(PacedReadingTest, ALargeReadIsHandledOverSeveralTurnsInArrivalOrder) {
    const int repaints_before = views.lobby.user_list_repaints;
    client.session().OnBytesReceived(Lines(0, 100));
    const std::size_t first_slice = LinesShown().size();
    EXPECT_GT(first_slice, 0u);
    EXPECT_LT(first_slice, 100u);
    EXPECT_TRUE(socket.reading_paused);
    EXPECT_TRUE(timers.read_on);

    // Bytes that arrive meanwhile wait behind the backlog.
    client.session().OnBytesReceived(Lines(100, 101));
    EXPECT_EQ(LinesShown().size(), first_slice);

    EXPECT_GT(RunTurns(), 3);
    EXPECT_EQ(LinesShown(), Numbers(0, 101));
    EXPECT_FALSE(socket.reading_paused);
    EXPECT_FALSE(timers.read_on);
    // The user list is repainted once per slice, not once per message.
    EXPECT_LT(views.lobby.user_list_repaints - repaints_before, 20);
}

TEST_F(PacedReadingTest, TheServersCloseIsHandledAfterWhatItSentLast) {
    client.session().OnBytesReceived(Lines(0, 100));
    socket.open = false;
    client.session().OnDisconnected();
    EXPECT_FALSE(ChatHas("Disconnect!"));
    EXPECT_FALSE(client.session().Login().connect_enabled);

    RunTurns();
    EXPECT_EQ(LinesShown(), Numbers(0, 100));
    const std::string text = client.chat().Document().Text();
    EXPECT_LT(text.find("Disconnect!"), text.find("line 99")) << "newest first";
    EXPECT_TRUE(client.session().Login().connect_enabled);
    EXPECT_TRUE(client.session().Login().nick_editable);
    EXPECT_EQ(sounds.played.back(), "disconnect.wav");
}

TEST_F(PacedReadingTest, TheUsersDisconnectDropsWhatWaits) {
    client.session().OnBytesReceived(Lines(0, 100));
    const std::size_t shown = LinesShown().size();
    client.session().Disconnect();
    EXPECT_TRUE(ChatHas("Disconnect!"));
    EXPECT_EQ(RunTurns(), 0);
    EXPECT_EQ(LinesShown().size(), shown);
    EXPECT_FALSE(socket.reading_paused);
    EXPECT_TRUE(client.session().Login().connect_enabled);
}

TEST_F(PacedReadingTest, AUserWhoConnectsAgainWhileTheServersCloseWaitsStartsAfresh) {
    client.session().OnBytesReceived(Lines(0, 100));
    socket.open = false;
    client.session().OnDisconnected();
    client.session().SubmitLogin();  // Enter in the password box
    EXPECT_EQ(RunTurns(), 0);
    EXPECT_EQ(socket.opened.size(), 2u);
    EXPECT_TRUE(LinesShown().empty()) << "the old connection's lines went with the new chat";
    EXPECT_FALSE(socket.reading_paused);
}

}  // namespace
}  // namespace hangarnet::testing
