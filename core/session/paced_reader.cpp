/*
 * Reads received lobby bytes in slices bounded by byte count and time, so a large burst does not
 * hold the GUI thread. When a slice pauses with bytes left, a backlog begins: the socket stops
 * delivering and the ReadOn timer asks for the next slice. Any other outcome ends the backlog and
 * resumes the socket.
 */
#include "core/session/paced_reader.h"

#include "core/ports/clock.h"
#include "core/ports/lobby_socket.h"
#include "core/ports/timers.h"

namespace hangarnet {

FrameReader::Outcome PacedReader::Receive(std::string_view bytes, FrameSink& sink) {
    reader_.Append(bytes);
    // Bytes never overtake the backlog: they are read in their turn.
    if (backlog_) return FrameReader::Outcome::Paused;
    return ReadSlice(sink);
}

FrameReader::Outcome PacedReader::ReadOn(FrameSink& sink) {
    if (!backlog_) return FrameReader::Outcome::Drained;
    return ReadSlice(sink);
}

void PacedReader::Reset() {
    reader_.Reset();
    EndBacklog();
}

FrameReader::Outcome PacedReader::ReadSlice(FrameSink& sink) {
    const Clock& clock = deps_.clock;
    // Each slice gets a fresh kSliceTime window, measured on the steady clock.
    const auto deadline = clock.SteadyNow() + kSliceTime;
    const FrameReader::Outcome outcome = reader_.Read(
        sink,
        ReadBudget(kSliceBytes, [&clock, deadline] { return clock.SteadyNow() >= deadline; }));
    if (outcome != FrameReader::Outcome::Paused) {
        EndBacklog();
        return outcome;
    }
    // The socket is paused only when a backlog begins; later slices only re-arm the timer.
    if (!backlog_) {
        backlog_ = true;
        deps_.socket.PauseReading();
    }
    // ReadOn fires once, so it is armed again after every paused slice.
    deps_.timers.SetEnabled(TimerId::ReadOn, true);
    return outcome;
}

void PacedReader::EndBacklog() {
    // Without a backlog, Reset touches neither the timer nor the socket.
    if (!backlog_) return;
    backlog_ = false;
    deps_.timers.SetEnabled(TimerId::ReadOn, false);
    deps_.socket.ResumeReading();
}

}  // namespace hangarnet
