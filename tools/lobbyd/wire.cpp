/*
 * Encodes and decodes the lobby framing: a six-byte header whose two length bytes carry the
 * payload size plus 15, with the high byte also offset by 15, then the payload, then an end byte.
 * FrameReader keeps unconsumed input in one buffer with a read position and resynchronises on the
 * next start byte after damage. The message helpers read and build line-feed separated fields,
 * where each field ends with a line feed and a trailing rest does not.
 */
#include "tools/lobbyd/wire.h"

#include <zlib.h>

#include <climits>

namespace lobbyd {

namespace {

// A value placed in a Field must not carry a line feed, or every later field would shift.
QByteArray fieldSafe(const QByteArray& value) {
    if (!value.contains('\n')) return value;
    QByteArray copy = value;
    copy.replace('\n', ' ');
    return copy;
}

// Gives the position of the n-th line feed, or -1 when n is not positive or the message has fewer
// than n line feeds.
qsizetype nthLineFeed(QByteArrayView message, int n) {
    if (n <= 0) return -1;
    qsizetype pos = -1;
    for (int i = 0; i < n; ++i) {
        pos = message.indexOf('\n', pos + 1);
        if (pos < 0) return -1;
    }
    return pos;
}

}  // namespace

QByteArray encodeFrame(QByteArrayView payload, bool compressed) {
    if (payload.isEmpty() || payload.size() > kMaxPayload) return {};
    // Example: a 100-byte payload gives a total of 115, so the length bytes are 15 and 115. The
    // largest payload, 61680, gives 61695, so both bytes are 255.
    const int total = static_cast<int>(payload.size()) + 15;
    QByteArray frame;
    // Six header bytes and one end byte surround the payload.
    frame.reserve(payload.size() + 7);
    frame.append(kStartByte);
    frame.append(static_cast<char>(total / 256 + 15));
    frame.append(static_cast<char>(total % 256));
    frame.append(static_cast<char>(compressed ? 1 : 0));
    frame.append('\0');
    frame.append(kSeparatorByte);
    frame.append(payload);
    frame.append(kEndByte);
    return frame;
}

QByteArray zlibCompress(QByteArrayView bytes) {
    // compressBound is zlib's worst-case output size for this input; the buffer is cut to the real
    // size afterwards.
    uLongf size = compressBound(static_cast<uLong>(bytes.size()));
    QByteArray out(static_cast<qsizetype>(size), Qt::Uninitialized);
    const int rc = compress2(reinterpret_cast<Bytef*>(out.data()), &size,
                             reinterpret_cast<const Bytef*>(bytes.data()),
                             static_cast<uLong>(bytes.size()), Z_BEST_COMPRESSION);
    if (rc != Z_OK) return {};
    out.truncate(static_cast<qsizetype>(size));
    return out;
}

void FrameReader::append(QByteArrayView bytes) {
    // Compacting before appending keeps consumed bytes from piling up across reads.
    compact();
    buffer_.append(bytes);
}

void FrameReader::compact() {
    if (pos_ == 0) return;
    // A fully consumed buffer is dropped outright. Otherwise bytes are moved only when more than
    // half the buffer is consumed, which bounds the copying per byte read.
    if (pos_ >= buffer_.size()) {
        buffer_.clear();
        pos_ = 0;
    } else if (pos_ > buffer_.size() / 2) {
        buffer_.remove(0, pos_);
        pos_ = 0;
    }
}

std::optional<FrameReader::Frame> FrameReader::next() {
    const auto byteAt = [this](qsizetype i) { return static_cast<unsigned char>(buffer_[i]); };
    for (;;) {
        const qsizetype start = buffer_.indexOf(kStartByte, pos_);
        if (start < 0) {
            // With no start byte left, everything unread counts as skipped and is discarded.
            skipped_ += buffer_.size() - pos_;
            pos_ = buffer_.size();
            compact();
            return std::nullopt;
        }
        skipped_ += start - pos_;
        pos_ = start;
        // A header cut short by the end of input waits for more bytes without moving past the
        // start byte.
        if (buffer_.size() - pos_ < kHeaderSize) return std::nullopt;
        const int high = byteAt(pos_ + 1);
        const int low = byteAt(pos_ + 2);
        // This inverts encodeFrame: high 15 and low 115 give 0 * 256 + 115 - 15 = 100.
        const qsizetype length = qsizetype(high - 15) * 256 + low - 15;
        // A bad header discards only its start byte, so a real frame that starts inside the
        // damaged region can still be found.
        if (high < 0x0F || length < 0 || buffer_[pos_ + 5] != kSeparatorByte) {
            ++badFrames_;
            ++pos_;
            continue;
        }
        // Waits until the whole payload and the end byte are buffered.
        if (buffer_.size() - pos_ < kHeaderSize + length + 1) return std::nullopt;
        if (buffer_[pos_ + kHeaderSize + length] != kEndByte) {
            ++badFrames_;
            ++pos_;
            continue;
        }
        // Only a flag byte of exactly 1 marks a frame as compressed.
        Frame frame{buffer_.mid(pos_ + kHeaderSize, length), byteAt(pos_ + 3) == 1};
        pos_ += kHeaderSize + length + 1;
        return frame;
    }
}

QByteArray field(QByteArrayView message, int k) {
    // Example: for the message Join, LF, abc, LF, k = 2 begins after the first line feed at 5 and
    // ends at the second one at 8, giving abc. When the (k-1)-th line feed is missing, nthLineFeed
    // gives -1 and begin becomes 0, which the next line catches.
    const qsizetype begin = k <= 1 ? 0 : nthLineFeed(message, k - 1) + 1;
    if (k > 1 && begin == 0) return {};
    const qsizetype end = nthLineFeed(message, k);
    // Without a k-th line feed end is -1, so a field without its closing line feed comes back
    // empty. A k of 0 or less lands here too.
    if (end < begin) return {};
    return message.sliced(begin, end - begin).toByteArray();
}

QByteArray rest(QByteArrayView message, int k) {
    // With too few line feeds pos is -1, so the slice starts at 0.
    const qsizetype pos = nthLineFeed(message, k);
    return message.sliced(pos + 1).toByteArray();
}

std::optional<int> parseInt(QByteArrayView text) {
    qsizetype i = 0;
    const bool negative = !text.isEmpty() && text[0] == '-';
    if (negative) i = 1;
    if (i >= text.size()) return std::nullopt;
    qint64 value = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
        // The bound allows INT_MAX + 1 so that -2147483648 parses; an unsigned 2147483648 passes
        // the loop and is rejected below. Checking after each digit keeps the accumulator from
        // overflowing on long inputs.
        if (value > qint64(INT_MAX) + 1) return std::nullopt;
    }
    if (negative) value = -value;
    if (value > INT_MAX || value < INT_MIN) return std::nullopt;
    return static_cast<int>(value);
}

QByteArray fieldsMessage(QByteArrayView word, const QList<QByteArray>& fields) {
    QByteArray message = word.toByteArray();
    message.append('\n');
    for (const QByteArray& value : fields) {
        message.append(fieldSafe(value));
        message.append('\n');
    }
    return message;
}

QByteArray restMessage(QByteArrayView word, const QList<QByteArray>& fields, QByteArrayView rest) {
    QByteArray message = word.toByteArray();
    // Here each value is preceded by a line feed, so the rest follows the last field's line feed
    // directly. With no fields the result is word, LF, rest.
    for (const QByteArray& value : fields) {
        message.append('\n');
        message.append(fieldSafe(value));
    }
    message.append('\n');
    message.append(rest);
    return message;
}

}  // namespace lobbyd
