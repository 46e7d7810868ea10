#pragma once
// The client's sounds: WAV files under the program folder's "\sounds\".

#include <filesystem>

namespace hangarnet {

class FileLocator;
class Sounds;

enum class LobbySound { Connect, Disconnect, EnterSlot, Pager, RunGame };

class LobbySounds {
  public:
    LobbySounds(Sounds& sounds, const FileLocator& files, std::filesystem::path program_folder);
    void Play(LobbySound sound);

  private:
    Sounds& sounds_;
    const FileLocator& files_;
    std::filesystem::path program_folder_;
};

}  // namespace hangarnet
