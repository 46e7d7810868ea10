#pragma once
// The client's picture of the lobby's users, built only from what the server announces.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/wire/colour.h"

namespace hangarnet {

inline constexpr std::size_t kAddressLimit = 15;
// Nicks are shown cut to this many bytes, as every peer shows them, but kept and looked up
// whole: two users whose nicks share their first 20 bytes are two users.
inline constexpr std::size_t kNickShownLimit = 20;

// Fixed-size texts of the records are cut, never refused.
inline std::string CutText(std::string_view text, std::size_t limit) {
    return std::string(text.substr(0, limit));
}

// One user as the server announced them. Seat records of the seat table share this layout.
struct RosterEntry {
    std::string Address;  // at most 15 bytes; set only when the entry is created
    std::string Nick;     // the whole nick; the key of the roster, compared byte for byte
    std::int32_t Slot = 0;
    std::int32_t Seat = 0;
    std::int32_t State = 0;
    std::int32_t PilotId = 0;
    std::int32_t Figure = 0;
    std::int32_t Spare = 0;
    std::int32_t Icon = 0;  // rank picture: 0..9 blue army, 10..19 red army

    void SetAddress(std::string_view text) { Address = CutText(text, kAddressLimit); }
    void SetNick(std::string_view text) { Nick = std::string(text); }
    // The nick as lists, grids and boxes show it.
    std::string ShownNick() const { return CutText(Nick, kNickShownLimit); }
    bool Occupied() const { return !Nick.empty(); }
};

enum UserState : std::int32_t {
    kInLobby = 0,
    kInSlot = 1,
    kKickedFromSlot = 2,
    kGameHost = 3,
    kInGame = 4,
};

struct StateLabel {
    std::string_view text;  // empty for a state without a label
    bool host_colour;       // drawn in kColourGameHost instead of the list's font colour
};

// The short label the user list shows for an entry's state.
StateLabel LabelOfState(const RosterEntry& entry);

class Roster {
  public:
    int RosterCount() const { return static_cast<int>(entries_.size()); }
    const std::vector<RosterEntry>& Entries() const { return entries_; }
    // Entry r, or nullptr when r is not a row of the roster.
    const RosterEntry* Entry(int r) const;
    RosterEntry* Entry(int r);

    void Clear();
    // A new, empty entry at the end; give it its Nick before the next search.
    RosterEntry& Append();
    // A new entry at the end, as announced.
    RosterEntry& Append(RosterEntry entry);
    // Rows of every entry whose Nick equals the text exactly, in roster order.
    std::vector<int> FindByNick(std::string_view nick) const;
    // Removes every entry whose Nick equals the text; the others keep their order.
    int RemoveByNick(std::string_view nick);

    template <typename Fn>
    void ForEachWithNick(std::string_view nick, Fn&& fn) {
        for (RosterEntry& entry : entries_)
            if (entry.Nick == nick) fn(entry);
    }

  private:
    void IndexNewEntries() const;

    std::vector<RosterEntry> entries_;
    // Rows by nick; entries appended since the last search are indexed at the next one.
    mutable std::unordered_map<std::string, std::vector<int>> index_;
    mutable std::size_t indexed_ = 0;
};

}  // namespace hangarnet
