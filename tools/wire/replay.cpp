/*
 * Runs a whole LobbyClient against a captured lobby byte stream and returns the state the client
 * ends in as one indented JSON document. Recorder stands in for every machine port at once. It
 * answers as a machine with the simulator present, with a fixed clock and a steady clock that
 * never moves, and it records the frames written, sounds played, command lines started, errors and
 * warnings. ReplayToJson builds the client on a temporary program folder, logs in with the given
 * nick and slot, and feeds the stream in chunks, draining each read-on backlog before the next
 * chunk. It then runs the countdown ticks and serialises through StateJson, where every lobby
 * string goes through Latin1 so that arbitrary bytes still make valid UTF-8 JSON.
 */
#include "tools/wire/replay.h"

#include <unistd.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <vector>

#include "core/lobby/seat_grid.h"
#include "core/lobby_client.h"
#include "core/ports/browser.h"
#include "core/ports/dialogs.h"
#include "core/ports/file_locator.h"
#include "core/ports/http_fetch.h"
#include "core/ports/simulator_host.h"
#include "core/ports/sounds.h"
#include "core/ports/views.h"
#include "core/wire/frame_reader.h"

namespace hangarnet {

namespace {

using nlohmann::json;

// Each byte becomes the code point of the same value.
std::string Latin1(std::string_view bytes) {
    std::string out;
    // Bytes below 0x80 are copied as they are; each higher byte becomes a two-byte UTF-8 sequence,
    // a lead byte holding its top two bits and a continuation byte holding its low six. For
    // example 0xE9 gives 0xC0|3 = 0xC3 and 0x80|0x29 = 0xA9. The reserve is therefore a lower
    // bound, since the output can grow to twice the input.
    out.reserve(bytes.size());
    for (const char ch : bytes) {
        const auto byte = static_cast<unsigned char>(ch);
        if (byte < 0x80) {
            out += ch;
        } else {
            out += static_cast<char>(0xC0 | (byte >> 6));
            out += static_cast<char>(0x80 | (byte & 0x3F));
        }
    }
    return out;
}

// Every port of the client at once: the machine answers as a fresh machine with the simulator
// installed would, and what the client does is recorded.
struct Recorder : NullViews,
                  LobbySocket,
                  Sounds,
                  Timers,
                  Browser,
                  Clock,
                  FileLocator,
                  SimulatorHost,
                  HttpFetch {
    // ReplayToJson sets this to the client's session before any traffic; Close dereferences it.
    SocketListener* listener = nullptr;
    // Open does nothing, so ReplayToJson sets this by hand after Connect; Close clears it, and
    // StateJson reports it as "connected".
    bool open = false;
    bool read_on = false;  // the client has more to read on the next turn
    bool stat_shown = false;
    std::vector<std::string> sent, sounds, launched, errors, warnings;

    // LobbySocket
    void Open(const std::string&, int) override {}
    // A second Close returns early, so the listener hears OnDisconnected only once per connection.
    void Close() override {
        if (!open) return;
        open = false;
        listener->OnDisconnected();
    }
    bool IsOpen() const override { return open; }
    // Outgoing bytes are parsed with the same FrameReader that reads the lobby, so `sent` holds
    // one entry per complete message rather than per write, and reader errors are dropped.
    void Write(std::string_view bytes) override {
        struct Collect : FrameSink {
            std::vector<std::string>* out;
            DispatchResult OnMessage(std::string_view m) override {
                out->emplace_back(m);
                return DispatchResult::Continue;
            }
            void OnError(const ReaderError&) override {}
        } collect;
        collect.out = &sent;
        FrameReader().Feed(bytes, collect);
    }
    void PauseReading() override {}
    void ResumeReading() override {}
    // Sounds
    void Play(const std::filesystem::path& file) override {
        // Only the file name is kept, so the record does not depend on the folder the sound lies
        // in.
        sounds.push_back(file.filename().string());
    }
    // Timers
    void SetEnabled(TimerId timer, bool enabled) override {
        // Only the read-on timer is tracked, because ReplayToJson loops on it; the countdown is
        // driven explicitly by the tick count instead.
        if (timer == TimerId::ReadOn) read_on = enabled;
    }
    void Pause(std::chrono::milliseconds) override {}
    // Browser
    void OpenUrl(std::string_view) override {}
    // Clock: fixed, so that a replay prints the same document every time
    LocalTimeText Now() const override { return {"01.01.2000", "00:00:00", false}; }
    // Time stands still: slices end by their byte budget only, so replays are repeatable.
    std::chrono::steady_clock::time_point SteadyNow() const override { return {}; }
    // FileLocator
    std::filesystem::path Resolve(const std::filesystem::path& base,
                                  std::string_view windows_path) const override {
        // Backslashes become slashes and leading slashes are stripped, because `base / p` with an
        // absolute p would discard base. For example "\\sounds\\a.wav" resolves to
        // base/sounds/a.wav.
        std::string p(windows_path);
        for (char& c : p)
            if (c == '\\') c = '/';
        while (!p.empty() && p.front() == '/')
            p.erase(0, 1);
        return base / p;
    }
    // SimulatorHost: the simulator is always there
    bool FileExists(const std::string&) override { return true; }
    std::optional<std::string> ReadRegistryDirectory() override { return std::nullopt; }
    void StartCommandLine(const std::string& command_line) override {
        launched.push_back(command_line);
    }
    bool IsProcessRunning(std::string_view) override { return false; }
    // HttpFetch
    void Get(MissionFetch, const std::string&, const std::filesystem::path&) override {}
    // Dialogs and views: the boxes are recorded, the windows paint nothing
    void ShowWarning(std::string_view text) override { warnings.emplace_back(text); }
    void ShowError(std::string_view text) override { errors.emplace_back(text); }
    void ShowStatWindow() override { stat_shown = true; }
};

// Converts each recorded text through Latin1 into a JSON array, keeping the order.
json Strings(const std::vector<std::string>& texts) {
    json list = json::array();
    for (const auto& t : texts)
        list.push_back(Latin1(t));
    return list;
}

json EntryJson(const RosterEntry& e) {
    return {{"Address", Latin1(e.Address)},
            {"Nick", Latin1(e.Nick)},
            {"Slot", e.Slot},
            {"Seat", e.Seat},
            {"State", e.State},
            {"PilotId", e.PilotId},
            {"Figure", e.Figure},
            {"Spare", e.Spare},
            {"Icon", e.Icon}};
}

// Collects roster entries with their labels, then walks slots 1..kSlotCount and seats
// 0..kSeatsPerSlot-1, listing only occupied seats with their coordinates. Slot limits and names
// are indexed from 1, so array position 0 holds slot 1.
json StateJson(LobbyClient& client, const Recorder& rec) {
    const LobbyState& lobby = client.lobby();
    json roster = json::array();
    for (const RosterEntry& e : lobby.roster().Entries()) {
        json entry = EntryJson(e);
        entry["Label"] = std::string(LabelOfState(e).text);
        roster.push_back(entry);
    }
    json seats = json::array();
    for (int slot = 1; slot <= kSlotCount; ++slot) {
        for (int seat = 0; seat < kSeatsPerSlot; ++seat) {
            const SeatRecord& record = lobby.seats().At(slot, seat);
            if (!record.Occupied()) continue;
            json item = EntryJson(record);
            item["slot"] = slot;
            item["seat"] = seat;
            seats.push_back(item);
        }
    }
    json limits = json::array(), names = json::array();
    for (int slot = 1; slot <= kSlotCount; ++slot) {
        limits.push_back(lobby.slot_state().SlotLimit[slot]);
        names.push_back(Latin1(lobby.slot_state().NameOf(slot)));
    }
    json rows = json::array();
    const PilotFigures& figures = client.stats().Figures();
    for (const auto& row : figures.rows)
        rows.push_back({row[0], row[1]});
    return {{"roster", roster},
            {"seats", seats},
            {"slotLimit", limits},
            {"slotNames", names},
            {"currentSlot", lobby.slot_state().CurrentSlot},
            {"hostAddress", Latin1(lobby.slot_state().HostAddress)},
            {"connected", rec.open},
            {"chat", Latin1(client.chat().Document().Text())},
            {"pager", Strings(client.pager().State().log)},
            {"stat", {{"pilot", Latin1(figures.pilot)}, {"rows", rows}, {"shown", rec.stat_shown}}},
            {"sent", Strings(rec.sent)},
            {"sounds", Strings(rec.sounds)},
            {"launched", Strings(rec.launched)},
            {"errors", Strings(rec.errors)},
            {"warnings", Strings(rec.warnings)}};
}

}  // namespace

std::string ReplayToJson(std::string_view stream, const ReplayOptions& options) {
    // A private program folder: start-up writes the settings file as it always does.
    const auto folder =
        std::filesystem::temp_directory_path() / ("hangarnet-replay-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    std::string document;
    {
        Recorder rec;
        LobbyClient client(MachinePorts{rec, rec, rec, rec, rec, rec, rec, rec}, rec.Ports(),
                           Environment{folder / "hangarnet", folder});
        rec.listener = &client.session();
        client.StartUp();
        client.session().SetNick(options.nick);
        // Clicking a grid while logged out only records the slot.
        if (IsSlot(options.slot)) client.hosting().ClickSeat(2 * options.slot - 1, 0);
        client.session().Connect();
        // The socket reports connection as a real one would, after Connect and with `open` already
        // true.
        rec.open = true;
        client.session().OnConnected();

        // A chunk of 0 means the whole stream in one piece; the max with 1 keeps step nonzero.
        // With 10 bytes and chunk 4, the reads are bytes 0..4, 4..8 and 8..10, since substr clips
        // the last one.
        const std::size_t step =
            options.chunk == 0 ? std::max<std::size_t>(stream.size(), 1) : options.chunk;
        // Like the socket, the replay hands over no more bytes while a backlog waits.
        for (std::size_t at = 0; at < stream.size(); at += step) {
            client.session().OnBytesReceived(stream.substr(at, step));
            // Runs until the client disables the read-on timer, that is, until its backlog is
            // empty.
            while (rec.read_on)
                client.OnTimer(TimerId::ReadOn);
        }
        // Stops early once the join countdown is no longer running, so ticks is an upper bound.
        for (int t = 0; t < options.ticks && client.hosting().JoinCountdown().running; ++t)
            client.OnTimer(TimerId::Countdown);
        document = StateJson(client, rec).dump(2);
    }
    // The non-throwing overload lets a failed cleanup pass silently; the document is returned
    // either way.
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    return document;
}

}  // namespace hangarnet
