#pragma once

#include <cstdint>

namespace art {

// Small xorshift generator: the same seed gives the same pictures on every machine, which the
// standard library's distributions do not promise.
class Rng {
  public:
    explicit Rng(std::uint32_t seed) : state_(seed ? seed : 0x9e3779b9u) {}

    std::uint32_t next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return state_;
    }
    // Uniform in [0, 1).
    double unit() { return next() / 4294967296.0; }
    // Uniform in [-1, 1).
    double signedUnit() { return unit() * 2.0 - 1.0; }

  private:
    std::uint32_t state_;
};

}  // namespace art
