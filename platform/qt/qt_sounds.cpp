#include "platform/qt/qt_sounds.h"

#include <QCoreApplication>
#include <QFile>

#include "platform/qt/sound_effects.h"

namespace hangarnet {

QtSounds::QtSounds(std::filesystem::path module)
    : module_path_(module.empty() ? ModuleBesideProgram() : std::move(module)) {}

// The module stays loaded to the end of the process: effects still loading are left to it.
QtSounds::~QtSounds() = default;

std::filesystem::path QtSounds::ModuleBesideProgram() {
    return QFile::encodeName(QCoreApplication::applicationDirPath()).toStdString() +
           "/hangarnet-sounds.so";
}

void QtSounds::Play(const std::filesystem::path& file) {
    if (!tried_) {
        tried_ = true;
        module_.setFileName(QFile::decodeName(module_path_.c_str()));
        const auto make = reinterpret_cast<MakeSoundEffects>(module_.resolve(kMakeSoundEffects));
        if (make) {
            effects_.reset(make());
        } else {
            qWarning("No sounds: %s", qPrintable(module_.errorString()));
        }
    }
    if (effects_) effects_->Play(file);
}

}  // namespace hangarnet
