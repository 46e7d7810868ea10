#pragma once
// The settings file as the running client uses it: opened at start-up, written key by key while
// the user types, released at closing. A write the file refuses is reported once (not again
// while the file goes on refusing with the same error) and the client goes on: start-up, typing
// and closing never stop for the settings file.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "core/settings/settings.h"
#include "core/wire/colour.h"

namespace hangarnet {

class Dialogs;

class SettingsStore {
  public:
    explicit SettingsStore(Dialogs& dialogs);
    ~SettingsStore();

    void Open(std::filesystem::path path);
    void Release();
    bool IsOpen() const { return settings_ != nullptr; }
    // The open settings; only between Open and Release.
    const Settings& Read() const { return *settings_; }

    void SaveNick(std::string_view nick);
    void SavePassword(std::string_view password);
    void SaveGamePath(std::string_view path);
    void SaveChatColour(Colour colour);

  private:
    void Save(const std::function<void(Settings&)>& write);

    Dialogs& dialogs_;
    std::unique_ptr<Settings> settings_;
    std::string refused_;  // the last refusal shown; empty once a write worked
};

}  // namespace hangarnet
