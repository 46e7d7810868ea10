/*
 * Builds every part of the lobby client from the machine and view ports and runs the sequences
 * that cross parts: start-up, the restore check, timer ticks and closing. StartUp clears
 * half-finished rewrites, opens the settings, then hands their values to the session, chat, stats
 * and hosting. ShutDown saves the chat colour only while the settings store is open, then files
 * the chat document into the archive.
 */
#include "core/lobby_client.h"

#include "core/chat/smileys.h"
#include "core/ports/dialogs.h"
#include "core/ports/file_locator.h"
#include "core/settings/file_replace.h"

namespace hangarnet {

namespace {
// The blocking wait OnWindowRestored makes between closing the connection and reconnecting after a
// game.
constexpr auto kReconnectPause = std::chrono::milliseconds(500);

// The chat archive's newest part: lines leaving memory during the run and the rest at closing.
std::filesystem::path ChatArchivePath(const FileLocator& files, const Environment& environment) {
    return files.Resolve(environment.places.archive_base, "\\log\\old.htm");
}
}  // namespace

// Members are built in their declaration order, so session_ and hosting_ get references to parts
// declared after them (chat_, router_, and others); they may keep those references but must not
// use them while being constructed.
LobbyClient::LobbyClient(MachinePorts machine, ViewPorts views, Environment environment)
    : environment_(std::move(environment)),
      machine_(machine),
      dialogs_(views.dialogs),
      settings_(views.dialogs),
      sounds_(machine.sounds, machine.files, environment_.places.data_folder),
      lobby_(views.lobby),
      user_list_(lobby_, views.user_list),
      // The session hands messages to the router, which is made last: it needs every part.
      session_({machine.socket, machine.timers, machine.clock, views.dialogs, views.session,
                views.lobby, lobby_, chat_, sounds_, settings_, router_}),
      chat_({machine.socket, views.chat_input, session_}),
      hosting_({machine.socket, machine.simulator, machine.http, machine.timers, machine.clock,
                machine.files, views.dialogs, views.hosting, lobby_, session_, chat_, user_list_,
                sounds_, views.notifier, settings_, environment_.places.working_folder}),
      pager_({machine.socket, views.pager, views.dialogs, sounds_, views.notifier, session_, lobby_,
              user_list_}),
      stats_({machine.socket, machine.browser, views.stats, lobby_, user_list_}),
      router_({session_, lobby_, chat_, hosting_, pager_, stats_, sounds_, views.notifier}) {}

void LobbyClient::StartUp() {
    const auto settings_path = environment_.places.settings_file;
    // ShutDown derives the same path through ChatArchivePath, so the document is filed where it
    // was attached here.
    const auto archive = ChatArchivePath(machine_.files, environment_);
    // Rewrites an earlier run was killed in the middle of.
    RemoveStaleTempFiles(settings_path);
    RemoveStaleTempFiles(archive);
    settings_.Open(settings_path);
    lobby_.Reset();
    chat_.StartUp(SmileyTable::Build(environment_.places.page_folder));
    // From here the document knows its archive, so lines leaving memory during the run go to it.
    chat_.Document().SetArchive(archive);

    const Settings& settings = settings_.Read();
    const std::string web_base = settings.WebBase();
    // WebBase is joined with "index1.php" with no separator added, so the stored web base must end
    // with the separator the address needs.
    session_.SetUp(
        {settings.Host(), settings.Port(), web_base + "index1.php",
         machine_.files.Resolve(environment_.places.page_folder, "\\Log\\images\\logo.jpg")
             .string()});
    // Copied out, like web_base, before the Set calls below write values back into the store.
    const std::string game_path = settings.GamePath();
    // Filling the two boxes writes their values back, as typing into them would.
    session_.SetNick(settings.Nick());
    session_.SetPassword(settings.Pass());
    chat_.SetColour(settings.ChatColor());
    stats_.SetWebBase(web_base);
    hosting_.StartUp(game_path, web_base);
}

void LobbyClient::OnWindowRestored() {
    GameLauncher& game = hosting_.Launcher();
    const bool simulator_runs = game.SimulatorProcessRunning();
    // The launcher still counts a game but its simulator process is gone: the game ended while the
    // window was away, so the client drops the connection, waits, forgets the game and connects
    // again.
    if (game.GameRunning() && !simulator_runs) {
        session_.CloseConnection();
        machine_.timers.Pause(kReconnectPause);
        game.ForgetGame();
        session_.Connect();
    }
    // Asked again after ForgetGame: the auto-hide is armed only while the launcher still reports a
    // game.
    if (game.GameRunning()) machine_.timers.SetEnabled(TimerId::AutoHide, true);
}

void LobbyClient::OnTimer(TimerId timer) {
    switch (timer) {
        case TimerId::Countdown:
            hosting_.OnCountdownTick();
            return;
        case TimerId::AutoHide:
            // Disabled before the window is moved away, so each restore hides it only once.
            machine_.timers.SetEnabled(TimerId::AutoHide, false);
            hosting_.Launcher().KeepOutOfTheWay();
            return;
        case TimerId::ReadOn:
            session_.OnReadOn();
            return;
    }
}

void LobbyClient::BeginClose() {
    session_.BeginClose();
}

void LobbyClient::ShutDown() {
    // Repeats BeginClose, so the connection also goes quietly when the close request was skipped.
    session_.BeginClose();
    if (settings_.IsOpen()) {
        settings_.SaveChatColour(chat_.InputColour());
        settings_.Release();
    }
    const auto archive = ChatArchivePath(machine_.files, environment_);
    // A failure while filing the chat is only reported; shutdown goes on regardless.
    if (const auto error = chat_.Document().ShutDown(archive)) dialogs_.ShowError(*error);
}

}  // namespace hangarnet
