#pragma once
// The main window on the real lobby socket and the real timers, logged into a loopback server
// the test drives by hand, with a watch on the event loop and the message boxes.

#include <gtest/gtest.h>
#include <zlib.h>

#include <QApplication>
#include <QMessageBox>
#include <QTest>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>

#include "core/wire/lobby_frame.h"
#include "platform/qt/qt_lobby_socket.h"
#include "platform/qt/qt_timers.h"
#include "platform/qt/system_clock.h"
#include "qt/main_window.h"
#include "tests/faults/loopback.h"
#include "tests/support/recording_ports.h"

namespace hangarnet::testing {

namespace fs = std::filesystem;

// The highest resident memory of this process since the last reset, in KiB; -1 when unknown.
inline long PeakResidentKiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
    return -1;
}

inline void ResetPeakResident() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

// A pause this long means the GUI thread was stuck, not merely busy on a shared machine.
inline constexpr qint64 kStuckMs = 2500;
// Memory the program may still hold after a fault: well below what a leaked buffer would take.
inline constexpr long kMemoryGrowthKiB = 64 * 1024;

inline std::string Compress(std::string_view bytes) {
    uLongf size = compressBound(static_cast<uLong>(bytes.size()));
    std::string out(size, '\0');
    compress2(reinterpret_cast<Bytef*>(out.data()), &size,
              reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uLong>(bytes.size()), 9);
    out.resize(size);
    return out;
}

inline std::string ChatFrame(const std::string& line) {
    return EncodeFrame("Chat\n" + line + "\n255\n");
}

// The message boxes on screen, and their texts for a failure message.
inline int OpenMessageBoxes(std::string* texts = nullptr) {
    int open = 0;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QMessageBox*>(widget); box && box->isVisible()) {
            ++open;
            if (texts) *texts += box->text().toStdString() + "\n";
        }
    return open;
}

inline void CloseMessageBoxes() {
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QMessageBox*>(widget); box && box->isVisible()) box->close();
    QTest::qWait(10);
}

// Counts the message boxes that open while it lives, closed ones included.
class BoxCounter : public QObject {
  public:
    BoxCounter() { qApp->installEventFilter(this); }
    ~BoxCounter() override { qApp->removeEventFilter(this); }
    int opened() const { return opened_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && qobject_cast<QMessageBox*>(watched)) ++opened_;
        return false;
    }

  private:
    int opened_ = 0;
};

class LobbyWindow : public ::testing::Test {
  protected:
    LobbyWindow() {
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
        timers.SetListener(&form->client(), &form->boundary());
        socket.SetConnectTimeout(std::chrono::milliseconds(5000));
        form->Create();
        form->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        resident_before = ResidentKiB();
    }
    ~LobbyWindow() override {
        CloseMessageBoxes();
        socket.SetListener(nullptr, nullptr);
        timers.SetListener(nullptr, nullptr);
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
    QtTimers timers;
    FakeBrowser browser;
    SystemClock clock;
    PlainFiles files;
    FakeSimulatorHost simulator;
    FakeHttp http;
    std::unique_ptr<MainWindow> form;
    LoopWatch watch;
    long resident_before = 0;
};

}  // namespace hangarnet::testing
