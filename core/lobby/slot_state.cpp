#include "core/lobby/slot_state.h"

namespace hangarnet {

void SetSlotName(SlotState& state, SlotLabels& labels, std::int32_t slot, std::string_view name) {
    if (!IsSlot(slot)) return;
    state.SlotName[slot] = std::string(name);
    labels.ShowSlotName(slot, name);
}

}  // namespace hangarnet
