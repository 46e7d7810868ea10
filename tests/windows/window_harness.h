#pragma once
// A started lobby client with the four windows and the message boxes, in a temporary program
// folder: recording ports for socket, sounds, timers and browser, a screen that forwards to the
// real windows as the main window does, and an HTTP fetch over QNetworkAccessManager that feeds
// the room model's download events. Shared by the widget tests and the screenshot tool.

#include <QCursor>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "qt/windows/pager_window.h"
#include "qt/windows/smiley_picker.h"
#include "qt/windows/room_setup_dialog.h"
#include "core/wire/frame_reader.h"
#include "core/wire/lobby_frame.h"
#include "platform/qt/qt_adapters.h"
#include "qt/windows/stat_window.h"
#include "tests/support/recording_ports.h"
#include "core/lobby_client.h"
#include "qt/windows/message_boxes.h"

namespace hangarnet::testing {

// Records the messages written, unframed.
class RecordingSocket : public LobbySocket {
  public:
    bool open = false;
    std::vector<std::string> sent;
    std::vector<std::string> frame_errors;

    void Open(const std::string&, int) override {}
    void Close() override { open = false; }
    bool IsOpen() const override { return open; }
    void Write(std::string_view bytes) override {
        struct Collect : FrameSink {
            RecordingSocket* socket;
            DispatchResult OnMessage(std::string_view m) override {
                socket->sent.emplace_back(m);
                return DispatchResult::Continue;
            }
            void OnError(const ReaderError& e) override { socket->frame_errors.push_back(e.text); }
        } collect;
        collect.socket = this;
        FrameReader().Feed(bytes, collect);
    }
};

// Every simulator file exists; nothing is started.
class StandInSimulator : public SimulatorHost {
  public:
    std::vector<std::string> started;
    bool FileExists(const std::string&) override { return true; }
    std::optional<std::string> ReadRegistryDirectory() override { return std::nullopt; }
    void StartCommandLine(const std::string& command_line) override {
        started.push_back(command_line);
    }
    bool IsProcessRunning(std::string_view) override { return false; }
};

// GET into a file with QNetworkAccessManager; the outcome goes to the room model as the
// program's HTTP adapter reports it. With `offline` set, requests are only recorded.
class NetworkFetch : public HttpFetch {
  public:
    RoomSetup* room = nullptr;
    ErrorPresenter* errors = nullptr;
    bool offline = false;
    std::vector<std::string> urls;

    void Get(MissionFetch which, const std::string& url,
             const std::filesystem::path& file) override {
        urls.push_back(url);
        if (offline) return;
        auto* out = new QFile(QString::fromStdString(file.string()));
        if (!out->open(QIODevice::WriteOnly)) {
            delete out;
            throw std::runtime_error("cannot write " + file.string());
        }
        QNetworkReply* reply = manager_.get(QNetworkRequest(QUrl(QString::fromStdString(url))));
        out->setParent(reply);
        const bool mission = which == MissionFetch::Mission;
        QObject::connect(reply, &QNetworkReply::readyRead, reply,
                         [reply, out] { out->write(reply->readAll()); });
        QObject::connect(reply, &QNetworkReply::downloadProgress, reply,
                         [this, mission, reply, out](qint64 received, qint64 total) {
                             out->write(reply->readAll());
                             const qint64 known = total < 0 ? 0 : total;
                             Report([&] {
                                 mission ? room->NMHTTP1PacketRecvd(received, known)
                                         : room->NMHTTP2PacketRecvd(received, known);
                             });
                         });
        QObject::connect(reply, &QNetworkReply::finished, reply, [this, mission, reply, out] {
            out->write(reply->readAll());
            out->close();
            reply->deleteLater();
            const QNetworkReply::NetworkError error = reply->error();
            const bool no_connection = error == QNetworkReply::ConnectionRefusedError ||
                                       error == QNetworkReply::HostNotFoundError ||
                                       error == QNetworkReply::TimeoutError;
            Report([&] {
                if (mission) {
                    if (error == QNetworkReply::NoError)
                        room->NMHTTP1Success();
                    else if (no_connection)
                        room->NMHTTP1ConnectionFailed();
                    else
                        room->NMHTTP1Failure();
                } else {
                    if (error == QNetworkReply::NoError)
                        room->NMHTTP2Success();
                    else if (no_connection)
                        room->NMHTTP2ConnectionFailed();
                    else
                        room->NMHTTP2Failure();
                }
            });
        });
    }

  private:
    template <class Event>
    void Report(Event&& event) {
        if (errors)
            errors->Run(std::forward<Event>(event));
        else
            event();
    }
    QNetworkAccessManager manager_;
};

class TestScreen : public Screen {
  public:
    PagerWindow* pager = nullptr;
    RoomSetupDialog* run = nullptr;
    StatWindow* stat = nullptr;
    MessageBoxes* boxes = nullptr;
    ErrorPresenter* errors = nullptr;
    std::function<void()> while_room_open = [] {};  // runs inside the room window's loop
    int room_result = -1;

    void RepaintGrid(int) override {}
    void ShowSlotName(int, std::string_view) override {}
    void RepaintUserList() override {}
    void StateChanged() override {
        if (pager) pager->Refresh();
        if (stat) stat->Refresh();
        if (run) run->Refresh();
    }
    void ShowWarning(std::string_view text) override { boxes->ShowWarning(text); }
    void ShowError(std::string_view text) override { errors->ShowError(text); }
    bool Confirm(std::string_view text) override { return boxes->Confirm(text); }
    void OpenSeatMenu(bool) override {}
    void OpenUserMenu() override {}
    void ShowRoomWindow() override {
        QTimer::singleShot(0, run, while_room_open);
        QTimer::singleShot(10000, run, [this] { run->reject(); });  // never hang a test
        room_result = run->ExecAt(QCursor::pos());
    }
    std::optional<Colour> ChooseColour() override { return std::nullopt; }
    void ShowPagerWindow() override { pager->ShowAndActivate(); }
    bool PagerWindowVisible() const override { return pager->isVisible(); }
    void FocusPagerMessage() override { pager->FocusMemo(); }
    void ShowStatWindow() override { stat->ShowOrRaise(); }
    void FocusNick() override {}
    void FocusUserList() override {}
    void MinimiseApplication() override {}
};

// The program folder: the settings file and a link to the data's skin folder (the picker's
// pictures); the simulator lives below it in IL2\, with its mission folders up to coop\.
class WindowHarness {
  public:
    explicit WindowHarness(std::filesystem::path folder) : folder_(Prepared(std::move(folder))) {
        http.errors = &errors;
        http.room = &lobby.room();
        screen.pager = &pager;
        screen.run = &run;
        screen.stat = &stat;
        screen.boxes = &boxes;
        screen.errors = &errors;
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
        lobby.FormCreate();
        lobby.VsButtonConnClick();
        socket.open = true;
        lobby.ClientSocketConnect();
        socket.sent.clear();
    }

    void Receive(std::initializer_list<std::string> messages) {
        std::string bytes;
        for (const std::string& message : messages)
            bytes += EncodeFrame(message);
        lobby.ClientSocketRead(bytes);
    }

    static std::string EnterSlot(const std::string& address, const std::string& nick, int slot,
                                 int seat) {
        return "EnterSlot\n" + address + "\n" + nick + "\n" + std::to_string(slot) + "\n" +
               std::to_string(seat) + "\n1\n1000\n0\n0\n0\n";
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
    RecordingSocket socket;
    TestScreen screen;
    FakeSounds sounds;
    FakeTimers timers;
    FakeBrowser browser;
    FixedClock clock;
    PlainFiles files;
    StandInSimulator simulator;
    NetworkFetch http;
    Lobby lobby{Ports{socket, screen, sounds, timers, browser, clock, files, simulator, http},
                Environment{folder_ / "hangarnet", folder_}};
    CodePageText text{1251};
    MessageBoxes boxes{text, nullptr};
    ErrorPresenter errors{text, nullptr};
    PagerWindow pager{lobby, text, errors};
    RoomSetupDialog run{lobby, text, errors};
    SmileyPicker smiles{lobby, errors};
    StatWindow stat{lobby, text};
};

}  // namespace hangarnet::testing
