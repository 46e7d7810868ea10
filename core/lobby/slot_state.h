#pragma once
// The four game slots as the local client knows them.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace hangarnet {

inline constexpr int kSlotCount = 4;
inline constexpr int kSeatsPerSlot = 32;

inline constexpr bool IsSlot(std::int32_t slot) {
    return slot >= 1 && slot <= kSlotCount;
}
inline constexpr bool IsSeat(std::int32_t seat) {
    return seat >= 0 && seat < kSeatsPerSlot;
}

struct SlotState {
    // Player limits of slots 1..4 (index 0 unused), set by the server.
    std::array<std::int32_t, kSlotCount + 1> SlotLimit{0, 32, 16, 16, 16};
    // The slot names as their labels show them (index 0 unused).
    std::array<std::string, kSlotCount + 1> SlotName{};
    std::int32_t CurrentSlot = 0;  // slot of the local user's last click in a seat grid
    std::int32_t ClickedSeat = 0;  // seat under that click
    std::string HostAddress;       // game host to join, kept when a game starts in our slot

    // Limit of slot s, 0 for a number that is not a slot.
    std::int32_t LimitOf(std::int32_t slot) const { return IsSlot(slot) ? SlotLimit[slot] : 0; }
    std::string_view NameOf(std::int32_t slot) const {
        return IsSlot(slot) ? std::string_view(SlotName[slot]) : std::string_view();
    }
    // Names a slot; a number that is not a slot changes nothing (false).
    bool SetName(std::int32_t slot, std::string_view name);
};

}  // namespace hangarnet
