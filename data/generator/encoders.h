#pragma once

#include <QImage>
#include <QString>
#include <vector>

namespace art {

// An animation: frames of one size with their delays in hundredths of a second.
struct Anim {
    std::vector<QImage> frames;
    std::vector<int> delays;
};

// Uncompressed 24-bit bottom-up BMP, the format of the skin bitmaps.
void writeBmp24(const QImage& image, const QString& path);

// GIF89a with one global palette, index 0 transparent (alpha below one half), looping for ever.
// Half-covered edge pixels are laid over a dark grey so they suit both dark backgrounds.
void writeGif(const Anim& anim, const QString& path);

// 16-bit mono PCM WAV; samples in [-1, 1].
void writeWav(const std::vector<double>& samples, int rate, const QString& path);

// Writes with Qt's own image writers (PNG, JPEG); stops the program on failure.
void writeQtImage(const QImage& image, const QString& path, const char* format, int quality = -1);

}  // namespace art
