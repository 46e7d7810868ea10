#pragma once
// Cuts lobby frames out of the received byte stream and hands each message to a dispatcher.
//
// The buffer is consumed from the front by moving an offset, and compacted only when the
// consumed part outweighs the rest, so the cost stays linear in the bytes received however the
// stream is chunked. Malformed input never stalls the reader: bytes before a start byte are
// skipped, and a frame whose length, separator or end byte is wrong loses its start byte and the
// scan resumes one byte later. A compressed frame is inflated and its frames are handled next,
// ahead of the bytes that followed it; the inflated size per outermost frame and the nesting
// depth are capped.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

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

class FrameReader {
  public:
    enum class Outcome { Drained, Stopped };

    struct Limits {
        std::size_t max_inflated = 16u << 20;  // bytes inflated from one outermost frame
        int max_depth = 4;                     // compressed frames inside compressed frames
    };

    FrameReader() = default;
    explicit FrameReader(Limits limits) : limits_(limits) {}

    // Appends the bytes and hands every complete message to the sink, in arrival order.
    // Stopped when the sink asked to stop; the unread bytes stay buffered.
    Outcome Feed(std::string_view bytes, FrameSink& sink);

    // Forgets every buffered byte (a new connection must not be read behind an old one). Safe to
    // call from inside the sink: the running Feed returns after the current message.
    void Reset();

    std::size_t Buffered() const { return buffer_.size() - head_; }

  private:
    struct Region {       // inflated bytes spliced in front of the stream
        std::size_t end;  // offset in buffer_ one past the region
    };

    Outcome Drain(FrameSink& sink);
    bool SkipToStartByte();
    void SkipMalformed();
    void FlushSkipped(FrameSink& sink);
    bool SpliceInflated(std::string_view payload, std::size_t frame_size, FrameSink& sink);
    void PopFinishedRegions();
    void Compact();

    Limits limits_;
    std::string buffer_;
    std::size_t head_ = 0;
    std::vector<Region> regions_;
    std::size_t inflate_budget_ = 0;
    std::size_t skipped_ = 0;
    bool in_feed_ = false;
    bool reset_requested_ = false;
};

// Inflates a whole zlib stream (RFC 1950). Throws InflateError with zlib's message, or with
// "inflated data exceeds N bytes" when the output would pass the limit.
std::string InflateZlib(std::string_view data, std::size_t limit);

}  // namespace hangarnet
