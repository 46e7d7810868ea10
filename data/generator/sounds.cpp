// Short synthesised cues: chimes for the connection, a click for a seat, pips for the pager
// and an engine spooling up for a game start.
#include "sounds.h"

#include <algorithm>
#include <cmath>

#include "rng.h"

namespace art {
namespace {

using Samples = std::vector<double>;

Samples silence(double seconds) {
    return Samples(size_t(seconds * kSampleRate), 0.0);
}

// A struck bell-like note: a few partials with their own decays and a soft attack.
void bell(Samples& out, double at, double freq, double amp, double decay) {
    const size_t start = size_t(at * kSampleRate);
    const double partials[][3] = {
        {1.0, 1.0, 1.0}, {2.0, 0.35, 0.6}, {3.01, 0.12, 0.4}, {4.2, 0.05, 0.3}};
    for (size_t i = start; i < out.size(); ++i) {
        const double t = double(i - start) / kSampleRate;
        const double attack = std::min(1.0, t / 0.004);
        double v = 0;
        for (const auto& pt : partials)
            v += pt[1] * std::sin(2 * M_PI * freq * pt[0] * t) * std::exp(-t / (decay * pt[2]));
        out[i] += amp * attack * v;
    }
}

// A plain tone with a short fade at both ends.
void pip(Samples& out, double at, double freq, double length, double amp) {
    const size_t start = size_t(at * kSampleRate), n = size_t(length * kSampleRate);
    for (size_t k = 0; k < n && start + k < out.size(); ++k) {
        const double t = double(k) / kSampleRate;
        const double edge = std::min({1.0, t / 0.005, (length - t) / 0.012});
        const double v = std::sin(2 * M_PI * freq * t) + 0.18 * std::sin(2 * M_PI * freq * 2 * t);
        out[start + k] += amp * std::max(0.0, edge) * v;
    }
}

void normalise(Samples& s, double peak) {
    double m = 0;
    for (double v : s)
        m = std::max(m, std::abs(v));
    if (m > 0)
        for (double& v : s)
            v *= peak / m;
}

Samples connectCue() {
    Samples s = silence(0.6);
    bell(s, 0.00, 880.0, 0.8, 0.16);
    bell(s, 0.11, 1318.5, 0.7, 0.22);
    normalise(s, 0.6);
    return s;
}

Samples disconnectCue() {
    Samples s = silence(0.65);
    bell(s, 0.00, 784.0, 0.7, 0.16);
    bell(s, 0.13, 523.25, 0.8, 0.26);
    normalise(s, 0.55);
    return s;
}

Samples enterSlotCue() {
    Samples s = silence(0.16);
    Rng rng(5);
    double lp = 0;
    // the toggle's click: a few milliseconds of filtered noise
    for (size_t i = 0; i < size_t(0.008 * kSampleRate); ++i) {
        lp += 0.35 * (rng.signedUnit() - lp);
        s[i] += lp * (1.0 - double(i) / (0.008 * kSampleRate)) * 1.4;
    }
    pip(s, 0.012, 1175.0, 0.07, 0.35);
    pip(s, 0.05, 1568.0, 0.08, 0.3);
    normalise(s, 0.55);
    return s;
}

Samples pagerCue() {
    Samples s = silence(0.5);
    for (int i = 0; i < 3; ++i)
        pip(s, 0.02 + i * 0.12, 1760.0, 0.07, 0.5);
    pip(s, 0.38, 2093.0, 0.09, 0.4);
    normalise(s, 0.5);
    return s;
}

Samples runGameCue() {
    const double length = 1.3;
    Samples s = silence(length);
    Rng rng(9);
    double phase = 0, lp = 0, lp2 = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = double(i) / kSampleRate;
        const double spool = std::min(1.0, t / 1.0);
        const double freq = 28.0 + 62.0 * spool * spool * (3 - 2 * spool);  // smooth rise
        phase += 2 * M_PI * freq / kSampleRate;
        double v = 0;
        for (int h = 1; h <= 9; ++h)
            v += std::sin(phase * h) / (h * 1.3);
        // three blades: a throb at three times the shaft rate
        const double throb = 0.75 + 0.25 * std::sin(phase * 3);
        lp += 0.08 * (rng.signedUnit() - lp);
        lp2 += 0.5 * (lp - lp2);
        const double env = std::min({1.0, t / 0.15, (length - t) / 0.25});
        s[i] = env * (0.55 * v * throb + 0.9 * lp2 * (0.4 + spool));
    }
    normalise(s, 0.6);
    return s;
}

}  // namespace

std::vector<Sound> makeSounds() {
    return {{"connect.wav", connectCue()},
            {"disconnect.wav", disconnectCue()},
            {"enterslot.wav", enterSlotCue()},
            {"pager.wav", pagerCue()},
            {"rungame.wav", runGameCue()}};
}

}  // namespace art
