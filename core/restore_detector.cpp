#include "core/restore_detector.h"

namespace hangarnet {

RestoreDetector::RestoreDetector(bool reports_minimised_state)
    : reports_minimised_state_(reports_minimised_state) {}

void RestoreDetector::OnMinimisedByProgram(std::chrono::milliseconds now) {
    if (!reports_minimised_state_) minimised_at_ = now;
}

bool RestoreDetector::OnMinimisedStateChanged(bool was_minimised, bool is_minimised) const {
    // Without a reported state, a change to "minimised" is answered by "normal" at once: neither
    // tells what the user sees.
    return reports_minimised_state_ && was_minimised && !is_minimised;
}

bool RestoreDetector::OnWindowActivated(std::chrono::milliseconds now) {
    if (!minimised_at_ || now - *minimised_at_ < kSettleTime) return false;
    minimised_at_.reset();
    return true;
}

}  // namespace hangarnet
