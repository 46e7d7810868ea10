#include "core/wire/frame_reader.h"

#include <zlib.h>

#include <cstring>
#include <exception>

#include "core/wire/errors.h"
#include "core/wire/lobby_frame.h"

namespace hangarnet {

namespace {

const unsigned char* Bytes(const std::string& s) {
    return reinterpret_cast<const unsigned char*>(s.data());
}

}  // namespace

std::string InflateZlib(std::string_view data, std::size_t limit) {
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK) throw InflateError("cannot start inflating");
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    stream.avail_in = static_cast<uInt>(data.size());

    std::string out;
    char chunk[16384];
    int code = Z_OK;
    while (code != Z_STREAM_END) {
        stream.next_out = reinterpret_cast<Bytef*>(chunk);
        stream.avail_out = sizeof chunk;
        code = inflate(&stream, Z_NO_FLUSH);
        const std::size_t produced = sizeof chunk - stream.avail_out;
        if (code != Z_OK && code != Z_STREAM_END && !(code == Z_BUF_ERROR && produced > 0)) {
            const std::string text = stream.msg ? stream.msg : zError(code);
            inflateEnd(&stream);
            throw InflateError(text);
        }
        if (out.size() + produced > limit) {
            inflateEnd(&stream);
            throw InflateError("inflated data exceeds " + std::to_string(limit) + " bytes");
        }
        out.append(chunk, produced);
    }
    inflateEnd(&stream);
    return out;
}

FrameReader::Outcome FrameReader::Feed(std::string_view bytes, FrameSink& sink) {
    Compact();
    buffer_.append(bytes);
    in_feed_ = true;
    const Outcome outcome = Drain(sink);
    in_feed_ = false;
    if (reset_requested_) {
        reset_requested_ = false;
        Reset();
    }
    return outcome;
}

void FrameReader::Reset() {
    if (in_feed_) {
        reset_requested_ = true;
        return;
    }
    buffer_.clear();
    head_ = 0;
    regions_.clear();
    skipped_ = 0;
}

FrameReader::Outcome FrameReader::Drain(FrameSink& sink) {
    for (;;) {
        PopFinishedRegions();
        if (!SkipToStartByte()) break;
        const std::size_t available = buffer_.size() - head_;
        if (available < kFrameHeaderSize) break;
        const unsigned char* frame = Bytes(buffer_) + head_;
        const int length = DecodeFrameLength(frame[1], frame[2]);
        if (length < 0 || frame[5] != kFrameSeparator) {
            SkipMalformed();
            continue;
        }
        const std::size_t frame_size = static_cast<std::size_t>(length) + kFrameOverhead;
        if (available < frame_size) break;
        if (frame[frame_size - 1] != kFrameEnd) {
            SkipMalformed();
            continue;
        }
        FlushSkipped(sink);
        const std::string_view payload(buffer_.data() + head_ + kFrameHeaderSize,
                                       static_cast<std::size_t>(length));

        if (frame[3] == kFlagCompressed) {
            if (!SpliceInflated(payload, frame_size, sink)) head_ += frame_size;
            continue;
        }

        DispatchResult result = DispatchResult::Continue;
        try {
            result = sink.OnMessage(payload);
        } catch (const std::exception& e) {
            sink.OnError({ReaderError::Kind::Handler, e.what()});
        } catch (...) {
            sink.OnError({ReaderError::Kind::Handler, "unknown error in a message handler"});
        }
        // The frame counts as handled even when the handler stops the reader, so bytes that
        // arrive later on the same connection never deliver it twice.
        head_ += frame_size;
        if (reset_requested_) return Outcome::Drained;
        if (result == DispatchResult::Stop) return Outcome::Stopped;
    }
    FlushSkipped(sink);
    return Outcome::Drained;
}

bool FrameReader::SkipToStartByte() {
    const std::size_t remaining = buffer_.size() - head_;
    const void* found = std::memchr(buffer_.data() + head_, kFrameStart, remaining);
    if (found == nullptr) {
        skipped_ += remaining;
        head_ = buffer_.size();
        return false;
    }
    const std::size_t at =
        static_cast<std::size_t>(static_cast<const char*>(found) - buffer_.data());
    skipped_ += at - head_;
    head_ = at;
    return true;
}

void FrameReader::SkipMalformed() {
    ++skipped_;
    ++head_;
}

void FrameReader::FlushSkipped(FrameSink& sink) {
    if (skipped_ == 0) return;
    sink.OnError({ReaderError::Kind::Resync,
                  "skipped " + std::to_string(skipped_) + " bytes that were not a lobby frame"});
    skipped_ = 0;
}

bool FrameReader::SpliceInflated(std::string_view payload, std::size_t frame_size,
                                 FrameSink& sink) {
    if (static_cast<int>(regions_.size()) >= limits_.max_depth) {
        sink.OnError({ReaderError::Kind::Inflate, "compressed frames nested more than " +
                                                      std::to_string(limits_.max_depth) +
                                                      " deep; frame dropped"});
        return false;
    }
    if (regions_.empty()) inflate_budget_ = limits_.max_inflated;
    std::string inflated;
    try {
        inflated = InflateZlib(payload, inflate_budget_);
    } catch (const InflateError& e) {
        sink.OnError({ReaderError::Kind::Inflate, e.what()});
        return false;
    }
    inflate_budget_ -= inflated.size();

    // The inflated frames go in front of the bytes that followed the compressed frame. Regions
    // that this frame reached past the end of are finished; one that it ends exactly is still the
    // parent of the new region, which keeps the nesting depth honest.
    const std::size_t after = head_ + frame_size;
    while (!regions_.empty() && regions_.back().end < after)
        regions_.pop_back();
    const std::size_t size = inflated.size();
    if (size <= after) {
        // Room in the consumed part: write the inflated bytes just before the rest.
        std::memcpy(buffer_.data() + (after - size), inflated.data(), size);
        head_ = after - size;
        regions_.push_back({after});
    } else {
        inflated.append(buffer_, after);
        buffer_.swap(inflated);
        for (Region& region : regions_)
            region.end = region.end - after + size;
        head_ = 0;
        regions_.push_back({size});
    }
    return true;
}

void FrameReader::PopFinishedRegions() {
    while (!regions_.empty() && regions_.back().end <= head_)
        regions_.pop_back();
}

void FrameReader::Compact() {
    if (head_ == 0) return;
    if (head_ == buffer_.size()) {
        buffer_.clear();
        regions_.clear();
        head_ = 0;
        return;
    }
    // Erasing only when the consumed part is at least as large as the rest keeps the total
    // copying linear in the bytes received.
    if (head_ < buffer_.size() - head_) return;
    buffer_.erase(0, head_);
    for (Region& region : regions_)
        region.end -= head_;
    head_ = 0;
}

}  // namespace hangarnet
