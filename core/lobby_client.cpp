// Start-up, activation and restore, and the orderly close.

#include "core/chat/smileys.h"
#include "core/settings/file_replace.h"
#include "core/lobby_client.h"

namespace hangarnet {

Lobby::Lobby(Ports ports, Environment environment)
    : ports_(ports),
      environment_(std::move(environment)),
      room_(std::make_unique<RoomSetup>(ports_.socket, ports_.http, native_paths_)) {}

Lobby::~Lobby() = default;

void Lobby::WriteSetting(const std::function<void()>& write) {
    // A settings file that refuses a write is reported; start-up, typing and closing go on.
    // Start-up writes several keys and every key typed is written, so a file that keeps
    // refusing is reported once, not once per key.
    try {
        write();
        refused_setting_.clear();
    } catch (const WriteError& e) {
        if (refused_setting_ == e.what()) return;
        refused_setting_ = e.what();
        ports_.screen.ShowError(e.what());
    }
}

void Lobby::FormCreate() {
    settings_ = std::make_unique<Settings>(SettingsPathFor(environment_.executable));
    slots_ = SlotState{};
    roster_.Clear();
    game_running_ = false;
    seats_.ResetSeats();
    chat_.SetSmileys(SmileyTable::Build(environment_.working_folder));
    chat_.StartUp();

    server_name_ = settings_->Host();
    port_ = settings_->Port();
    simulator_path_ = settings_->GamePath();
    // Filling the two boxes writes their values back, as typing into them would.
    EditNickChange(settings_->Nick());
    EditPassChange(settings_->Pass());
    chat_input_.ShapeColor = settings_->ChatColor();
    web_base_ = settings_->WebBase();
    LocateSimulator();
    ports_.screen.StateChanged();
}

void Lobby::FormActivate() {
    if (login_.EditNickEnabled) ports_.screen.FocusNick();
}

void Lobby::TimerAutoHideTimer() {
    ports_.timers.SetEnabled(Timers::Id::AutoHide, false);
    ports_.screen.MinimiseApplication();
}

void Lobby::FormCloseQuery() {
    // The mark comes first so that the disconnect handling stays quiet.
    closing_ = true;
    CloseConnection();
}

void Lobby::FormClose() {
    closing_ = true;
    CloseConnection();
    if (settings_) {
        WriteSetting([&] { settings_->SetChatColor(chat_input_.ShapeColor); });
        settings_.reset();
    }
    const auto archive = ports_.files.Resolve(ProgramFolder(), "\\log\\old.htm");
    if (const auto error = chat_.ShutDown(archive)) ports_.screen.ShowError(*error);
}

}  // namespace hangarnet
