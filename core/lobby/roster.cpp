/*
 * Keeps the roster's entries in a vector and finds them by nick through a map from nick to row
 * numbers that is built lazily. Appending never touches the map. FindByNick first indexes every
 * entry added since the last search, and RemoveByNick drops the whole map because the rows shift.
 * Entry checks the row number, so callers get nullptr instead of reading past the end.
 */
#include "core/lobby/roster.h"

#include <algorithm>

namespace hangarnet {

StateLabel LabelOfState(const RosterEntry& entry) {
    switch (entry.State) {
        case kInLobby:
            return {"-", false};
        case kInSlot:
            // Only kInSlot looks at the seat: seat 0 is the slot's host, shown as "SH".
            return {entry.Seat == 0 ? "SH" : "S", false};
        case kKickedFromSlot:
            return {"A", false};
        case kGameHost:
            return {"GH", true};
        case kInGame:
            return {"G", false};
        default:
            // A state number outside 0 to 4 gets an empty label.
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

void Roster::Clear() {
    entries_.clear();
    index_.clear();
    indexed_ = 0;
}

RosterEntry& Roster::Append() {
    return entries_.emplace_back();
}

RosterEntry& Roster::Append(RosterEntry entry) {
    return entries_.emplace_back(std::move(entry));
}

void Roster::IndexNewEntries() const {
    // Each entry is filed under its Nick as it is at the time of the search, so a Nick must be set
    // before the next FindByNick.
    for (; indexed_ < entries_.size(); ++indexed_)
        index_[entries_[indexed_].Nick].push_back(static_cast<int>(indexed_));
}

// The row list is returned by value, so callers may change entries while looping over it; an
// unknown nick gives an empty vector.
std::vector<int> Roster::FindByNick(std::string_view nick) const {
    IndexNewEntries();
    const auto found = index_.find(std::string(nick));
    if (found == index_.end()) return {};
    return found->second;
}

int Roster::RemoveByNick(std::string_view nick) {
    const auto removed =
        std::erase_if(entries_, [nick](const RosterEntry& entry) { return entry.Nick == nick; });
    if (removed > 0) {
        // Rows after the removed ones moved up: index again from the start.
        index_.clear();
        indexed_ = 0;
    }
    // The count is the number of entries that matched, 0 when the nick is unknown.
    return static_cast<int>(removed);
}

}  // namespace hangarnet
