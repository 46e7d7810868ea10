#pragma once
// A started lobby client with the four windows and the message boxes, in a temporary program
// folder: recording ports for the socket, sounds, timers and browser, views that forward to the
// real windows as the main window does, and the real HTTP adapter (recording what it is asked)
// feeding the room model's download. Shared by the widget tests and the screenshot tool.

#include <QCursor>
#include <QTimer>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/event_boundary.h"
#include "platform/qt/code_page_text.h"
#include "platform/qt/qt_http_fetch.h"
#include "qt/windows/message_boxes.h"
#include "qt/windows/pager_window.h"
#include "qt/windows/room_setup_dialog.h"
#include "qt/windows/smiley_picker.h"
#include "qt/windows/stat_window.h"
#include "tests/support/client_fixture.h"

namespace hangarnet::testing {

// The real HTTP adapter; the addresses asked for are kept. With `offline` set, requests are
// only recorded.
class RecordingFetch : public HttpFetch {
  public:
    QtHttpFetch real;
    bool offline = false;
    std::vector<std::string> urls;

    void Get(MissionFetch which, const std::string& url,
             const std::filesystem::path& file) override {
        urls.push_back(url);
        if (!offline) real.Get(which, url, file);
    }
};

// The views as the main window implements them, over the real windows.
class WindowViews : public NullViews {
  public:
    PagerWindow* pager = nullptr;
    RoomSetupDialog* room = nullptr;
    StatWindow* stat = nullptr;
    MessageBoxes* boxes = nullptr;
    ErrorPresenter* errors = nullptr;
    std::function<void()> while_room_open = [] {};  // runs inside the room window's loop
    int room_result = -1;

    void ShowWarning(std::string_view text) override { boxes->ShowWarning(text); }
    void ShowError(std::string_view text) override { errors->ShowError(text); }
    bool Confirm(std::string_view text) override { return boxes->Confirm(text); }
    void ShowRoomWindow() override {
        QTimer::singleShot(0, room, while_room_open);
        QTimer::singleShot(10000, room, [this] { room->reject(); });  // never hang a test
        room_result = room->ExecAt(QCursor::pos());
    }
    void PagerChanged() override {
        if (pager) pager->Refresh();
    }
    void ShowPagerWindow() override { pager->ShowAndActivate(); }
    bool PagerWindowVisible() const override { return pager->isVisible(); }
    void FocusPagerMessage() override { pager->FocusMemo(); }
    void ShowStatWindow() override { stat->ShowOrRaise(); }
};

// The program folder: the settings file and a link to the data's skin folder (the picker's
// pictures); the simulator lives below it in IL2\, with its mission folders up to coop\.
class WindowHarness {
  public:
    explicit WindowHarness(std::filesystem::path folder) : folder_(Prepared(std::move(folder))) {
        socket.listener = &client.session();
        simulator.every_file_exists = true;
        http.real.SetListener(&client.hosting().Room(), &boundary);
        views.pager = &pager;
        views.room = &room;
        views.stat = &stat;
        views.boxes = &boxes;
        views.errors = &errors;
    }
    ~WindowHarness() { std::filesystem::remove_all(folder_); }

    const std::filesystem::path& folder() const { return folder_; }
    std::filesystem::path MissionFolder() const {
        return folder_ / "IL2" / "Missions" / "Net" / "coop" / "QAR";
    }

    // Start-up with the web site at `web`, then logged in as `nick` on an open connection.
    void LogIn(const std::string& nick, const std::string& web = "http://127.0.0.1") {
        std::ofstream(folder_ / "hangarnet.ini")
            << "[System]\nGamePath=IL2\\il2.exe\nWeb=" << web << "\nNick=" << nick << "\n";
        client.StartUp();
        client.session().Connect();
        socket.open = true;
        client.session().OnConnected();
        socket.sent.clear();
    }

    void Receive(std::initializer_list<std::string> messages) {
        client.session().OnBytesReceived(Framed(messages));
    }

    static std::string EnterSlot(const std::string& address, const std::string& nick, int slot,
                                 int seat) {
        return EnterSlotMessage(address, nick, slot, seat, 1);
    }

  private:
    // Made before the windows, which load their pictures from it.
    static std::filesystem::path Prepared(std::filesystem::path folder) {
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder / "IL2" / "Missions" / "Net" / "coop");
        std::filesystem::create_directory_symlink(
            std::filesystem::path(HANGARNET_DATA_DIR) / "skin", folder / "skin");
        return folder;
    }

    std::filesystem::path folder_;

  public:
    FakeSocket socket;
    WindowViews views;
    FakeSounds sounds;
    FakeTimers timers;
    FakeBrowser browser;
    FixedClock clock;
    PlainFiles files;
    FakeSimulatorHost simulator;
    RecordingFetch http;
    EventBoundary boundary{views};
    LobbyClient client{MachinePorts{socket, sounds, timers, browser, clock, files, simulator, http},
                       views.Ports(), Environment{folder_ / "hangarnet", folder_}};
    CodePageText text{1251};
    MessageBoxes boxes{text, nullptr};
    ErrorPresenter errors{text, nullptr};
    PagerWindow pager{client.pager(), text, boundary};
    RoomSetupDialog room{client.hosting().Room(), text, boundary};
    SmileyPicker smiles{client.chat(), folder_ / "skin" / "picker", boundary};
    StatWindow stat{client.stats(), text};
};

}  // namespace hangarnet::testing
