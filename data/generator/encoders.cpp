/*
 * Turns finished pictures and sounds into file bytes. BMP, GIF and WAV are built by hand in a byte
 * vector through the little-endian put helpers and handed to save, while PNG and JPEG go through
 * Qt's writers. For GIF, every frame is flattened to opaque colours, the colours of all frames
 * feed one shared palette, each pixel becomes a palette index, and LzwWriter compresses the index
 * stream frame by frame. A failed write prints a message and ends the program with status 1.
 */
#include "encoders.h"

#include <QFile>
#include <QImageWriter>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <unordered_map>

namespace art {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Low byte first, as the BMP, GIF and WAV headers expect; only the low 16 bits of v are kept.
void put16(Bytes& out, unsigned v) {
    out.push_back(v & 0xff);
    out.push_back((v >> 8) & 0xff);
}

void put32(Bytes& out, std::uint32_t v) {
    put16(out, v & 0xffff);
    put16(out, v >> 16);
}

void putText(Bytes& out, const char* text) {
    while (*text)
        out.push_back(static_cast<std::uint8_t>(*text++));
}

// Truncates any existing file; a failed open or a short write prints the path and exits with
// status 1.
void save(const Bytes& bytes, const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size())) !=
            qint64(bytes.size())) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        std::exit(1);
    }
}

// GIF's variable-width LZW, codes packed from the least significant bit.
class LzwWriter {
  public:
    // min_ is the GIF minimum code size: the clear code is 1 << min_, the end code one more, and
    // new table entries are numbered after those two.
    explicit LzwWriter(int minCodeSize) : min_(minCodeSize) {}

    // Needs at least one pixel, since the first one seeds the prefix. Keys pack the prefix code
    // above the next index (prefix << 8 | k), which fits because codes stay below 4096 and indices
    // below 256; a hit extends the prefix, a miss emits it and adds the longer string.
    Bytes encode(const std::vector<std::uint8_t>& pixels) {
        const int clear = 1 << min_;
        reset();
        putCode(clear);
        int prefix = pixels.front();
        for (size_t i = 1; i < pixels.size(); ++i) {
            const int k = pixels[i];
            const std::uint32_t key = (std::uint32_t(prefix) << 8) | std::uint32_t(k);
            if (auto it = table_.find(key); it != table_.end()) {
                prefix = it->second;
                continue;
            }
            putCode(prefix);
            table_[key] = ++maxCode_;
            // Widen codes once the last assigned code no longer fits, capped at 12 bits. With min_
            // 2, codes start 3 bits wide and assigning code 8 switches to 4 bits.
            if (maxCode_ >= (1 << codeSize_) && codeSize_ < 12) ++codeSize_;
            // At code 4095 the table is full: a clear code goes out at the current width and the
            // table and width start over.
            if (maxCode_ == 4095) {
                putCode(clear);
                reset();
            }
            prefix = k;
        }
        // Emit the final prefix and the end code, then push out any bits left in a partial byte.
        putCode(prefix);
        putCode(clear + 1);
        if (bitCount_ > 0) out_.push_back(std::uint8_t(bits_));
        return out_;
    }

  private:
    void reset() {
        table_.clear();
        codeSize_ = min_ + 1;
        maxCode_ = (1 << min_) + 1;
    }

    // Each code lands above the bits already waiting and whole bytes leave from the bottom, so the
    // first code fills the lowest bits of the first byte.
    void putCode(int code) {
        bits_ |= std::uint32_t(code) << bitCount_;
        bitCount_ += codeSize_;
        while (bitCount_ >= 8) {
            out_.push_back(std::uint8_t(bits_ & 0xff));
            bits_ >>= 8;
            bitCount_ -= 8;
        }
    }

    int min_;
    int codeSize_ = 0;
    int maxCode_ = 0;
    std::uint32_t bits_ = 0;
    int bitCount_ = 0;
    std::unordered_map<std::uint32_t, int> table_;
    Bytes out_;
};

// Opaque colour of a pixel, or nothing for a see-through one.
bool opaqueColour(QRgb px, QRgb& colour) {
    // Alpha below 128 is transparent. Others are unpremultiplied and blended over grey 40 by
    // coverage: alpha 128 with red 255 gives (255*128 + 40*127) / 255 = 147.
    const int a = qAlpha(px);
    if (a < 128) return false;
    const QRgb plain = qUnpremultiply(px);
    const int back = 40;  // half-covered edges fade into dark grey
    auto mix = [&](int c) { return (c * a + back * (255 - a)) / 255; };
    colour = qRgb(mix(qRed(plain)), mix(qGreen(plain)), mix(qBlue(plain)));
    return true;
}

// At most 255 colours: every colour when they fit, else the most used 5-bit-per-channel buckets.
std::vector<QRgb> buildPalette(const std::map<QRgb, long>& counts) {
    std::vector<QRgb> palette;
    // Up to 255 colours fit beside the transparent index 0, so they are kept exactly.
    if (counts.size() <= 255) {
        for (const auto& [c, n] : counts)
            palette.push_back(c);
        return palette;
    }
    struct Bucket {
        long n = 0;
        long r = 0, g = 0, b = 0;
    };
    std::map<int, Bucket> buckets;
    for (const auto& [c, n] : counts) {
        // Key is the top 5 bits of each channel, 15 bits in all; sums of counts and count-weighted
        // channels make each bucket's colour a weighted mean.
        Bucket& bk = buckets[(qRed(c) >> 3) << 10 | (qGreen(c) >> 3) << 5 | (qBlue(c) >> 3)];
        bk.n += n;
        bk.r += qRed(c) * n;
        bk.g += qGreen(c) * n;
        bk.b += qBlue(c) * n;
    }
    std::vector<std::pair<long, int>> order;
    for (const auto& [key, bk] : buckets)
        order.push_back({-bk.n, key});
    std::sort(order.begin(), order.end());
    for (size_t i = 0; i < order.size() && i < 255; ++i) {
        const Bucket& bk = buckets[order[i].second];
        palette.push_back(qRgb(int(bk.r / bk.n), int(bk.g / bk.n), int(bk.b / bk.n)));
    }
    return palette;
}

int nearest(const std::vector<QRgb>& palette, QRgb c) {
    int best = 0;
    long bestDist = -1;
    for (size_t i = 0; i < palette.size(); ++i) {
        const long dr = qRed(c) - qRed(palette[i]), dg = qGreen(c) - qGreen(palette[i]),
                   db = qBlue(c) - qBlue(palette[i]);
        // Squared distance weighted 3:4:2 for red, green, blue; on a tie the earlier palette entry
        // stays.
        const long d = 3 * dr * dr + 4 * dg * dg + 2 * db * db;
        if (bestDist < 0 || d < bestDist) {
            bestDist = d;
            best = int(i);
        }
    }
    return best;
}

}  // namespace

void writeBmp24(const QImage& image, const QString& path) {
    const QImage img = image.convertToFormat(QImage::Format_RGB32);
    const int w = img.width(), h = img.height();
    // Rows are padded to a multiple of 4 bytes: width 5 needs 15 bytes, rounded up to 16.
    const int stride = (w * 3 + 3) & ~3;
    Bytes out;
    putText(out, "BM");
    // 54 is the 14-byte file header plus the 40-byte info header.
    put32(out, 54 + stride * h);
    put32(out, 0);
    put32(out, 54);
    put32(out, 40);
    put32(out, w);
    // A positive height stores rows bottom-up, hence the loop below starts at the last line.
    put32(out, h);
    put16(out, 1);
    put16(out, 24);
    put32(out, 0);
    put32(out, stride * h);
    put32(out, 2835);
    put32(out, 2835);
    put32(out, 0);
    put32(out, 0);
    for (int y = h - 1; y >= 0; --y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            out.push_back(std::uint8_t(qBlue(line[x])));
            out.push_back(std::uint8_t(qGreen(line[x])));
            out.push_back(std::uint8_t(qRed(line[x])));
        }
        for (int pad = w * 3; pad < stride; ++pad)
            out.push_back(0);
    }
    save(out, path);
}

void writeGif(const Anim& anim, const QString& path) {
    const int w = anim.frames.front().width(), h = anim.frames.front().height();
    std::vector<QImage> frames;
    std::map<QRgb, long> counts;
    for (const QImage& f : anim.frames) {
        frames.push_back(f.convertToFormat(QImage::Format_ARGB32_Premultiplied));
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                QRgb c;
                if (opaqueColour(frames.back().pixel(x, y), c)) ++counts[c];
            }
    }
    std::vector<QRgb> palette = buildPalette(counts);
    // Index bits must cover the palette plus transparent slot 0: 255 colours need 256 slots, bits
    // 8; 3 colours need 4, bits 2. The LZW minimum code size is never below 2.
    int bits = 1;
    while ((1 << bits) < int(palette.size()) + 1)
        ++bits;
    const int minCode = std::max(2, bits);

    Bytes out;
    putText(out, "GIF89a");
    put16(out, w);
    put16(out, h);
    // Global colour table flag with 2^bits entries, then background index 0 and aspect byte 0.
    out.push_back(std::uint8_t(0x80 | (bits - 1)));
    out.push_back(0);
    out.push_back(0);
    for (int i = 0; i < (1 << bits); ++i) {
        // Slot 0 is the transparent index and is written black, as are slots past the palette.
        const QRgb c = i == 0 ? qRgb(0, 0, 0) : (i <= int(palette.size()) ? palette[i - 1] : 0);
        out.push_back(std::uint8_t(qRed(c)));
        out.push_back(std::uint8_t(qGreen(c)));
        out.push_back(std::uint8_t(qBlue(c)));
    }
    if (frames.size() > 1) {
        // Application extension with loop count 0, added only when there is more than one frame.
        const std::uint8_t loop[] = {0x21, 0xff, 0x0b, 'N', 'E', 'T', 'S', 'C', 'A', 'P',
                                     'E',  '2',  '.',  '0', 3,   1,   0,   0,   0};
        out.insert(out.end(), std::begin(loop), std::end(loop));
    }
    std::unordered_map<QRgb, int> lookup;
    for (size_t f = 0; f < frames.size(); ++f) {
        // Flags 0x09 select restore-to-background disposal and the transparency flag; the delay
        // follows, taken with at() so a frame without a delay throws, then transparent index 0.
        out.insert(out.end(), {0x21, 0xf9, 0x04, 0x09});  // restore to background, transparent
        put16(out, unsigned(anim.delays.at(f)));
        out.push_back(0);
        out.push_back(0);
        out.push_back(0x2c);
        put16(out, 0);
        put16(out, 0);
        put16(out, w);
        put16(out, h);
        out.push_back(0);
        std::vector<std::uint8_t> pixels;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                QRgb c;
                if (!opaqueColour(frames[f].pixel(x, y), c)) {
                    pixels.push_back(0);
                    continue;
                }
                // The cache is shared by all frames, so each distinct colour is matched once;
                // stored indices are shifted one past the transparent slot.
                auto it = lookup.find(c);
                if (it == lookup.end()) it = lookup.emplace(c, nearest(palette, c) + 1).first;
                pixels.push_back(std::uint8_t(it->second));
            }
        out.push_back(std::uint8_t(minCode));
        const Bytes data = LzwWriter(minCode).encode(pixels);
        // Data goes out in sub-blocks of at most 255 bytes, each led by its length, closed by a
        // zero-length block.
        for (size_t i = 0; i < data.size(); i += 255) {
            const size_t n = std::min<size_t>(255, data.size() - i);
            out.push_back(std::uint8_t(n));
            out.insert(out.end(), data.begin() + long(i), data.begin() + long(i + n));
        }
        out.push_back(0);
    }
    out.push_back(0x3b);
    save(out, path);
}

void writeWav(const std::vector<double>& samples, int rate, const QString& path) {
    Bytes out;
    // Two bytes per mono 16-bit sample; the RIFF size counts the 36 header bytes after it plus the
    // data.
    const std::uint32_t dataBytes = std::uint32_t(samples.size() * 2);
    putText(out, "RIFF");
    put32(out, 36 + dataBytes);
    putText(out, "WAVEfmt ");
    put32(out, 16);
    put16(out, 1);
    put16(out, 1);
    put32(out, std::uint32_t(rate));
    put32(out, std::uint32_t(rate * 2));
    put16(out, 2);
    put16(out, 16);
    putText(out, "data");
    put32(out, dataBytes);
    for (double s : samples) {
        // Clamp to [-1, 1], scale to 32767 and keep the low 16 bits of the two's complement: -1.0
        // becomes -32767, written as 0x8001.
        const long v = std::lround(std::clamp(s, -1.0, 1.0) * 32767.0);
        put16(out, unsigned(v) & 0xffff);
    }
    save(out, path);
}

void writeQtImage(const QImage& image, const QString& path, const char* format, int quality) {
    QImageWriter writer(path, format);
    // A negative quality leaves the writer's default.
    if (quality >= 0) writer.setQuality(quality);
    if (!writer.write(image)) {
        std::fprintf(stderr, "cannot write %s: %s\n", qPrintable(path),
                     qPrintable(writer.errorString()));
        std::exit(1);
    }
}

}  // namespace art
