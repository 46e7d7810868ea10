/*
 * Tests SettingsPathFor, which derives the settings file path from an executable path, and
 * Settings over a hangarnet.ini in a fresh temporary folder. The cases fix the defaults used when
 * the file or a key is missing, show that keys are found regardless of letter case and that
 * numbers may be hex, and show that setters change or append only their own keys, leaving every
 * other line as written.
 */
#include "core/settings/settings.h"

#include <gtest/gtest.h>

#include "tests/settings/temp_folder.h"

namespace hangarnet {
namespace {

namespace fs = std::filesystem;

TEST(SettingsPathTest, ExtensionReplacedOrAppended) {
    struct Case {
        const char* executable;
        const char* settings;
    };
    // Only the file name's last extension is replaced with .ini. A name with no dot, or only a
    // leading dot, gets .ini appended, and dots in folder names are left alone.
    const Case cases[] = {
        {"/opt/lobby/client.exe", "/opt/lobby/client.ini"},
        {"/opt/lobby/hangarnet", "/opt/lobby/hangarnet.ini"},
        {"/opt/lobby.d/hangarnet", "/opt/lobby.d/hangarnet.ini"},  // a dot in a folder name
        {"/opt/lobby/hangarnet.bin.x", "/opt/lobby/hangarnet.bin.ini"},
        {"/opt/lobby/.hangarnet", "/opt/lobby/.hangarnet.ini"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SettingsPathFor(c.executable), c.settings);
}

using SettingsTest = testing::TempFolderTest;

TEST_F(SettingsTest, DefaultsWithoutAFile) {
    const Settings s(dir_ / "hangarnet.ini");
    EXPECT_EQ(s.Host(), "127.0.0.1");
    EXPECT_EQ(s.Port(), 60000);
    EXPECT_EQ(s.GamePath(), "C:");
    EXPECT_EQ(s.Nick(), "?");
    EXPECT_EQ(s.Pass(), "?");
    EXPECT_EQ(s.ChatColor(), 16777215u);
    EXPECT_EQ(s.CodePage(), 1251);
    EXPECT_EQ(s.Web(), "http://127.0.0.1");
    // The default Web has no trailing slash, so a slash is added before zim/.
    EXPECT_EQ(s.WebBase(), "http://127.0.0.1/zim/");
    EXPECT_EQ(s.Wine(), "wine");
    EXPECT_EQ(s.WinePrefix(), "");
    EXPECT_FALSE(fs::exists(dir_ / "hangarnet.ini"));  // reading creates nothing
}

TEST_F(SettingsTest, ReadsTheFileAndWritesItsKeys) {
    const fs::path path = dir_ / "hangarnet.ini";
    Write(path,
          "[system]\nhost=lobby.example.net\nPORT=$EA61\nChatColor=0xFF\nCodePage=1252\n"
          "Web=https://stats.example.net/\nWine=/usr/bin/wine64\nwineprefix=~/Games/il2 fb\n"
          "Port2=word\n");
    Settings s(path);
    EXPECT_EQ(s.Host(), "lobby.example.net");
    // $EA61 is 60001. PORT matches Port regardless of case, and Port2 is a separate key.
    EXPECT_EQ(s.Port(), 60001);
    EXPECT_EQ(s.ChatColor(), 255u);
    EXPECT_EQ(s.CodePage(), 1252);
    // When Web already ends in a slash, zim/ follows it with no doubled slash.
    EXPECT_EQ(s.WebBase(), "https://stats.example.net/zim/");
    EXPECT_EQ(s.Wine(), "/usr/bin/wine64");
    EXPECT_EQ(s.WinePrefix(), "~/Games/il2 fb");

    s.SetNick("Ace");
    s.SetPass("p w");
    s.SetGamePath("/games/il2/il2.exe");
    s.SetChatColor(65535);
    // ChatColor is rewritten in place in decimal. Nick, Pass and GamePath are appended in call
    // order after the last line, using the file's LF endings.
    EXPECT_EQ(Read(path),
              "[system]\nhost=lobby.example.net\nPORT=$EA61\nChatColor=65535\nCodePage=1252\n"
              "Web=https://stats.example.net/\nWine=/usr/bin/wine64\nwineprefix=~/Games/il2 fb\n"
              "Port2=word\nNick=Ace\n"
              "Pass=p w\nGamePath=/games/il2/il2.exe\n");
    EXPECT_EQ(s.Nick(), "Ace");
    EXPECT_EQ(s.Pass(), "p w");
}

TEST_F(SettingsTest, PortGivenAsAWordReadsAsTheDefault) {
    Write(dir_ / "h.ini", "[System]\r\nPort=sixty\r\n");
    // A port given as a word falls back to the default of 60000.
    EXPECT_EQ(Settings(dir_ / "h.ini").Port(), 60000);
}

}  // namespace
}  // namespace hangarnet
