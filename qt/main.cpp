// The program: the main window, shown, then its start-up; the other windows are made when first
// wanted. The event loop runs until the main window has closed.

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
#include "platform/qt/font_warm_up.h"
#include "platform/qt/qt_browser.h"
#include "platform/qt/qt_http_fetch.h"
#include "platform/qt/qt_lobby_socket.h"
#include "platform/qt/qt_sounds.h"
#include "platform/qt/qt_timers.h"
#include "platform/qt/system_clock.h"
#include "qt/main_window.h"
#include "qt/widgets/skin.h"

int main(int argc, char* argv[]) {
    using namespace hangarnet;
    FontWarmUp fonts;
    QApplication app(argc, argv);
    fonts.Wait();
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
    main_window.setWindowIcon(QIcon(QPixmap::fromImage(
        ReadPicture(QFile::decodeName((places.data_folder / "hangarnet.png").c_str()), "png"))));

    // Shown before the start-up runs, so that a box it opens maps after the window it belongs
    // to: a window manager stacks it above that window and gives it the focus.
    main_window.ShowPlaced();
    main_window.Create();
    // Start-up has settled the simulator path; launches take it whole, blanks and all.
    simulator.SetKnownProgram(client.hosting().Launcher().SimulatorPath());

    QObject::connect(&main_window, &MainWindow::closed, &app, &QApplication::quit,
                     Qt::QueuedConnection);
    InstallCloseSignals(&main_window);
    const int status = QApplication::exec();

    socket.SetListener(nullptr, nullptr);
    timers.SetListener(nullptr, nullptr);
    http.SetListener(nullptr, nullptr);
    return status;
}
