#pragma once
// Sounds played without waiting; a missing file or no audio device is silent.

#include <filesystem>

namespace hangarnet {

class Sounds {
  public:
    virtual ~Sounds() = default;
    virtual void Play(const std::filesystem::path& file) = 0;
};

}  // namespace hangarnet
