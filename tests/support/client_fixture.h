#pragma once
// A lobby client on recording ports in a fresh program folder, and the steps its scenario tests
// take: start up, log in, receive messages.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>
#include <vector>

#include "core/lobby_client.h"
#include "core/wire/lobby_frame.h"
#include "tests/support/recording_ports.h"

namespace hangarnet::testing {

// An EnterSlot message as the server sends it, with the four figures after the state.
inline std::string EnterSlotMessage(const std::string& address, const std::string& nick, int slot,
                                    int seat, int state, int icon = 0, int figure = 0) {
    return "EnterSlot\n" + address + "\n" + nick + "\n" + std::to_string(slot) + "\n" +
           std::to_string(seat) + "\n" + std::to_string(state) + "\n1000\n" +
           std::to_string(figure) + "\n0\n" + std::to_string(icon) + "\n";
}

// The messages framed one after another, as one read delivers them.
inline std::string Framed(std::initializer_list<std::string> messages) {
    std::string bytes;
    for (const auto& m : messages)
        bytes += EncodeFrame(m);
    return bytes;
}

inline std::string FileText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class ClientTest : public ::testing::Test {
  protected:
    ClientTest() {
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        machine.socket.listener = &client.session();
    }
    ~ClientTest() override { std::filesystem::remove_all(folder); }

    void WriteSettings(const std::string& text) { std::ofstream(folder / "hangarnet.ini") << text; }

    // Start-up, Connect, and the connection standing: the client is logged in as `nick`.
    void LogIn(const std::string& nick = "Ace") {
        client.StartUp();
        client.session().SetNick(nick);
        client.session().Connect();
        machine.socket.open = true;
        client.session().OnConnected();
        sent_before = machine.socket.sent.size();
    }
    void Receive(std::initializer_list<std::string> messages) {
        client.session().OnBytesReceived(Framed(messages));
    }
    std::vector<std::string> SentSinceLogin() const {
        return {machine.socket.sent.begin() + static_cast<long>(sent_before),
                machine.socket.sent.end()};
    }
    static std::string EnterSlot(const std::string& address, const std::string& nick, int slot,
                                 int seat, int state, int icon = 0) {
        return EnterSlotMessage(address, nick, slot, seat, state, icon);
    }

    static std::filesystem::path FreshFolder() {
        return std::filesystem::temp_directory_path() /
               ("hangarnet-client-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
    }

    std::filesystem::path folder = FreshFolder();  // before the client, which is given it
    RecordingMachine machine;
    RecordingViews views;
    LobbyClient client{machine.Ports(), views.Ports(), Environment{folder / "hangarnet", folder}};
    std::size_t sent_before = 0;

    // Short names for what the tests read most.
    FakeSocket& socket = machine.socket;
    FakeSounds& sounds = machine.sounds;
    FakeTimers& timers = machine.timers;
    FakeBrowser& browser = machine.browser;
    FakeSimulatorHost& simulator = machine.simulator;
    FakeHttp& http = machine.http;
    FakeDialogs& dialogs = views.dialogs;
};

}  // namespace hangarnet::testing
