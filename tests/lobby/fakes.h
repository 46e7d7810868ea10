/*
 * Recording fakes for each lobby port, plus a fixture that builds a Lobby over them inside a
 * per-test temporary folder. Tests drive the lobby by calling its event handlers directly, then
 * inspect what the fakes collected. FakeSocket decodes every write with a FrameReader, so
 * expectations compare plain messages. Its Close feeds back into the lobby's disconnect handler
 * through on_disconnect. LogIn, Receive and SentSinceLogin give tests a connected starting state,
 * one-read delivery of framed messages, and the outgoing traffic after login.
 */
#pragma once
// Recording stand-ins for every port of the lobby, and a fixture that builds a started client in
// a temporary program folder.

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "core/wire/frame_reader.h"
#include "core/wire/lobby_frame.h"
#include "tests/support/recording_ports.h"
#include "core/lobby_client.h"

namespace hangarnet::testing {

class FakeSocket : public LobbySocket {
  public:
    std::function<void()> on_disconnect;  // what the adapter does when an open socket closes
    bool open = false;
    std::vector<std::string> opened;  // "host:port"
    std::vector<std::string> sent;    // messages, unframed

    // Open only records "host:port". Tests set open themselves and then raise ClientSocketConnect
    // to act out a finished connect.
    void Open(const std::string& host, int port) override {
        opened.push_back(host + ":" + std::to_string(port));
    }
    void Close() override {
        // Closing a socket that is not open does nothing, so the disconnect handler runs only for
        // a standing connection.
        if (!open) return;
        open = false;
        if (on_disconnect) on_disconnect();
    }
    bool IsOpen() const override { return open; }
    void Write(std::string_view bytes) override {
        // A fresh FrameReader decodes each Write, so every write must hold whole frames; a
        // trailing partial frame would not be recorded.
        struct Collect : FrameSink {
            std::vector<std::string>* out;
            DispatchResult OnMessage(std::string_view m) override {
                out->emplace_back(m);
                return DispatchResult::Continue;
            }
            // Any framing error in what the lobby writes fails the running test.
            void OnError(const ReaderError& e) override { ADD_FAILURE() << e.text; }
        } collect;
        collect.out = &sent;
        FrameReader().Feed(bytes, collect);
    }
};

class FakeScreen : public Screen {
  public:
    std::vector<int> repainted_grids;
    int user_list_repaints = 0;
    std::vector<std::pair<int, std::string>> slot_names;
    std::vector<std::string> warnings, errors, questions;
    bool confirm_answer = true;
    std::vector<bool> seat_menus;
    int user_menus = 0;
    int room_windows = 0;
    // Runs inside ShowRoomWindow, so a test can work the room window while the lobby call that
    // opened it is still running.
    std::function<void()> on_room_window = [] {};
    // Returned by ChooseColour; left empty, it acts as a cancelled colour dialog.
    std::optional<Colour> chosen_colour;
    bool pager_visible = false;
    int pager_shown = 0, stat_shown = 0, minimised = 0, focus_nick = 0, focus_memo = 0,
        focus_list = 0;

    void RepaintGrid(int tag) override { repainted_grids.push_back(tag); }
    void ShowSlotName(int slot, std::string_view name) override {
        slot_names.emplace_back(slot, std::string(name));
    }
    void RepaintUserList() override { ++user_list_repaints; }
    void StateChanged() override {}
    void ShowWarning(std::string_view text) override { warnings.emplace_back(text); }
    void ShowError(std::string_view text) override { errors.emplace_back(text); }
    bool Confirm(std::string_view text) override {
        questions.emplace_back(text);
        return confirm_answer;
    }
    void OpenSeatMenu(bool kick_enabled) override { seat_menus.push_back(kick_enabled); }
    void OpenUserMenu() override { ++user_menus; }
    void ShowRoomWindow() override {
        ++room_windows;
        on_room_window();
    }
    std::optional<Colour> ChooseColour() override { return chosen_colour; }
    void ShowPagerWindow() override {
        ++pager_shown;
        pager_visible = true;
    }
    bool PagerWindowVisible() const override { return pager_visible; }
    void FocusPagerMessage() override { ++focus_memo; }
    void ShowStatWindow() override { ++stat_shown; }
    void FocusNick() override { ++focus_nick; }
    void FocusUserList() override { ++focus_list; }
    void MinimiseApplication() override { ++minimised; }
};

}  // namespace hangarnet::testing

namespace hangarnet::testing {

class FakeSimulatorHost : public SimulatorHost {
  public:
    // FileExists compares whole strings exactly, so case and backslashes must match.
    std::vector<std::string> existing_files;  // Windows paths that exist
    std::optional<std::string> registry_directory = "D:\\Games\\IL2";
    std::vector<std::string> started;
    // Returned by every IsProcessRunning call, while the names asked for go to process_checks.
    bool running = false;
    std::vector<std::string> process_checks;

    bool FileExists(const std::string& windows_path) override {
        for (const auto& f : existing_files)
            if (f == windows_path) return true;
        return false;
    }
    std::optional<std::string> ReadRegistryDirectory() override { return registry_directory; }
    void StartCommandLine(const std::string& command_line) override {
        started.push_back(command_line);
    }
    bool IsProcessRunning(std::string_view exe_name) override {
        process_checks.emplace_back(exe_name);
        return running;
    }
};

// A started client in a fresh program folder, its socket wired to the disconnect handler as the
// real adapter does.
class LobbyTest : public ::testing::Test {
  protected:
    LobbyTest() {
        // Removes anything a previous run with the same process id and test name left behind, then
        // creates the folder afresh.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        // Closing the fake socket then reaches the lobby as a disconnect event.
        socket.on_disconnect = [this] { lobby.ClientSocketDisconnect(); };
    }
    ~LobbyTest() override { std::filesystem::remove_all(folder); }

    // The temporary stream closes at the end of the statement, so the file is complete before the
    // lobby reads it.
    void WriteSettings(const std::string& text) { std::ofstream(folder / "hangarnet.ini") << text; }
    std::string ReadFile(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    // Start-up, Connect, and the connection standing: the client is logged in as `nick`.
    void LogIn(const std::string& nick = "Ace") {
        lobby.FormCreate();
        lobby.EditNickChange(nick);
        lobby.VsButtonConnClick();
        socket.open = true;
        lobby.ClientSocketConnect();
        // Marks where the login traffic ends, so SentSinceLogin can skip it.
        sent_before = socket.sent.size();
    }
    // Frames and delivers messages in one read.
    void Receive(std::initializer_list<std::string> messages) {
        std::string bytes;
        for (const auto& m : messages)
            bytes += EncodeFrame(m);
        // All frames arrive in one read, so the lobby has to split several messages out of a
        // single buffer.
        lobby.ClientSocketRead(bytes);
    }
    std::vector<std::string> SentSinceLogin() const {
        // sent_before must not exceed sent.size(). It is 0 when LogIn was not called, which gives
        // every sent message.
        return {socket.sent.begin() + static_cast<long>(sent_before), socket.sent.end()};
    }
    static std::string EnterSlot(const std::string& address, const std::string& nick, int slot,
                                 int seat, int state, int icon = 0) {
        // Example: EnterSlot("1", "Bob", 2, 0, 1) gives
        // "EnterSlot\n1\nBob\n2\n0\n1\n1000\n0\n0\n0\n", with three fixed fields between the state
        // and the icon.
        return "EnterSlot\n" + address + "\n" + nick + "\n" + std::to_string(slot) + "\n" +
               std::to_string(seat) + "\n" + std::to_string(state) + "\n1000\n0\n0\n" +
               std::to_string(icon) + "\n";
    }

    static std::filesystem::path FreshFolder() {
        // The process id and test name give each test, and each test binary running at the same
        // time, a folder of its own.
        return std::filesystem::temp_directory_path() /
               ("hangarnet-lobby-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
    }

    std::filesystem::path folder = FreshFolder();  // before the lobby, which is given it
    FakeSocket socket;
    FakeScreen screen;
    FakeSounds sounds;
    FakeTimers timers;
    FakeBrowser browser;
    FixedClock clock;
    PlainFiles files;
    FakeSimulatorHost simulator;
    FakeHttp http;
    // The lobby is built from the members declared above it, which C++ constructs first and
    // destroys last.
    Lobby lobby{Ports{socket, screen, sounds, timers, browser, clock, files, simulator, http},
                Environment{folder / "hangarnet", folder}};
    std::size_t sent_before = 0;
};

}  // namespace hangarnet::testing
