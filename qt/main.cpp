// The program: the main window first, shown, then the four other windows, hidden; the event loop
// runs until the main window has closed.

#include <QApplication>
#include <QDir>
#include <QStandardPaths>

#include <cstdio>

#include "core/settings/file_places.h"
#include "core/settings/settings.h"
#include "platform/posix/linux_simulator_host.h"
#include "platform/posix/simulator_setup.h"
#include "platform/posix/wine_file_locator.h"
#include "platform/qt/close_signals.h"
#include "platform/qt/event_loop_watch.h"
#include "platform/qt/qt_browser.h"
#include "platform/qt/qt_http_fetch.h"
#include "platform/qt/qt_lobby_socket.h"
#include "platform/qt/qt_sounds.h"
#include "platform/qt/qt_timers.h"
#include "platform/qt/system_clock.h"
#include "qt/main_window.h"
#include "qt/windows/pager_window.h"
#include "qt/windows/room_setup_dialog.h"
#include "qt/windows/smiley_picker.h"
#include "qt/windows/stat_window.h"

int main(int argc, char* argv[]) {
    using namespace hangarnet;
    QApplication app(argc, argv);
    QApplication::setApplicationName("hangarnet");
    // The desktop entry's name: the application id on Wayland, and what taskbars group by.
    QGuiApplication::setDesktopFileName(QStringLiteral("hangarnet"));
    QApplication::setQuitOnLastWindowClosed(false);
    EventLoopWatch::InstallFromEnvironment();

    const std::filesystem::path executable =
        QFile::encodeName(QApplication::applicationFilePath()).toStdString();
    // A writable program folder keeps every file beside the program; an installed one puts the
    // player's files in the XDG folders and starts in the data one (core/settings/file_places.h).
    const PreparedPlaces prepared = PreparePlaces(executable);
    for (const std::string& problem : prepared.problems)
        std::fprintf(stderr, "hangarnet: %s\n", problem.c_str());
    const FilePlaces& places = prepared.places;
    const std::filesystem::path skin_folder = places.data_folder / "skin";
    const SimulatorSetup setup = ReadSimulatorSetup(places.settings_file);

    QtLobbySocket socket;
    QtSounds sounds(places.module_folder / "hangarnet-sounds.so");
    QtTimers timers;
    QtBrowser browser;
    SystemClock clock;
    clock.SetCodePage(setup.code_page);
    WineFileLocator files(setup.wine_prefix);
    files.SetCodePage(setup.code_page);
    LinuxSimulatorHost simulator(setup.wine_prefix, setup.wine_command, places.working_folder);
    simulator.SetCodePage(setup.code_page);
    QtHttpFetch http;

    MainWindow main_window(
        MachinePorts{socket, sounds, timers, browser, clock, files, simulator, http},
        MainWindowSetup{
            Environment{executable, places}, skin_folder,
            QFile::encodeName(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation))
                .toStdString()});
    LobbyClient& client = main_window.client();
    EventBoundary& boundary = main_window.boundary();
    socket.SetListener(&client.session(), &boundary);
    timers.SetListener(&client, &boundary);
    http.SetListener(&client.hosting().Room(), &boundary);
    main_window.setWindowIcon(
        QIcon(QString::fromStdString((places.data_folder / "hangarnet.png").string())));

    // Shown before the start-up runs, so that a box it opens maps after the window it belongs
    // to: a window manager stacks it above that window and gives it the focus.
    main_window.ShowPlaced();
    main_window.Create();
    // Start-up has settled the simulator path; launches take it whole, blanks and all.
    simulator.SetKnownProgram(client.hosting().Launcher().SimulatorPath());

    // The other windows belong to the main window: they stay above it and come back with it.
    PagerWindow pager_window(client.pager(), main_window.text(), boundary, &main_window);
    RoomSetupDialog room_window(client.hosting().Room(), main_window.text(), boundary,
                                &main_window);
    SmileyPicker smiley_picker(client.chat(), skin_folder / "picker", boundary, &main_window);
    StatWindow stat_window(client.stats(), main_window.text(), &main_window);
    main_window.AttachWindows(&pager_window, &room_window, &smiley_picker, &stat_window);

    QObject::connect(&main_window, &MainWindow::closed, &app, &QApplication::quit,
                     Qt::QueuedConnection);
    InstallCloseSignals(&main_window);
    const int status = QApplication::exec();

    socket.SetListener(nullptr, nullptr);
    timers.SetListener(nullptr, nullptr);
    http.SetListener(nullptr, nullptr);
    return status;
}
