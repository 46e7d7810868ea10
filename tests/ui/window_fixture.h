/*
 * Builds a real MainWindow on a RecordingMachine's fake ports, so tests can feed it lobby messages
 * and read what it sent. RecordedWindow holds the machine and the window, wires the fake socket to
 * the client's session, and offers LogIn and Receive for driving the session. WindowTest gives
 * each test its own temporary folder, named by process id and test name, and shows the window,
 * waiting until it is exposed. Its destructor destroys the window before deleting the folder.
 */
#pragma once
// A started main window on recording ports, in a fresh temporary folder.

#include <QApplication>
#include <QTest>

#include <memory>

#include "qt/main_window.h"
#include "tests/support/client_fixture.h"

namespace hangarnet::testing {

// The window and its recording ports, without the test framework's fixture.
struct RecordedWindow {
    // The locator falls back to the machine's own files, and the working folder falls back to the
    // test folder. The program's data goes to folder/hangarnet and its configuration to
    // folder/config.
    explicit RecordedWindow(const std::filesystem::path& folder,
                            const std::filesystem::path& skin = HANGARNET_SKIN_DIR,
                            const std::filesystem::path& working = {},
                            FileLocator* locator = nullptr)
        : form(machine.PortsFindingFilesWith(locator ? *locator : machine.files),
               MainWindowSetup{Environment{folder / "hangarnet", working.empty() ? folder : working},
                               skin, folder / "config"}) {
        // This is set after the form is built, because the session only exists inside the form's
        // client. From here on the fake socket reports to that session.
        machine.socket.listener = &client().session();
    }

    LobbyClient& client() { return form.client(); }

    // Connect pressed as `nick`, and the connection standing.
    void LogIn(const std::string& nick = "Ace") {
        client().session().SetNick(nick);
        // Order matters: Connect runs while the socket is still closed, then the socket is marked
        // open before OnConnected. Clearing sent at the end leaves only messages sent after login
        // for the tests to check.
        client().session().Connect();
        machine.socket.open = true;
        client().session().OnConnected();
        machine.socket.sent.clear();
    }
    void Receive(std::initializer_list<std::string> messages) {
        const std::string bytes = Framed(messages);
        // The bytes are handed over inside the form's boundary, the same way the window receives
        // real data.
        form.boundary().Run([&] { client().session().OnBytesReceived(bytes); });
    }
    static std::string EnterSlot(const std::string& address, const std::string& nick, int slot,
                                 int seat, int state, int icon = 0, int figure = 0) {
        return EnterSlotMessage(address, nick, slot, seat, state, icon, figure);
    }

    // machine is declared before form, so it is built first, which the form's initializer needs,
    // and it is destroyed last.
    RecordingMachine machine;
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
        // The window goes first, so nothing still holds files in the folder when the folder is
        // removed.
        window.reset();
        std::filesystem::remove_all(folder);
    }

    MainWindow& form() { return window->form; }
    LobbyClient& client() { return window->client(); }
    FakeSocket& socket() { return window->machine.socket; }

    std::filesystem::path folder =
        std::filesystem::temp_directory_path() /
        ("hangarnet-ui-" + std::to_string(::getpid()) + "-" +
         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::unique_ptr<RecordedWindow> window;
};

}  // namespace hangarnet::testing
