/*
 * Checks how ChooseWinePrefix picks the Wine prefix folder. A non-empty setting wins, with a
 * leading tilde expanded only for the player's own home and other relative paths resolved against
 * the current folder. An empty setting falls back to WINEPREFIX, then to .wine under HOME. Each
 * environment variable is pinned for one test by a guard that restores or unsets it on exit.
 */
#include "platform/posix/wine_prefix.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <optional>
#include <string>

namespace hangarnet {
namespace {

namespace fs = std::filesystem;

// Sets an environment variable for one test and puts the old value back afterwards.
class ScopedVariable {
  public:
    ScopedVariable(const char* name, const char* value) : name_(name) {
        // Copies the old value before setenv, because the pointer getenv returned may not stay
        // valid once the environment changes.
        if (const char* old = getenv(name)) old_ = old;
        setenv(name, value, 1);
    }
    ~ScopedVariable() {
        if (old_) {
            setenv(name_, old_->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

  private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST(WinePrefix, TheSettingElseWineprefixElseTheHomeFolder) {
    const ScopedVariable home("HOME", "/home/ace");
    const ScopedVariable prefix("WINEPREFIX", "/games/env prefix");
    const struct {
        std::string setting;
        fs::path chosen;
    } cases[] = {
        {"", "/games/env prefix"},
        {"/games/il2 fb", "/games/il2 fb"},
        {"~/Games/il2", "/home/ace/Games/il2"},
        {"~", "/home/ace"},
        {"~ace/x", fs::current_path() / "~ace/x"},  // only the player's own home
        {"prefixes/il2", fs::current_path() / "prefixes/il2"},
        // "/games/Игры" as the file system and as code page 1251 write it.
        {"/games/\xD0\x98\xD0\xB3\xD1\x80\xD1\x8B", "/games/\xD0\x98\xD0\xB3\xD1\x80\xD1\x8B"},
        {"/games/\xC8\xE3\xF0\xFB", "/games/\xD0\x98\xD0\xB3\xD1\x80\xD1\x8B"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ChooseWinePrefix(c.setting, 1251), c.chosen) << c.setting;

    // Declared after prefix, so it is destroyed first and prefix then restores the value it found;
    // guards unwind in reverse order.
    const ScopedVariable no_prefix("WINEPREFIX", "");
    EXPECT_EQ(ChooseWinePrefix("", 1251), "/home/ace/.wine");
}

}  // namespace
}  // namespace hangarnet
