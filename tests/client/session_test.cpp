// A player's story from Connect to the logged-out state again.

#include "tests/support/client_fixture.h"

namespace hangarnet::testing {
namespace {

using Strings = std::vector<std::string>;

// Connect switches the buttons and opens the socket at once, and the chat holds only the Connect
// line before the socket answers; the greeting, the sound and the login message come with
// OnConnected.
TEST_F(ClientTest, ConnectLogsInWithGreetingAndSound) {
    client.StartUp();
    client.session().SetNick("Ace");
    client.session().SetPassword("");
    client.session().Connect();
    EXPECT_FALSE(client.session().Login().nick_editable);
    EXPECT_FALSE(client.session().Login().connect_enabled);
    EXPECT_TRUE(client.session().Login().disconnect_enabled);
    EXPECT_EQ(socket.opened, Strings{"127.0.0.1:60000"});
    ASSERT_EQ(client.chat().Document().Size(), 1u);
    EXPECT_NE(client.chat().Document().Text().find(
                  "Hangarnet:</font>  Connect to 127.0.0.1 06.12.2026 17:05:09"),
              std::string::npos);

    // The fake socket is marked open before OnConnected is delivered.
    socket.open = true;
    client.session().OnConnected();
    EXPECT_EQ(sounds.played, Strings{"connect.wav"});
    // Fields are separated by line feeds, so the empty password leaves two in a row between the
    // nick and the last field.
    EXPECT_EQ(socket.sent, Strings{"Login\nAce\n\n0.051"}) << "empty password, three line feeds";
    EXPECT_NE(client.chat().Document().Text().find("Ace, welcome to the Hangarnet"),
              std::string::npos);
    // Piece 0 is the Connect line, so piece 1 is the first thing the connection added: a picture
    // that carries a link.
    EXPECT_EQ(client.chat().Document().Piece(1).kind, ChatPieceKind::Picture);
    EXPECT_EQ(client.chat().Document().Piece(1).link, "http://127.0.0.1/zim/index1.php");
}

// With an empty nick no socket is opened, yet Disconnect becomes enabled and must be pressed to
// get Connect back.
TEST_F(ClientTest, ConnectWithoutNickOnlySwitchesTheButtons) {
    client.StartUp();
    client.session().SetNick("");
    client.session().Connect();
    EXPECT_TRUE(socket.opened.empty());
    EXPECT_TRUE(client.session().Login().disconnect_enabled);
    EXPECT_TRUE(client.session().Login().nick_editable);
    client.session().Disconnect();
    EXPECT_TRUE(client.session().Login().connect_enabled);
    EXPECT_TRUE(sounds.played.empty());
}

// Disconnect before OnConnected plays no sound, because no connection was ever made.
TEST_F(ClientTest, DisconnectDuringAnAttemptGivesTheNickBack) {
    client.StartUp();
    client.session().SetNick("Ace");
    client.session().Connect();
    ASSERT_FALSE(client.session().Login().nick_editable);
    client.session().Disconnect();
    EXPECT_TRUE(client.session().Login().nick_editable);
    EXPECT_TRUE(client.session().Login().connect_enabled);
    EXPECT_TRUE(sounds.played.empty());
}

// SubmitLogin with an empty nick does nothing at all; with a nick it connects, and a further call
// while the socket is open opens nothing more.
TEST_F(ClientTest, EnterInEitherFieldConnectsOnlyWithANick) {
    client.StartUp();
    client.session().SetNick("");
    client.session().SubmitLogin();
    EXPECT_TRUE(socket.opened.empty());
    EXPECT_TRUE(client.session().Login().connect_enabled) << "not even the buttons switch";
    client.session().SetNick("Ace");
    client.session().SubmitLogin();
    EXPECT_EQ(socket.opened.size(), 1u);
    socket.open = true;
    client.session().SubmitLogin();
    EXPECT_EQ(socket.opened.size(), 1u) << "already connected";
}

TEST_F(ClientTest, ServerClosingEmptiesTheLobby) {
    LogIn();
    Receive({EnterSlot("10.0.0.2", "Bob", 1, 2, 1)});
    ASSERT_EQ(client.lobby().roster().RosterCount(), 1);
    // The list is cleared so the check below sees only the repaints the close caused: each of the
    // eight grids once, in order.
    views.lobby.repainted_grids.clear();
    socket.Close();
    EXPECT_EQ(client.lobby().roster().RosterCount(), 0);
    EXPECT_FALSE(client.lobby().seats().At(1, 2).Occupied());
    EXPECT_TRUE(client.session().Login().nick_editable);
    EXPECT_EQ(sounds.played.back(), "disconnect.wav");
    EXPECT_EQ(views.lobby.repainted_grids, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_NE(
        client.chat().Document().Text().find("Hangarnet:</font>  Disconnect! 06.12.2026 17:05:09"),
        std::string::npos);
}

TEST_F(ClientTest, ErrorOnAStandingConnectionClosesIt) {
    LogIn();
    Receive({EnterSlot("10.0.0.2", "Bob", 0, 0, 0)});
    // An error on a standing connection shows a warning with its code, then tears down as a close
    // does: the socket is shut, the roster emptied and the login controls given back.
    client.session().OnSocketError(10054);
    EXPECT_EQ(dialogs.warnings, Strings{"Error connection! Error=10054"});
    EXPECT_FALSE(socket.open);
    EXPECT_EQ(client.lobby().roster().RosterCount(), 0);
    EXPECT_TRUE(client.session().Login().connect_enabled);
    EXPECT_TRUE(client.session().Login().nick_editable);
}

TEST_F(ClientTest, RefusedConnectionKeepsTheChat) {
    client.StartUp();
    client.session().SetNick("Ace");
    client.session().Connect();
    // An error before OnConnected keeps the chat's lone Connect line and plays no sound.
    client.session().OnSocketError(10061);
    EXPECT_EQ(dialogs.warnings, Strings{"Error connection! Error=10061"});
    EXPECT_EQ(client.chat().Document().Size(), 1u);
    EXPECT_TRUE(client.session().Login().nick_editable);
    EXPECT_TRUE(sounds.played.empty());
}

TEST_F(ClientTest, ANewConnectionIsNotReadBehindTheOldOne) {
    LogIn();
    // The first 8 bytes of a frame are left unfinished. After the reconnect the fresh frame must
    // parse on its own, so no leftover bytes may stay buffered and no error dialog may appear.
    client.session().OnBytesReceived(EncodeFrame("Chat\nBob:half").substr(0, 8));
    socket.Close();
    client.session().Connect();
    socket.open = true;
    client.session().OnConnected();
    Receive({"Chat\nBob:fresh\n255\n"});
    EXPECT_NE(client.chat().Document().Text().find("fresh"), std::string::npos);
    EXPECT_EQ(client.chat().Document().Text().find("half"), std::string::npos);
    EXPECT_TRUE(dialogs.errors.empty());
}

}  // namespace
}  // namespace hangarnet::testing
