#pragma once

#include <QImage>
#include <vector>

#include "app_icons.h"
#include "skin.h"
#include "smileys.h"
#include "sounds.h"

namespace art {

struct Artwork {
    QImage background;
    std::vector<Strip> buttons;
    std::vector<Strip> lists;
    std::vector<Smiley> smileys;
    QImage quickGlyphs;
    QImage logo;
    QImage icon;
    std::vector<SizedIcon> appIcons;  // the desktop theme's sizes
    std::vector<Sound> sounds;
};

// One picture of everything: a mock-up of the main window with the strips laid over their
// controls, every strip and frame enlarged, the smileys frame by frame, the picker, the
// logo, the icon and the sound waves.
QImage contactSheet(const Artwork& art);

}  // namespace art
