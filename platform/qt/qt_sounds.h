#pragma once
// Sounds played asynchronously with QSoundEffect; missing files and missing audio devices are
// silent.

#include <filesystem>
#include <memory>

#include "core/ports/sounds.h"

namespace hangarnet {

class QtSounds : public Sounds {
  public:
    QtSounds();
    ~QtSounds() override;
    void Play(const std::filesystem::path& file) override;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace hangarnet
