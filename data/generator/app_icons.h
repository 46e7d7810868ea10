#pragma once

#include <QImage>
#include <vector>

// The application icon at every size a desktop asks for (the freedesktop hicolor theme). Large
// sizes are the logo dial with its name; the smaller ones drop the name, then the minor ticks
// and the arc, and at 32 and 16 pixels the aircraft is laid on the pixel grid so it stays a
// crisp, readable shape instead of a blur.
namespace art {

struct SizedIcon {
    int size;
    QImage image;
};

inline constexpr int kIconSizes[] = {16, 32, 48, 64, 128, 256};

std::vector<SizedIcon> appIcons();

}  // namespace art
