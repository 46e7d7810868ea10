/*
 * Tests WriteHostLog, which appends one game's record to a log file: a start line with date, time
 * and slot, the host in seat 0, then each player of that slot in seat order. Each test seats users
 * in a SeatTable through PutUser, writes into a temporary folder and compares the file's exact
 * bytes, CRLF endings included. Names are wrapped in single quotes with inner quotes doubled. An
 * unwritable path throws HostLogError, and its message contains the path.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/game/simulator.h"
#include "core/lobby/seat_table.h"
#include "tests/game/temp_folder.h"

namespace hangarnet {
namespace {

class HostLogTest : public ::testing::Test {
  protected:
    // Every user gets the same address; the tests vary only slot, seat and nick.
    void Seat(int slot, int seat, const char* nick) {
        RosterEntry user;
        user.SetAddress("10.0.0.1");
        user.SetNick(nick);
        user.Slot = slot;
        user.Seat = seat;
        seats.PutUser(user);
    }
    std::string Written() const { return testing::ReadBytes(log); }

    testing::TempFolder folder;
    std::filesystem::path log = folder.Root() / std::string(kHostLogName);
    SeatTable seats;
    // The third field is false here, so the time is written; the midnight test passes true, and
    // only the date is written.
    const LocalTimeText evening{"06.12.2026", "17:05:09", false};
};

TEST_F(HostLogTest, HostAndOnePlayerAsInTheUsersLog) {
    Seat(2, 0, "Ace");
    // Seat 3 is written as Player 4, with no space before the quote; the slot-1 user is left out.
    Seat(2, 3, "Bob");
    Seat(1, 1, "Elsewhere");
    WriteHostLog(log, 2, seats, evening);
    EXPECT_EQ(Written(),
              "Game started at 06.12.2026 17:05:09 at slot 2\r\n"
              "Game host 'Ace'\r\n"
              "Player 4'Bob'\r\n");
}

TEST_F(HostLogTest, HostAloneGivesTwoLines) {
    Seat(4, 0, "Ace");
    WriteHostLog(log, 4, seats, evening);
    EXPECT_EQ(Written(), "Game started at 06.12.2026 17:05:09 at slot 4\r\nGame host 'Ace'\r\n");
}

TEST_F(HostLogTest, PlayersInSeatOrderUpToPlayer32AndQuotesDoubled) {
    Seat(1, 0, "O'Hara");
    Seat(1, 31, "Last");
    // Two quotes doubled to four, plus the wrapping pair, give six.
    Seat(1, 1, "''");
    Seat(1, 16, "Mid Dle");
    WriteHostLog(log, 1, seats, evening);
    EXPECT_EQ(Written(),
              "Game started at 06.12.2026 17:05:09 at slot 1\r\n"
              "Game host 'O''Hara'\r\n"
              "Player 2''''''\r\n"
              "Player 17'Mid Dle'\r\n"
              "Player 32'Last'\r\n");
}

TEST_F(HostLogTest, MidnightWritesTheDateOnly) {
    Seat(3, 0, "Ace");
    WriteHostLog(log, 3, seats, {"2026-12-07", "00:00:00", true});
    EXPECT_EQ(Written(), "Game started at 2026-12-07 at slot 3\r\nGame host 'Ace'\r\n");
}

TEST_F(HostLogTest, AppendsToTheEarlierGames) {
    testing::WriteBytes(log, "earlier game\r\n");
    Seat(2, 0, "Ace");
    WriteHostLog(log, 2, seats, evening);
    WriteHostLog(log, 2, seats, evening);
    const std::string game = "Game started at 06.12.2026 17:05:09 at slot 2\r\nGame host 'Ace'\r\n";
    EXPECT_EQ(Written(), "earlier game\r\n" + game + game);
}

TEST_F(HostLogTest, UnwritableLogIsAnErrorNamingTheFile) {
    Seat(2, 0, "Ace");
    const std::filesystem::path missing_folder = folder.Root() / "gone" / "host.log";
    try {
        WriteHostLog(missing_folder, 2, seats, evening);
        FAIL() << "no error";
    } catch (const HostLogError& e) {
        EXPECT_NE(std::string(e.what()).find(missing_folder.string()), std::string::npos)
            << e.what();
    }
    EXPECT_THROW(WriteHostLog(folder.Root(), 2, seats, evening), HostLogError)
        << "a folder in the log's place";
}

}  // namespace
}  // namespace hangarnet
