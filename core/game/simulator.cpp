/*
 * Path, command-line and host-log helpers for the simulator. Paths are split on backslash, slash
 * and colon, and process names are compared with ASCII case folded. LocateSimulator asks
 * SimulatorHost about files and the registry, and WriteHostLog appends to its file with C stdio;
 * everything else only builds strings.
 */
#include "core/game/simulator.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

namespace hangarnet {

namespace {

bool IsSeparator(char c) {
    return c == '\\' || c == '/';
}
bool IsDelimiter(char c) {
    return IsSeparator(c) || c == ':';
}

// Only A to Z are folded; other bytes compare unchanged.
char LowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
    return true;
}

std::string_view AfterLastSeparator(std::string_view path) {
    for (std::size_t i = path.size(); i > 0; --i)
        if (IsSeparator(path[i - 1])) return path.substr(i);
    return path;
}

}  // namespace

std::string FolderOf(std::string_view path) {
    // Examples: "C:\IL2\il2.exe" gives "C:\IL2". "C:\il2.exe" gives "C:\", keeping the separator
    // after the drive colon. A lone leading "\" is kept, and "il2.exe" gives "".
    std::size_t end = 0;  // length of the folder part
    for (std::size_t i = path.size(); i > 0; --i) {
        if (IsDelimiter(path[i - 1])) {
            end = i;
            break;
        }
    }
    if (end > 1 && IsSeparator(path[end - 1]) && !IsDelimiter(path[end - 2])) --end;
    return std::string(path.substr(0, end));
}

std::string_view FileNameOf(std::string_view path) {
    for (std::size_t i = path.size(); i > 0; --i)
        if (IsDelimiter(path[i - 1])) return path.substr(i);
    return path;
}

bool ProcessNameMatches(std::string_view process_name, std::string_view wanted) {
    if (wanted.empty()) return false;  // the name of a simulator path that ends in a folder
    // Compared whole, then by the part after the last separator, so a bare or a full process path
    // matches.
    return EqualIgnoringCase(process_name, wanted) ||
           EqualIgnoringCase(AfterLastSeparator(process_name), wanted);
}

SimulatorLocation LocateSimulator(std::string_view game_path, SimulatorHost& host) {
    const std::string beside = FolderOf(game_path) + "\\" + std::string(kSimulatorExe);
    // The file looked for is kSimulatorExe in the saved path's folder, whatever file name the
    // saved path ends in.
    if (host.FileExists(beside)) return {std::string(game_path), false, false};
    const std::optional<std::string> directory = host.ReadRegistryDirectory();
    // An empty "Directory" would turn the path into "\il2.exe" and store that.
    if (directory && !directory->empty())
        return {*directory + "\\" + std::string(kSimulatorExe), true, false};
    // Neither found: the saved path is kept, nothing is stored, and not_found is set.
    return {std::string(game_path), false, true};
}

std::string HostCommandLine(std::string_view simulator_path, std::string_view nick,
                            std::string_view room, GameType type, std::int32_t limit) {
    std::string line(simulator_path);
    line += ' ';
    line += nick;
    line += " -room ";
    line += room;
    // Example: path P, nick Ace, room QAR, Coop and limit 8 give "P Ace -room QAR -type coop
    // -maxclients 8".
    line += type == GameType::Coop ? " -type coop -maxclients " : " -type dogfight -maxclients ";
    line += std::to_string(limit);
    return line;
}

std::string JoinCommandLine(std::string_view simulator_path, std::string_view host_address,
                            std::string_view nick) {
    std::string line(simulator_path);
    line += ' ';
    line += host_address;
    line += ':';
    line += std::to_string(kGamePort);
    line += " -name \"";
    line += nick;
    line += '"';
    return line;
}

std::string QuotedText(std::string_view text) {
    std::string quoted = "'";
    for (char c : text) {
        quoted += c;
        // Each apostrophe is doubled, so O'Neil becomes 'O''Neil'.
        if (c == '\'') quoted += '\'';
    }
    quoted += '\'';
    return quoted;
}

std::string HostLogRecord(int slot, const SeatTable& seats, const LocalTimeText& now) {
    std::string record =
        "Game started at " + DateTimeText(now) + " at slot " + std::to_string(slot) + "\r\n";
    record += "Game host " + QuotedText(seats.At(slot, 0).ShownNick()) + "\r\n";
    for (int seat = 1; seat < kSeatsPerSlot; ++seat) {
        const SeatRecord& player = seats.At(slot, seat);
        if (!player.Occupied()) continue;
        // Seats 1 up are numbered from 2, with no blank before the quote: seat 1 shown as Ace
        // gives "Player 2'Ace'".
        record += "Player " + std::to_string(seat + 1) + QuotedText(player.ShownNick()) + "\r\n";
    }
    return record;
}

void WriteHostLog(const std::filesystem::path& file, int slot, const SeatTable& seats,
                  const LocalTimeText& now) {
    const std::string record = HostLogRecord(slot, seats, now);
    auto fail = [&file](const char* what, int error) {
        throw HostLogError("Cannot " + std::string(what) + " the host log \"" + file.string() +
                           "\": " + std::strerror(error));
    };
    // Binary append mode: records accumulate and the CRLF line ends go out unchanged.
    std::FILE* raw = std::fopen(file.c_str(), "ab");
    if (!raw) fail("open", errno);
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> out(raw, &std::fclose);
    if (std::fwrite(record.data(), 1, record.size(), out.get()) != record.size())
        fail("write", errno);
    if (std::fflush(out.get()) != 0) fail("write", errno);
    // release hands the FILE to this fclose so its result can be checked; the unique_ptr closes it
    // only on the earlier throws.
    if (std::fclose(out.release()) != 0) fail("close", errno);
}

}  // namespace hangarnet
