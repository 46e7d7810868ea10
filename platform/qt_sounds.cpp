// Sounds through QSoundEffect. Each file gets one effect, made on its first play and kept, so a
// sound played again starts at once. play() returns immediately; a file that is missing or
// cannot be decoded, and a machine without an audio device, only leave the effect silent
// (QSoundEffect reports that through its status, which nothing waits for).

#include <QSoundEffect>
#include <QUrl>

#include <map>

#include "platform/qt_adapters.h"

namespace hangarnet {

struct QtSounds::Impl {
    std::map<std::filesystem::path, std::unique_ptr<QSoundEffect>> effects;
};

QtSounds::QtSounds() : impl_(std::make_unique<Impl>()) {}

QtSounds::~QtSounds() = default;

void QtSounds::Play(const std::filesystem::path& file) {
    if (file.empty()) return;
    auto& effect = impl_->effects[file];
    if (!effect) {
        effect = std::make_unique<QSoundEffect>();
        effect->setSource(QUrl::fromLocalFile(QString::fromStdString(file.string())));
    }
    // A sound still playing starts over, as a new asynchronous play replaces the old one.
    effect->stop();
    effect->play();
}

}  // namespace hangarnet
