#pragma once
// Sounds played asynchronously; missing files and missing audio devices are silent. The player
// itself is in the sound module (sound_effects.h), loaded at the first sound, so a program that
// plays none never loads Qt Multimedia.

#include <QLibrary>

#include <filesystem>
#include <memory>

#include "core/ports/sounds.h"

namespace hangarnet {

class SoundEffects;

class QtSounds : public Sounds {
  public:
    // The module's file; by default hangarnet-sounds.so beside the program.
    explicit QtSounds(std::filesystem::path module = {});
    ~QtSounds() override;
    void Play(const std::filesystem::path& file) override;

    static std::filesystem::path ModuleBesideProgram();

  private:
    std::filesystem::path module_path_;
    QLibrary module_;
    std::unique_ptr<SoundEffects> effects_;
    bool tried_ = false;
};

}  // namespace hangarnet
