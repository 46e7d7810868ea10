// Starting, coming back from a game, and closing.

#include <sys/stat.h>

#include "tests/support/client_fixture.h"

namespace hangarnet::testing {
namespace {

using Strings = std::vector<std::string>;

TEST_F(ClientTest, FirstStartWithoutSettings) {
    // With no settings file, StartUp sets the nick and password to "?" and picks white. It takes
    // the simulator path from the test registry and writes these to hangarnet.ini, leaving
    // ChatColor for the close.
    client.StartUp();
    EXPECT_EQ(client.session().Login().nick, "?");
    EXPECT_EQ(client.session().Login().password, "?");
    EXPECT_EQ(client.chat().InputColour(), kColourWhite);
    EXPECT_EQ(client.hosting().Launcher().SimulatorPath(), "D:\\Games\\IL2\\il2.exe")
        << "found through the registry";
    const std::string ini = FileText(folder / "hangarnet.ini");
    EXPECT_NE(ini.find("Nick=?"), std::string::npos);
    EXPECT_NE(ini.find("GamePath=D:\\Games\\IL2\\il2.exe"), std::string::npos);
    EXPECT_EQ(ini.find("ChatColor"), std::string::npos) << "written only at the close";
    EXPECT_TRUE(dialogs.warnings.empty());
    client.session().Connect();
    EXPECT_EQ(socket.opened, Strings{"127.0.0.1:60000"});
}

TEST_F(ClientTest, SimulatorNowhereWarnsOnce) {
    // With no registry entry, one warning is shown and the path falls back to "C:".
    simulator.registry_directory.reset();
    client.StartUp();
    EXPECT_EQ(dialogs.warnings, Strings{"Game not found!"});
    EXPECT_EQ(client.hosting().Launcher().SimulatorPath(), "C:");
}

TEST_F(ClientTest, RestoreWithTheSimulatorGoneReconnects) {
    LogIn("Ace");
    Receive({EnterSlot("10.0.0.9", "Bob", 0, 0, 0)});
    dialogs.confirm_answer = true;
    client.hosting().JoinSelectedUser();
    ASSERT_TRUE(client.hosting().Launcher().GameRunning());

    // While the simulator process runs, a restore only arms the auto-hide timer. The timer's
    // firing disarms it and minimises the window again.
    simulator.running = true;
    client.OnWindowRestored();
    EXPECT_TRUE(timers.auto_hide);
    client.OnTimer(TimerId::AutoHide);
    EXPECT_FALSE(timers.auto_hide);
    EXPECT_EQ(views.hosting.minimised, 2) << "once at the launch, once by the timer";

    // Once the process has gone, a restore pauses 500 and marks the game ended. It reconnects
    // without arming auto-hide, and checks the process by the file name of the simulator path.
    simulator.running = false;
    timers.auto_hide = false;
    const auto opened = socket.opened.size();
    client.OnWindowRestored();
    EXPECT_EQ(timers.pauses, std::vector<long>{500});
    EXPECT_FALSE(client.hosting().Launcher().GameRunning());
    EXPECT_FALSE(timers.auto_hide);
    EXPECT_EQ(socket.opened.size(), opened + 1) << "connecting again";
    EXPECT_EQ(simulator.process_checks.back(), "il2.exe");
}

TEST_F(ClientTest, RestoreWithoutAGameDoesNothing) {
    LogIn();
    // No game was launched, so a restore neither pauses nor touches the connection.
    client.OnWindowRestored();
    EXPECT_TRUE(timers.pauses.empty());
    EXPECT_FALSE(timers.auto_hide);
    EXPECT_TRUE(socket.open);
}

TEST_F(ClientTest, ClosingWhileConnectedIsQuietAndArchivesTheChat) {
    LogIn("Ace");
    Receive({"Chat\nBob:evening\n255\n"});
    views.chat_input.chosen_colour = 0x00FF00;
    client.chat().ChooseColour();
    const auto sounds_before = sounds.played.size();
    // BeginClose followed by ShutDown closes the socket with no disconnect sound or chat line and
    // enables Connect again. It saves the chosen colour, where 0x00FF00 is written as 65280, and
    // archives the chat into log/old.htm.
    client.BeginClose();
    client.ShutDown();
    EXPECT_FALSE(socket.open);
    EXPECT_EQ(sounds.played.size(), sounds_before) << "no disconnect sound";
    EXPECT_TRUE(client.session().Login().connect_enabled);
    EXPECT_EQ(client.chat().Document().Text().find("Disconnect!"), std::string::npos);
    EXPECT_NE(FileText(folder / "hangarnet.ini").find("ChatColor=65280"), std::string::npos);
    const std::string archive = FileText(folder / "log" / "old.htm");
    EXPECT_NE(archive.find("evening"), std::string::npos);
    client.session().SetNick("Later");
    EXPECT_EQ(FileText(folder / "hangarnet.ini").find("Later"), std::string::npos)
        << "the settings were released at the close";
}

TEST_F(ClientTest, ASettingsFileThatRefusesWritesStopsNothing) {
    // A folder where the settings file should be: every write fails, even for root.
    std::filesystem::create_directory(folder / "hangarnet.ini");
    client.StartUp();
    // Each failed write is reported as an error starting with "Unable to write to ". Start-up,
    // editing and the chat archive all still go on.
    EXPECT_FALSE(dialogs.errors.empty());
    EXPECT_EQ(dialogs.errors.front().rfind("Unable to write to ", 0), 0u);
    EXPECT_EQ(client.session().Login().nick, "?");
    client.session().SetNick("Ace");
    EXPECT_EQ(client.session().Login().nick, "Ace") << "the typed text stays";
    client.BeginClose();
    client.ShutDown();
    EXPECT_NE(FileText(folder / "log" / "old.htm").find("<BODY"), std::string::npos)
        << "the chat is still archived";
}

// A run killed while it rewrote the settings or the archive left hidden temporary files; the next
// start removes them.
TEST_F(ClientTest, StartUpRemovesWhatAKilledRewriteLeft) {
    std::filesystem::create_directories(folder / "log");
    const std::string leftovers[] = {".hangarnet.ini.k1LLed", "log/.old.htm.k1LLed"};
    for (const std::string& leftover : leftovers)
        std::ofstream(folder / leftover) << std::string(100000, 'x');
    // StartUp deletes both leftovers, the one in the working folder and the one in log/.
    client.StartUp();
    for (const std::string& leftover : leftovers)
        EXPECT_FALSE(std::filesystem::exists(folder / leftover)) << leftover;
}

}  // namespace
}  // namespace hangarnet::testing
