#pragma once
// A started main window on recording ports, in a fresh temporary folder.

#include <QApplication>
#include <QTest>

#include <memory>

#include "tests/lobby/fakes.h"
#include "qt/main_window.h"

namespace hangarnet::testing {

// The window and its recording ports, without the test framework's fixture.
struct RecordedWindow {
    explicit RecordedWindow(const std::filesystem::path& folder,
                            const std::filesystem::path& skin = HANGARNET_SKIN_DIR,
                            const std::filesystem::path& working = {},
                            FileLocator* locator = nullptr)
        : form(
              MachinePorts{socket, sounds, timers, browser, clock, locator ? *locator : files,
                           simulator, http},
              MainWindowSetup{Environment{folder / "hangarnet", working.empty() ? folder : working},
                              skin, folder / "config"}) {
        socket.on_disconnect = [this] { form.lobby().ClientSocketDisconnect(); };
    }

    Lobby& lobby() { return form.lobby(); }

    // Connect pressed as `nick`, and the connection standing.
    void LogIn(const std::string& nick = "Ace") {
        lobby().EditNickChange(nick);
        lobby().VsButtonConnClick();
        socket.open = true;
        lobby().ClientSocketConnect();
        socket.sent.clear();
    }
    void Receive(std::initializer_list<std::string> messages) {
        std::string bytes;
        for (const auto& m : messages)
            bytes += EncodeFrame(m);
        form.Call([&] { lobby().ClientSocketRead(bytes); });
    }
    static std::string EnterSlot(const std::string& address, const std::string& nick, int slot,
                                 int seat, int state, int icon = 0, int figure = 0) {
        return "EnterSlot\n" + address + "\n" + nick + "\n" + std::to_string(slot) + "\n" +
               std::to_string(seat) + "\n" + std::to_string(state) + "\n1000\n" +
               std::to_string(figure) + "\n0\n" + std::to_string(icon) + "\n";
    }

    FakeSocket socket;
    FakeSounds sounds;
    FakeTimers timers;
    FakeBrowser browser;
    FixedClock clock;
    PlainFiles files;
    FakeSimulatorHost simulator;
    FakeHttp http;
    MainWindow form;
};

class WindowTest : public ::testing::Test {
  protected:
    WindowTest() {
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        window = std::make_unique<RecordedWindow>(folder);
        window->form.Create();
        window->form.move(100, 100);
        window->form.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window->form));
    }
    ~WindowTest() override {
        window.reset();
        std::filesystem::remove_all(folder);
    }

    MainWindow& form() { return window->form; }
    Lobby& lobby() { return window->lobby(); }
    FakeSocket& socket() { return window->socket; }

    std::filesystem::path folder =
        std::filesystem::temp_directory_path() /
        ("hangarnet-ui-" + std::to_string(::getpid()) + "-" +
         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::unique_ptr<RecordedWindow> window;
};

}  // namespace hangarnet::testing
