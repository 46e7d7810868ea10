/*
 * Test doubles for the wire code. RecordingSink stores each message before running its optional
 * hook, so a message whose handling throws, stops or resets is still recorded, and it keeps every
 * reported error for ErrorsOf to count by kind. RecordingSocket keeps each Write as its own
 * string, so tests can count frames, and tracks only an open flag.
 */
#pragma once
// Recording stand-ins for the reader's sink and the lobby socket.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/ports/lobby_socket.h"
#include "core/wire/frame_reader.h"

namespace hangarnet::testing {

class RecordingSink : public FrameSink {
  public:
    std::vector<std::string> messages;
    std::vector<ReaderError> errors;
    // Optional behaviour per message (throw, stop, reset the reader...).
    std::function<DispatchResult(std::string_view)> on_message;

    DispatchResult OnMessage(std::string_view message) override {
        messages.emplace_back(message);
        // Without a hook every message continues the read.
        return on_message ? on_message(message) : DispatchResult::Continue;
    }
    void OnError(const ReaderError& error) override { errors.push_back(error); }

    int ErrorsOf(ReaderError::Kind kind) const {
        int n = 0;
        for (const auto& e : errors)
            n += e.kind == kind;
        return n;
    }
};

class RecordingSocket : public LobbySocket {
  public:
    bool open = true;
    std::vector<std::string> writes;
    void Open(const std::string&, int) override { open = true; }
    void Close() override { open = false; }
    bool IsOpen() const override { return open; }
    // One entry per Write call, never merged with earlier writes.
    void Write(std::string_view bytes) override { writes.emplace_back(bytes); }
    void PauseReading() override {}
    void ResumeReading() override {}
};

}  // namespace hangarnet::testing
