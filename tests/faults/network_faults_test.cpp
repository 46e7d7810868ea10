// The main window on the real lobby socket, against a loopback server that misbehaves on
// purpose. After every fault the program must still turn its event loop, handle the next good
// frame, show at most one message box and hold no more memory than it did.

#include <gtest/gtest.h>

#include <QTest>

#include <random>

#include "qt/widgets/skin_button.h"
#include "qt/windows/message_boxes.h"
#include "tests/faults/lobby_window.h"

namespace hangarnet::testing {
namespace {

// Each test gets a fresh LobbyWindow: its own window, loopback server, program folder and
// LoopWatch.
class NetworkFaults : public LobbyWindow {};

TEST_F(NetworkFaults, ResetInTheMiddleOfAFrame) {
    RawConnection peer = LogIn();
    const std::string frame = ChatFrame("Bob: this line is cut");
    // Only the first half of a chat frame is sent, so the client holds an unfinished frame when
    // the connection breaks.
    peer.Send(frame.substr(0, frame.size() / 2));
    // The 50 ms wait lets the client read the half frame before the reset, so the reset hits a
    // half-filled buffer.
    QTest::qWait(50);
    // The pause is measured from the reset on; ExpectRecovered below checks it.
    watch.Restart();
    peer.Reset();
    ExpectDisconnected();
    // The reset is reported as a chat line and opens no box.
    EXPECT_TRUE(ChatHas("Disconnect!"));
    EXPECT_EQ(OpenMessageBoxes(), 0);

    // The half frame must not be read in front of the new connection's bytes.
    RawConnection again = LogIn();
    ExpectRecovered(again, "a reset");
    // Had the half frame been kept, the new connection's bytes could have completed it and put its
    // text in the chat.
    EXPECT_FALSE(ChatHas("this line is cut"));
}

TEST_F(NetworkFaults, StreamArrivesOneBytePerRead) {
    RawConnection peer = LogIn();
    const std::string inner = ChatFrame("Bob: packed-one") + ChatFrame("Bob: packed-two");
    const std::string stream = ChatFrame("Bob: first-line") +
                               EncodeFrame(Compress(inner), kFlagCompressed) +
                               ChatFrame("Bob: last-line");
    watch.Restart();
    // One byte per send, with a 1 ms turn of the event loop after each, so frame headers and the
    // compressed frame's body arrive split at every offset.
    for (char byte : stream) {
        peer.Send(std::string_view(&byte, 1));
        QTest::qWait(1);
    }
    EXPECT_TRUE(WaitUntil([&] { return ChatHas("last-line"); }));
    const std::string text = client().chat().Document().Text();
    // Newest first.
    EXPECT_LT(text.find("last-line"), text.find("packed-two"));
    EXPECT_LT(text.find("packed-two"), text.find("packed-one"));
    EXPECT_LT(text.find("packed-one"), text.find("first-line"));
    // Without this check a missing first-line (npos, the largest value) would let the comparison
    // above pass.
    EXPECT_NE(text.find("first-line"), std::string::npos);
    EXPECT_EQ(OpenMessageBoxes(), 0);
    ExpectRecovered(peer, "single bytes");
}

TEST_F(NetworkFaults, MegabyteOfGarbageBeforeAGoodFrame) {
    RawConnection peer = LogIn();
    // A fixed seed gives the same megabyte on every run, so a failure can be repeated.
    std::mt19937 random(20261212);
    std::string garbage(1u << 20, '\0');
    for (char& byte : garbage)
        byte = static_cast<char>(random() & 0xFF);
    struct Case {
        const char* name;
        std::string bytes;
    };
    std::string without_start = garbage;
    // Every kFrameStart byte becomes 'x', so the first case holds no byte that could begin a
    // frame.
    std::replace(without_start.begin(), without_start.end(), static_cast<char>(kFrameStart), 'x');
    // Start bytes in the garbage announce frames that may reach into the good one; zero bytes
    // longer than the longest frame make every such frame end badly before the good one.
    const Case cases[] = {
        {"no start bytes", without_start},
        {"with start bytes", garbage + std::string(kMaxFramePayload + kFrameOverhead, '\0')},
    };
    // Both cases share one connection, so the second also shows that the first left the reader
    // ready for new frames.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        watch.Restart();
        peer.Send(c.bytes);
        ExpectRecovered(peer, c.name);
        // A box left by the first case would otherwise count against the second's limit of one.
        CloseMessageBoxes();
    }
}

TEST_F(NetworkFaults, FrameThatNeverCompletesIsDroppedWithItsConnection) {
    const std::string announced = EncodeFrame(std::string(kMaxFramePayload, 'x'));
    // kMaxFramePayload + kFrameOverhead is therefore the size of the largest whole frame, the
    // length the zero tail above also uses.
    ASSERT_EQ(announced.size(), kMaxFramePayload + kFrameOverhead);
    enum class End { ServerCloses, UserDisconnects };
    for (End end : {End::ServerCloses, End::UserDisconnects}) {
        SCOPED_TRACE(end == End::ServerCloses ? "server closes" : "user disconnects");
        RawConnection peer = LogIn();
        watch.Restart();
        // 40000 bytes of that frame leave it incomplete; the rest never comes.
        peer.Send(announced.substr(0, 40000));
        QTest::qWait(200);
        // The frame waits for its remaining bytes; the program goes on meanwhile.
        EXPECT_TRUE(socket.IsOpen());
        EXPECT_LT(watch.LongestPauseMs(), kStuckMs);
        if (end == End::ServerCloses) {
            peer.Close();
        } else {
            QTest::mouseClick(form->disconnect_button, Qt::LeftButton);
        }
        ExpectDisconnected();

        RawConnection again = LogIn();
        ExpectRecovered(again, "an endless frame");
        EXPECT_FALSE(ChatHas("xxxx"));
        // Disconnecting here makes the next pass's LogIn start from a disconnected session.
        QTest::mouseClick(form->disconnect_button, Qt::LeftButton);
        ExpectDisconnected();
    }
}

TEST_F(NetworkFaults, CompressedFramesInflatingPastTheCapAreReportedInOneBox) {
    RawConnection peer = LogIn();
    // 17 MiB of one letter compresses to well under kMaxFramePayload, so the frame passes the size
    // check and only its inflated size can fail.
    const std::string bomb = EncodeFrame(Compress(std::string(17u << 20, 'A')), kFlagCompressed);
    ASSERT_LT(bomb.size(), kMaxFramePayload);
    watch.Restart();
    for (int i = 0; i < 8; ++i)
        peer.Send(bomb);
    ExpectRecovered(peer, "inflation bombs");
    ASSERT_TRUE(WaitUntil([&] { return form->ErrorBox() != nullptr; }));
    const QString text = form->ErrorBox()->text();
    EXPECT_TRUE(text.contains("exceeds")) << text.toStdString();
    // Eight bombs give one box: the first error plus a count of 8 - 1 = 7 more.
    EXPECT_TRUE(text.contains("7 more errors followed.")) << text.toStdString();
    EXPECT_EQ(OpenMessageBoxes(), 1);
    // The connection stays open after the bombs.
    EXPECT_TRUE(socket.IsOpen());
}

TEST_F(NetworkFaults, ServerThatStopsReadingNeverBlocksTheWindow) {
    RawConnection peer = LogIn();
    const std::string text(4000, 'm');
    // The server never reads while the lines are sent, so the client must queue what the socket
    // will not take.
    constexpr int kLines = 2000;  // about 8 MB, far more than the kernel buffers take
    watch.Restart();
    for (int i = 0; i < kLines; ++i) {
        form->boundary().Run([&] {
            client().chat().SetInput(text + std::to_string(i));
            client().chat().Send();
        });
        // Every 100 lines the event loop gets a turn, so the socket and the watch keep running.
        if (i % 100 == 0) QTest::qWait(1);
    }
    QTest::qWait(300);
    EXPECT_TRUE(socket.IsOpen());
    ExpectRecovered(peer, "a stalled server");

    // Once the server reads again, every line arrives, in order.
    const std::string last = "Chat\nAce:" + text + std::to_string(kLines - 1) + "\n";
    std::string received;
    EXPECT_TRUE(WaitUntil(
        [&] {
            peer.ReadAvailable(received);
            // The size test runs first, so received.size() - 2 * last.size() cannot wrap; the
            // search then covers only the tail, where the last line must be.
            return received.size() > kLines * text.size() &&
                   received.find(last, received.size() - 2 * last.size()) != std::string::npos;
        },
        60000));
    // The first line arrived as well.
    EXPECT_NE(received.find("Chat\nAce:" + text + "0\n"), std::string::npos);
}

TEST_F(NetworkFaults, ServerThatNeverSpeaksLeavesTheClientFreeToDisconnect) {
    RawConnection peer = LogIn();
    watch.Restart();
    QTest::qWait(500);
    EXPECT_LT(watch.LongestPauseMs(), kStuckMs);
    EXPECT_TRUE(socket.IsOpen());
    QTest::mouseClick(form->disconnect_button, Qt::LeftButton);
    ExpectDisconnected();
    std::string rest;
    EXPECT_TRUE(WaitUntil([&] { return !peer.ReadAvailable(rest); }));  // the server sees the close
    EXPECT_EQ(OpenMessageBoxes(), 0);

    RawConnection again = LogIn();
    ExpectRecovered(again, "a silent server");
}

TEST_F(NetworkFaults, ThousandKicksForEmptySeatsChangeNothing) {
    RawConnection peer = LogIn();
    // Slots and seats include out-of-range and extreme values; every third frame is a
    // KickFromSlotA. For example, i = 10 gives "KickFromSlot\n1\n0": slot_texts[10 % 8] and
    // seat_texts[10 / 8 % 7].
    const char* slot_texts[] = {"-1", "0", "1", "2", "3", "4", "5", "2147483647"};
    const char* seat_texts[] = {"-1", "0", "1", "15", "31", "32", "1000"};
    std::string stream;
    for (int i = 0; i < 1000; ++i)
        stream += EncodeFrame(std::string("KickFromSlot") + (i % 3 == 0 ? "A" : "") + "\n" +
                              slot_texts[i % 8] + "\n" + seat_texts[(i / 8) % 7]);
    watch.Restart();
    peer.Send(stream);
    ExpectRecovered(peer, "a thousand kicks");
    // Nobody ever took a seat, so every seat in slots 1 to 4 must still be empty after the kicks.
    for (int slot = 1; slot <= 4; ++slot)
        for (int seat = 0; seat < 32; ++seat)
            EXPECT_TRUE(client().lobby().seats().At(slot, seat).Nick.empty())
                << slot << "/" << seat;
    EXPECT_EQ(client().lobby().roster().RosterCount(), 0);
    EXPECT_EQ(OpenMessageBoxes(), 0);
    EXPECT_TRUE(socket.IsOpen());
}

}  // namespace
}  // namespace hangarnet::testing
