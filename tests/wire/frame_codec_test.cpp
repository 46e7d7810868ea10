/*
 * Pins down the lobby frame encoding: the two length bytes over their whole range, one chat frame
 * byte for byte, and SendPacket writing one frame per call while refusing an empty packet.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/wire/lobby_frame.h"
#include "recording.h"

namespace hangarnet {
namespace {

std::string Bytes(std::initializer_list<int> values) {
    std::string s;
    for (int v : values)
        s.push_back(static_cast<char>(v));
    return s;
}

// The cases fit a length stored as length + 0x0F0F in two big-endian bytes: 1 gives 0x0F10, 241
// gives 0x1000, 250 gives 0x1009, 61680 gives 0xFFFF. Decoding subtracts 0x0F0F, so 0x0F0F decodes
// to 0 and lower pairs such as 0x0EFF (-16) or 0x0F0E (-1) come out negative.
TEST(FrameCodec, LengthBytesAcrossTheRange) {
    struct Case {
        std::size_t length;
        int high, low;
    };
    // 0 and 61680 are the ends of the range; 241 carries into the high byte; 250 puts the
    // separator's value into the low length byte.
    for (const Case c : {Case{1, 0x0F, 0x10}, Case{241, 0x10, 0x00}, Case{250, 0x10, 0x09},
                         Case{244, 0x10, 0x03}, Case{61680, 0xFF, 0xFF}}) {
        const std::string frame = EncodeFrame(std::string(c.length, 'x'));
        // Seven bytes of framing surround the payload, whatever its length.
        ASSERT_EQ(frame.size(), c.length + 7) << c.length;
        EXPECT_EQ(static_cast<unsigned char>(frame[1]), c.high) << c.length;
        EXPECT_EQ(static_cast<unsigned char>(frame[2]), c.low) << c.length;
        EXPECT_EQ(DecodeFrameLength(frame[1], frame[2]), static_cast<int>(c.length));
    }
    EXPECT_EQ(DecodeFrameLength(0x0F, 0x0F), 0);
    EXPECT_LT(DecodeFrameLength(0x0E, 0xFF), 0);
    EXPECT_LT(DecodeFrameLength(0x0F, 0x0E), 0);
}

TEST(FrameCodec, ChatFrameByteForByte) {
    // Start byte 0x08, length 6 as 0x0F,0x15, two zero bytes, separator 0x09, the payload, end
    // byte 0x0B: 6 + 7 = 13 bytes.
    EXPECT_EQ(EncodeFrame("Chat\nA"),
              Bytes({0x08, 0x0F, 0x15, 0x00, 0x00, 0x09, 'C', 'h', 'a', 't', 0x0A, 'A', 0x0B}));
}

TEST(FrameCodec, SendPacketWritesOneFrameAndNothingForEmpty) {
    testing::RecordingSocket socket;
    // An empty packet reports false and reaches the socket not at all.
    EXPECT_FALSE(SendPacket(socket, ""));
    EXPECT_TRUE(socket.writes.empty());
    EXPECT_TRUE(SendPacket(socket, "Chat\nA"));
    ASSERT_EQ(socket.writes.size(), 1u);
    EXPECT_EQ(socket.writes[0], EncodeFrame("Chat\nA"));
}

}  // namespace
}  // namespace hangarnet
