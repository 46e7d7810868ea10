#pragma once
// The Linux adapters behind the core's ports, built on Qt and on the plain POSIX pieces of this
// folder. The program's entry creates one of each, hands them to the Lobby, then connects the
// event sources (socket, timers, HTTP) back to the Lobby's handlers.

#include <QObject>
#include <QString>

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "chat/clock.h"
#include "game/room_setup.h"
#include "game/simulator.h"
#include "net/lobby_socket.h"
#include "ui/ports.h"

class QWidget;

namespace hangarnet {

class Lobby;

// The lobby connection over a non-blocking QTcpSocket on the GUI thread. Connect, read,
// disconnect and error notifications go to the Lobby's ClientSocket* handlers; error codes are
// the Windows Sockets numbers users know (10061 refused, 10060 timed out, 10065 unreachable,
// 11001 host not found, 10054 reset). Writes keep any unaccepted remainder and send it later.
// Closing an established connection runs ClientSocketDisconnect inside Close().
class QtLobbySocket : public QObject, public LobbySocket {
    Q_OBJECT
public:
    explicit QtLobbySocket(QObject* parent = nullptr);
    ~QtLobbySocket() override;
    void SetLobby(Lobby* lobby);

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

// The system locale's short date and long time.
class SystemClock : public Clock {
public:
    LocalTimeText Now() const override;
};

// Windows paths through the Wine prefix's drive links, names matched without regard to case.
class WineFileLocator : public FileLocator {
public:
    explicit WineFileLocator(std::filesystem::path wine_prefix);
    std::filesystem::path Resolve(const std::filesystem::path& base,
                                  std::string_view windows_path) const override;

private:
    std::filesystem::path prefix_;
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

private:
    std::filesystem::path prefix_;
    std::string wine_command_;
    std::filesystem::path working_folder_;
    std::string known_program_;
};

// HTTP GET into a file with QNetworkAccessManager; the events go to the room model's
// NMHTTP1.../NMHTTP2... handlers. A failed download leaves no file under the final name.
class QtHttpFetch : public QObject, public HttpFetch {
    Q_OBJECT
public:
    explicit QtHttpFetch(QObject* parent = nullptr);
    ~QtHttpFetch() override;
    void SetRoom(RoomSetup* room);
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
