/*
 * Tests how a Windows command line becomes a process. PlanLaunch splits the line into argv:
 * programs ending in .exe go behind the split wine command, and other programs run from their
 * native path. LaunchCommandLine then starts that argv under the configured prefix. The LaunchTest
 * fixture builds a temporary prefix holding a wine script and a simulator script. Both record
 * their arguments as NUL-separated files, and the test reads those files back. IsProcessRunning is
 * used to wait until each simulator has ended.
 */
#include "platform/posix/process_launcher.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include "platform/posix/process_check.h"
#include "tests/platform/temp_folder.h"

namespace fs = std::filesystem;

namespace hangarnet {
namespace {

using testing::ReadFile;
using testing::TempFolder;
using testing::WaitFor;
using Words = std::vector<std::string>;

// The wine command is split like a shell would split it, with the quoted path kept whole, and the
// Windows words of the line follow after it.
TEST(LaunchPlan, ExeProgramsGoThroughTheWineCommand) {
    LaunchOptions options;
    options.wineCommand = "env WINEDEBUG=-all '/opt/my wine/bin/wine'";
    const LaunchPlan plan = PlanLaunch("C:\\IL2\\il2.exe 10.0.0.7:21000 -name \"Bob\"", options);
    ASSERT_EQ(plan.error, "");
    EXPECT_EQ(plan.argv, (Words{"env", "WINEDEBUG=-all", "/opt/my wine/bin/wine",
                                "C:\\IL2\\il2.exe", "10.0.0.7:21000", "-name", "Bob"}));

    // A wine command made only of blanks splits to nothing, so the plan falls back to plain
    // "wine".
    options.wineCommand = " ";
    EXPECT_EQ(PlanLaunch("D:\\IL2\\IL2FB.EXE", options).argv,
              (Words{"wine", "D:\\IL2\\IL2FB.EXE"}));
}

TEST(LaunchPlan, OtherProgramsRunByTheirNativePath) {
    LaunchOptions options;
    EXPECT_EQ(PlanLaunch("/bin/echo \"a b\" c", options).argv, (Words{"/bin/echo", "a b", "c"}));
    // A bare name that is not in the current folder is looked up in PATH when started.
    EXPECT_EQ(PlanLaunch("hangarnet-no-such-tool x", options).argv,
              (Words{"hangarnet-no-such-tool", "x"}));
    // A relative path with backslashes becomes slashes under the current folder, unlike the bare
    // name above.
    EXPECT_EQ(PlanLaunch("sub\\tool x", options).argv,
              (Words{(std::filesystem::current_path() / "sub/tool").string(), "x"}));
}

TEST(LaunchPlan, TheKnownSimulatorPathIsTheProgramEvenWithBlanks) {
    LaunchOptions options;
    options.knownProgram = "C:\\Program Files\\IL2\\il2.exe";
    const std::string line = "C:\\Program Files\\IL2\\il2.exe Ace -room Room 5";
    EXPECT_EQ(PlanLaunch(line, options).argv,
              (Words{"wine", "C:\\Program Files\\IL2\\il2.exe", "Ace", "-room", "Room", "5"}));
    // A line that does not start with it falls back to the Windows first word.
    options.knownProgram = "C:\\Other\\il2.exe";
    // Without the known program, the line splits at its first blank, so the first word is
    // "C:\Program". Only the first 15 characters of the error are compared.
    EXPECT_EQ(PlanLaunch(line, options).error.substr(0, 15), "cannot start C:");
}

TEST(LaunchPlan, WineCommandWordsAreSplitLikeAShellWithoutExpansion) {
    const struct {
        const char* setting;
        Words words;
    } cases[] = {
        {"wine", {"wine"}},
        {"  flatpak  run\torg.winehq.Wine ", {"flatpak", "run", "org.winehq.Wine"}},
        {"\"/opt/a \\\"b\\\"/wine\" x\\ y", {"/opt/a \"b\"/wine", "x y"}},
        {"'$HOME/wine' $(x) ''", {"$HOME/wine", "$(x)", ""}},
        {"'unterminated", {"unterminated"}},
        {"", {}},
    };
    // Backslashes escape inside double quotes and outside quotes. Single quotes keep $ and $( )
    // literal, an unterminated quote takes the rest of the text, and an empty setting gives no
    // words.
    for (const auto& c : cases)
        EXPECT_EQ(SplitWineCommand(c.setting), c.words) << c.setting;
}

TEST(LaunchPlan, EmptyLinesStartNothing) {
    for (const char* line : {"", "   ", "\"\" x"}) {
        // A line whose first word is empty, such as "\"\" x", counts as empty. Planning must
        // report an error, and launching must start nothing.
        EXPECT_FALSE(PlanLaunch(line, {}).error.empty()) << line;
        EXPECT_FALSE(LaunchCommandLine(line, {}).started) << line;
    }
}

// A temporary folder with a recording stand-in for wine and a fake simulator: the stand-in
// writes its arguments to wine.args and runs the simulator as wine would; the simulator writes
// its arguments to sim.args and runs until the file "stop" appears.
class LaunchTest : public ::testing::Test {
  protected:
    // The simulator name carries the test's pid, so IsProcessRunning cannot confuse it with a
    // simulator started by another test run. The name is also longer than the 15 bytes the kernel
    // keeps.
    void SetUp() override {
        simulatorName_ = "il2fb-" + std::to_string(getpid()) + ".exe";
        // The simulator also notes its folder and whether it got the client's descriptor 57,
        // and gives up after 30 s or when the test folder is gone.
        temp_.WriteScript("prefix/drive_c/IL2/" + simulatorName_, WithFolder(R"(#!/bin/sh
pwd > 'DIR/sim.cwd'
if [ -e /proc/$$/fd/57 ]; then echo yes > 'DIR/sim.fd57'; fi
printf '%s\0' "$@" > 'DIR/sim.args'
i=0
while [ ! -e 'DIR/stop' ] && [ -d 'DIR' ] && [ $i -lt 1500 ]; do sleep 0.02; i=$((i+1)); done
)"));
        // The wine script shifts away its first argument, the Windows program path, and runs the
        // simulator with the rest. That is why sim.args lacks the program while wine.args has it.
        wine_ = temp_.WriteScript("bin/wine", WithFolder(R"(#!/bin/sh
printf '%s\0' "$@" > 'DIR/wine.args'
shift
exec 'DIR/prefix/drive_c/IL2/)" + simulatorName_ + R"(' "$@"
)"));
        fs::create_directories(temp_.path() / "prefix/dosdevices");
        fs::create_directory_symlink("../drive_c", temp_.path() / "prefix/dosdevices/c:");
        options_.wineCommand = wine_.string();
        options_.winePrefix = temp_.path() / "prefix";
    }

    std::string WithFolder(std::string script) const {
        // Replaces each "DIR" in the script with the temporary folder, so the scripts write their
        // records there.
        for (std::size_t at; (at = script.find("DIR")) != std::string::npos;) {
            script.replace(at, 3, temp_.path().string());
        }
        return script;
    }

    void TearDown() override {
        // Writing the stop file ends every simulator this test started, because they all watch the
        // same folder. Waiting until they are gone keeps them from showing up in the next test.
        temp_.Write("stop", "");
        WaitFor([&] { return !IsProcessRunning(simulatorName_); });
    }

    // Splits a file written by printf '%s\0' into its words. Text after the last NUL is dropped,
    // and a missing file gives no words, which the waits rely on.
    static Words Recorded(const fs::path& file) {
        Words words;
        const std::string text = ReadFile(file);
        std::size_t start = 0;
        for (std::size_t end; (end = text.find('\0', start)) != std::string::npos;
             start = end + 1) {
            words.push_back(text.substr(start, end - start));
        }
        return words;
    }

    fs::path File(const char* name) const { return temp_.path() / name; }

    TempFolder temp_;
    std::string simulatorName_;
    fs::path wine_;
    LaunchOptions options_;
};

TEST_F(LaunchTest, StartsTheSimulatorThroughWineAndSeesItEnd) {
    const std::string program = "C:\\IL2\\" + simulatorName_;
    // A descriptor the client holds open without close-on-exec, like a socket could be.
    const int client = open("/dev/null", O_RDONLY);
    // Duplicating onto 57 and closing the original leaves only descriptor 57 open, without
    // close-on-exec. The simulator records whether it inherited it.
    ASSERT_EQ(dup2(client, 57), 57);
    close(client);
    const LaunchResult result =
        LaunchCommandLine(program + " Ace -room Room 5 -type coop -maxclients 16", options_);
    ASSERT_TRUE(result.started) << result.error;
    // The simulator writes sim.args only after it has started, so the checks below wait for that
    // file.
    ASSERT_TRUE(WaitFor([&] { return fs::exists(File("sim.args")); }));

    EXPECT_EQ(Recorded(File("wine.args")),
              (Words{program, "Ace", "-room", "Room", "5", "-type", "coop", "-maxclients", "16"}));
    EXPECT_EQ(Recorded(File("sim.args")),
              (Words{"Ace", "-room", "Room", "5", "-type", "coop", "-maxclients", "16"}));
    // The simulator runs in the test's current folder, not in the prefix.
    EXPECT_EQ(ReadFile(File("sim.cwd")), fs::current_path().string() + "\n");
    // The simulator must not inherit the client's open descriptor.
    EXPECT_FALSE(fs::exists(File("sim.fd57")));
    EXPECT_EQ(getsid(result.pid), result.pid);  // a session of its own

    // The name is longer than the 15 bytes the kernel keeps of it; case does not matter.
    std::string upper = simulatorName_;
    for (char& ch : upper)
        ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    EXPECT_TRUE(IsProcessRunning(upper));
    EXPECT_TRUE(IsProcessRunning(simulatorName_));

    close(57);
    temp_.Write("stop", "");
    // Closing 57 and writing stop ends the simulator. IsProcessRunning must then stop finding it.
    EXPECT_TRUE(WaitFor([&] { return !IsProcessRunning(simulatorName_); }));
    // Reaped, not left a zombie.
    EXPECT_TRUE(WaitFor([&] { return !fs::exists("/proc/" + std::to_string(result.pid)); }));
}

// Shell metacharacters in nicks and room names reach the simulator only as words split by the
// Windows rules. None of the pwned files may appear afterwards, which shows no shell ran the text.
TEST_F(LaunchTest, RoomNamesAndNicksReachTheSimulatorAsArgumentsOnly) {
    const std::string dir = temp_.path().string();
    const struct {
        std::string nick;
        std::string tail;
        Words arguments;
    } cases[] = {
        {"Ace",
         " -room x; touch " + dir + "/pwned1 -type coop -maxclients 16",
         {"Ace", "-room", "x;", "touch", dir + "/pwned1", "-type", "coop", "-maxclients", "16"}},
        {"$(touch " + dir + "/pwned2)",
         " -room `touch " + dir + "/pwned3` | x & y > z",
         {"$(touch", dir + "/pwned2)", "-room", "`touch", dir + "/pwned3`", "|", "x", "&", "y", ">",
          "z"}},
        // A join line: nick in quotes, holding quotes and blanks of its own.
        {"10.0.0.7:21000",
         " -name \"B\"o b; touch " + dir + "/pwned4\"",
         {"10.0.0.7:21000", "-name", "Bo", "b;", "touch", dir + "/pwned4"}},
    };
    for (const auto& c : cases) {
        // Removing the previous record lets the wait below see this run's file. The check for
        // non-empty words covers a file created but not yet written.
        fs::remove(File("sim.args"));
        const LaunchResult result =
            LaunchCommandLine("C:\\IL2\\" + simulatorName_ + " " + c.nick + c.tail, options_);
        ASSERT_TRUE(result.started) << result.error;
        ASSERT_TRUE(WaitFor(
            [&] { return fs::exists(File("sim.args")) && !Recorded(File("sim.args")).empty(); }));
        EXPECT_EQ(Recorded(File("sim.args")), c.arguments);
    }
    temp_.Write("stop", "");
    ASSERT_TRUE(WaitFor([&] { return !IsProcessRunning(simulatorName_); }));
    for (const char* pwned : {"pwned1", "pwned2", "pwned3", "pwned4"}) {
        EXPECT_FALSE(fs::exists(File(pwned))) << pwned;
    }
}

TEST_F(LaunchTest, OtherProgramsRunDirectlyThroughTheDriveLinks) {
    temp_.WriteScript(
        "prefix/drive_c/Tools/Run Me.sh",
        "#!/bin/sh\nprintf '%s\\0' \"$@\" > '" + temp_.path().string() + "/direct.args'\n");
    // "TOOLS" and "run me.SH" differ in case from the files on disk and must still find Tools/Run
    // Me.sh through the C: link. The script is not .exe, so it runs directly, and no wine.args
    // appears.
    const LaunchResult result = LaunchCommandLine("\"C:\\TOOLS\\run me.SH\" a \"b c\"", options_);
    ASSERT_TRUE(result.started) << result.error;
    ASSERT_TRUE(WaitFor([&] { return !Recorded(File("direct.args")).empty(); }));
    EXPECT_EQ(Recorded(File("direct.args")), (Words{"a", "b c"}));
    EXPECT_FALSE(fs::exists(File("wine.args")));
}

TEST_F(LaunchTest, FailureToStartIsReported) {
    options_.wineCommand = (temp_.path() / "no-wine-here").string();
    // A wine command that does not exist must be reported by name together with the system's error
    // text.
    LaunchResult result = LaunchCommandLine("C:\\IL2\\il2.exe x", options_);
    EXPECT_FALSE(result.started);
    EXPECT_NE(result.error.find("no-wine-here"), std::string::npos) << result.error;
    EXPECT_NE(result.error.find("No such file"), std::string::npos) << result.error;

    result = LaunchCommandLine("C:\\IL2\\missing.sh x", options_);
    EXPECT_FALSE(result.started);
    EXPECT_NE(result.error.find("No such file"), std::string::npos) << result.error;

    temp_.Write("prefix/drive_c/IL2/not-executable.sh", "#!/bin/sh\n");
    result = LaunchCommandLine("C:\\IL2\\not-executable.sh", options_);
    EXPECT_FALSE(result.started);
    // Searching for "ermission denied" matches the error text whether or not it is capitalised.
    EXPECT_NE(result.error.find("ermission denied"), std::string::npos) << result.error;

    // Without a prefix, C: cannot be resolved, so nothing starts.
    options_.winePrefix.clear();
    result = LaunchCommandLine("C:\\IL2\\run.sh", options_);
    EXPECT_FALSE(result.started);
    EXPECT_NE(result.error.find("no Wine prefix"), std::string::npos) << result.error;
}

}  // namespace
}  // namespace hangarnet
