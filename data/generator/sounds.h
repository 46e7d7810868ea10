#pragma once

#include <QString>
#include <vector>

namespace art {

struct Sound {
    QString file;
    std::vector<double> samples;  // mono, kSampleRate, in [-1, 1]
};

inline constexpr int kSampleRate = 22050;

std::vector<Sound> makeSounds();

}  // namespace art
