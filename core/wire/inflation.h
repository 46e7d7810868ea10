#pragma once
// A zlib stream (RFC 1950) inflated a step at a time, so that a large one can be spread over
// several turns of the event loop, with a cap on what it may inflate to.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace hangarnet {

class Inflation {
  public:
    // Keeps its own copy of the compressed bytes.
    Inflation(std::string_view compressed, std::size_t limit);
    ~Inflation();
    Inflation(Inflation&&) noexcept;
    Inflation& operator=(Inflation&&) noexcept;

    // Inflates about `step` more bytes (at least one chunk). True once the stream has ended.
    // Throws InflateError with zlib's message, or InflateLimitError ("inflated data exceeds N
    // bytes") once the output would pass the limit.
    bool Step(std::size_t step);
    // The bytes inflated so far.
    std::size_t Inflated() const { return out_.size(); }
    std::string TakeOutput() { return std::move(out_); }

  private:
    struct Stream;
    std::unique_ptr<Stream> stream_;
    std::string out_;
    std::size_t limit_;
};

// Inflates a whole zlib stream at once; throws as Inflation::Step does.
std::string InflateZlib(std::string_view data, std::size_t limit);

}  // namespace hangarnet
