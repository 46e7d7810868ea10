// The program: the main window first, then the four other windows, hidden; the event loop runs
// until the main window has closed.

#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QStandardPaths>

#include "qt/windows/pager_window.h"
#include "qt/windows/smiley_picker.h"
#include "qt/windows/room_setup_dialog.h"
#include "platform/qt/qt_adapters.h"
#include "platform/posix/wine_prefix.h"
#include "qt/windows/stat_window.h"
#include "qt/main_window.h"
#include "qt/windows/message_boxes.h"

int main(int argc, char* argv[]) {
    using namespace hangarnet;
    QApplication app(argc, argv);
    QApplication::setApplicationName("hangarnet");
    QApplication::setQuitOnLastWindowClosed(false);

    const std::filesystem::path executable =
        QFile::encodeName(QApplication::applicationFilePath()).toStdString();
    const std::filesystem::path working_folder = std::filesystem::current_path();
    const std::filesystem::path program_folder = executable.parent_path();
    const std::filesystem::path wine_prefix = WinePrefixFromEnvironment();
    std::string wine_command;
    try {
        wine_command = Settings(SettingsPathFor(executable)).Wine();
    } catch (const std::exception&) {
        wine_command = std::string(system_default::kWine);
    }

    QtLobbySocket socket;
    QtSounds sounds;
    QtTimers timers;
    QtBrowser browser;
    SystemClock clock;
    WineFileLocator files(wine_prefix);
    LinuxSimulatorHost simulator(wine_prefix, wine_command, working_folder);
    QtHttpFetch http;

    TFormMain form_main(
        MachinePorts{socket, sounds, timers, browser, clock, files, simulator, http},
        MainWindowSetup{
            Environment{executable, working_folder}, program_folder / "skin",
            QFile::encodeName(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation))
                .toStdString()});
    Lobby& lobby = form_main.lobby();
    socket.SetLobby(&lobby);
    timers.SetLobby(&lobby);
    http.SetRoom(&lobby.room());
    // Errors that escape a handler the adapters call go to the one error box.
    const ErrorHandler show_error = [&form_main](std::string_view text) {
        form_main.ShowError(text);
    };
    socket.SetErrorHandler(show_error);
    timers.SetErrorHandler(show_error);
    http.SetErrorHandler(show_error);
    form_main.setWindowIcon(
        QIcon(QString::fromStdString((program_folder / "hangarnet.png").string())));

    form_main.Create();
    // Start-up has settled the simulator path; launches take it whole, blanks and all.
    simulator.SetKnownProgram(lobby.simulator_path());

    TFormPager form_pager(lobby, form_main.text(), form_main.errors());
    TFormRun form_run(lobby, form_main.text(), form_main.errors(), &form_main);
    TFormSmiles form_smiles(lobby, form_main.errors(), &form_main);
    TFormStat form_stat(lobby, form_main.text());
    form_main.SetOtherWindows(&form_pager, &form_run, &form_smiles, &form_stat);

    QObject::connect(&form_main, &TFormMain::closed, &app, &QApplication::quit,
                     Qt::QueuedConnection);
    InstallCloseSignals(&form_main);
    form_main.ShowPlaced();
    const int status = QApplication::exec();

    socket.SetLobby(nullptr);
    timers.SetLobby(nullptr);
    if (!form_main.CloseErrors().isEmpty())
        QMessageBox::warning(nullptr, "Error", form_main.CloseErrors().join("\n"));
    return status;
}
