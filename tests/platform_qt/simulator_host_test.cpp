// The simulator host over a temporary Wine prefix, a recording stand-in for wine and a fake
// simulator process; text arrives in code page 1251 as the lobby and the settings hold it.

#include <gtest/gtest.h>
#include <unistd.h>

#include "core/game/simulator.h"
#include "platform/posix/linux_simulator_host.h"
#include "tests/platform/temp_folder.h"

namespace hangarnet::testing {
namespace {

namespace fs = std::filesystem;
using Words = std::vector<std::string>;

// The same word in code page 1251 and in UTF-8: the host is handed the 1251 bytes, while the
// folder on disk and system.reg hold the UTF-8 name.
constexpr const char* kIgry1251 = "\xC8\xE3\xF0\xFB";  // "Игры"
constexpr const char* kIgryUtf8 = "\xD0\x98\xD0\xB3\xD1\x80\xD1\x8B";

// Splits the file on NUL bytes, since the wine script ends each argument with one; text after the
// last NUL is dropped, and an empty file gives no words.
Words Recorded(const fs::path& file) {
    Words words;
    const std::string text = ReadFile(file);
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\0', start)) != std::string::npos; start = end + 1)
        words.push_back(text.substr(start, end - start));
    return words;
}

class SimulatorHostTest : public ::testing::Test {
  protected:
    // The prefix gets dosdevices/d: as a relative link to drive_d, resolved from dosdevices, and
    // an empty il2.exe under the UTF-8 named folder there.
    SimulatorHostTest() {
        fs::create_directories(prefix() / "dosdevices");
        fs::create_directories(prefix() / "drive_d");
        fs::create_directory_symlink("../drive_d", prefix() / "dosdevices/d:");
        temp_.Write(fs::path("prefix/drive_d") / kIgryUtf8 / "IL2/il2.exe", "");
    }
    fs::path prefix() const { return temp_.path() / "prefix"; }

    TempFolder temp_;
};

TEST_F(SimulatorHostTest, FilesAreFoundThroughTheDriveLinksInAnyCase) {
    LinuxSimulatorHost host(prefix(), "wine", temp_.path());
    // The lookup follows the drive link, turns the 1251 bytes into the UTF-8 name on disk and
    // ignores case in the drive letter and in each part: il2\IL2.EXE finds IL2/il2.exe.
    EXPECT_TRUE(host.FileExists(std::string("d:\\") + kIgry1251 + "\\il2\\IL2.EXE"));
    EXPECT_FALSE(host.FileExists(std::string("D:\\") + kIgry1251 + "\\IL2")) << "a folder";
    EXPECT_FALSE(host.FileExists("D:\\IL2\\il2.exe"));
    // A share path has no drive link and is never found.
    EXPECT_FALSE(host.FileExists("\\\\server\\share\\il2.exe"));
}

TEST_F(SimulatorHostTest, TheRegistryFolderComesBackInTheCodePage) {
    LinuxSimulatorHost host(prefix(), "wine", temp_.path());
    // nullopt means no system.reg at all, unlike the empty string returned below when the key is
    // present without a Directory value.
    EXPECT_EQ(host.ReadRegistryDirectory(), std::nullopt) << "no system.reg";

    // The registry file doubles every backslash and stores the value in UTF-8; the host hands it
    // back in 1251 with single backslashes.
    temp_.Write("prefix/system.reg",
                "WINE REGISTRY Version 2\n\n"
                "[Software\\\\Wow6432Node\\\\1C\\\\IL-2 Sturmovik Forgotten Battles] 1\n"
                "\"Directory\"=\"D:\\\\" +
                    std::string(kIgryUtf8) + "\\\\IL2\"\n");
    EXPECT_EQ(host.ReadRegistryDirectory(), std::string("D:\\") + kIgry1251 + "\\IL2");
    // The whole lookup, as start-up runs it, now finds the simulator.
    const SimulatorLocation found = LocateSimulator("C:", host);
    EXPECT_EQ(found.path, std::string("D:\\") + kIgry1251 + "\\IL2\\il2.exe");
    EXPECT_TRUE(host.FileExists(found.path));

    // This key path, without Wow6432Node, also opens.
    temp_.Write("prefix/system.reg",
                "WINE REGISTRY Version 2\n\n"
                "[Software\\\\1C\\\\IL-2 Sturmovik Forgotten Battles] 1\n\"Other\"=\"x\"\n");
    EXPECT_EQ(host.ReadRegistryDirectory(), std::string()) << "the key opens, no folder";
}

TEST_F(SimulatorHostTest, TheHostLineStartsTheSimulatorThroughWineWithoutAShell) {
    // The process id in the name keeps IsProcessRunning from matching a program of another test
    // run.
    const std::string name = "il2fb-" + std::to_string(getpid()) + ".exe";
    const std::string dir = temp_.path().string();
    // The program polls every 20 ms until the stop file appears, giving up after 1500 rounds,
    // about 30 seconds.
    temp_.WriteScript("prefix/drive_c/IL2/" + name, "#!/bin/sh\ni=0\nwhile [ ! -e '" + dir +
                                                        "/stop' ] && [ $i -lt 1500 ]; do "
                                                        "sleep 0.02; i=$((i+1)); done\n");
    // The script records WINEPREFIX and each argument NUL-terminated, drops the first argument,
    // the Windows program path, and execs the program under drive_c with the rest.
    const fs::path wine =
        temp_.WriteScript("bin/wine", "#!/bin/sh\nprintf '%s' \"$WINEPREFIX\" > '" + dir +
                                          "/wine.prefix'\nprintf '%s\\0' \"$@\" > '" + dir +
                                          "/wine.args'\nshift\nexec '" + dir +
                                          "/prefix/drive_c/IL2/" + name + "' \"$@\"\n");

    LinuxSimulatorHost host(prefix(), wine.string(), temp_.path());
    const std::string program = "C:\\IL2\\" + name;
    host.SetKnownProgram(program);
    const std::string pwned = dir + "/pwned";
    // The 1251 name reaches wine converted to UTF-8, and the text with a semicolon is split on
    // spaces into separate words, so no shell ever sees it.
    host.StartCommandLine(
        HostCommandLine(program, "\xC8\xE3\xEE\xF0\xFC", "x; touch " + pwned, GameType::Coop, 16));

    ASSERT_TRUE(WaitFor([&] { return host.IsProcessRunning(name); }));
    // The process name is matched without regard to case.
    EXPECT_TRUE(host.IsProcessRunning("IL2FB-" + std::to_string(getpid()) + ".EXE"));
    // Waits for all ten words, since the script writes the file while the test polls it.
    ASSERT_TRUE(WaitFor([&] { return Recorded(temp_.path() / "wine.args").size() == 10; }));
    EXPECT_EQ(Recorded(temp_.path() / "wine.args"),
              (Words{program, "\xD0\x98\xD0\xB3\xD0\xBE\xD1\x80\xD1\x8C", "-room", "x;", "touch",
                     pwned, "-type", "coop", "-maxclients", "16"}));
    // The touch was never run as a command, so no file was made.
    EXPECT_FALSE(fs::exists(pwned));
    // Started in the prefix the host reads, whatever WINEPREFIX the program has.
    EXPECT_EQ(ReadFile(temp_.path() / "wine.prefix"), prefix().string());

    temp_.Write("stop", "");
    // The stop file ends the program's loop, and the host then finds no process of that name.
    EXPECT_TRUE(WaitFor([&] { return !host.IsProcessRunning(name); }));
}

}  // namespace
}  // namespace hangarnet::testing
