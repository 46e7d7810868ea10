/*
 * Inflates a zlib stream in steps. The constructor copies the compressed bytes into a heap Stream
 * and points zlib at them. Each Step runs inflate in 64 KiB chunks until about step more bytes are
 * out or the stream ends, appending to out_ until TakeOutput moves it out. The limit is checked
 * after every chunk. InflateZlib runs Steps to the end in one call.
 */
#include "core/wire/inflation.h"

#include <zlib.h>

#include "core/wire/errors.h"

namespace hangarnet {

namespace {
constexpr std::size_t kChunk = 64 * 1024;
}  // namespace

// On the heap, so that zlib's pointer into the compressed bytes survives a move.
struct Inflation::Stream {
    std::string compressed;
    z_stream z{};
    bool open = false;
    ~Stream() {
        if (open) inflateEnd(&z);
    }
};

Inflation::Inflation(std::string_view compressed, std::size_t limit)
    : stream_(std::make_unique<Stream>()), limit_(limit) {
    stream_->compressed = std::string(compressed);
    // On failure open stays false, so the Stream's destructor skips inflateEnd.
    if (inflateInit(&stream_->z) != Z_OK) throw InflateError("cannot start inflating");
    stream_->open = true;
    stream_->z.next_in = reinterpret_cast<Bytef*>(stream_->compressed.data());
    stream_->z.avail_in = static_cast<uInt>(stream_->compressed.size());
}

Inflation::~Inflation() = default;
Inflation::Inflation(Inflation&&) noexcept = default;
Inflation& Inflation::operator=(Inflation&&) noexcept = default;

bool Inflation::Step(std::size_t step) {
    z_stream& z = stream_->z;
    const std::size_t goal = out_.size() + step;
    // A do-while, so even a step of 0 inflates one chunk.
    do {
        const std::size_t at = out_.size();
        out_.resize(at + kChunk);
        z.next_out = reinterpret_cast<Bytef*>(out_.data() + at);
        z.avail_out = static_cast<uInt>(kChunk);
        const int code = inflate(&z, Z_NO_FLUSH);
        const std::size_t produced = kChunk - z.avail_out;
        out_.resize(at + produced);
        // Z_BUF_ERROR with output produced still counts as progress. With nothing produced no
        // progress was possible, as with truncated input, and that is an error.
        if (code != Z_OK && code != Z_STREAM_END && !(code == Z_BUF_ERROR && produced > 0))
            throw InflateError(z.msg ? z.msg : zError(code));
        // The check follows each chunk: with a limit of 100000, the second chunk brings out_ to at
        // most 131072 and throws once it passes 100000.
        if (out_.size() > limit_)
            throw InflateLimitError("inflated data exceeds " + std::to_string(limit_) + " bytes");
        if (code == Z_STREAM_END) return true;
    } while (out_.size() < goal);
    return false;
}

std::string InflateZlib(std::string_view data, std::size_t limit) {
    Inflation inflation(data, limit);
    // Each Step aims for limit more bytes; the loop ends at the stream's end or by an exception.
    while (!inflation.Step(limit)) {
    }
    return inflation.TakeOutput();
}

}  // namespace hangarnet
