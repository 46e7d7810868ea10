/*
 * Stores a slot's label text by slot number, 1 to 4.
 */
#include "core/lobby/slot_state.h"

namespace hangarnet {

bool SlotState::SetName(std::int32_t slot, std::string_view name) {
    if (!IsSlot(slot)) return false;
    SlotName[slot] = std::string(name);
    return true;
}

}  // namespace hangarnet
