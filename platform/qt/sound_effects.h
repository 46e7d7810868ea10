#pragma once
// The sound player that lives in its own module (hangarnet-sounds.so beside the program), so
// that Qt Multimedia and the audio libraries under it load when the first sound plays, not at
// start. The module exports one C function, kMakeSoundEffects, returning a new player.

#include <filesystem>

namespace hangarnet {

class SoundEffects {
  public:
    virtual ~SoundEffects() = default;
    // Plays a WAVE file asynchronously; a missing or broken file and a missing audio device are
    // silent.
    virtual void Play(const std::filesystem::path& file) = 0;
};

inline constexpr char kMakeSoundEffects[] = "hangarnet_make_sound_effects";
using MakeSoundEffects = SoundEffects* (*)();

}  // namespace hangarnet
