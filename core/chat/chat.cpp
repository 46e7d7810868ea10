// The chat input line: sending to everybody, the user's chat colour.

#include "core/wire/lobby_frame.h"
#include "core/lobby_client.h"

namespace hangarnet {

void Lobby::EditChatKeyPress(char key) {
    if (key == kEnterKey) VsButtonAllClick(0);
}

void Lobby::VsButtonAllClick(int audience_tag) {
    if (chat_input_.EditChat.empty()) return;
    const std::string message = "Chat\n" + login_.EditNick + ":" + chat_input_.EditChat + "\n" +
                                std::to_string(static_cast<std::int32_t>(chat_input_.ShapeColor)) +
                                "\n" + std::to_string(audience_tag);
    chat_input_.EditChat.clear();
    ports_.screen.StateChanged();
    // Nothing is written locally: the server relays the line back to everybody, us included.
    SendPacket(ports_.socket, message);
}

void Lobby::ShapeColorMouseDown() {
    if (const auto colour = ports_.screen.ChooseColour()) {
        chat_input_.ShapeColor = *colour;
        ports_.screen.StateChanged();
    }
}

void Lobby::AppendSmileyCode(std::string_view code) {
    chat_input_.EditChat += code;
    ports_.screen.StateChanged();
}

}  // namespace hangarnet
