#pragma once
// core/wire/: the lobby protocol's bytes. Frames (this file), the reader that cuts them out of
// the stream, field cutting and number conversion, every outgoing message, colour values, and
// the printable form the tools use.
//
// The lobby frame: start byte, two length bytes, compression flag, a spare byte, separator,
// payload, end byte. The length travels as L + 15 with a further 15 on the high byte, so the
// high byte is never below 0x0F; everything is located by offset, never by searching.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace hangarnet {

class LobbySocket;

inline constexpr unsigned char kFrameStart = 0x08;
inline constexpr unsigned char kFrameSeparator = 0x09;
inline constexpr unsigned char kFrameEnd = 0x0B;
inline constexpr unsigned char kFlagCompressed = 1;
inline constexpr std::size_t kFrameHeaderSize = 6;      // start byte through separator
inline constexpr std::size_t kFrameOverhead = 7;        // header plus end byte
inline constexpr std::size_t kMaxFramePayload = 61680;  // both length bytes 0xFF

// The frame of a message with the given flag, or empty text for an empty message. The upper
// length limit is not tested: the caller keeps its messages short.
std::string EncodeFrame(std::string_view message, unsigned char flag = 0);

// Payload length from the two length bytes; negative when the high byte is below 0x0F.
int DecodeFrameLength(unsigned char high, unsigned char low);

// Frames the message and writes it in one call. False, and nothing written, for an empty one.
bool SendPacket(LobbySocket& socket, std::string_view message);

}  // namespace hangarnet
