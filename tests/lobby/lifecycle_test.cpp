// Starting, coming back from a game, and closing.

#include <sys/stat.h>

#include "fakes.h"

namespace hangarnet::testing {
namespace {

using Strings = std::vector<std::string>;

// A first start uses the default server and port, "?" for nick and password, and a white chat
// colour. It finds the simulator through the registry directory and writes the settings file at
// once, without ChatColor.
TEST_F(LobbyTest, FirstStartWithoutSettings) {
    lobby.FormCreate();
    EXPECT_EQ(lobby.server_name(), "127.0.0.1");
    EXPECT_EQ(lobby.port(), 60000);
    EXPECT_EQ(lobby.login().EditNick, "?");
    EXPECT_EQ(lobby.login().EditPass, "?");
    EXPECT_EQ(lobby.chat_input().ShapeColor, kColourWhite);
    EXPECT_EQ(lobby.simulator_path(), "D:\\Games\\IL2\\il2.exe") << "found through the registry";
    const std::string ini = ReadFile(folder / "hangarnet.ini");
    EXPECT_NE(ini.find("Nick=?"), std::string::npos);
    EXPECT_NE(ini.find("GamePath=D:\\Games\\IL2\\il2.exe"), std::string::npos);
    EXPECT_EQ(ini.find("ChatColor"), std::string::npos) << "written only at the close";
    EXPECT_TRUE(screen.warnings.empty());
}

// With no registry entry and no path found, the lobby warns once and keeps "C:" as the simulator
// path.
TEST_F(LobbyTest, SimulatorNowhereWarnsOnce) {
    simulator.registry_directory.reset();
    lobby.FormCreate();
    EXPECT_EQ(screen.warnings, Strings{"Game not found!"});
    EXPECT_EQ(lobby.simulator_path(), "C:");
}

// A restore while the simulator runs arms the auto-hide timer, whose tick minimises again and
// disarms it. Once the process is gone, a restore pauses 500, clears game_running and connects
// again.
TEST_F(LobbyTest, RestoreWithTheSimulatorGoneReconnects) {
    LogIn("Ace");
    Receive({EnterSlot("10.0.0.9", "Bob", 0, 0, 0)});
    screen.confirm_answer = true;
    lobby.ConnecttoIP1Click();
    ASSERT_TRUE(lobby.game_running());

    simulator.running = true;
    lobby.AppEvents1Restore();
    EXPECT_TRUE(timers.auto_hide);
    lobby.TimerAutoHideTimer();
    EXPECT_FALSE(timers.auto_hide);
    EXPECT_EQ(screen.minimised, 2) << "once at the launch, once by the timer";

    simulator.running = false;
    // Reset by hand, so the check below shows that the restore did not arm the timer again.
    timers.auto_hide = false;
    const auto opened = socket.opened.size();
    lobby.AppEvents1Restore();
    EXPECT_EQ(timers.pauses, std::vector<long>{500});
    EXPECT_FALSE(lobby.game_running());
    EXPECT_FALSE(timers.auto_hide);
    EXPECT_EQ(socket.opened.size(), opened + 1) << "connecting again";
    EXPECT_EQ(simulator.process_checks.back(), "il2.exe");
}

TEST_F(LobbyTest, RestoreWithoutAGameDoesNothing) {
    LogIn();
    lobby.AppEvents1Restore();
    EXPECT_TRUE(timers.pauses.empty());
    EXPECT_FALSE(timers.auto_hide);
    EXPECT_TRUE(socket.open);
}

// Closing while connected drops the socket without a disconnect sound or chat line. It stores the
// chosen colour 0x00FF00 as its decimal value 65280 and archives the chat under log/old.htm.
TEST_F(LobbyTest, ClosingWhileConnectedIsQuietAndArchivesTheChat) {
    LogIn("Ace");
    Receive({"Chat\nBob:evening\n255\n"});
    screen.chosen_colour = 0x00FF00;
    lobby.ShapeColorMouseDown();
    const auto sounds_before = sounds.played.size();
    lobby.FormCloseQuery();
    lobby.FormClose();
    EXPECT_FALSE(socket.open);
    EXPECT_EQ(sounds.played.size(), sounds_before) << "no disconnect sound";
    EXPECT_TRUE(lobby.login().VsButtonConnEnabled);
    EXPECT_EQ(lobby.chat().Text().find("Disconnect!"), std::string::npos);
    EXPECT_NE(ReadFile(folder / "hangarnet.ini").find("ChatColor=65280"), std::string::npos);
    const std::string archive = ReadFile(folder / "log" / "old.htm");
    EXPECT_NE(archive.find("evening"), std::string::npos);
    EXPECT_EQ(lobby.settings(), nullptr);
}

TEST_F(LobbyTest, ASettingsFileThatRefusesWritesStopsNothing) {
    // A folder where the settings file should be: every write fails, even for root.
    std::filesystem::create_directory(folder / "hangarnet.ini");
    // Start-up still runs: the lobby reports errors, the first one starting "Unable to write to ",
    // and keeps its defaults.
    lobby.FormCreate();
    EXPECT_FALSE(screen.errors.empty());
    // rfind from position 0 can match only at the start, so this checks a prefix.
    EXPECT_EQ(screen.errors.front().rfind("Unable to write to ", 0), 0u);
    EXPECT_EQ(lobby.login().EditNick, "?");
    lobby.EditNickChange("Ace");
    EXPECT_EQ(lobby.login().EditNick, "Ace") << "the typed text stays";
    lobby.FormCloseQuery();
    lobby.FormClose();
    EXPECT_NE(ReadFile(folder / "log" / "old.htm").find("<BODY"), std::string::npos)
        << "the chat is still archived";
}

}  // namespace
}  // namespace hangarnet::testing
