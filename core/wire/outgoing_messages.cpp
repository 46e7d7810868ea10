/*
 * Builds each outgoing lobby message as its command word followed by its fields, joined by line
 * feeds. Only EnterSlot adds a trailing feed. Numbers are written in decimal with std::to_string,
 * and the caller frames the result with SendPacket.
 */
#include "core/wire/outgoing_messages.h"

namespace hangarnet::outgoing {

namespace {

// The fields joined by line feeds.
std::string Join(std::initializer_list<std::string_view> fields) {
    std::string message;
    for (const std::string_view field : fields) {
        // The feed goes before every field but the first. Since the command word is never empty,
        // an empty later field still keeps its place: an empty nick in Login gives Login, an empty
        // line, then the password.
        if (!message.empty()) message += '\n';
        message += field;
    }
    return message;
}

std::string Number(std::int64_t value) {
    return std::to_string(value);
}

}  // namespace

std::string Login(std::string_view nick, std::string_view password) {
    return Join({"Login", nick, password, kClientVersion});
}

std::string EnterSlot(std::string_view nick, std::int32_t slot, std::int32_t seat) {
    // Ends with a line feed of its own, as the lobby's peers send it.
    return Join({"EnterSlot", nick, Number(slot), Number(seat)}) + "\n";
}

std::string EnterGameByAddress(std::string_view nick) {
    // Slot 0, seat 0 and a fifth field 4, without the trailing feed that EnterSlot adds.
    return Join({"EnterSlot", nick, "0", "0", "4"});
}

std::string KickFromSlot(std::int32_t slot, std::int32_t seat) {
    return Join({"KickFromSlot", Number(slot), Number(seat)});
}

std::string RunGame(int slot, std::string_view host_address) {
    return Join({"RunGame", Number(slot), host_address});
}

std::string SlotName(std::int32_t slot, std::string_view name) {
    return Join({"SlotName", Number(slot), name});
}

std::string LimitPlayers(std::int32_t slot, std::int32_t limit) {
    return Join({"LimitPlayers", Number(slot), Number(limit)});
}

std::string Chat(std::string_view nick, std::string_view text, Colour colour, int audience) {
    // Nick and text travel together as one field, nick:text.
    const std::string line = std::string(nick) + ":" + std::string(text);
    // A colour in the 0x00BBGGRR form fits in int32 and is sent unchanged; kColourRed goes out as
    // 255.
    return Join({"Chat", line, Number(static_cast<std::int32_t>(colour)), Number(audience)});
}

std::string Pager(std::string_view recipient, std::string_view line) {
    return Join({"Pager", recipient, line});
}

std::string GetStatUser(std::string_view nick, std::int32_t pilot_id) {
    // The reply is read by ApplyStatReply: the heading from field 2 and the figures from fields 4
    // to 31.
    return Join({"GetStatUser", nick, Number(pilot_id)});
}

}  // namespace hangarnet::outgoing
