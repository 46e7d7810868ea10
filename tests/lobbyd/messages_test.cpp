/*
 * Tests chat relaying, pager delivery and statistics replies between two logged-in users, Ace and
 * Bob, set up afresh for each test. Each test then compares what settle() collects on each side.
 */
#include "tests/lobbyd/lobbyd_harness.h"

namespace lobbyd_test {
namespace {

class LobbydMessages : public LobbydTest {
  protected:
    void SetUp() override {
        startServer();
        // If the server did not start, no clients are made.
        if (HasFatalFailure()) return;
        ace_ = std::make_unique<LobbyClient>(server_.port());
        ace_->login("Ace");
        bob_ = std::make_unique<LobbyClient>(server_.port());
        bob_->login("Bob");
        // Consumes Bob's arrival on Ace's side, so later settles on either client start empty.
        ace_->settle();
    }
    std::unique_ptr<LobbyClient> ace_;
    std::unique_ptr<LobbyClient> bob_;
};

TEST_F(LobbydMessages, ChatIsRelayedToAllWithTheSendersNameAndAColour) {
    // The server puts the sender's own name first (so "Bob:" becomes "Ace:Bob:"), drops the last
    // field, and turns a non-numeric or missing colour into 16777215; -1 passes through as it is.
    const std::pair<QByteArray, QByteArray> cases[] = {
        {"Chat\nAce:hi :) :beer:\n255\n0", "Chat\nAce:hi :) :beer:\n255\n"},
        {"Chat\nAce:\n-1\n0", "Chat\nAce:\n-1\n"},
        {"Chat\nBob:not me\n255\n0", "Chat\nAce:Bob:not me\n255\n"},  // no speaking as another
        {"Chat\nAce:colour\nred\n0", "Chat\nAce:colour\n16777215\n"},
        {"Chat\nAce:no colour", "Chat\nAce:no colour\n16777215\n"},
    };
    for (const auto& [sent, relayed] : cases) {
        SCOPED_TRACE(sent.toStdString());
        ace_->send(sent);
        // Sender and listener each get exactly the one relayed message.
        EXPECT_EQ(ace_->settle(), (QList<QByteArray>{relayed}));
        EXPECT_EQ(bob_->settle(), (QList<QByteArray>{relayed}));
    }
}

TEST_F(LobbydMessages, PagerReachesTheNamedUserOnly) {
    ace_->send("Pager\nBob\nAce: hi\nsecond line");
    // The sender gets no echo; Bob gets the sender's name and the text with its line feed kept.
    EXPECT_TRUE(ace_->settle().isEmpty());
    EXPECT_EQ(bob_->settle(), (QList<QByteArray>{"Pager\nAce\nAce: hi\nsecond line"}));

    ace_->send("Pager\nNobody\nAce: hello?");
    // An unknown name gets a notice from "lobbyd" back to the sender only.
    EXPECT_EQ(ace_->settle(),
              (QList<QByteArray>{"Pager\nlobbyd\nlobbyd: Nobody is not in the lobby"}));
    EXPECT_TRUE(bob_->settle().isEmpty());
}

TEST_F(LobbydMessages, StatisticsAreAnsweredWithTheFiguresOfThatPilot) {
    LobbyClient cat(server_.port());
    const QList<QByteArray> burst = cat.login("Cat");
    // Cat's burst lists Ace at 8 and Bob at 9; field 6 is Bob's pilot id.
    const QByteArray bobPilotId = fieldsOf(burst[9]).value(6);

    ace_->send("GetStatUser\nBob\n" + bobPilotId);
    const std::optional<QByteArray> reply = ace_->waitFor("GetStatUser");
    ASSERT_TRUE(reply);
    // 31 line feeds with a trailing one: 31 fields, with fields 3 to 30 all whole numbers.
    EXPECT_EQ(reply->count('\n'), 31);
    const QList<QByteArray> f = fieldsOf(*reply);
    EXPECT_EQ(f.mid(0, 3), (QList<QByteArray>{"GetStatUser", "Bob", bobPilotId}));
    for (int i = 3; i < 31; ++i) {
        bool ok = false;
        f[i].toInt(&ok);
        EXPECT_TRUE(ok) << "field " << i + 1 << ": " << f[i].data();
    }
    EXPECT_GT(f[3].toInt(), 0);  // sorties

    // The same pilot, asked again by someone else: the same figures.
    cat.send("GetStatUser\nBob\n" + bobPilotId);
    // The answer depends on the pilot asked about, not on who asks.
    EXPECT_EQ(cat.waitFor("GetStatUser").value_or("nothing"), *reply);

    // A pilot who is not in the lobby still gets a well-formed answer.
    ace_->send("GetStatUser\nSomebody\n77");
    const std::optional<QByteArray> absent = ace_->waitFor("GetStatUser");
    ASSERT_TRUE(absent);
    // An unknown pilot still gets the full 31-field layout.
    EXPECT_EQ(absent->count('\n'), 31);
}

}  // namespace
}  // namespace lobbyd_test
