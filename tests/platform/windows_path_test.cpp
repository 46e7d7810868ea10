/*
 * Tests ResolveWindowsPath. It maps drive paths through a Wine prefix's dosdevices links and maps
 * relative and root-relative paths below a program folder. Names are matched against existing
 * entries regardless of case, and parts that do not exist are kept as written. Failures give an
 * empty path and an error.
 */
#include "platform/posix/windows_path.h"

#include <gtest/gtest.h>

#include "tests/platform/temp_folder.h"

namespace fs = std::filesystem;

namespace hangarnet {
namespace {

using testing::TempFolder;

// A prefix whose C: links into the prefix and whose D: links to a games folder elsewhere, and a
// program folder with a "Log" folder.
class WindowsPathTest : public ::testing::Test {
  protected:
    void SetUp() override {
        temp_.Write("prefix/drive_c/IL2/il2.exe", "");
        temp_.Write("games/Games/IL2/il2.exe", "");
        temp_.Write("games/Games/IL2/Missions/Net/README", "");
        temp_.Write("program/Log/Lobby.htm", "");
        fs::create_directories(prefix() / "dosdevices");
        fs::create_directory_symlink("../drive_c", prefix() / "dosdevices/c:");
        // c: is a relative link written in lower case and D: an absolute one in upper case, so
        // both spellings of a drive letter are exercised.
        fs::create_directory_symlink(temp_.path() / "games", prefix() / "dosdevices/D:");
    }

    fs::path prefix() const { return temp_.path() / "prefix"; }
    fs::path program() const { return temp_.path() / "program"; }
    fs::path c() const { return prefix() / "dosdevices/c:"; }
    fs::path d() const { return prefix() / "dosdevices/D:"; }

    // Resolves against the fixture's program folder and prefix.
    ResolvedPath Resolve(std::string_view path) const {
        return ResolveWindowsPath(path, program(), prefix());
    }

    TempFolder temp_;
};

TEST_F(WindowsPathTest, ResolvesEveryForm) {
    const struct {
        std::string path;
        fs::path expected;
    } cases[] = {
        {"D:\\Games\\IL2\\il2.exe", d() / "Games/IL2/il2.exe"},
        {"d:\\GAMES\\il2\\IL2.EXE", d() / "Games/IL2/il2.exe"},
        {"D:/Games//IL2\\\\il2.exe", d() / "Games/IL2/il2.exe"},
        {"C:", c()},
        {"C:\\", c()},
        {"c:il2", c() / "IL2"},
        {"C:\\il2\\il2.exe", c() / "IL2/il2.exe"},
        {"D:\\games\\IL2\\missions\\NET\\coop\\New One.mis",
         d() / "Games/IL2/Missions/Net/coop/New One.mis"},
        {"D:\\Games\\Absent\\IL2\\il2.exe", d() / "Games/Absent/IL2/il2.exe"},
        {"D:\\Games\\.\\x\\..\\IL2\\il2.exe", d() / "Games/IL2/il2.exe"},
        {"D:\\..\\..\\il2.exe", d() / "il2.exe"},
        {"\\\\?\\D:\\Games", d() / "Games"},
        {"host.log", program() / "host.log"},
        {"\\log\\old.htm", program() / "Log/old.htm"},
        {"\\Log\\Lobby.htm", program() / "Log/Lobby.htm"},
        {"/Log/images/logo.jpg", "/Log/images/logo.jpg"},
        {program().string() + "/\\log\\old.htm", program() / "Log/old.htm"},
        {program().string() + "\\LOG", program() / "Log"},
        {"..\\program\\log", program() / "Log"},
        {"\\\\?\\unix" + program().string(), program()},
    };
    for (const auto& c : cases) {
        const ResolvedPath resolved = Resolve(c.path);
        EXPECT_TRUE(resolved) << c.path << ": " << resolved.error;
        EXPECT_EQ(resolved.path, c.expected) << c.path;
    }
    // The mixed-case spelling must lead to the real file, not just to a path that compares equal.
    EXPECT_TRUE(fs::is_regular_file(Resolve("d:\\GAMES\\il2\\IL2.EXE").path));
}

TEST_F(WindowsPathTest, RefusesWhatItCannotMap) {
    const std::string_view paths[] = {"E:\\x",
                                      "",
                                      "\\\\server\\share\\x",
                                      "\\\\.\\COM1",
                                      "\\\\?\\Volume{1}\\x",
                                      std::string_view("C:\\a\0b", 6)};
    // Unknown drives, the empty path, server shares, devices, volume names and an embedded NUL
    // must all fail with an empty path and a message.
    for (std::string_view path : paths) {
        const ResolvedPath resolved = Resolve(path);
        EXPECT_FALSE(resolved) << path;
        EXPECT_TRUE(resolved.path.empty());
        EXPECT_FALSE(resolved.error.empty());
    }
    // Without a prefix no drive can resolve, and the error names the drive.
    const ResolvedPath noPrefix = ResolveWindowsPath("C:\\IL2", program(), {});
    EXPECT_FALSE(noPrefix);
    EXPECT_NE(noPrefix.error.find("C:"), std::string::npos) << noPrefix.error;
}

TEST_F(WindowsPathTest, SpellingsInOtherCaseMeetInOneFolder) {
    // Two spellings of a folder that does not exist yet: the first one creates it, the second
    // finds it.
    const fs::path archive = Resolve("\\Archive\\old.htm").path;
    // Creating the first spelling's folder is what lets the second spelling find it.
    fs::create_directories(archive.parent_path());
    EXPECT_EQ(Resolve("\\ARCHIVE\\new.htm").path, program() / "Archive/new.htm");

    // Several entries equal without regard to case: the one written exactly, else the first.
    fs::create_directories(program() / "LOG");
    EXPECT_EQ(Resolve("\\Log\\x").path, program() / "Log/x");
    EXPECT_EQ(Resolve("\\log\\x").path, program() / "LOG/x");
}

TEST_F(WindowsPathTest, RelativePathsStartInTheCurrentFolderWithoutABase) {
    // An empty program folder makes relative paths start in the current folder.
    const ResolvedPath resolved = ResolveWindowsPath("host.log", {}, prefix());
    ASSERT_TRUE(resolved) << resolved.error;
    EXPECT_EQ(resolved.path, fs::current_path() / "host.log");
}

}  // namespace
}  // namespace hangarnet
