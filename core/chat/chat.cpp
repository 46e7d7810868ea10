/*
 * Runs the chat's input side and its incoming lines. Editing the input line or the colour tells
 * the input view. Send turns the input into an outgoing chat message for the socket, and ApplyChat
 * puts each relayed line into the document.
 */
#include "core/chat/chat.h"

#include "core/ports/views.h"
#include "core/session/session.h"
#include "core/wire/lobby_frame.h"
#include "core/wire/outgoing_messages.h"
#include "core/wire/text_fields.h"

namespace hangarnet {

// The smileys go in before StartUp, so the document already has them when it starts.
void Chat::StartUp(SmileyTable smileys) {
    document_.SetSmileys(std::move(smileys));
    document_.StartUp();
}

void Chat::Send(int audience) {
    if (input_.empty()) return;
    // Built before the input is cleared, since the message is made from it.
    const std::string message =
        outgoing::Chat(deps_.session.Login().nick, input_, colour_, audience);
    input_.clear();
    deps_.view.InputChanged();
    // Nothing is written locally: the server relays the line back to everybody, us included.
    SendPacket(deps_.socket, message);
}

void Chat::AppendSmileyCode(std::string_view code) {
    input_ += code;
    deps_.view.InputChanged();
}

void Chat::ChooseColour() {
    if (const auto colour = deps_.view.ChooseColour()) SetColour(*colour);
}

void Chat::SetColour(Colour colour) {
    colour_ = colour;
    deps_.view.InputChanged();
}

// Field 2 holds the line's text and field 3 its colour in decimal.
void Chat::ApplyChat(std::string_view message) {
    const auto colour = static_cast<Colour>(StrToInt(Field(message, 3)));
    document_.AppendToChatColor(Field(message, 2), colour);
}

}  // namespace hangarnet
