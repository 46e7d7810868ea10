/*
 * Maps each LobbySound to its WAV file name and plays it through the Sounds port, resolved below
 * the data folder's "\sounds\" folder.
 */
#include "core/lobby_sounds.h"

#include <string_view>

#include "core/ports/file_locator.h"
#include "core/ports/sounds.h"

namespace hangarnet {

namespace {

std::string_view FileOf(LobbySound sound) {
    switch (sound) {
        case LobbySound::Connect:
            return "connect.wav";
        case LobbySound::Disconnect:
            return "disconnect.wav";
        case LobbySound::EnterSlot:
            return "enterslot.wav";
        case LobbySound::Pager:
            return "pager.wav";
        case LobbySound::RunGame:
            return "rungame.wav";
    }
    // Reached only with a value that none of the cases names.
    return {};
}

}  // namespace

LobbySounds::LobbySounds(Sounds& sounds, const FileLocator& files,
                         std::filesystem::path data_folder)
    : sounds_(sounds), files_(files), data_folder_(std::move(data_folder)) {}

void LobbySounds::Play(LobbySound sound) {
    // The path is built on every play: Pager gives "\sounds\pager.wav" resolved below
    // data_folder_.
    sounds_.Play(files_.Resolve(data_folder_, "\\sounds\\" + std::string(FileOf(sound))));
}

}  // namespace hangarnet
