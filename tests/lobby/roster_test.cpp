/*
 * Unit tests for the roster and the slot table. They cover how entries cut addresses and shown
 * nicks, how lookup and removal treat duplicate nicks and nicks that differ in case, and which
 * label each state gets. They also check the slot table's default limits and its rules for names.
 */
#include "core/lobby/roster.h"

#include <gtest/gtest.h>

#include "core/lobby/slot_state.h"

namespace hangarnet {
namespace {

// Appends one entry per nick in list order, so roster indexes match the list.
Roster Of(std::initializer_list<const char*> nicks) {
    Roster roster;
    for (const char* nick : nicks)
        roster.Append().SetNick(nick);
    return roster;
}

std::vector<std::string> Nicks(const Roster& roster) {
    std::vector<std::string> nicks;
    for (const auto& e : roster.Entries())
        nicks.push_back(e.Nick);
    return nicks;
}

TEST(Roster, AddressesAreCutNicksOnlyShownCut) {
    RosterEntry entry;
    // A 26-letter nick is stored whole but shown as its first 20 letters, while the address keeps
    // only its first 15 characters.
    entry.SetNick("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    entry.SetAddress("255.255.255.255.extra");
    EXPECT_EQ(entry.Nick, "ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    EXPECT_EQ(entry.ShownNick(), "ABCDEFGHIJKLMNOPQRST");
    EXPECT_EQ(entry.Address, "255.255.255.255");
    EXPECT_EQ(entry.PilotId + entry.Figure + entry.Spare + entry.Icon, 0);
}

TEST(Roster, DuplicateNicksAreFoundAndRemovedTogether) {
    Roster roster = Of({"Bob", "ann", "Bob", "Ann"});
    // Every match is returned, in roster order.
    EXPECT_EQ(roster.FindByNick("Bob"), (std::vector<int>{0, 2}));
    EXPECT_EQ(roster.FindByNick("Ann"), (std::vector<int>{3})) << "nicks are case-sensitive";
    int updated = 0;
    roster.ForEachWithNick("Bob", [&](RosterEntry& e) { e.State = ++updated; });
    EXPECT_EQ(updated, 2);
    // RemoveByNick returns how many entries it removed, and the remaining entries keep their
    // order.
    EXPECT_EQ(roster.RemoveByNick("Bob"), 2);
    EXPECT_EQ(Nicks(roster), (std::vector<std::string>{"ann", "Ann"}));
}

TEST(Roster, RemovingTheMiddleEntryKeepsTheOrder) {
    Roster roster = Of({"a", "b", "c"});
    roster.RemoveByNick("b");
    EXPECT_EQ(Nicks(roster), (std::vector<std::string>{"a", "c"}));
    EXPECT_EQ(roster.Entry(1)->Nick, "c");
    EXPECT_EQ(roster.Entry(2), nullptr);
    EXPECT_EQ(roster.Entry(-1), nullptr);
}

TEST(Roster, StateLabels) {
    struct Case {
        int state, seat;
        const char* label;
        bool host_colour;
    };
    // Seat matters only for state 1: seat 0 gives "SH" and seat 3 gives "S". Only state 3 uses the
    // host colour, and states outside 0 to 4 get an empty label.
    for (const Case c : {Case{0, 0, "-", false}, Case{1, 0, "SH", false}, Case{1, 3, "S", false},
                         Case{2, 0, "A", false}, Case{3, 0, "GH", true}, Case{4, 5, "G", false},
                         Case{5, 0, "", false}, Case{-1, 0, "", false}}) {
        RosterEntry entry;
        entry.State = c.state;
        entry.Seat = c.seat;
        const StateLabel label = LabelOfState(entry);
        EXPECT_EQ(label.text, c.label) << c.state << "/" << c.seat;
        EXPECT_EQ(label.host_colour, c.host_colour) << c.state;
    }
}

TEST(SlotState, StartsWithTheDefaultLimitsAndNamesOnlyRealSlots) {
    SlotState state;
    EXPECT_EQ(state.LimitOf(1), 32);
    EXPECT_EQ(state.LimitOf(4), 16);
    EXPECT_EQ(state.LimitOf(0), 0);
    EXPECT_EQ(state.LimitOf(5), 0);
    // SetName refuses 0, -3, 5 and 1000, and keeps an accepted name verbatim, angle brackets
    // included.
    for (int slot : {0, -3, 5, 1000})
        EXPECT_FALSE(state.SetName(slot, "x")) << slot;
    EXPECT_TRUE(state.SetName(3, "Coop <night>"));
    EXPECT_EQ(state.NameOf(3), "Coop <night>");
}

}  // namespace
}  // namespace hangarnet
