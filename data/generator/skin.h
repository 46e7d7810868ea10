#pragma once

#include <QImage>
#include <QString>
#include <vector>

namespace art {

// A skin bitmap and, for button strips and image lists, the size of one frame.
struct Strip {
    QString name;
    QImage image;
    int frames = 1;
};

QImage makeBackground();
std::vector<Strip> makeButtonStrips();
std::vector<Strip> makeImageLists();

}  // namespace art
