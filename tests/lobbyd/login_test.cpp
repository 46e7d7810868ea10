/*
 * Checks login against a real lobbyd. It covers the order and fields of the login burst, that two
 * clients see each other, and refusals for bad versions, passwords, nicks and a nick already in
 * the lobby. It also checks that requests sent before login are ignored, that a disconnect is
 * announced and frees the seat, and how many lines verbose logging writes.
 */
#include "tests/lobbyd/lobbyd_harness.h"

#include <QFile>

namespace lobbyd_test {
namespace {

using LobbydLogin = LobbydTest;

TEST_F(LobbydLogin, BurstHoldsLimitsNamesAndTheUserWithAllNineFields) {
    startServer();
    LobbyClient ace(server_.port());
    const QList<QByteArray> burst = ace.login("Ace");

    // Four LimitPlayers messages, four SlotName messages, then the user's own EnterSlot.
    ASSERT_EQ(burst.size(), 9);
    EXPECT_EQ(burst.mid(0, 4), (QList<QByteArray>{"LimitPlayers\n1\n32", "LimitPlayers\n2\n16",
                                                  "LimitPlayers\n3\n16", "LimitPlayers\n4\n16"}));
    EXPECT_EQ(burst.mid(4, 4), (QList<QByteArray>{"SlotName\n1\nGame 1", "SlotName\n2\nGame 2",
                                                  "SlotName\n3\nGame 3", "SlotName\n4\nGame 4"}));
    const QByteArray own = burst[8];
    // Ten line feeds including the trailing one give ten fields plus an empty last element, so f
    // has 11 entries and icon is f[9].
    EXPECT_EQ(own.count('\n'), 10) << own.toStdString();
    EXPECT_TRUE(own.endsWith('\n'));
    const QList<QByteArray> f = fieldsOf(own);
    EXPECT_EQ(f.mid(0, 6), (QList<QByteArray>{"EnterSlot", "127.0.0.1", "Ace", "0", "0", "0"}));
    EXPECT_GT(f[6].toInt(), 0);  // pilot id
    const int icon = f[9].toInt();
    EXPECT_TRUE(icon >= 0 && icon <= 17) << icon;
    EXPECT_TRUE(ace.framingError().isEmpty()) << ace.framingError().toStdString();
}

TEST_F(LobbydLogin, TwoClientsSeeEachOther) {
    startServer();
    LobbyClient ace(server_.port());
    const QList<QByteArray> aceBurst = ace.login("Ace");
    LobbyClient bob(server_.port());
    const QList<QByteArray> bobBurst = bob.login("Bob");

    // The earlier user's record is the same in both bursts, and Ace gets the very message that
    // ends Bob's burst.
    ASSERT_EQ(bobBurst.size(), 10);  // limits, names, Ace, then Bob himself
    EXPECT_EQ(bobBurst[8], aceBurst[8]);
    const std::optional<QByteArray> bobSeen = ace.waitFor("EnterSlot\n");
    ASSERT_TRUE(bobSeen);
    EXPECT_EQ(*bobSeen, bobBurst[9]);
}

struct Refusal {
    const char* nick;
    const char* password;
    const char* version;
    const char* answer;  // empty: accepted
};

TEST_F(LobbydLogin, VersionAndPasswordAreChecked) {
    const QString users = server_.tempPath("users.txt");
    QFile file(users);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The file mixes a comment line, a password with a space in it, a nick with no password, a
    // blank line, a tab separator and a CRLF ending; the cases below expect each to be read as
    // written.
    file.write("# nick password\nAce secret word\nBob\n\nCat\tpw\r\n");
    file.close();
    startServer({"--users", users});

    const Refusal cases[] = {
        {"Ace", "secret word", "0.050", "IncorrectVersion"},
        {"Ace", "secret word", "", "IncorrectVersion"},
        {"Ace", "secret", "0.051", "BadLogOrPass"},
        {"Ace", "", "0.051", "BadLogOrPass"},
        {"Zed", "secret word", "0.051", "BadLogOrPass"},
        {"Ace", "secret word", "0.051", ""},
        {"Ace", "secret word", "0.051", "BadLogOrPass"},  // already in the lobby
        {"Bob", "", "0.051", ""},
        {"Cat", "pw", "0.051", ""},
    };
    // Accepted clients stay connected, so the second Ace login finds the first one still in the
    // lobby.
    std::vector<std::unique_ptr<LobbyClient>> staying;
    for (const Refusal& c : cases) {
        SCOPED_TRACE(std::string(c.nick) + "/" + c.password + "/" + c.version);
        auto client = std::make_unique<LobbyClient>(server_.port());
        client->send(QByteArray("Login\n") + c.nick + "\n" + c.password + "\n" + c.version);
        const std::optional<QByteArray> first = client->next();
        ASSERT_TRUE(first);
        // A refusal is a single message followed by the server closing; an accepted login starts
        // with the first limit.
        if (*c.answer != '\0') {
            EXPECT_EQ(*first, c.answer);
            EXPECT_TRUE(client->waitClosed());
        } else {
            EXPECT_EQ(*first, "LimitPlayers\n1\n32");
            staying.push_back(std::move(client));
        }
    }
}

TEST_F(LobbydLogin, LoginWithoutVersionFieldOrWithLongNickIsRefused) {
    startServer();
    // A missing version field, even in a bare "Login", gives IncorrectVersion; an empty nick or a
    // 21-byte nick gives BadLogOrPass.
    const std::pair<QByteArray, QByteArray> cases[] = {
        {"Login\nAce\nsecret", "IncorrectVersion"},
        {"Login", "IncorrectVersion"},
        {"Login\n\n\n0.051", "BadLogOrPass"},
        {"Login\nNickOfTwentyOneBytes!\n\n0.051", "BadLogOrPass"},
    };
    for (const auto& [login, answer] : cases) {
        SCOPED_TRACE(login.toStdString());
        LobbyClient client(server_.port());
        client.send(login);
        EXPECT_EQ(client.next().value_or("nothing"), answer);
        EXPECT_TRUE(client.waitClosed());
    }
}

TEST_F(LobbydLogin, RequestsBeforeLoginAreIgnored) {
    startServer();
    LobbyClient ace(server_.port());
    LobbyClient bob(server_.port());
    bob.login("Bob");
    // Both requests come before login; neither may seat Ace or reach Bob.
    ace.send("Chat\nAce:early\n255\n0");
    ace.send("EnterSlot\nAce\n1\n0\n");
    const QList<QByteArray> burst = ace.login("Ace");
    ASSERT_EQ(burst.size(), 10);
    // Field 3 is the slot, and 0 means not seated.
    EXPECT_TRUE(fieldsOf(burst[9]).value(3) == "0");  // not seated
    // Ace's burst has already arrived, so anything his early requests caused reached Bob before
    // Bob's settle reply.
    for (const QByteArray& m : bob.settle())
        EXPECT_FALSE(m.startsWith("Chat")) << m.data();
}

TEST_F(LobbydLogin, DisconnectTellsTheOthersAndFreesTheSeat) {
    startServer();
    LobbyClient ace(server_.port());
    ace.login("Ace");
    {
        LobbyClient bob(server_.port());
        bob.login("Bob");
        bob.send("EnterSlot\nBob\n2\n3\n");
        // Settling ensures the seat is taken before the disconnect.
        bob.settle();
    }
    EXPECT_EQ(ace.waitFor("KickFromLobby").value_or("nothing"), "KickFromLobby\nBob");
    // Slot 2 seat 3 must be free again; fields 3..5 then read slot 2, seat 3 and state 1.
    ace.send("EnterSlot\nAce\n2\n3\n");
    const std::optional<QByteArray> seated = ace.waitFor("EnterSlot\n127.0.0.1\nAce\n");
    ASSERT_TRUE(seated);
    EXPECT_EQ(fieldsOf(*seated).mid(3, 3), (QList<QByteArray>{"2", "3", "1"}));
}

TEST_F(LobbydLogin, VerboseLogsOneLinePerMessage) {
    startServer({"--verbose"});
    LobbyClient ace(server_.port());
    ace.login("Ace");
    ace.settle();
    const QStringList lines = server_.log().split('\n');
    const auto count = [&](const QString& text) {
        return std::count_if(lines.begin(), lines.end(),
                             [&](const QString& line) { return line.contains(text); });
    };
    // Received messages are logged with "<-" and sent ones with "->", with fields joined by '|'.
    EXPECT_EQ(count("<- #"), 2);          // Login and the settle request
    // The nine-message burst plus the settle answer.
    EXPECT_EQ(count("-> #1 Ace: "), 10);  // the burst of nine and the answer
    EXPECT_EQ(count("<- #1: Login|Ace||0.051"), 1);
    EXPECT_EQ(count("-> #1 Ace: LimitPlayers|2|16"), 1);
}

}  // namespace
}  // namespace lobbyd_test
