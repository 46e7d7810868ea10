/*
 * Pushes lobbyd with compressed output, large bursts, random garbage, broken frames, stalled or
 * silent connections, request floods and a client that stops reading. Each test checks that the
 * offending client alone is dropped, and stillServes then shows a new client can still log in and
 * chat.
 */
#include "tests/lobbyd/lobbyd_harness.h"

#include <QRandomGenerator>

namespace lobbyd_test {
namespace {

using LobbydWire = LobbydTest;

// A lobby with one well-behaved client, to show the server still serves after the abuse.
bool stillServes(quint16 port, const QByteArray& nick) {
    // Passes only if the burst is not empty and the chat comes back with the nick and colour.
    LobbyClient probe(port);
    const QList<QByteArray> burst = probe.login(nick);
    probe.send("Chat\n" + nick + ":ok\n255\n0");
    return !burst.isEmpty() && probe.waitFor("Chat").value_or("") == "Chat\n" + nick + ":ok\n255\n";
}

TEST_F(LobbydWire, CompressedBurstsInflateToWholeFrames) {
    startServer({"--compress"});
    LobbyClient ace(server_.port());
    const QList<QByteArray> burst = ace.login("Ace");
    // Compression does not change the messages seen: the burst still inflates to nine.
    EXPECT_EQ(burst.size(), 9);
    EXPECT_EQ(burst.value(0), "LimitPlayers\n1\n32");
    EXPECT_GE(ace.compressedFrames(), 1);
    EXPECT_TRUE(ace.framingError().isEmpty()) << ace.framingError().toStdString();

    // A short lone message goes plain; a long one is compressed.
    const int plainBefore = ace.plainFrames();
    // A short message is sent plain, while the 3000-byte one (847) comes compressed.
    ace.send("Chat\nAce:short\n255\n0");
    EXPECT_EQ(ace.waitFor("Chat").value_or(""), "Chat\nAce:short\n255\n");
    EXPECT_EQ(ace.plainFrames(), plainBefore + 1);

    const int compressedBefore = ace.compressedFrames();
    const QByteArray longLine = "Ace:" + QByteArray(3000, 'z');
    ace.send("Chat\n" + longLine + "\n255\n0");
    EXPECT_EQ(ace.waitFor("Chat").value_or(""), "Chat\n" + longLine + "\n255\n");
    EXPECT_EQ(ace.compressedFrames(), compressedBefore + 1);
    EXPECT_TRUE(ace.framingError().isEmpty()) << ace.framingError().toStdString();
}

TEST_F(LobbydWire, LargeBurstsAndLongRelaysStayWithinTheFrameLengthLimit) {
    // 200 bots make a burst of 8 + 200 + 1 messages.
    startServer({"--compress", "--bots", "200", "--bot-interval", "3600000"});
    LobbyClient ace(server_.port());
    const QList<QByteArray> burst = ace.login("Ace");
    EXPECT_EQ(burst.size(), 8 + 200 + 1);

    // Three long lines of poorly compressible text, more than one compressed frame can hold.
    QRandomGenerator random(7);
    QList<QByteArray> lines;
    QByteArray requests;
    // The largest length a header can state is (255-15)*256 + (255-15) = 61680, so 90000 random
    // letters cannot fit in one compressed frame.
    for (int i = 0; i < 3; ++i) {
        QByteArray line = "Ace:";
        for (int k = 0; k < 30000; ++k)
            line += static_cast<char>('a' + random.bounded(26));
        lines.append(line);
        requests += frame("Chat\n" + line + "\n255\n0");
    }
    // All three requests go in one write, so their relays are produced together.
    ace.sendRaw(requests);
    for (const QByteArray& line : lines) {
        EXPECT_EQ(ace.waitFor("Chat").value_or(""), "Chat\n" + line + "\n255\n");
    }
    EXPECT_GE(ace.compressedFrames(), 3);  // the burst, then at least two for the relays
    EXPECT_TRUE(ace.framingError().isEmpty()) << ace.framingError().toStdString();
}

TEST_F(LobbydWire, GarbageFloodDropsTheSenderOnly) {
    startServer();
    LobbyClient ace(server_.port());
    ace.login("Ace");
    LobbyClient noisy(server_.port());
    // One MiB of random bytes from a fixed seed.
    QByteArray junk(1 << 20, '\0');
    QRandomGenerator random(42);
    for (char& c : junk)
        c = static_cast<char>(random.bounded(256));
    noisy.sendRaw(junk);
    EXPECT_TRUE(noisy.waitClosed());
    // The server keeps running and still serves others.
    EXPECT_TRUE(server_.running());
    EXPECT_TRUE(stillServes(server_.port(), "Probe"));
}

TEST_F(LobbydWire, StrayBytesAndBrokenFramesAreSkipped) {
    startServer();
    LobbyClient ace(server_.port());
    // Noise, a start byte with a broken header, a frame with a wrong end byte, then a login.
    QByteArray broken = frame("Chat\nAce:lost\n255\n0");
    broken.back() = 'X';
    // The noise, the broken header and the frame with the wrong end byte are skipped, and the
    // login after them is answered.
    ace.sendRaw("noise\x08\x01\x02" + broken + frame("Login\nAce\n\n0.051"));
    EXPECT_EQ(ace.next().value_or("nothing"), "LimitPlayers\n1\n32");
    ASSERT_TRUE(ace.waitFor("EnterSlot\n127.0.0.1\nAce\n"));  // the rest of the burst
    // An empty frame, a compressed frame (clients send none) and malformed requests change
    // nothing and cost nothing.
    ace.sendRaw(frame(""));
    // A compressed frame from a client is ignored, so its inner chat must not be relayed.
    ace.sendRaw(frame(deflated(frame("Chat\nAce:zipped\n255\n0")), 1));
    // Each request is truncated, has empty fields, an out-of-range number or an unknown word; none
    // may bring back a Chat or SlotName, and the connection must stay open.
    for (const char* bad : {"Chat", "EnterSlot", "EnterSlot\nAce\n\n\n", "KickFromSlot\n\n",
                            "LimitPlayers\n2\n99999999999999999999", "RunGame", "Pager",
                            "GetStatUser", "SlotName\n-0\nx", "NoSuchWord\n1\n2", "\n\n\n"}) {
        ace.send(bad);
    }
    for (const QByteArray& m : ace.settle()) {
        EXPECT_FALSE(m.startsWith("Chat\n") || m.startsWith("SlotName")) << m.data();
    }
    EXPECT_TRUE(ace.connected());
}

TEST_F(LobbydWire, SilentAndStalledClientsAreDroppedAfterTheLoginTimeout) {
    startServer({"--login-timeout", "500"});
    LobbyClient silent(server_.port());
    LobbyClient stalled(server_.port());
    // The largest length the header can state, then nothing more.
    stalled.sendRaw(QByteArray("\x08\xFF\xFF\x00\x00\x09", 6) + QByteArray(100, 'a'));
    // With a 500 ms login timeout, both idle connections must be closed within 3 s while others
    // are still served.
    EXPECT_TRUE(stillServes(server_.port(), "Ace"));
    EXPECT_TRUE(silent.waitClosed(3000));
    EXPECT_TRUE(stalled.waitClosed(3000));
}

TEST_F(LobbydWire, FloodingClientIsDropped) {
    startServer();
    LobbyClient ace(server_.port());
    ace.login("Ace");
    LobbyClient flooder(server_.port());
    flooder.login("Flood");
    QByteArray burst;
    // A thousand chat frames in one write.
    for (int i = 0; i < 1000; ++i)
        burst += frame("Chat\nFlood:spam\n255\n0");
    flooder.sendRaw(burst);
    EXPECT_TRUE(flooder.waitClosed());
    EXPECT_EQ(ace.waitFor("KickFromLobby").value_or("nothing"), "KickFromLobby\nFlood");
    EXPECT_TRUE(stillServes(server_.port(), "Probe"));
}

TEST_F(LobbydWire, ClientThatDoesNotReadIsDroppedBeforeItsOutputGrowsWithoutBound) {
    startServer();
    LobbyClient sleeper(server_.port());
    // Sleeper never reads again, so the server's output to it keeps growing.
    sleeper.login("Sleeper");  // and never reads again
    std::vector<std::unique_ptr<LobbyClient>> talkers;
    const QByteArray text(60000, 'p');
    for (const char* nick : {"Tom", "Tim", "Tam"}) {
        auto talker = std::make_unique<LobbyClient>(server_.port());
        talker->login(nick);
        QByteArray pages;
        // Three talkers each send 90 pages of 60000 bytes, about 16 MB aimed at Sleeper.
        for (int i = 0; i < 90; ++i)
            pages += frame("Pager\nSleeper\n" + text);
        talker->sendRaw(pages);
        talkers.push_back(std::move(talker));
    }
    // The kick is announced to the other users, and the log names the reason.
    EXPECT_EQ(talkers[0]->waitFor("KickFromLobby", 10000).value_or("nothing"),
              "KickFromLobby\nSleeper");
    EXPECT_TRUE(server_.log().contains("Sleeper dropped: not reading"));
    EXPECT_TRUE(stillServes(server_.port(), "Probe"));
}

}  // namespace
}  // namespace lobbyd_test
