/*
 * Tests the simulator helpers: splitting Windows and POSIX paths into folder and file name,
 * finding il2.exe through a host interface, building host and join command lines, and matching
 * process names. FakeHost answers file checks from a set and the registry from a fixed value. It
 * records every path checked and counts registry reads, so the tests can check exactly which
 * lookups LocateSimulator made and how many.
 */
#include "core/game/simulator.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

namespace hangarnet {
namespace {

// Answers from a set of existing files and a registry value, and records what was asked.
class FakeHost : public SimulatorHost {
  public:
    std::set<std::string> existing;
    std::optional<std::string> registry;
    // Every path passed to FileExists, in call order.
    std::vector<std::string> checked;
    int registry_reads = 0;

    bool FileExists(const std::string& path) override {
        checked.push_back(path);
        return existing.count(path) > 0;
    }
    std::optional<std::string> ReadRegistryDirectory() override {
        ++registry_reads;
        return registry;
    }
    // Starting a program and querying processes are not exercised here: nothing starts and no
    // process is ever running.
    void StartCommandLine(const std::string&) override {}
    bool IsProcessRunning(std::string_view) override { return false; }
};

TEST(SimulatorPathTest, FolderAndFileNameParts) {
    struct Case {
        const char* path;
        const char* folder;
        const char* file;
    };
    // The split is at the last slash or backslash. That separator stays in the folder when it
    // follows a drive colon, starts the path, or follows another separator. "C:il2.exe" splits
    // right after the colon.
    for (const Case c : {
             Case{"D:\\Games\\IL2\\il2.exe", "D:\\Games\\IL2", "il2.exe"},
             Case{"C:", "C:", ""},
             Case{"C:\\il2.exe", "C:\\", "il2.exe"},
             Case{"C:il2.exe", "C:", "il2.exe"},
             Case{"il2.exe", "", "il2.exe"},
             Case{"\\il2.exe", "\\", "il2.exe"},
             Case{"\\\\server\\share\\il2.exe", "\\\\server\\share", "il2.exe"},
             Case{"D:\\IL2\\\\il2.exe", "D:\\IL2\\\\", "il2.exe"},
             Case{"/home/pilot/il2/il2.exe", "/home/pilot/il2", "il2.exe"},
             Case{"/il2.exe", "/", "il2.exe"},
             Case{"D:\\IL2/bin\\il2.exe", "D:\\IL2/bin", "il2.exe"},
         }) {
        EXPECT_EQ(FolderOf(c.path), c.folder) << c.path;
        EXPECT_EQ(FileNameOf(c.path), c.file) << c.path;
    }
}

TEST(SimulatorPathTest, LocateSimulator) {
    struct Case {
        const char* name;
        const char* settings;
        std::set<std::string> existing;
        std::optional<std::string> registry;
        const char* expected_check;
        const char* path;
        bool store, not_found, registry_read;
    };
    // Only the configured path's folder joined with "\il2.exe" is checked, even for a POSIX
    // folder. If that file is present, the configured path is kept, even when it names another
    // exe, and the registry is not read.
    const Case cases[] = {
        {"configured and present",
         "D:\\Games\\IL2\\il2.exe",
         {"D:\\Games\\IL2\\il2.exe"},
         "E:\\Other",
         "D:\\Games\\IL2\\il2.exe",
         "D:\\Games\\IL2\\il2.exe",
         false,
         false,
         false},
        {"nothing configured, registry known",
         "C:",
         {},
         "D:\\Games\\IL2",
         "C:\\il2.exe",
         "D:\\Games\\IL2\\il2.exe",
         true,
         false,
         true},
        {"other exe beside il2.exe is kept",
         "D:\\IL2\\other.exe",
         {"D:\\IL2\\il2.exe"},
         std::nullopt,
         "D:\\IL2\\il2.exe",
         "D:\\IL2\\other.exe",
         false,
         false,
         false},
        {"not installed anywhere", "C:", {}, std::nullopt, "C:\\il2.exe", "C:", false, true, true},
        {"registry key without a directory",
         "D:\\IL2\\il2.exe",
         {},
         "",
         "D:\\IL2\\il2.exe",
         "D:\\IL2\\il2.exe",
         false,
         true,
         true},
        {"native Linux folder",
         "/home/pilot/il2/il2.exe",
         {"/home/pilot/il2\\il2.exe"},
         std::nullopt,
         "/home/pilot/il2\\il2.exe",
         "/home/pilot/il2/il2.exe",
         false,
         false,
         false},
    };
    // Otherwise the registry folder plus "\il2.exe" is used without a check and marked to store;
    // an absent or empty registry value gives not_found and keeps the configured path.
    for (const Case& c : cases) {
        FakeHost host;
        host.existing = c.existing;
        host.registry = c.registry;
        const SimulatorLocation found = LocateSimulator(c.settings, host);
        EXPECT_EQ(found.path, c.path) << c.name;
        EXPECT_EQ(found.store, c.store) << c.name;
        EXPECT_EQ(found.not_found, c.not_found) << c.name;
        EXPECT_EQ(host.checked, std::vector<std::string>{c.expected_check})
            << c.name << ": only il2.exe beside the configured path is looked for";
        EXPECT_EQ(host.registry_reads, c.registry_read ? 1 : 0) << c.name;
    }
}

TEST(SimulatorCommandLineTest, HostAndJoinLines) {
    // Host lines pass nick and room unquoted; join lines append port 21000 to the address and
    // quote the name.
    EXPECT_EQ(HostCommandLine("C:\\IL2\\il2.exe", "Ace", "Room 5", GameType::Coop, 16),
              "C:\\IL2\\il2.exe Ace -room Room 5 -type coop -maxclients 16");
    EXPECT_EQ(HostCommandLine("C:\\IL2\\il2.exe", "A \"b\"", "", GameType::Dogfight, 32),
              "C:\\IL2\\il2.exe A \"b\" -room  -type dogfight -maxclients 32");
    EXPECT_EQ(JoinCommandLine("C:\\IL2\\il2.exe", "10.0.0.7", "Bob"),
              "C:\\IL2\\il2.exe 10.0.0.7:21000 -name \"Bob\"");
    EXPECT_EQ(JoinCommandLine("C:", "192.168.1.20", "Red Baron"),
              "C: 192.168.1.20:21000 -name \"Red Baron\"");
}

TEST(SimulatorProcessTest, NameMatchesWholeOrFileNamePartIgnoringCase) {
    struct Case {
        const char* process;
        const char* wanted;
        bool match;
    };
    // Case is ignored, and a full path matches by its file name part; a longer or prefixed name,
    // or an empty wanted name, does not match.
    for (const Case c : {
             Case{"il2.exe", "IL2.EXE", true},
             Case{"C:\\Games\\IL2\\Il2.exe", "il2.exe", true},
             Case{"/home/pilot/.wine/drive_c/IL2/il2.exe", "IL2.EXE", true},
             Case{"C:\\Games\\IL2\\il2.exe", "C:\\GAMES\\IL2\\IL2.EXE", true},
             Case{"il2.exe.bak", "il2.exe", false},
             Case{"xil2.exe", "il2.exe", false},
             Case{"il2.exe", "", false},
             Case{"C:\\Games\\", "", false},
         }) {
        EXPECT_EQ(ProcessNameMatches(c.process, c.wanted), c.match)
            << c.process << " / " << c.wanted;
    }
}

}  // namespace
}  // namespace hangarnet
