#include "core/wire/frame_reader.h"

#include <algorithm>
#include <cstring>
#include <exception>

#include "core/wire/errors.h"
#include "core/wire/lobby_frame.h"

namespace hangarnet {

namespace {

// Inflation goes in steps of this size, so that a slice's clock is asked often enough.
constexpr std::size_t kInflateStep = 1u << 20;

const unsigned char* Bytes(const std::string& s) {
    return reinterpret_cast<const unsigned char*>(s.data());
}

}  // namespace

void FrameReader::Append(std::string_view bytes) {
    Compact();
    buffer_.append(bytes);
}

FrameReader::Outcome FrameReader::Read(FrameSink& sink, ReadBudget budget) {
    state_ = State::Reading;
    Outcome outcome = Outcome::Drained;
    try {
        outcome = Drain(sink, budget);
    } catch (...) {
        state_ = State::Idle;
        throw;
    }
    const bool reset = state_ == State::ResetAfterRead;
    state_ = State::Idle;
    if (reset) {
        Reset();
        if (outcome == Outcome::Paused) outcome = Outcome::Drained;
    }
    return outcome;
}

FrameReader::Outcome FrameReader::Feed(std::string_view bytes, FrameSink& sink) {
    Append(bytes);
    return Read(sink, ReadBudget());
}

void FrameReader::Reset() {
    if (state_ != State::Idle) {
        state_ = State::ResetAfterRead;
        return;
    }
    buffer_.clear();
    head_ = 0;
    regions_.clear();
    pending_.reset();
    skipped_ = 0;
}

FrameReader::Outcome FrameReader::Drain(FrameSink& sink, ReadBudget& budget) {
    for (;;) {
        if (pending_) {
            if (budget.Spent()) return Outcome::Paused;
            ContinueInflation(sink, budget);
            continue;
        }
        PopFinishedRegions();
        if (!SkipToStartByte(budget)) break;
        const std::size_t available = buffer_.size() - head_;
        if (available < kFrameHeaderSize) break;
        const unsigned char* frame = Bytes(buffer_) + head_;
        const int length = DecodeFrameLength(frame[1], frame[2]);
        if (length < 0 || frame[5] != kFrameSeparator) {
            SkipMalformed(budget);
            if (budget.Spent()) return Outcome::Paused;
            continue;
        }
        const std::size_t frame_size = static_cast<std::size_t>(length) + kFrameOverhead;
        if (available < frame_size) break;
        if (frame[frame_size - 1] != kFrameEnd) {
            SkipMalformed(budget);
            if (budget.Spent()) return Outcome::Paused;
            continue;
        }
        if (budget.Spent()) return Outcome::Paused;
        FlushSkipped(sink);
        const std::string_view payload(buffer_.data() + head_ + kFrameHeaderSize,
                                       static_cast<std::size_t>(length));

        if (frame[3] == kFlagCompressed) {
            budget.Spend(frame_size);
            if (!StartInflation(payload, frame_size, sink)) head_ += frame_size;
            continue;
        }

        budget.Spend(frame_size + ReadBudget::kMessageWeight);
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
        if (result == DispatchResult::Stop) return Outcome::Stopped;
        if (state_ == State::ResetAfterRead) return Outcome::Drained;
    }
    FlushSkipped(sink);
    return Outcome::Drained;
}

bool FrameReader::SkipToStartByte(ReadBudget& budget) {
    const std::size_t remaining = buffer_.size() - head_;
    const void* found = std::memchr(buffer_.data() + head_, kFrameStart, remaining);
    const std::size_t at =
        found == nullptr
            ? buffer_.size()
            : static_cast<std::size_t>(static_cast<const char*>(found) - buffer_.data());
    skipped_ += at - head_;
    budget.Spend(at - head_);
    head_ = at;
    return found != nullptr;
}

void FrameReader::SkipMalformed(ReadBudget& budget) {
    ++skipped_;
    ++head_;
    budget.Spend(1);
}

void FrameReader::FlushSkipped(FrameSink& sink) {
    if (skipped_ == 0) return;
    sink.OnError({ReaderError::Kind::Resync,
                  "skipped " + std::to_string(skipped_) + " bytes that were not a lobby frame"});
    skipped_ = 0;
}

bool FrameReader::StartInflation(std::string_view payload, std::size_t frame_size,
                                 FrameSink& sink) {
    if (static_cast<int>(regions_.size()) >= limits_.max_depth) {
        sink.OnError({ReaderError::Kind::Inflate, "compressed frames nested more than " +
                                                      std::to_string(limits_.max_depth) +
                                                      " deep; frame dropped"});
        return false;
    }
    if (regions_.empty()) inflate_budget_ = limits_.max_inflated;
    try {
        pending_.emplace(PendingInflation{Inflation(payload, inflate_budget_), frame_size});
    } catch (const InflateError& e) {
        sink.OnError({ReaderError::Kind::Inflate, e.what()});
        return false;
    }
    return true;
}

void FrameReader::ContinueInflation(FrameSink& sink, ReadBudget& budget) {
    Inflation& inflation = pending_->inflation;
    const std::size_t frame_size = pending_->frame_size;
    const std::size_t before = inflation.Inflated();
    bool done = false;
    try {
        done = inflation.Step(std::min(budget.Left(), kInflateStep));
    } catch (const InflateError& e) {
        budget.Spend(inflation.Inflated() - before);
        const bool over_cap = dynamic_cast<const InflateLimitError*>(&e) != nullptr;
        pending_.reset();
        // The cap is named, not what was left of it when this frame began.
        sink.OnError(
            {ReaderError::Kind::Inflate,
             over_cap ? "inflated data exceeds " + std::to_string(limits_.max_inflated) + " bytes"
                      : std::string(e.what())});
        head_ += frame_size;
        // The cap is per outermost frame: once a frame inside it has broken the cap, the rest
        // of the outermost frame goes too, rather than inflating each of its frames to the cap.
        if (over_cap && !regions_.empty()) head_ = std::max(head_, regions_.front().end);
        return;
    }
    budget.Spend(inflation.Inflated() - before);
    if (!done) return;
    std::string inflated = inflation.TakeOutput();
    pending_.reset();
    inflate_budget_ -= inflated.size();
    SpliceInflated(std::move(inflated), frame_size);
}

void FrameReader::SpliceInflated(std::string inflated, std::size_t frame_size) {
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
