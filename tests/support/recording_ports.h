/*
 * Gives each port of the core a recording implementation: what the core calls is appended to
 * public vectors or counters that a test reads afterwards, and what the machine or a window would
 * answer is a public field the test sets beforehand. The answers include file existence, the
 * registry folder, whether a process runs, a dialog's confirmation and a chosen colour.
 * RecordingMachine and RecordingViews hold one of each and pass them to the MachinePorts and
 * ViewPorts bundles the core takes. Two function hooks, FixedClock::on_steady_read and
 * FakeHostingView::while_room_window_open, let a test act in the middle of a core call. FakeSocket
 * also decodes every write with FrameReader, so tests compare whole messages rather than framed
 * bytes.
 */
#pragma once
// One recording stand-in for each of the core's ports: what the core asked of the machine and
// of the windows is kept for the test to read, and what the machine answers can be set.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/ports/machine.h"
#include "core/ports/views.h"
#include "core/wire/frame_reader.h"

namespace hangarnet::testing {

// The lobby connection: every write is kept as written and as the messages it frames.
class FakeSocket : public LobbySocket {
  public:
    // What the adapter does when an open socket closes: it tells the listener at once.
    SocketListener* listener = nullptr;
    // Nothing in this class sets open to true; Open only records the address. A test sets this
    // field itself to stand for a completed connection, and Close does nothing while it is false.
    bool open = false;
    // Holds only the last Pause or Resume call with no nesting count, so two PauseReading calls
    // are undone by a single ResumeReading.
    bool reading_paused = false;
    std::vector<std::string> opened;  // "host:port"
    std::vector<std::string> writes;  // raw bytes of each write
    std::vector<std::string> sent;    // the messages, unframed

    void Open(const std::string& host, int port) override {
        opened.push_back(host + ":" + std::to_string(port));
    }
    void Close() override {
        // The open check makes Close idempotent: a second Close, or one before the test set open,
        // never reaches the listener, so OnDisconnected fires at most once each time open is set
        // to true.
        if (!open) return;
        open = false;
        if (listener) listener->OnDisconnected();
    }
    bool IsOpen() const override { return open; }
    void Write(std::string_view bytes) override {
        writes.emplace_back(bytes);
        // A local sink that appends each decoded message to sent and lets the reader keep going
        // after every message.
        struct Collect : FrameSink {
            std::vector<std::string>* out;
            DispatchResult OnMessage(std::string_view m) override {
                out->emplace_back(m);
                return DispatchResult::Continue;
            }
            // A framing error fails the running test with the reader's text rather than being
            // dropped silently.
            void OnError(const ReaderError& e) override { ADD_FAILURE() << e.text; }
        } collect;
        collect.out = &sent;
        // A new FrameReader per write means no state carries over between writes, so a message
        // split across two writes is never joined into one entry of sent, although both halves
        // stay in writes.
        FrameReader().Feed(bytes, collect);
    }
    void PauseReading() override { reading_paused = true; }
    void ResumeReading() override { reading_paused = false; }
};

class FakeSounds : public Sounds {
  public:
    std::vector<std::string> played;  // file names only
    void Play(const std::filesystem::path& file) override {
        // filename() drops the folders, so a sound at "/skin/sounds/connect.wav" is recorded as
        // "connect.wav" and tests match on the bare name.
        played.push_back(file.filename().string());
    }
};

class FakeTimers : public Timers {
  public:
    // Each flag holds the last SetEnabled value for its timer, and all start disabled.
    bool countdown = false, auto_hide = false, read_on = false;
    // One entry per Pause call, in call order, in milliseconds.
    std::vector<long> pauses;
    void SetEnabled(TimerId timer, bool enabled) override {
        // Only these three ids are handled; any other TimerId changes no flag.
        switch (timer) {
            case TimerId::Countdown:
                countdown = enabled;
                break;
            case TimerId::AutoHide:
                auto_hide = enabled;
                break;
            case TimerId::ReadOn:
                read_on = enabled;
                break;
        }
    }
    void Pause(std::chrono::milliseconds d) override { pauses.push_back(d.count()); }
};

class FakeBrowser : public Browser {
  public:
    std::vector<std::string> opened;
    void OpenUrl(std::string_view url) override { opened.emplace_back(url); }
};

class FixedClock : public Clock {
  public:
    // Only moves when told: every step a test wants the time to take.
    std::chrono::steady_clock::time_point steady{};
    // Runs before each SteadyNow returns, so a test can move steady forward from inside the read,
    // e.g. by one second each time the core asks. The default does nothing.
    std::function<void()> on_steady_read = [] {};
    // Every call returns the same fixed local date and time text.
    LocalTimeText Now() const override { return {"06.12.2026", "17:05:09", false}; }
    std::chrono::steady_clock::time_point SteadyNow() const override {
        on_steady_read();
        return steady;
    }
};

// Backslashes become separators; the case of names is kept as written; a drive letter's path
// lies below the base like any other.
class PlainFiles : public FileLocator {
  public:
    std::filesystem::path Resolve(const std::filesystem::path& base,
                                  std::string_view windows_path) const override {
        std::string p(windows_path);
        // Turns the Windows separators into '/', e.g. "\Missions\Net\a.mis" becomes
        // "/Missions/Net/a.mis".
        for (char& c : p)
            if (c == '\\') c = '/';
        // Leading separators are stripped because std::filesystem's operator/ with an absolute
        // right side discards the base. With base "/sim" the example above resolves to
        // "/sim/Missions/Net/a.mis" and not "/Missions/Net/a.mis".
        while (!p.empty() && p.front() == '/')
            p.erase(0, 1);
        return base / p;
    }
};

class FakeSimulatorHost : public SimulatorHost {
  public:
    std::vector<std::string> existing_files;  // Windows paths that exist
    // When set, it answers yes for every path without consulting existing_files.
    bool every_file_exists = false;
    // Starts with a folder so the core finds one. Set it to std::nullopt to model an absent
    // registry entry.
    std::optional<std::string> registry_directory = "D:\\Games\\IL2";
    std::vector<std::string> started;
    bool running = false;
    std::vector<std::string> process_checks;

    bool FileExists(const std::string& windows_path) override {
        if (every_file_exists) return true;
        // The comparison is exact string equality, so case and backslashes must match what the
        // core asks for.
        for (const auto& f : existing_files)
            if (f == windows_path) return true;
        return false;
    }
    std::optional<std::string> ReadRegistryDirectory() override { return registry_directory; }
    void StartCommandLine(const std::string& command_line) override {
        started.push_back(command_line);
    }
    bool IsProcessRunning(std::string_view exe_name) override {
        // Every query is recorded, but the answer is the single running flag whatever exe_name is.
        process_checks.emplace_back(exe_name);
        return running;
    }
};

class FakeHttp : public HttpFetch {
  public:
    // One record per Get; nothing is downloaded and no file is written.
    struct Request {
        MissionFetch which;
        std::string url;
        std::filesystem::path file;
    };
    std::vector<Request> requests;
    void Get(MissionFetch which, const std::string& url,
             const std::filesystem::path& file) override {
        requests.push_back({which, url, file});
    }
};

class FakeDialogs : public Dialogs {
  public:
    std::vector<std::string> warnings, errors, questions;
    // Every Confirm gets the same answer, and the question is recorded before it is answered.
    bool confirm_answer = true;
    void ShowWarning(std::string_view text) override { warnings.emplace_back(text); }
    void ShowError(std::string_view text) override { errors.emplace_back(text); }
    bool Confirm(std::string_view text) override {
        questions.emplace_back(text);
        return confirm_answer;
    }
};

class FakeSessionView : public SessionView {
  public:
    // Each counter counts the calls to its method.
    int login_changes = 0, focus_nick = 0;
    void LoginChanged() override { ++login_changes; }
    void FocusNick() override { ++focus_nick; }
};

class FakeLobbyView : public LobbyView {
  public:
    std::vector<int> repainted_grids;
    std::vector<std::pair<int, std::string>> slot_names;
    int user_list_repaints = 0;
    void RepaintGrid(int tag) override { repainted_grids.push_back(tag); }
    void ShowSlotName(int slot, std::string_view name) override {
        slot_names.emplace_back(slot, std::string(name));
    }
    void RepaintUserList() override { ++user_list_repaints; }
};

class FakeUserListView : public UserListView {
  public:
    int selection_changes = 0, menus = 0, focus = 0;
    void SelectionChanged() override { ++selection_changes; }
    void OpenUserMenu() override { ++menus; }
    void FocusUserList() override { ++focus; }
};

class FakeChatInputView : public ChatInputView {
  public:
    // Left empty, ChooseColour answers with no colour.
    std::optional<Colour> chosen_colour;  // what the colour dialog answers
    int input_changes = 0;
    void InputChanged() override { ++input_changes; }
    std::optional<Colour> ChooseColour() override { return chosen_colour; }
};

class FakeHostingView : public HostingView {
  public:
    std::vector<bool> seat_menus;  // kick enabled, per menu opened
    int room_windows = 0, minimised = 0;
    // Runs inside ShowRoomWindow after the counter rises, so a test can act while the core is
    // still inside that call.
    std::function<void()> while_room_window_open = [] {};
    void OpenSeatMenu(bool kick_enabled) override { seat_menus.push_back(kick_enabled); }
    void ShowRoomWindow() override {
        ++room_windows;
        while_room_window_open();
    }
    void MinimiseApplication() override { ++minimised; }
};

class FakePagerView : public PagerView {
  public:
    // Only ShowPagerWindow sets this, and nothing here clears it, so a test resets it itself to
    // model a closed window.
    bool visible = false;
    int changes = 0, shown = 0, focus_message = 0;
    void PagerChanged() override { ++changes; }
    void ShowPagerWindow() override {
        ++shown;
        visible = true;
    }
    bool PagerWindowVisible() const override { return visible; }
    void FocusPagerMessage() override { ++focus_message; }
};

class FakeStatsView : public StatsView {
  public:
    int shown = 0;
    void ShowStatWindow() override { ++shown; }
};

class FakeNotifier : public Notifier {
  public:
    struct Sent {
        Notice notice;
        std::string title, text;
        // The defaulted comparison lets a test compare a whole vector of Sent with EXPECT_EQ.
        bool operator==(const Sent&) const = default;
    };
    std::vector<Sent> sent;
    void Notify(Notice notice, std::string_view title, std::string_view text) override {
        sent.push_back({notice, std::string(title), std::string(text)});
    }
};

// Every port of the machine, recording.
struct RecordingMachine {
    FakeSocket socket;
    FakeSounds sounds;
    FakeTimers timers;
    FakeBrowser browser;
    FixedClock clock;
    PlainFiles files;
    FakeSimulatorHost simulator;
    FakeHttp http;
    // Finds files through PlainFiles, so Windows paths resolve under the test's base folder.
    MachinePorts Ports() { return PortsFindingFilesWith(files); }
    // The same, with files found by another locator (the real one, say).
    MachinePorts PortsFindingFilesWith(FileLocator& locator) {
        return {socket, sounds, timers, browser, clock, locator, simulator, http};
    }
};

// Every view, recording.
struct RecordingViews {
    FakeDialogs dialogs;
    FakeSessionView session;
    FakeLobbyView lobby;
    FakeUserListView user_list;
    FakeChatInputView chat_input;
    FakeHostingView hosting;
    FakePagerView pager;
    FakeStatsView stats;
    FakeNotifier notifier;
    ViewPorts Ports() {
        // Hands out every recording view, so the core's calls to any window land in the members
        // above.
        return {dialogs, session, lobby, user_list, chat_input, hosting, pager, stats, notifier};
    }
};

}  // namespace hangarnet::testing
