// Which window event counts as the application's restore, with and without a window system
// that reports the minimised state.

#include <gtest/gtest.h>

#include <vector>

#include "core/restore_detector.h"

namespace hangarnet {
namespace {

using std::chrono::milliseconds;

// One event fed to the detector, with restore as the answer expected back; kProgramMinimises steps
// leave it false because that call's result is not checked.
struct Step {
    enum Kind { kProgramMinimises, kActivated, kLeavesMinimised, kEntersMinimised } kind;
    // Only kProgramMinimises and kActivated pass this time to the detector; the two state-change
    // steps send no time, so for them the value only labels a failure through the trace.
    long at_ms;
    bool restore;  // what the detector answers (kProgramMinimises answers nothing)
};

// reports_minimised_state goes to the detector's constructor and decides which kind of event the
// case expects to count as a restore.
struct Case {
    const char* name;
    bool reports_minimised_state;
    std::vector<Step> steps;
};

TEST(RestoreDetector, CountsTheEventTheWindowSystemCanReport) {
    // The wayland cases pin the timing: after the program minimises at 1000, activations at 1000
    // and 1299 answer false and the one at 1300 answers true, so activations under 300 ms after
    // minimising are not counted. Minimising again at 5000 moves that window, so 5100 is ignored
    // and 5400 counts.
    const Case cases[] = {
        {"x11: leaving the minimised state, whoever minimised",
         true,
         {{Step::kEntersMinimised, 0, false},
          {Step::kLeavesMinimised, 10, true},
          {Step::kProgramMinimises, 20, false},
          {Step::kEntersMinimised, 20, false},
          {Step::kLeavesMinimised, 5000, true}}},
        {"x11: activations are no restore",
         true,
         {{Step::kProgramMinimises, 0, false}, {Step::kActivated, 2000, false}}},
        {"wayland: the minimised state it reports is no restore",
         false,
         {{Step::kProgramMinimises, 0, false},
          {Step::kEntersMinimised, 1, false},
          {Step::kLeavesMinimised, 2, false}}},
        {"wayland: the first activation after the program minimised itself, once",
         false,
         {{Step::kActivated, 0, false},
          {Step::kProgramMinimises, 100, false},
          {Step::kActivated, 2100, true},
          {Step::kActivated, 2200, false}}},
        {"wayland: activations the compositor sent before it hid the window",
         false,
         {{Step::kProgramMinimises, 1000, false},
          {Step::kActivated, 1000, false},
          {Step::kActivated, 1299, false},
          {Step::kActivated, 1300, true}}},
        {"wayland: minimising again starts the settling time again",
         false,
         {{Step::kProgramMinimises, 0, false},
          {Step::kProgramMinimises, 5000, false},
          {Step::kActivated, 5100, false},
          {Step::kActivated, 5400, true}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh detector, so no minimise time or answered restore carries over
        // into the next case.
        RestoreDetector detector(c.reports_minimised_state);
        for (const Step& step : c.steps) {
            SCOPED_TRACE(step.at_ms);
            const milliseconds at(step.at_ms);
            switch (step.kind) {
                case Step::kProgramMinimises:
                    detector.OnMinimisedByProgram(at);
                    break;
                case Step::kActivated:
                    EXPECT_EQ(detector.OnWindowActivated(at), step.restore);
                    break;
                case Step::kLeavesMinimised:
                    EXPECT_EQ(detector.OnMinimisedStateChanged(true, false), step.restore);
                    break;
                case Step::kEntersMinimised:
                    EXPECT_EQ(detector.OnMinimisedStateChanged(false, true), step.restore);
                    break;
            }
        }
    }
}

}  // namespace
}  // namespace hangarnet
