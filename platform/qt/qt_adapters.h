#pragma once
// The Linux adapters behind the core's ports, built on Qt and on the plain POSIX pieces of this
// folder. The program's entry creates one of each, hands them to the Lobby, then connects the
// event sources (socket, timers, HTTP) back to the Lobby's handlers:
//
//   const auto prefix = WinePrefixFromEnvironment();           // platform/wine_prefix.h
//   Settings early(SettingsPathFor(executable));               // "CodePage" and "Wine" before
//   const int code_page = early.CodePage();                    // FormCreate needs them
//   QtLobbySocket socket; QtSounds sounds; QtTimers timers; QtBrowser browser;
//   SystemClock clock; WineFileLocator files(prefix); QtHttpFetch http;
//   LinuxSimulatorHost simulator(prefix, early.Wine(), working_folder);
//   clock.SetCodePage(code_page); files.SetCodePage(code_page); simulator.SetCodePage(code_page);
//   Lobby lobby(Ports{socket, screen, sounds, timers, browser, clock, files, simulator, http},
//               Environment{executable, working_folder});
//   socket.SetLobby(&lobby); timers.SetLobby(&lobby); http.SetRoom(&lobby.room());
//   socket/timers/http.SetErrorHandler([&](std::string_view t) { screen.ShowError(t); });
//   lobby.FormCreate();
//   simulator.SetKnownProgram(lobby.simulator_path());
//   InstallCloseSignals(&main_window);
//
// Files that include both this header and ui/lobby.h need QT_NO_KEYWORDS (Lobby::slots()).

#include <QAbstractSocket>
#include <QObject>
#include <QString>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "core/ports/clock.h"
#include "core/game/room_setup.h"
#include "core/game/simulator.h"
#include "core/ports/lobby_socket.h"
#include "core/ports/views.h"

class QWidget;

namespace hangarnet {

class Lobby;
class CodePageText;

// Shows an error that escaped a lobby or room handler called from an event (socket, timer,
// HTTP); the program entry passes the screen's ShowError. Without one, the text goes to the
// Qt warning log. The handlers are never left by an exception into Qt's event loop.
using ErrorHandler = std::function<void(std::string_view text)>;

// The "CodePage" setting the adapters that take text from the lobby or the settings file
// assume until told otherwise.
inline constexpr int kDefaultAdapterCodePage = 1251;

// The lobby connection over a non-blocking QTcpSocket on the GUI thread. Connect, read,
// disconnect and error notifications go to the Lobby's ClientSocket* handlers; error codes are
// the Windows Sockets numbers users know (10061 refused, 10060 timed out, 10065 unreachable,
// 11001 host not found, 10054 reset). Writes keep any unaccepted remainder and send it later.
// Closing an established connection runs ClientSocketDisconnect inside Close(); closing while
// an attempt is pending gives the attempt up quietly (no notification follows).
class QtLobbySocket : public QObject, public LobbySocket {
    Q_OBJECT
  public:
    explicit QtLobbySocket(QObject* parent = nullptr);
    ~QtLobbySocket() override;
    void SetLobby(Lobby* lobby);
    void SetErrorHandler(ErrorHandler handler);
    // A connection attempt (host lookup included) that has not succeeded or failed by then is
    // given up and reported as 10060; 20 s unless set.
    void SetConnectTimeout(std::chrono::milliseconds timeout);

    // The Windows Sockets number reported for a Qt socket error (see qt_lobby_socket.cpp).
    static int WindowsSocketsError(QAbstractSocket::SocketError error);

    void Open(const std::string& host, int port) override;
    void Close() override;
    bool IsOpen() const override;
    void Write(std::string_view bytes) override;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// Sounds played asynchronously; missing files and missing audio devices are silent.
class QtSounds : public Sounds {
  public:
    QtSounds();
    ~QtSounds() override;
    void Play(const std::filesystem::path& file) override;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

class QtBrowser : public Browser {
  public:
    void OpenUrl(std::string_view url) override;
};

// The system locale's short date and long time (without its time-zone part), converted to the
// lobby's code page.
class SystemClock : public Clock {
  public:
    SystemClock();
    ~SystemClock() override;
    void SetCodePage(int code_page);
    LocalTimeText Now() const override;

  private:
    std::shared_ptr<const CodePageText> text_;
};

// Windows paths through the Wine prefix's drive links, names matched without regard to case.
class WineFileLocator : public FileLocator {
  public:
    explicit WineFileLocator(std::filesystem::path wine_prefix);
    // The code page of the paths the core passes (they come from the settings file).
    void SetCodePage(int code_page);
    // The native path, or an empty path when the Windows path names nothing on this machine
    // (a network share): opening it fails with a clear error and nothing is written elsewhere.
    std::filesystem::path Resolve(const std::filesystem::path& base,
                                  std::string_view windows_path) const override;

  private:
    std::filesystem::path prefix_;
    int code_page_ = kDefaultAdapterCodePage;
};

// The simulator under Wine: registry file, files through the drive links, launching without a
// shell, and the /proc process check.
class LinuxSimulatorHost : public SimulatorHost {
  public:
    LinuxSimulatorHost(std::filesystem::path wine_prefix, std::string wine_command,
                       std::filesystem::path working_folder);
    bool FileExists(const std::string& windows_path) override;
    std::optional<std::string> ReadRegistryDirectory() override;
    void StartCommandLine(const std::string& command_line) override;
    bool IsProcessRunning(std::string_view exe_name) override;
    // The simulator path the program composed, taken as the program even with blanks in it.
    void SetKnownProgram(std::string path) { known_program_ = std::move(path); }
    // The code page of the paths, nicks and room names in the command lines.
    void SetCodePage(int code_page) { code_page_ = code_page; }

  private:
    std::string ToUtf8(std::string_view text) const;

    std::filesystem::path prefix_;
    std::string wine_command_;
    std::filesystem::path working_folder_;
    std::string known_program_;
    int code_page_ = kDefaultAdapterCodePage;
};

// HTTP GET into a file with QNetworkAccessManager; the events go to the room model's
// NMHTTP1.../NMHTTP2... handlers. A failed download leaves no file under the final name.
class QtHttpFetch : public QObject, public HttpFetch {
    Q_OBJECT
  public:
    explicit QtHttpFetch(QObject* parent = nullptr);
    ~QtHttpFetch() override;
    void SetRoom(RoomSetup* room);
    void SetErrorHandler(ErrorHandler handler);
    // A request that receives nothing for this long is given up; 30 s unless set.
    void SetTimeout(std::chrono::milliseconds timeout);
    void Get(MissionFetch which, const std::string& url,
             const std::filesystem::path& file) override;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// TimerRun (1000 ms) and TimerAutoHide (5000 ms) as QTimers calling the Lobby's tick handlers;
// the pause blocks the GUI thread as the restore check asks.
class QtTimers : public QObject, public Timers {
    Q_OBJECT
  public:
    explicit QtTimers(QObject* parent = nullptr);
    ~QtTimers() override;
    void SetLobby(Lobby* lobby);
    void SetErrorHandler(ErrorHandler handler);
    void SetEnabled(Id timer, bool enabled) override;
    void Pause(std::chrono::milliseconds duration) override;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// Lobby text (bytes in a Windows code page) to and from the widgets' QString.
class CodePageText {
  public:
    explicit CodePageText(int code_page);
    ~CodePageText();
    QString ToQString(std::string_view bytes) const;
    std::string FromQString(const QString& text) const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// SIGTERM, SIGINT and the end of the desktop session close the main window like its close
// button.
void InstallCloseSignals(QWidget* main_window);

}  // namespace hangarnet
