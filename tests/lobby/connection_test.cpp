// A player's story from Connect to the logged-out state again.

#include "fakes.h"

namespace hangarnet::testing {
namespace {

using Strings = std::vector<std::string>;

// Connecting takes two steps. The click locks the login fields, opens the socket to the default
// server and writes one chat line. Only the socket's connect event plays the sound, sends the
// login and shows the greeting.
TEST_F(LobbyTest, ConnectLogsInWithGreetingAndSound) {
    lobby.FormCreate();
    lobby.EditNickChange("Ace");
    lobby.EditPassChange("");
    lobby.VsButtonConnClick();
    EXPECT_FALSE(lobby.login().EditNickEnabled);
    EXPECT_FALSE(lobby.login().VsButtonConnEnabled);
    EXPECT_TRUE(lobby.login().VsButtonDiscoEnabled);
    EXPECT_EQ(socket.opened, Strings{"127.0.0.1:60000"});
    ASSERT_EQ(lobby.chat().Size(), 1u);
    EXPECT_NE(
        lobby.chat().Text().find("Hangarnet:</font>  Connect to 127.0.0.1 06.12.2026 17:05:09"),
        std::string::npos);

    // The fake never connects by itself, so the test marks it open before raising the connect
    // event.
    socket.open = true;
    lobby.ClientSocketConnect();
    EXPECT_EQ(sounds.played, Strings{"connect.wav"});
    EXPECT_EQ(socket.sent, Strings{"Login\nAce\n\n0.051"}) << "empty password, three line feeds";
    EXPECT_NE(lobby.chat().Text().find("Ace, welcome to the Hangarnet"), std::string::npos);
    // The greeting's second chat piece is a picture that carries a link.
    EXPECT_EQ(lobby.chat().Piece(1).kind, ChatPieceKind::Picture);
    EXPECT_EQ(lobby.chat().Piece(1).link, "http://127.0.0.1/zim/index1.php");
}

// With an empty nick the buttons still swap, but no socket is opened and no sound plays.
TEST_F(LobbyTest, ConnectWithoutNickOnlySwitchesTheButtons) {
    lobby.FormCreate();
    lobby.EditNickChange("");
    lobby.VsButtonConnClick();
    EXPECT_TRUE(socket.opened.empty());
    EXPECT_TRUE(lobby.login().VsButtonDiscoEnabled);
    EXPECT_TRUE(lobby.login().EditNickEnabled);
    lobby.VsButtonDiscoClick();
    EXPECT_TRUE(lobby.login().VsButtonConnEnabled);
    EXPECT_TRUE(sounds.played.empty());
}

TEST_F(LobbyTest, DisconnectDuringAnAttemptGivesTheNickBack) {
    lobby.FormCreate();
    lobby.EditNickChange("Ace");
    lobby.VsButtonConnClick();
    ASSERT_FALSE(lobby.login().EditNickEnabled);
    // The socket never reported connected, so no disconnect sound is expected.
    lobby.VsButtonDiscoClick();
    EXPECT_TRUE(lobby.login().EditNickEnabled);
    EXPECT_TRUE(lobby.login().VsButtonConnEnabled);
    EXPECT_TRUE(sounds.played.empty());
}

// Only Enter connects, and once the socket is open a further Enter opens nothing new.
TEST_F(LobbyTest, EnterInEitherFieldConnectsOnlyWithANick) {
    lobby.FormCreate();
    lobby.EditNickChange("Ace");
    lobby.EditNickKeyPress('a');
    EXPECT_TRUE(socket.opened.empty());
    lobby.EditNickKeyPress(kEnterKey);
    EXPECT_EQ(socket.opened.size(), 1u);
    socket.open = true;
    lobby.EditNickKeyPress(kEnterKey);
    EXPECT_EQ(socket.opened.size(), 1u) << "already connected";
}

TEST_F(LobbyTest, ServerClosingEmptiesTheLobby) {
    LogIn();
    Receive({EnterSlot("10.0.0.2", "Bob", 1, 2, 1)});
    ASSERT_EQ(lobby.roster().RosterCount(), 1);
    // Cleared so that only the repaints caused by the close are compared: all eight grids, tags 1
    // to 8 in order.
    screen.repainted_grids.clear();
    // Closing an open FakeSocket calls on_disconnect, which the fixture routes to
    // ClientSocketDisconnect.
    socket.Close();
    EXPECT_EQ(lobby.roster().RosterCount(), 0);
    EXPECT_FALSE(lobby.seats().At(1, 2).Occupied());
    EXPECT_TRUE(lobby.login().EditNickEnabled);
    EXPECT_EQ(sounds.played.back(), "disconnect.wav");
    EXPECT_EQ(screen.repainted_grids, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_NE(lobby.chat().Text().find("Hangarnet:</font>  Disconnect! 06.12.2026 17:05:09"),
              std::string::npos);
}

TEST_F(LobbyTest, ErrorOnAStandingConnectionClosesIt) {
    LogIn();
    Receive({EnterSlot("10.0.0.2", "Bob", 0, 0, 0)});
    // The error code appears unchanged in the warning, and the lobby then closes the socket and
    // clears the roster.
    lobby.ClientSocketError(10054);
    EXPECT_EQ(screen.warnings, Strings{"Error connection! Error=10054"});
    EXPECT_FALSE(socket.open);
    EXPECT_EQ(lobby.roster().RosterCount(), 0);
    EXPECT_TRUE(lobby.login().VsButtonConnEnabled);
    EXPECT_TRUE(lobby.login().EditNickEnabled);
}

TEST_F(LobbyTest, RefusedConnectionKeepsTheChat) {
    lobby.FormCreate();
    lobby.EditNickChange("Ace");
    lobby.VsButtonConnClick();
    // An error before the connect event only warns: the chat keeps its single connect line and no
    // sound plays.
    lobby.ClientSocketError(10061);
    EXPECT_EQ(screen.warnings, Strings{"Error connection! Error=10061"});
    EXPECT_EQ(lobby.chat().Size(), 1u);
    EXPECT_TRUE(lobby.login().EditNickEnabled);
    EXPECT_TRUE(sounds.played.empty());
}

TEST_F(LobbyTest, ANewConnectionIsNotReadBehindTheOldOne) {
    LogIn();
    // Only the first eight bytes of the framed message arrive, so an unfinished frame is still
    // buffered when the socket closes.
    lobby.ClientSocketRead(EncodeFrame("Chat\nBob:half").substr(0, 8));
    socket.Close();
    lobby.VsButtonConnClick();
    socket.open = true;
    lobby.ClientSocketConnect();
    // After reconnecting, the new frame must be read on its own: "half" never reaches the chat and
    // no error is shown.
    Receive({"Chat\nBob:fresh\n255\n"});
    EXPECT_NE(lobby.chat().Text().find("fresh"), std::string::npos);
    EXPECT_EQ(lobby.chat().Text().find("half"), std::string::npos);
    EXPECT_TRUE(screen.errors.empty());
}

}  // namespace
}  // namespace hangarnet::testing
