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

// While Wine's loader starts a program, the program's path follows the loader's arguments.
TEST(IsProcessRunning, LooksPastWinesLoader) {
    using namespace std::string_literals;
    const struct {
        const char* comm;
        std::string cmdline;
        bool matches;
    } cases[] = {
        {"wine64", "/usr/lib/wine/wine64\0C:\\IL2\\il2.exe\0Ace\0"s, true},
        {"wine64-preloade",
         "/usr/lib/wine/wine64-preloader\0/usr/lib/wine/wine64\0C:\\IL2\\il2.exe\0"s, true},
        {"wine", "wine\0C:\\IL2\\IL2.EXE\0"s, true},
        // The moment before: /usr/bin/wine is a shell script ("#!/bin/sh -e").
        {"wine", "/bin/sh\0-e\0/usr/bin/wine\0C:\\IL2\\il2.exe\0Ace\0"s, true},
        {"wine", "/bin/sh\0/usr/bin/wine\0il2.exe\0"s, true},
        {"wine64", "/usr/lib/wine/wine64\0/usr/lib/wine/wine64\0"s, false},
        {"wine64", "/usr/lib/wine/wine64\0\0C:\\IL2\\il2.exe\0"s, false},
        // Only the loader is looked past, not any program given the path as an argument.
        {"python3", "/usr/bin/python3\0C:\\IL2\\il2.exe\0"s, false},
        {"sh", "/bin/sh\0-e\0/usr/bin/wine\0C:\\IL2\\il2.exe\0"s, false},
        {"wine64", "/usr/lib/wine/wine64\0C:\\IL2\\il2fb.exe\0il2.exe\0"s, false},
        {"wine", "/bin/sh\0-e\0/usr/bin/wine\0notepad.exe\0il2.exe\0"s, false},
    };
    for (const auto& c : cases) {
        TempFolder proc;
        proc.Write("40/comm", std::string(c.comm) + "\n");
        proc.Write("40/cmdline", c.cmdline);
        proc.Write("40/stat", "40 (" + std::string(c.comm) + ") S 1 40 40 0 -1");
        EXPECT_EQ(IsProcessRunning("il2.exe", proc.path()), c.matches) << c.cmdline;
    }
}

// /proc as Wine 8 showed it, recorded by tests/e2e/wine/record_proc_fixtures.sh: the simulator
// still in Wine's loader (comm "wine64"), and running among Wine's own processes.
TEST(IsProcessRunning, FindsTheSimulatorInRecordedWineProcesses) {
    const fs::path data = TEST_DATA_DIR;
    const struct {
        const char* tree;
        const char* name;
        bool running;
    } cases[] = {
        {"proc_wine_loader", "il2.exe", true},       {"proc_wine_loader", "IL2.EXE", true},
        {"proc_wine_loader", "explorer.exe", false}, {"proc_wine_running", "il2.exe", true},
        {"proc_wine_running", "il2fb.exe", false},   {"proc_wine_running", "wine64", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsProcessRunning(c.name, data / c.tree), c.running) << c.tree << " " << c.name;
    }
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
