/*
 * Frames lobby messages, decodes the length bytes and writes frames to the socket.
 */
#include "core/wire/lobby_frame.h"

#include "core/ports/lobby_socket.h"

namespace hangarnet {

std::string EncodeFrame(std::string_view message, unsigned char flag) {
    if (message.empty()) return {};
    // Worked example: a 300-byte message gives total 315, so the high byte is 1+15=16 and the low
    // byte is 59. DecodeFrameLength then gives (16-15)*256+59-15 = 300.
    const std::size_t total = message.size() + 15;
    std::string frame;
    frame.reserve(message.size() + kFrameOverhead);
    frame.push_back(static_cast<char>(kFrameStart));
    frame.push_back(static_cast<char>(total / 256 + 15));
    frame.push_back(static_cast<char>(total % 256));
    frame.push_back(static_cast<char>(flag));
    // The spare byte is always sent as zero.
    frame.push_back('\0');
    frame.push_back(static_cast<char>(kFrameSeparator));
    frame.append(message);
    frame.push_back(static_cast<char>(kFrameEnd));
    return frame;
}

int DecodeFrameLength(unsigned char high, unsigned char low) {
    return (static_cast<int>(high) - 15) * 256 + static_cast<int>(low) - 15;
}

bool SendPacket(LobbySocket& socket, std::string_view message) {
    if (message.empty()) return false;
    socket.Write(EncodeFrame(message));
    return true;
}

}  // namespace hangarnet
