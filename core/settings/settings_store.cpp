#include "core/settings/settings_store.h"

#include "core/ports/dialogs.h"

namespace hangarnet {

SettingsStore::SettingsStore(Dialogs& dialogs) : dialogs_(dialogs) {}

SettingsStore::~SettingsStore() = default;

void SettingsStore::Open(std::filesystem::path path) {
    settings_ = std::make_unique<Settings>(std::move(path));
}

void SettingsStore::Release() {
    settings_.reset();
}

void SettingsStore::SaveNick(std::string_view nick) {
    Save([&](Settings& s) { s.SetNick(nick); });
}

void SettingsStore::SavePassword(std::string_view password) {
    Save([&](Settings& s) { s.SetPass(password); });
}

void SettingsStore::SaveGamePath(std::string_view path) {
    Save([&](Settings& s) { s.SetGamePath(path); });
}

void SettingsStore::SaveChatColour(Colour colour) {
    Save([&](Settings& s) { s.SetChatColor(colour); });
}

void SettingsStore::Save(const std::function<void(Settings&)>& write) {
    if (!settings_) return;
    // Start-up writes several keys and every key typed is written, so a file that keeps
    // refusing is reported once, not once per key.
    try {
        write(*settings_);
        refused_.clear();
    } catch (const WriteError& e) {
        if (refused_ == e.what()) return;
        refused_ = e.what();
        dialogs_.ShowError(e.what());
    }
}

}  // namespace hangarnet
