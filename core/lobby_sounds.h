#pragma once
// The client's sounds: WAV files under the data folder's "\sounds\" (the program folder, or
// an install's share folder).

#include <filesystem>

namespace hangarnet {

class FileLocator;
class Sounds;

enum class LobbySound { Connect, Disconnect, EnterSlot, Pager, RunGame };

class LobbySounds {
  public:
    LobbySounds(Sounds& sounds, const FileLocator& files, std::filesystem::path data_folder);
    void Play(LobbySound sound);

  private:
    Sounds& sounds_;
    const FileLocator& files_;
    std::filesystem::path data_folder_;
};

}  // namespace hangarnet
