// The lobby socket under a real client, against a plain TCP server on loopback.

#include <gtest/gtest.h>

#include <algorithm>

#include "core/wire/frame_reader.h"
#include "core/wire/lobby_frame.h"
#include "platform/qt/qt_lobby_socket.h"
#include "tests/platform/temp_folder.h"
#include "tests/platform_qt/client_around.h"
#include "tests/support/raw_server.h"

namespace hangarnet::testing {
namespace {

using Strings = std::vector<std::string>;
using namespace std::chrono_literals;

// The messages in a byte stream of frames.
Strings Messages(std::string_view bytes) {
    // Collects each message the reader emits and keeps reading; any reader error fails the test,
    // since these bytes are meant to be well-formed frames.
    struct Collect : FrameSink {
        Strings messages;
        DispatchResult OnMessage(std::string_view m) override {
            messages.emplace_back(m);
            return DispatchResult::Continue;
        }
        void OnError(const ReaderError& e) override { ADD_FAILURE() << e.text; }
    } collect;
    // A fresh reader takes the whole buffer in one Feed, so the result lists every complete frame
    // in order.
    FrameReader().Feed(bytes, collect);
    return collect.messages;
}

// The fields after the nick are the slot and the seat, then fixed values; the tests vary only the
// nick, the slot and the seat.
std::string EnterSlot(const std::string& nick, int slot, int seat) {
    return "EnterSlot\n10.0.0.2\n" + nick + "\n" + std::to_string(slot) + "\n" +
           std::to_string(seat) + "\n1\n1000\n0\n0\n0\n";
}

class LobbySocketTest : public ::testing::Test {
  protected:
    // The socket reports to the client's session and sends errors through the shared event
    // boundary; it is wired before any test calls Connect.
    LobbySocketTest() { socket.SetListener(&client.session(), &around.boundary); }

    // Start-up with the settings pointing at the port; the nick is Ace, the password pw.
    void StartClient(int port) {
        // The settings file in the client's folder supplies the host, port, nick and password that
        // StartUp reads.
        temp.Write("hangarnet.ini", "[System]\r\nHost=127.0.0.1\r\nPort=" + std::to_string(port) +
                                        "\r\nNick=Ace\r\nPass=pw\r\n");
        client.StartUp();
    }

    // Start-up, Connect, and the Login frame read by the server.
    RawConnection LogIn(RawServer& server) {
        StartClient(server.port());
        client.session().Connect();
        RawConnection peer = server.Accept();
        EXPECT_TRUE(peer.valid());
        // The server may accept before the socket reports itself open, so the test also waits for
        // the socket.
        EXPECT_TRUE(WaitUntil([&] { return socket.IsOpen(); }));
        // The first frame must be the login with nick, password and a version field, read in full
        // before the peer is handed back.
        const std::string login = EncodeFrame("Login\nAce\npw\n0.051");
        EXPECT_EQ(Messages(peer.ReadAtLeast(login.size())), Strings{"Login\nAce\npw\n0.051"});
        return peer;
    }

    long Played(const std::string& sound) const {
        return std::count(sounds.played.begin(), sounds.played.end(), sound);
    }

    // ClientAround takes references to socket and timers, so both are declared above it and built
    // first.
    TempFolder temp;
    QtLobbySocket socket;
    FakeTimers timers;
    ClientAround around{socket, timers, temp.path()};
    LobbyClient& client = around.client;
    FakeSounds& sounds = around.machine.sounds;
    FakeDialogs& dialogs = around.views.dialogs;
};

TEST_F(LobbySocketTest, ConnectLogsInAndFramesSplitAcrossReadsReachTheClient) {
    RawServer server;
    RawConnection peer = LogIn(server);
    EXPECT_EQ(sounds.played, Strings{"connect.wav"});
    EXPECT_FALSE(client.session().Login().nick_editable);

    const std::string frames =
        EncodeFrame(EnterSlot("Bob", 1, 2)) + EncodeFrame(EnterSlot("Cy", 1, 3));
    // A cut at byte 7 splits the first frame, and the pause lets the client read the first part
    // alone before the rest arrives.
    peer.Send(frames.substr(0, 7));
    Settle(50);
    peer.Send(frames.substr(7));
    // Both players appear only if the reader joined the pieces; the second frame then fills slot
    // 1, seat 3.
    ASSERT_TRUE(WaitUntil([&] { return client.lobby().roster().RosterCount() == 2; }));
    EXPECT_TRUE(client.lobby().seats().At(1, 3).Occupied());
    EXPECT_TRUE(dialogs.warnings.empty());
}

TEST_F(LobbySocketTest, RefusedPortReportsError10061) {
    int port = 0;
    {
        RawServer gone;
        port = gone.port();
    }
    StartClient(port);
    client.session().Connect();
    ASSERT_TRUE(WaitUntil([&] { return !dialogs.warnings.empty(); }));
    // The refusal appears as a warning carrying 10061, and the login fields return to their
    // editable state.
    EXPECT_EQ(dialogs.warnings, Strings{"Error connection! Error=10061"});
    EXPECT_FALSE(socket.IsOpen());
    EXPECT_TRUE(client.session().Login().connect_enabled);
    EXPECT_TRUE(client.session().Login().nick_editable);
    EXPECT_TRUE(sounds.played.empty());
}

// A server whose accept queue is full drops the connection requests: the attempt hangs.
class HangingServer {
  public:
    // Three connections that are never accepted take up the accept queue; Settle gives them time
    // to land before the test connects.
    HangingServer() : server_(0) {
        for (auto& filler : fillers_)
            filler = StartConnecting(server_.port());
        Settle(100);
    }
    int port() const { return server_.port(); }

  private:
    RawServer server_;
    RawConnection fillers_[3];
};

TEST_F(LobbySocketTest, AnAttemptThatHangsTimesOutAs10060) {
    HangingServer server;
    // A 300 ms connect time-out turns the hang into error 10060.
    socket.SetConnectTimeout(300ms);
    StartClient(server.port());
    client.session().Connect();
    ASSERT_TRUE(WaitUntil([&] { return !dialogs.warnings.empty(); }));
    EXPECT_EQ(dialogs.warnings, Strings{"Error connection! Error=10060"});
    // Settling past another time-out span checks that the failed attempt brings no second warning.
    Settle(300);
    EXPECT_FALSE(socket.IsOpen());
    EXPECT_TRUE(sounds.played.empty());
    EXPECT_EQ(dialogs.warnings.size(), 1u);
}

TEST_F(LobbySocketTest, DisconnectDuringAPendingAttemptGivesItUpQuietly) {
    HangingServer server;
    socket.SetConnectTimeout(300ms);
    StartClient(server.port());
    client.session().Connect();
    Settle(50);
    // Disconnects 50 ms into the attempt, before the 300 ms time-out; the 600 ms wait afterwards
    // shows that the abandoned attempt never reports.
    client.session().Disconnect();
    EXPECT_TRUE(client.session().Login().connect_enabled);
    Settle(600);
    EXPECT_TRUE(dialogs.warnings.empty()) << "no time-out for an attempt given up";
    EXPECT_TRUE(sounds.played.empty());
    EXPECT_FALSE(socket.IsOpen());
}

TEST_F(LobbySocketTest, CloseRunsTheDisconnectInsideTheCallAndSendsWhatWasWritten) {
    RawServer server;
    RawConnection peer = LogIn(server);
    // Written just before the disconnect, so the peer must still receive it: closing sends what
    // was queued.
    socket.Write(EncodeFrame("Chat\nAce\nbye"));
    client.session().Disconnect();
    // Inside the call, before any event is handled:
    EXPECT_FALSE(socket.IsOpen());
    EXPECT_EQ(sounds.played.back(), "disconnect.wav");
    EXPECT_TRUE(client.session().Login().nick_editable);

    EXPECT_EQ(Messages(peer.ReadToEnd()), Strings{"Chat\nAce\nbye"});
    EXPECT_TRUE(peer.closed());
    // After the event loop has run, the disconnect sound is still counted once, so the socket's
    // own close signal added no second disconnect.
    Settle();
    EXPECT_EQ(Played("disconnect.wav"), 1);
    EXPECT_TRUE(dialogs.warnings.empty());
}

TEST_F(LobbySocketTest, RefusedLoginClosesFromInsideTheReadNotification) {
    RawServer server;
    RawConnection peer = LogIn(server);
    // The refusal comes with a second frame in the same send; the client closes within that read,
    // writes nothing more, and posts the refusal text to chat.
    peer.Send(EncodeFrame("BadLogOrPass") + EncodeFrame(EnterSlot("Bob", 1, 2)));
    ASSERT_TRUE(WaitUntil([&] { return !socket.IsOpen(); }));
    EXPECT_TRUE(peer.ReadToEnd().empty());
    EXPECT_TRUE(peer.closed());
    Settle();
    EXPECT_EQ(Played("disconnect.wav"), 1);
    EXPECT_NE(client.chat().Document().Text().find("Bad login or password!"), std::string::npos);
    EXPECT_TRUE(dialogs.warnings.empty());
}

TEST_F(LobbySocketTest, ServerClosingEmptiesTheLobbyAfterItsLastFrames) {
    RawServer server;
    RawConnection peer = LogIn(server);
    peer.Send(EncodeFrame(EnterSlot("Bob", 2, 0)));
    // The close follows the server's last frame, yet the lobby is emptied, so Bob is gone once the
    // socket reports closed.
    peer.Close();
    ASSERT_TRUE(WaitUntil([&] { return !socket.IsOpen(); }));
    EXPECT_EQ(Played("disconnect.wav"), 1);
    EXPECT_EQ(client.lobby().roster().RosterCount(), 0);
    EXPECT_TRUE(client.session().Login().nick_editable);
    EXPECT_TRUE(dialogs.warnings.empty());
}

// Qt reads a reset like an orderly close, so the lobby gets its usual disconnect handling; the
// half frame is not glued to the next connection's stream.
TEST_F(LobbySocketTest, ServerResetMidFrameEndsTheConnectionCleanly) {
    RawServer server;
    RawConnection peer = LogIn(server);
    const std::string frame = EncodeFrame(EnterSlot("Bob", 1, 2));
    // Half a frame, then a reset: the reader must drop the partial bytes so the next connection
    // starts on a frame boundary, which the Cy check below shows.
    peer.Send(frame.substr(0, frame.size() / 2));
    Settle(50);
    peer.Reset();
    ASSERT_TRUE(WaitUntil([&] { return !socket.IsOpen(); }));
    EXPECT_EQ(Played("disconnect.wav"), 1);
    EXPECT_EQ(client.lobby().roster().RosterCount(), 0);

    // Connects again with the same settings; only Cy may appear, and the half frame must bring no
    // warning or error dialog.
    client.session().Connect();
    RawConnection again = server.Accept();
    ASSERT_TRUE(WaitUntil([&] { return socket.IsOpen(); }));
    again.Send(EncodeFrame(EnterSlot("Cy", 1, 4)));
    ASSERT_TRUE(WaitUntil([&] { return client.lobby().roster().RosterCount() == 1; }));
    EXPECT_EQ(client.lobby().roster().Entry(0)->Nick, "Cy");
    EXPECT_TRUE(dialogs.warnings.empty());
    EXPECT_EQ(dialogs.errors, Strings{});
}

TEST_F(LobbySocketTest, WritesNeverBlockAndNothingIsLostWhileTheServerDoesNotRead) {
    RawServer server(8, 4096);
    RawConnection peer = LogIn(server);
    std::string expected;
    // 200 frames of about 32 KiB each, over 6 MiB in all, far more than the peer takes in; Write
    // must queue them and not wait.
    for (int i = 0; i < 200; ++i) {
        const std::string frame =
            EncodeFrame("Chat\nAce\n" + std::to_string(i) + std::string(32 * 1024, 'a' + i % 26));
        expected += frame;
        socket.Write(frame);  // would hang the test if it waited for the server
    }
    Settle(100);
    EXPECT_TRUE(socket.IsOpen());
    const std::string received = peer.ReadAtLeast(expected.size());
    EXPECT_EQ(received.size(), expected.size());
    EXPECT_TRUE(received == expected) << "bytes lost or reordered";
}

// What the socket reports to a listener that pauses and resumes reading by hand.
class ReadRecorder : public SocketListener {
  public:
    std::string bytes;
    // The biggest single delivery, checked against the 64 KiB bound on one read.
    std::size_t largest_read = 0;
    std::vector<std::string> events;  // "bytes" (once per run of reads), "disconnected"
    void OnConnected() override {}
    void OnBytesReceived(std::string_view received) override {
        bytes += received;
        largest_read = std::max(largest_read, received.size());
        // Consecutive deliveries fold into one "bytes" entry, so events shows data against
        // disconnect in order without counting reads.
        if (events.empty() || events.back() != "bytes") events.push_back("bytes");
    }
    void OnDisconnected() override { events.push_back("disconnected"); }
    void OnSocketError(int code) override { events.push_back("error " + std::to_string(code)); }
};

class PausedReading : public ::testing::Test {
  protected:
    // Opens the socket straight against the server with no client, so only the recorder sees its
    // events.
    PausedReading() {
        socket.SetListener(&recorder, &boundary);
        socket.Open("127.0.0.1", server.port());
        peer = server.Accept();
        EXPECT_TRUE(WaitUntil([&] { return socket.IsOpen(); }));
    }

    FakeDialogs dialogs;
    EventBoundary boundary{dialogs};
    ReadRecorder recorder;
    QtLobbySocket socket;
    RawServer server;
    RawConnection peer;
};

// A paused socket holds little and the sender waits: TCP itself bounds what piles up here.
TEST_F(PausedReading, HoldsTheSenderBackAndDeliversEverythingInOrderOnceResumed) {
    // 12 MiB where byte i is i*7 mod 251 (i = 40 gives 280 mod 251 = 29); with a period of 251, a
    // dropped or repeated block of power-of-two size changes the bytes.
    std::string stream(12u << 20, '\0');
    for (std::size_t i = 0; i < stream.size(); ++i)
        stream[i] = static_cast<char>(i * 7 % 251);
    socket.PauseReading();
    // Offer returns how many bytes the connection took; a second offer after 300 ms shows how far
    // the sender got while reading was paused.
    std::size_t taken = peer.Offer(stream);
    Settle(300);
    taken += peer.Offer(std::string_view(stream).substr(taken));
    EXPECT_TRUE(recorder.bytes.empty());
    EXPECT_LT(taken, stream.size()) << "the sender was never held back";

    socket.ResumeReading();
    // ResumeReading must not call the listener itself; data arrives only on later turns of the
    // event loop.
    EXPECT_TRUE(recorder.bytes.empty()) << "delivered from inside the listener's call";
    ASSERT_TRUE(WaitUntil(
        [&] {
            // Keeps feeding the rest from inside the wait, since the peer takes only part of the
            // stream at a time.
            taken += peer.Offer(std::string_view(stream).substr(taken));
            return recorder.bytes.size() == stream.size();
        },
        60000));
    EXPECT_TRUE(recorder.bytes == stream) << "bytes lost or reordered";
    // Each delivery stays at or below 64 KiB, so resuming does not hand over the whole backlog at
    // once.
    EXPECT_LE(recorder.largest_read, 64u * 1024);
}

TEST_F(PausedReading, TheLastBytesComeBeforeTheCloseEvenWhilePaused) {
    // Even while paused, the 10000 bytes sent before the close must reach the listener, and ahead
    // of the disconnected event.
    socket.PauseReading();
    peer.Send(std::string(10000, 'x'));
    peer.Close();
    ASSERT_TRUE(WaitUntil([&] { return !socket.IsOpen(); }));
    EXPECT_EQ(recorder.bytes, std::string(10000, 'x'));
    EXPECT_EQ(recorder.events, (Strings{"bytes", "disconnected"}));
}

TEST(WindowsSocketsError, KnownErrorsGetTheNumbersUsersKnow) {
    using E = QAbstractSocket::SocketError;
    const std::pair<E, int> cases[] = {
        {E::ConnectionRefusedError, 10061}, {E::SocketTimeoutError, 10060},
        {E::NetworkError, 10065},           {E::HostNotFoundError, 11001},
        {E::RemoteHostClosedError, 10054},
    };
    for (const auto& [error, code] : cases)
        EXPECT_EQ(QtLobbySocket::WindowsSocketsError(error), code) << error;
}

}  // namespace
}  // namespace hangarnet::testing
