#pragma once
// Cuts lobby frames out of the received byte stream and hands each message to a dispatcher.
//
// The buffer is consumed from the front by moving an offset, and compacted only when the
// consumed part outweighs the rest, so the cost stays linear in the bytes received however the
// stream is chunked. Malformed input never stalls the reader: bytes before a start byte are
// skipped, and a frame whose length, separator or end byte is wrong loses its start byte and the
// scan resumes one byte later. A compressed frame is inflated and its frames are handled next,
// ahead of the bytes that followed it; the inflated size per outermost frame and the nesting
// depth are capped, and a frame that breaks the size cap takes the rest of its outermost frame
// with it.
//
// Reading can be done in slices: Read() stops once its budget is spent and leaves the rest,
// inflation included, for the next call, so that no single call does unbounded work whatever
// the stream holds.

#include <cstddef>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/wire/inflation.h"

namespace hangarnet {

enum class DispatchResult { Continue, Stop };

struct ReaderError {
    enum class Kind {
        Resync,   // bytes skipped to find the next good frame
        Inflate,  // a compressed frame that did not inflate, or broke a cap; dropped
        Handler,  // the dispatcher threw for a message; the frame is consumed
    };
    Kind kind;
    std::string text;
};

class FrameSink {
  public:
    virtual ~FrameSink() = default;
    // One lobby message (the payload of a plain frame, possibly empty). May throw; the error is
    // reported and the reader goes on with the next frame.
    virtual DispatchResult OnMessage(std::string_view message) = 0;
    virtual void OnError(const ReaderError& error) = 0;
};

// What one slice of reading may do: bytes of frames handled, skipped and inflated, a fixed
// weight per message, and, when given, a clock that says the slice's time is up.
class ReadBudget {
  public:
    static constexpr std::size_t kMessageWeight = 256;

    ReadBudget() = default;
    explicit ReadBudget(std::size_t bytes, std::function<bool()> time_is_up = {})
        : left_(bytes), time_is_up_(std::move(time_is_up)) {}

    void Spend(std::size_t bytes) { left_ = bytes < left_ ? left_ - bytes : 0; }
    std::size_t Left() const { return left_; }
    bool Spent() const { return left_ == 0 || (time_is_up_ && time_is_up_()); }

  private:
    std::size_t left_ = std::numeric_limits<std::size_t>::max();
    std::function<bool()> time_is_up_;
};

class FrameReader {
  public:
    // Drained: no complete frame is left (part of one may wait for more bytes). Stopped: the
    // sink asked to stop. Paused: the budget ran out with more to read; call Read() again.
    enum class Outcome { Drained, Stopped, Paused };

    struct Limits {
        std::size_t max_inflated = 16u << 20;  // bytes inflated from one outermost frame
        int max_depth = 4;                     // compressed frames inside compressed frames
    };

    FrameReader() = default;
    explicit FrameReader(Limits limits) : limits_(limits) {}

    // Appends the bytes behind everything buffered; hands nothing out.
    void Append(std::string_view bytes);
    // Hands buffered messages to the sink, in arrival order, until none is complete, the sink
    // asks to stop or the budget is spent. The unread bytes stay buffered.
    Outcome Read(FrameSink& sink, ReadBudget budget);
    // Append, then Read without a budget.
    Outcome Feed(std::string_view bytes, FrameSink& sink);

    // Forgets every buffered byte (a new connection must not be read behind an old one). Safe to
    // call from inside the sink: the running Read returns after the current message.
    void Reset();

    std::size_t Buffered() const { return buffer_.size() - head_; }

  private:
    struct Region {       // inflated bytes spliced in front of the stream
        std::size_t end;  // offset in buffer_ one past the region
    };
    // A compressed frame at head_ whose inflation is under way.
    struct PendingInflation {
        Inflation inflation;
        std::size_t frame_size;
    };

    Outcome Drain(FrameSink& sink, ReadBudget& budget);
    bool SkipToStartByte(ReadBudget& budget);
    void SkipMalformed(ReadBudget& budget);
    void FlushSkipped(FrameSink& sink);
    bool StartInflation(std::string_view payload, std::size_t frame_size, FrameSink& sink);
    void ContinueInflation(FrameSink& sink, ReadBudget& budget);
    void SpliceInflated(std::string inflated, std::size_t frame_size);
    void PopFinishedRegions();
    void Compact();

    Limits limits_;
    std::string buffer_;
    std::size_t head_ = 0;
    std::vector<Region> regions_;
    std::optional<PendingInflation> pending_;
    std::size_t inflate_budget_ = 0;
    std::size_t skipped_ = 0;
    enum class State { Idle, Reading, ResetAfterRead } state_ = State::Idle;
};

}  // namespace hangarnet
