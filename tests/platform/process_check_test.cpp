#include "platform/posix/process_check.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/platform/temp_folder.h"

extern char** environ;

namespace fs = std::filesystem;

namespace hangarnet {
namespace {

using testing::TempFolder;

TEST(ProcessMatches, ComparesCommAndTheFirstArgument) {
    const struct {
        const char* name;
        const char* comm;
        const char* first;
        bool matches;
    } cases[] = {
        {"il2.exe", "il2.exe", "", true},
        {"IL2.EXE", "il2.exe", "", true},
        {"il2fb.exe", "wine-preloader", "C:\\Games\\IL2\\il2fb.exe", true},
        {"il2fb.exe", "", "/home/u/Games/IL2FB.EXE", true},
        {"C:\\Games\\IL2\\il2fb.exe", "x", "c:\\games\\il2\\IL2FB.exe", true},
        {"il2fb_forgotten_battles.exe", "il2fb_forgotten", "", true},
        {"IL2FB_FORGOTTEN_BATTLES.EXE", "il2fb_forgotten", "", true},
        // Cut inside the Cyrillic letter R, whose lead byte differs between its cases.
        {"\xD0\x98\xD0\x9B"
         "2-\xD0\xA8\xD0\xA2\xD0\xA3"
         "xy\xD0\xA0"
         "a.exe",
         "\xD0\xB8\xD0\xBB"
         "2-\xD1\x88\xD1\x82\xD1\x83"
         "xy\xD1",
         "", true},
        {"il2.exe", "il2.ex", "", false},  // a short comm is the whole name
        {"il2fb_other.exe", "il2fb_forgotten", "", false},
        {"il2.exe", "xil2.exe", "/bin/xil2.exe", false},
        {"il2.exe", "", "", false},
        {"", "", "", false},
        {"", "x", "x", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ProcessMatches(c.name, c.comm, c.first), c.matches)
            << c.name << " / " << c.comm << " / " << c.first;
    }
}

// A folder laid out like /proc, with processes that end or are ended while it is read.
TEST(IsProcessRunning, PassesOverVanishedAndEndedProcesses) {
    TempFolder proc;
    proc.Write("self/comm", "il2.exe\n");  // not a process folder
    proc.Write("12/comm", "il2.exe\n");    // a zombie whose comm is still there
    proc.Write("12/stat", "12 (il2.exe) Z 1 12 12 0 -1");
    fs::create_directories(proc.path() / "13");  // ended between listing and reading
    proc.Write("14/comm", "bash\n");
    proc.Write("14/cmdline", std::string("bash\0-c\0il2.exe\0", 16));
    EXPECT_FALSE(IsProcessRunning("il2.exe", proc.path()));

    proc.Write("15/stat", "15 (a) b) c) S 1 15 15 0 -1");
    proc.Write("15/comm", "a) b) c)\n");
    proc.Write("15/cmdline", std::string("C:\\IL2\\IL2.exe\0x\0", 17));
    EXPECT_TRUE(IsProcessRunning("il2.exe", proc.path()));

    EXPECT_FALSE(IsProcessRunning("il2.exe", proc.path() / "missing"));
    EXPECT_FALSE(IsProcessRunning("", proc.path()));
}

TEST(IsProcessRunning, FindsARealProcessByItsWindowsFirstArgument) {
    const std::string name = "il2fb-" + std::to_string(getpid()) + "-argv.exe";
    const std::string argv0 = "C:\\Games\\IL2\\" + name;
    std::string seconds = "30";
    char* argv[] = {const_cast<char*>(argv0.c_str()), seconds.data(), nullptr};
    pid_t pid = -1;
    ASSERT_EQ(posix_spawn(&pid, "/bin/sleep", nullptr, nullptr, argv, environ), 0);

    EXPECT_TRUE(IsProcessRunning(name));
    EXPECT_FALSE(IsProcessRunning("other-" + name));

    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_FALSE(IsProcessRunning(name));
}

}  // namespace
}  // namespace hangarnet
