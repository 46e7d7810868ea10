// The main window on the real lobby socket, against a loopback server that misbehaves on
// purpose. After every fault the program must still turn its event loop, handle the next good
// frame, show at most one message box and hold no more memory than it did.

#include <gtest/gtest.h>
#include <zlib.h>

#include <QApplication>
#include <QMessageBox>
#include <QTest>

#include <filesystem>
#include <fstream>
#include <memory>
#include <random>

#include "core/wire/lobby_frame.h"
#include "platform/qt/qt_lobby_socket.h"
#include "qt/main_window.h"
#include "qt/widgets/skin_button.h"
#include "qt/windows/message_boxes.h"
#include "tests/faults/loopback.h"
#include "tests/support/recording_ports.h"

namespace hangarnet::testing {
namespace {

namespace fs = std::filesystem;

// A pause this long means the GUI thread was stuck, not merely busy on a shared machine.
constexpr qint64 kStuckMs = 2500;
// Memory the program may still hold after a fault: well below what a leaked buffer would take.
constexpr long kMemoryGrowthKiB = 64 * 1024;

std::string Compress(std::string_view bytes) {
    uLongf size = compressBound(static_cast<uLong>(bytes.size()));
    std::string out(size, '\0');
    compress2(reinterpret_cast<Bytef*>(out.data()), &size,
              reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uLong>(bytes.size()), 9);
    out.resize(size);
    return out;
}

std::string ChatFrame(const std::string& line) {
    return EncodeFrame("Chat\n" + line + "\n255\n");
}

// The message boxes on screen, and their texts for a failure message.
int OpenMessageBoxes(std::string* texts = nullptr) {
    int open = 0;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QMessageBox*>(widget); box && box->isVisible()) {
            ++open;
            if (texts) *texts += box->text().toStdString() + "\n";
        }
    return open;
}

void CloseMessageBoxes() {
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QMessageBox*>(widget); box && box->isVisible()) box->close();
    QTest::qWait(10);
}

class NetworkFaults : public ::testing::Test {
  protected:
    NetworkFaults() {
        fs::remove_all(folder);
        fs::create_directories(folder);
        std::ofstream(folder / "hangarnet.ini")
            << "[System]\r\nHost=127.0.0.1\r\nPort=" << server.port()
            << "\r\nNick=Ace\r\nPass=pw\r\n";
        form = std::make_unique<MainWindow>(
            MachinePorts{socket, sounds, timers, browser, clock, files, simulator, http},
            MainWindowSetup{Environment{folder / "hangarnet", folder}, HANGARNET_SKIN_DIR,
                            folder / "config"});
        socket.SetListener(&form->client().session(), &form->boundary());
        socket.SetConnectTimeout(std::chrono::milliseconds(5000));
        form->Create();
        form->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        resident_before = ResidentKiB();
    }
    ~NetworkFaults() override {
        CloseMessageBoxes();
        socket.SetListener(nullptr, nullptr);
        form.reset();
        fs::remove_all(folder);
    }

    LobbyClient& client() { return form->client(); }
    // The chat shows a line's nick apart from its text, so only the text is looked for.
    bool ChatHas(const std::string& text) const {
        return form->client().chat().Document().Text().find(text) != std::string::npos;
    }

    // Connect pressed; the server takes the connection and reads the login.
    RawConnection LogIn() {
        form->boundary().Run([&] { client().session().Connect(); });
        RawConnection peer = server.Accept();
        EXPECT_TRUE(peer.valid());
        EXPECT_NE(peer.ReadAtLeast(10).find("Login\nAce\npw"), std::string::npos);
        EXPECT_TRUE(WaitUntil([&] { return socket.IsOpen(); }));
        return peer;
    }

    void ExpectDisconnected() {
        EXPECT_TRUE(WaitUntil([&] { return !socket.IsOpen(); }));
        EXPECT_TRUE(WaitUntil([&] { return client().session().Login().connect_enabled; }));
        EXPECT_TRUE(client().session().Login().nick_editable);
    }

    // The checks every fault ends with.
    void ExpectRecovered(RawConnection& peer, const std::string& tag) {
        EXPECT_LT(watch.LongestPauseMs(), kStuckMs) << "the event loop stood still";
        const std::string text = "still here after " + tag;
        peer.Send(ChatFrame("Bob: " + text));
        EXPECT_TRUE(WaitUntil([&] { return ChatHas(text); })) << "the next good frame was lost\n"
                                                              << client().chat().Document().Text();
        QTest::qWait(20);  // an error box would open now
        std::string boxes;
        EXPECT_LE(OpenMessageBoxes(&boxes), 1) << boxes;
        EXPECT_LT(ResidentKiB() - resident_before, kMemoryGrowthKiB);
        EXPECT_GT(watch.ticks(), 0);
    }

    fs::path folder = fs::temp_directory_path() /
                      ("hangarnet-faults-" + std::to_string(::getpid()) + "-" +
                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    RawServer server{8, 4096};
    QtLobbySocket socket;
    FakeSounds sounds;
    FakeTimers timers;
    FakeBrowser browser;
    FixedClock clock;
    PlainFiles files;
    FakeSimulatorHost simulator;
    FakeHttp http;
    std::unique_ptr<MainWindow> form;
    LoopWatch watch;
    long resident_before = 0;
};

TEST_F(NetworkFaults, ResetInTheMiddleOfAFrame) {
    RawConnection peer = LogIn();
    const std::string frame = ChatFrame("Bob: this line is cut");
    peer.Send(frame.substr(0, frame.size() / 2));
    QTest::qWait(50);
    watch.Restart();
    peer.Reset();
    ExpectDisconnected();
    EXPECT_TRUE(ChatHas("Disconnect!"));
    EXPECT_EQ(OpenMessageBoxes(), 0);

    // The half frame must not be read in front of the new connection's bytes.
    RawConnection again = LogIn();
    ExpectRecovered(again, "a reset");
    EXPECT_FALSE(ChatHas("this line is cut"));
}

TEST_F(NetworkFaults, StreamArrivesOneBytePerRead) {
    RawConnection peer = LogIn();
    const std::string inner = ChatFrame("Bob: packed-one") + ChatFrame("Bob: packed-two");
    const std::string stream = ChatFrame("Bob: first-line") +
                               EncodeFrame(Compress(inner), kFlagCompressed) +
                               ChatFrame("Bob: last-line");
    watch.Restart();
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
    EXPECT_NE(text.find("first-line"), std::string::npos);
    EXPECT_EQ(OpenMessageBoxes(), 0);
    ExpectRecovered(peer, "single bytes");
}

TEST_F(NetworkFaults, MegabyteOfGarbageBeforeAGoodFrame) {
    RawConnection peer = LogIn();
    std::mt19937 random(20261212);
    std::string garbage(1u << 20, '\0');
    for (char& byte : garbage)
        byte = static_cast<char>(random() & 0xFF);
    struct Case {
        const char* name;
        std::string bytes;
    };
    std::string without_start = garbage;
    std::replace(without_start.begin(), without_start.end(), static_cast<char>(kFrameStart), 'x');
    // Start bytes in the garbage announce frames that may reach into the good one; zero bytes
    // longer than the longest frame make every such frame end badly before the good one.
    const Case cases[] = {
        {"no start bytes", without_start},
        {"with start bytes", garbage + std::string(kMaxFramePayload + kFrameOverhead, '\0')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        watch.Restart();
        peer.Send(c.bytes);
        ExpectRecovered(peer, c.name);
        CloseMessageBoxes();
    }
}

TEST_F(NetworkFaults, FrameThatNeverCompletesIsDroppedWithItsConnection) {
    const std::string announced = EncodeFrame(std::string(kMaxFramePayload, 'x'));
    ASSERT_EQ(announced.size(), kMaxFramePayload + kFrameOverhead);
    enum class End { ServerCloses, UserDisconnects };
    for (End end : {End::ServerCloses, End::UserDisconnects}) {
        SCOPED_TRACE(end == End::ServerCloses ? "server closes" : "user disconnects");
        RawConnection peer = LogIn();
        watch.Restart();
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
        QTest::mouseClick(form->disconnect_button, Qt::LeftButton);
        ExpectDisconnected();
    }
}

TEST_F(NetworkFaults, CompressedFramesInflatingPastTheCapAreReportedInOneBox) {
    RawConnection peer = LogIn();
    const std::string bomb = EncodeFrame(Compress(std::string(17u << 20, 'A')), kFlagCompressed);
    ASSERT_LT(bomb.size(), kMaxFramePayload);
    watch.Restart();
    for (int i = 0; i < 8; ++i)
        peer.Send(bomb);
    ExpectRecovered(peer, "inflation bombs");
    ASSERT_TRUE(WaitUntil([&] { return form->ErrorBox() != nullptr; }));
    const QString text = form->ErrorBox()->text();
    EXPECT_TRUE(text.contains("exceeds")) << text.toStdString();
    EXPECT_TRUE(text.contains("7 more errors followed.")) << text.toStdString();
    EXPECT_EQ(OpenMessageBoxes(), 1);
    EXPECT_TRUE(socket.IsOpen());
}

TEST_F(NetworkFaults, ServerThatStopsReadingNeverBlocksTheWindow) {
    RawConnection peer = LogIn();
    const std::string text(4000, 'm');
    constexpr int kLines = 2000;  // about 8 MB, far more than the kernel buffers take
    watch.Restart();
    for (int i = 0; i < kLines; ++i) {
        form->boundary().Run([&] {
            client().chat().SetInput(text + std::to_string(i));
            client().chat().Send();
        });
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
            return received.size() > kLines * text.size() &&
                   received.find(last, received.size() - 2 * last.size()) != std::string::npos;
        },
        60000));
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
    const char* slot_texts[] = {"-1", "0", "1", "2", "3", "4", "5", "2147483647"};
    const char* seat_texts[] = {"-1", "0", "1", "15", "31", "32", "1000"};
    std::string stream;
    for (int i = 0; i < 1000; ++i)
        stream += EncodeFrame(std::string("KickFromSlot") + (i % 3 == 0 ? "A" : "") + "\n" +
                              slot_texts[i % 8] + "\n" + seat_texts[(i / 8) % 7]);
    watch.Restart();
    peer.Send(stream);
    ExpectRecovered(peer, "a thousand kicks");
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
