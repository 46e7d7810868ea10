/*
 * Holds the lobby roster as a vector of entries addressed by row index. It finds and removes rows
 * by equal nick, and turns an entry's state into a short label with a flag.
 */
#include "net/roster.h"

#include <algorithm>

namespace hangarnet {

// Seat 0 of a slot reads "SH" and any other seat "S". Only the game host sets the flag, and an
// unknown state gives an empty label.
StateLabel LabelOfState(const RosterEntry& entry) {
    switch (entry.State) {
        case kInLobby:
            return {"-", false};
        case kInSlot:
            return {entry.Seat == 0 ? "SH" : "S", false};
        case kKickedFromSlot:
            return {"A", false};
        case kGameHost:
            return {"GH", true};
        case kInGame:
            return {"G", false};
        default:
            return {"", false};
    }
}

const RosterEntry* Roster::Entry(int r) const {
    if (r < 0 || r >= RosterCount()) return nullptr;
    return &entries_[static_cast<std::size_t>(r)];
}

RosterEntry* Roster::Entry(int r) {
    if (r < 0 || r >= RosterCount()) return nullptr;
    return &entries_[static_cast<std::size_t>(r)];
}

// The reference, like pointers from Entry, may dangle after the next Append, since the vector can
// reallocate.
RosterEntry& Roster::Append() {
    return entries_.emplace_back();
}

std::vector<int> Roster::FindByNick(std::string_view nick) const {
    std::vector<int> rows;
    for (std::size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].Nick == nick) rows.push_back(static_cast<int>(i));
    return rows;
}

int Roster::RemoveByNick(std::string_view nick) {
    const auto removed =
        std::erase_if(entries_, [nick](const RosterEntry& entry) { return entry.Nick == nick; });
    return static_cast<int>(removed);
}

}  // namespace hangarnet
