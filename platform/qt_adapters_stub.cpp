// TEMPORARY stand-ins for the Qt adapters, just enough for the main window to link and run before
// the real adapters are merged. Dropped by the integrator together with ui/qt_adapters_stub.cmake.

#include <QAbstractSocket>
#include <QDate>
#include <QDesktopServices>
#include <QLocale>
#include <QSocketNotifier>
#include <QTcpSocket>
#include <QThread>
#include <QTime>
#include <QTimer>
#include <QUrl>
#include <QWidget>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <exception>

#include "platform/code_page.h"
#include "platform/process_check.h"
#include "platform/process_launcher.h"
#include "platform/qt_adapters.h"
#include "platform/windows_path.h"
#include "platform/wine_registry.h"
#include "ui/lobby.h"

namespace hangarnet {

namespace {
// Runs a call into the lobby or the room and turns any std::exception it throws into a warning, so
// no such exception leaves a Qt slot and unwinds through the event loop; exceptions of other types
// are not caught here.
template <typename Fn>
void Guarded(Fn&& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        qWarning("hangarnet: %s", e.what());
    }
}
}  // namespace

// State that the signal handlers share with the public methods: the socket, the lobby that hears
// its events (none until SetLobby), and whether a connection is open.
struct QtLobbySocket::Impl {
    QTcpSocket socket;
    Lobby* lobby = nullptr;
    // True from the connected signal until a disconnect has been reported, either by the
    // disconnected handler or by Close.
    bool open = false;
};

QtLobbySocket::QtLobbySocket(QObject* parent) : QObject(parent), impl_(std::make_unique<Impl>()) {
    QTcpSocket& s = impl_->socket;
    connect(&s, &QTcpSocket::connected, this, [this] {
        impl_->open = true;
        if (impl_->lobby) Guarded([&] { impl_->lobby->ClientSocketConnect(); });
    });
    connect(&s, &QTcpSocket::readyRead, this, [this] {
        // The bytes are read even with no lobby set, so they are dropped rather than left to pile
        // up in the socket's buffer; one read may hold part of a message or several.
        const QByteArray bytes = impl_->socket.readAll();
        if (impl_->lobby)
            Guarded([&] {
                impl_->lobby->ClientSocketRead(std::string_view(bytes.constData(), bytes.size()));
            });
    });
    connect(&s, &QTcpSocket::disconnected, this, [this] {
        // Reports a disconnect only once, and only for a connection that opened. Close clears open
        // before it aborts, so a disconnected signal raised by that abort returns here. An attempt
        // that never connected reports through errorOccurred instead.
        if (!impl_->open) return;
        impl_->open = false;
        if (impl_->lobby) Guarded([&] { impl_->lobby->ClientSocketDisconnect(); });
    });
    connect(&s, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError error) {
        // A remote close is left to the disconnected handler.
        if (error == QAbstractSocket::RemoteHostClosedError) return;
        // Each error becomes a fixed number for the lobby: a refused connection gives 10061, an
        // unknown host 11001, a time-out 10060, and every other error 10065.
        const int code = error == QAbstractSocket::ConnectionRefusedError ? 10061
                         : error == QAbstractSocket::HostNotFoundError    ? 11001
                         : error == QAbstractSocket::SocketTimeoutError   ? 10060
                                                                          : 10065;
        if (impl_->lobby) Guarded([&] { impl_->lobby->ClientSocketError(code); });
    });
}

QtLobbySocket::~QtLobbySocket() {
    // Cleared first, so any signal the socket raises while the members are destroyed after this
    // body reaches no lobby.
    impl_->lobby = nullptr;
}

void QtLobbySocket::SetLobby(Lobby* lobby) {
    impl_->lobby = lobby;
}

void QtLobbySocket::Open(const std::string& host, int port) {
    // Drops any earlier connection or attempt before starting the new one; connectToHost returns
    // at once, and the result arrives through the signals connected in the constructor.
    impl_->socket.abort();
    impl_->socket.connectToHost(QString::fromStdString(host), static_cast<quint16>(port));
}

void QtLobbySocket::Close() {
    // open is cleared before the abort so the disconnected handler stays silent. The disconnect is
    // then reported here directly, once, and only if a connection was open.
    const bool was_open = impl_->open;
    impl_->open = false;
    impl_->socket.abort();
    if (was_open && impl_->lobby) impl_->lobby->ClientSocketDisconnect();
}

bool QtLobbySocket::IsOpen() const {
    return impl_->open;
}

void QtLobbySocket::Write(std::string_view bytes) {
    // Bytes written while no connection is open are dropped without notice.
    if (impl_->open) impl_->socket.write(bytes.data(), static_cast<qint64>(bytes.size()));
}

struct QtSounds::Impl {};
QtSounds::QtSounds() = default;
QtSounds::~QtSounds() = default;
// Plays nothing; the path is ignored.
void QtSounds::Play(const std::filesystem::path&) {}

void QtBrowser::OpenUrl(std::string_view url) {
    // The view is converted together with its length, so it needs no terminating zero.
    QDesktopServices::openUrl(QUrl(QString::fromUtf8(url.data(), static_cast<int>(url.size()))));
}

LocalTimeText SystemClock::Now() const {
    const QLocale locale = QLocale::system();
    const QDateTime now = QDateTime::currentDateTime();
    // Gives the date in the system locale's short format, the time in its long format, and whether
    // the current time equals midnight exactly, milliseconds included.
    return {locale.toString(now.date(), QLocale::ShortFormat).toStdString(),
            locale.toString(now.time(), QLocale::LongFormat).toStdString(),
            now.time() == QTime(0, 0)};
}

WineFileLocator::WineFileLocator(std::filesystem::path wine_prefix)
    : prefix_(std::move(wine_prefix)) {}

std::filesystem::path WineFileLocator::Resolve(const std::filesystem::path& base,
                                               std::string_view windows_path) const {
    // Paths the program builds below a base folder ("\\log\\old.htm", "/Log/images/x") are
    // taken relative to it.
    std::string p(windows_path);
    // Backslashes become slashes and leading slashes are stripped. below_base is true only if
    // stripping shortened the string, since the swap keeps the length. Example: "\\log\\old.htm"
    // becomes "log/old.htm", one character shorter, and is resolved below base. "C:\\sim\\x.exe"
    // keeps its length and goes to ResolveWindowsPath as given.
    for (char& c : p)
        if (c == '\\') c = '/';
    while (!p.empty() && p.front() == '/')
        p.erase(0, 1);
    const bool below_base = p.size() != windows_path.size();
    const ResolvedPath resolved = ResolveWindowsPath(below_base ? p : windows_path, base, prefix_);
    if (resolved) return resolved.path;
    // When ResolveWindowsPath finds nothing, the cleaned path is joined to base anyway.
    return base / p;
}

LinuxSimulatorHost::LinuxSimulatorHost(std::filesystem::path wine_prefix, std::string wine_command,
                                       std::filesystem::path working_folder)
    : prefix_(std::move(wine_prefix)),
      wine_command_(std::move(wine_command)),
      working_folder_(std::move(working_folder)) {}

bool LinuxSimulatorHost::FileExists(const std::string& windows_path) {
    const ResolvedPath resolved = ResolveWindowsPath(windows_path, working_folder_, prefix_);
    std::error_code ec;
    // The error_code overload keeps a failing stat from throwing. A path that does not resolve, or
    // that is not a regular file, gives false.
    return resolved && std::filesystem::is_regular_file(resolved.path, ec);
}

std::optional<std::string> LinuxSimulatorHost::ReadRegistryDirectory() {
    const RegistryValue value = ReadSimulatorDirectory(prefix_);
    // An absent value gives nullopt rather than an empty string.
    if (!value.Found()) return std::nullopt;
    return value.value;
}

void LinuxSimulatorHost::StartCommandLine(const std::string& command_line) {
    // Each launch copies the host's wine command, known program and prefix into fresh options.
    LaunchOptions options;
    options.wineCommand = wine_command_;
    options.knownProgram = known_program_;
    options.winePrefix = prefix_;
    LaunchCommandLine(command_line, options);
}

bool LinuxSimulatorHost::IsProcessRunning(std::string_view exe_name) {
    // Qualified with the namespace so the call reaches the free function, not this member of the
    // same name.
    return hangarnet::IsProcessRunning(exe_name);
}

struct QtHttpFetch::Impl {
    RoomSetup* room = nullptr;
};
QtHttpFetch::QtHttpFetch(QObject* parent) : QObject(parent), impl_(std::make_unique<Impl>()) {}
QtHttpFetch::~QtHttpFetch() = default;
void QtHttpFetch::SetRoom(RoomSetup* room) {
    impl_->room = room;
}
// Sends no request. It reports a failed connection at once, synchronously, to the room for the
// requested kind: properties through the NMHTTP2 callback, anything else through NMHTTP1. With no
// room set it does nothing.
void QtHttpFetch::Get(MissionFetch which, const std::string&, const std::filesystem::path&) {
    if (!impl_->room) return;
    if (which == MissionFetch::Properties)
        impl_->room->NMHTTP2ConnectionFailed();
    else
        impl_->room->NMHTTP1ConnectionFailed();
}

struct QtTimers::Impl {
    QTimer run, auto_hide;
    Lobby* lobby = nullptr;
};

QtTimers::QtTimers(QObject* parent) : QObject(parent), impl_(std::make_unique<Impl>()) {
    // The run timer fires every second and the auto-hide timer every five seconds; neither runs
    // until SetEnabled starts it.
    impl_->run.setInterval(1000);
    impl_->auto_hide.setInterval(5000);
    connect(&impl_->run, &QTimer::timeout, this, [this] {
        if (impl_->lobby) Guarded([&] { impl_->lobby->TimerRunTimer(); });
    });
    connect(&impl_->auto_hide, &QTimer::timeout, this, [this] {
        if (impl_->lobby) Guarded([&] { impl_->lobby->TimerAutoHideTimer(); });
    });
}
QtTimers::~QtTimers() = default;
void QtTimers::SetLobby(Lobby* lobby) {
    impl_->lobby = lobby;
}
void QtTimers::SetEnabled(Id timer, bool enabled) {
    // Any id other than Run selects the auto-hide timer; start on a running timer restarts its
    // interval.
    QTimer& t = timer == Id::Run ? impl_->run : impl_->auto_hide;
    if (enabled)
        t.start();
    else
        t.stop();
}
void QtTimers::Pause(std::chrono::milliseconds duration) {
    // Blocks the calling thread for the whole duration; on the GUI thread no events, timers or
    // socket signals are handled meanwhile.
    QThread::msleep(static_cast<unsigned long>(duration.count()));
}

struct CodePageText::Impl {
    std::optional<CodePageConverter> converter;
};
CodePageText::CodePageText(int code_page) : impl_(std::make_unique<Impl>()) {
    // Open gives no converter for a code page it cannot serve; both conversions then fall back to
    // Latin-1, one byte per character.
    impl_->converter = CodePageConverter::Open(code_page);
}
CodePageText::~CodePageText() = default;
QString CodePageText::ToQString(std::string_view bytes) const {
    if (!impl_->converter)
        return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
    return QString::fromStdString(impl_->converter->ToUtf8(bytes));
}
std::string CodePageText::FromQString(const QString& text) const {
    if (!impl_->converter) return text.toLatin1().toStdString();
    return impl_->converter->FromUtf8(text.toStdString());
}

namespace {
// Written by the signal handler and read on the GUI thread; it is global because a signal handler
// receives nothing but the signal number.
int g_signal_pipe[2] = {-1, -1};
// Only writes one byte, since write is async-signal-safe. The pipe is non-blocking, so when it is
// full the write fails instead of blocking inside the handler, and a byte already waiting still
// wakes the notifier.
void OnCloseSignal(int) {
    const char byte = 1;
    [[maybe_unused]] const auto n = ::write(g_signal_pipe[1], &byte, 1);
}
}  // namespace

void InstallCloseSignals(QWidget* main_window) {
    // If the pipe cannot be made, no handler is installed, and SIGTERM and SIGINT keep their
    // default action.
    if (::pipe2(g_signal_pipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
    // The notifier, parented to the window, turns a byte on the pipe into a Qt signal on the GUI
    // thread, where closing the window is allowed.
    auto* notifier = new QSocketNotifier(g_signal_pipe[0], QSocketNotifier::Read, main_window);
    QObject::connect(notifier, &QSocketNotifier::activated, main_window, [main_window] {
        char byte;
        // Drains every pending byte, so several signals lead to one close per wake-up; the
        // non-blocking read ends the loop once the pipe is empty.
        while (::read(g_signal_pipe[0], &byte, 1) > 0) {
        }
        main_window->close();
    });
    struct sigaction action {};
    action.sa_handler = OnCloseSignal;
    // An empty mask blocks no other signal while the handler runs, and sa_flags stay zero from the
    // value-initialised struct.
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGINT, &action, nullptr);
}

}  // namespace hangarnet
