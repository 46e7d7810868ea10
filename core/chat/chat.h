#pragma once
// core/chat/: talking. The chat (this file) with its document, the formatting of chat lines and
// smileys, and the pager.
//
// The chat: the document the chat view shows, the input line and the user's chat colour. A line
// typed is sent to the lobby and shown only when the server relays it back, to everybody alike.

#include <string>
#include <string_view>

#include "core/chat/chat_document.h"
#include "core/wire/colour.h"

namespace hangarnet {

class ChatInputView;
class LobbySocket;
class Session;

class Chat {
  public:
    struct Deps {
        LobbySocket& socket;
        ChatInputView& view;
        const Session& session;
    };
    explicit Chat(Deps deps) : deps_(deps) {}

    // Start-up: the smileys of the working folder and an empty chat.
    void StartUp(SmileyTable smileys);

    // The input line's text changed.
    void SetInput(std::string_view text) { input_ = std::string(text); }
    // Sends the input line to an audience (0 everybody) and empties it; nothing when it is empty.
    void Send(int audience = 0);
    void AppendSmileyCode(std::string_view code);
    // Lets the user pick a new colour for their lines.
    void ChooseColour();
    void SetColour(Colour colour);

    // A chat line from the lobby.
    void ApplyChat(std::string_view message);

    ChatDocument& Document() { return document_; }
    const ChatDocument& Document() const { return document_; }
    const std::string& Input() const { return input_; }
    Colour InputColour() const { return colour_; }

  private:
    Deps deps_;
    ChatDocument document_;
    std::string input_;
    Colour colour_ = kColourWhite;  // the user's chat colour, also the input line's text colour
};

}  // namespace hangarnet
