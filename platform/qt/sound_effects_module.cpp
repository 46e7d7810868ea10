// The sound module: sounds through QSoundEffect. Each file gets one effect, made on its first play
// and kept, so a sound played again starts at once. play() returns immediately; a missing file and
// a machine without an audio device only leave the effect silent.
//
// Qt 6.4's sample loader waits for the rest of a file that ends early (a cut header, a data
// chunk longer than the file) and never gives up, and an effect's destructor waits for that
// loader: one broken sound file would hang the program's exit. So only complete WAVE files are
// handed to Qt, and should a sound still be loading when the sounds go, the effects are left to
// the end of the process instead of being waited for.

#include <QSoundEffect>
#include <QUrl>

#include <cstdint>
#include <fstream>
#include <map>

#include "platform/qt/sound_effects.h"

namespace hangarnet {
namespace {

std::uint32_t LittleEndian32(const char* bytes) {
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(bytes[i]);
    return value;
}

// A RIFF WAVE file whose "fmt " chunk and "data" chunk are both there in full.
bool IsCompleteWave(const std::filesystem::path& file) {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    if (error || size < 12) return false;
    std::ifstream in(file, std::ios::binary);
    char header[12];
    if (!in.read(header, sizeof header) || std::string_view(header, 4) != "RIFF" ||
        std::string_view(header + 8, 4) != "WAVE")
        return false;
    bool format = false;
    std::uintmax_t at = 12;
    while (at + 8 <= size) {
        char chunk[8];
        if (!in.seekg(static_cast<std::streamoff>(at)) || !in.read(chunk, sizeof chunk))
            return false;
        const std::uintmax_t length = LittleEndian32(chunk + 4);
        const std::string_view id(chunk, 4);
        if (at + 8 + length > size) return false;
        if (id == "fmt ") format = length >= 16;
        if (id == "data") return format;
        at += 8 + length + (length & 1);  // chunks are padded to even lengths
    }
    return false;
}

}  // namespace

class QtSoundEffects : public SoundEffects {
  public:
    ~QtSoundEffects() override {
        for (const auto& [file, effect] : effects_) {
            if (effect->status() != QSoundEffect::Loading) continue;
            for (auto& [name, left] : effects_)
                (void)left.release();
            return;
        }
    }

    void Play(const std::filesystem::path& file) override {
        auto found = effects_.find(file);
        if (found == effects_.end()) {
            // Checked until it is usable, so a sound file put in place later still plays.
            if (!IsCompleteWave(file)) return;
            auto effect = std::make_unique<QSoundEffect>();
            effect->setSource(QUrl::fromLocalFile(QString::fromStdString(file.string())));
            found = effects_.emplace(file, std::move(effect)).first;
        }
        // A sound still playing starts over, as a new asynchronous play replaces the old one.
        found->second->stop();
        found->second->play();
    }

  private:
    std::map<std::filesystem::path, std::unique_ptr<QSoundEffect>> effects_;
};

}  // namespace hangarnet

extern "C" Q_DECL_EXPORT hangarnet::SoundEffects* hangarnet_make_sound_effects() {
    return new hangarnet::QtSoundEffects();
}
