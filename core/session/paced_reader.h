#pragma once
// The lobby stream read a slice per turn of the event loop. A slice hands out messages until a
// budget of bytes or time is spent; the rest waits for the read-on timer, which fires on the
// next turn, and meanwhile the socket takes no more bytes, so the sender is held back by TCP.
// No turn works unboundedly long whatever the lobby sends, and what waits in memory is one
// socket read, one partial frame and one inflated frame at most.

#include <chrono>
#include <cstddef>
#include <string_view>

#include "core/wire/frame_reader.h"

namespace hangarnet {

class Clock;
class LobbySocket;
class Timers;

class PacedReader {
  public:
    struct Deps {
        LobbySocket& socket;
        Timers& timers;
        const Clock& clock;
    };
    // About a third of a frame at 60 Hz, and what inflates or is handled in a few milliseconds.
    static constexpr std::chrono::milliseconds kSliceTime{15};
    static constexpr std::size_t kSliceBytes = 4u << 20;

    explicit PacedReader(Deps deps) : deps_(deps) {}

    // Bytes from the socket: a slice is read now, unless a backlog already waits, in which case
    // the bytes queue behind it.
    FrameReader::Outcome Receive(std::string_view bytes, FrameSink& sink);
    // The read-on timer: the next slice of the backlog.
    FrameReader::Outcome ReadOn(FrameSink& sink);
    // Forgets everything received and not yet read, also from inside the sink; reading resumes.
    void Reset();
    // Messages wait for a later turn.
    bool HasBacklog() const { return backlog_; }

  private:
    FrameReader::Outcome ReadSlice(FrameSink& sink);
    void EndBacklog();

    Deps deps_;
    FrameReader reader_;
    bool backlog_ = false;
};

}  // namespace hangarnet
