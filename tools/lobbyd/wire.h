// Lobby wire format: frames around messages, and the field layout inside a message.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

#include <optional>

namespace lobbyd {

constexpr char kStartByte = 0x08;
constexpr char kSeparatorByte = 0x09;
constexpr char kEndByte = 0x0B;
constexpr int kHeaderSize = 6;  // start byte through separator
// Both length bytes at 0xFF: the largest payload the header can express.
constexpr qsizetype kMaxPayload = 240 * 256 + 255 - 15;

// The whole frame for a payload, or an empty array when the payload is empty or too long.
QByteArray encodeFrame(QByteArrayView payload, bool compressed = false);

// A zlib stream (RFC 1950) of the bytes.
QByteArray zlibCompress(QByteArrayView bytes);

// Cuts frames out of a byte stream. Bytes in front of a start byte are skipped; a frame whose
// header or end byte is wrong loses its start byte and the scan resumes one byte later.
class FrameReader {
  public:
    struct Frame {
        QByteArray payload;
        bool compressed = false;
    };

    void append(QByteArrayView bytes);
    // The next complete frame, or nothing until more bytes arrive.
    std::optional<Frame> next();

    qint64 skippedBytes() const { return skipped_; }
    int badFrames() const { return badFrames_; }
    qsizetype buffered() const { return buffer_.size() - pos_; }

  private:
    void compact();

    QByteArray buffer_;
    qsizetype pos_ = 0;  // consumed from the front; compacted now and then, not per frame
    qint64 skipped_ = 0;
    int badFrames_ = 0;
};

// Field k (k >= 1): the text between the (k-1)-th and k-th line feed; field 1 is the command
// word. Empty when no line feed follows it.
QByteArray field(QByteArrayView message, int k);
// Everything after the k-th line feed; the whole message when it has fewer line feeds.
QByteArray rest(QByteArrayView message, int k);

// Strict decimal integer: optional minus sign and digits only, within int range.
std::optional<int> parseInt(QByteArrayView text);

// word LF f1 LF f2 LF ... fn LF: every value is read as a Field, so each ends with a line feed.
QByteArray fieldsMessage(QByteArrayView word, const QList<QByteArray>& fields);
// word LF f1 LF ... fn LF rest: the last value is read as a Rest and has no line feed after it.
QByteArray restMessage(QByteArrayView word, const QList<QByteArray>& fields, QByteArrayView rest);

}  // namespace lobbyd
