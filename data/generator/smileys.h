#pragma once

#include <QImage>
#include <QString>
#include <vector>

#include "encoders.h"

namespace art {

struct Smiley {
    QString file;  // picture file name, e.g. "smile.gif"
    Anim anim;     // at the size of its picker control
};

// All 23 smileys, ordered by file name (the picker's tag order).
std::vector<Smiley> makeSmileys();
// The seven quick-button glyphs (16 x 15 each, on the black strip) side by side.
QImage makeQuickGlyphs();

}  // namespace art
