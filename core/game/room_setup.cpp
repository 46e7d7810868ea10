/*
 * Holds the room set-up window's state and runs the mission download in two steps: the properties
 * file, then the mission file. Each is requested through HttpFetch, and its outcome comes back
 * through the HttpListener methods. phase_ names the request outstanding, and every callback
 * checks it, so reports for the other file or after the end are dropped. The Windows-style names
 * from MissionNamesFor become local paths through the FileLocator, relative to the working folder.
 * Success, failure and a request that never starts all return phase_ to Idle, re-enable the button
 * and zero the gauge.
 */
#include "core/game/room_setup.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <system_error>

#include "core/ports/file_locator.h"
#include "core/wire/lobby_frame.h"
#include "core/wire/outgoing_messages.h"
#include "core/wire/text_fields.h"

namespace hangarnet {

namespace {

constexpr std::string_view kStarted = "Started";
constexpr std::string_view kDone = "Done";
constexpr std::string_view kErrorLoading = "Error loading!";
constexpr std::string_view kNameKey = "Name";
// Only the first line of a properties file matters; a file without line ends is not read whole.
constexpr std::size_t kFirstLineLimit = 64 * 1024;

constexpr int kPropertiesSpan = 30;  // the gauge runs 0..30 for the properties file
constexpr int kMissionSpan = 70;     // and 30..100 for the mission file

std::string Quoted(const std::filesystem::path& path) {
    return "\"" + path.string() + "\"";
}

}  // namespace

MissionNames MissionNamesFor(std::string_view simulator_path, std::string_view web_base,
                             std::int32_t mission_number) {
    // Example: mission 7 with simulator path C:\IL2\il2.exe gives stem ZIDIV7 and folder
    // C:\IL2\Missions\Net\coop\QAR\.
    const std::string stem = std::string(kMissionPrefix) + std::to_string(mission_number);
    MissionNames names;
    names.folder = FolderOf(simulator_path) + "\\Missions\\Net\\coop\\" +
                   std::string(kMissionFolderName) + "\\";
    names.properties_file = names.folder + stem + ".properties";
    names.mission_file = names.folder + stem + ".mis";
    // The campaign site serves the missions under "missions\" with a backslash.
    const std::string base = std::string(web_base) + "missions\\" + stem;
    names.properties_url = base + ".properties";
    names.mission_url = base + ".mis";
    return names;
}

std::optional<std::string> ReadMissionName(const std::filesystem::path& properties_file) {
    std::FILE* raw = std::fopen(properties_file.c_str(), "rb");
    if (!raw) {
        throw MissionFileError("Cannot open the properties file " + Quoted(properties_file) + ": " +
                               std::strerror(errno));
    }
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> in(raw, &std::fclose);
    std::string line;
    // Bytes beyond the first CR or LF, or beyond kFirstLineLimit, are never read.
    for (int c; line.size() < kFirstLineLimit && (c = std::fgetc(in.get())) != EOF;) {
        if (c == '\r' || c == '\n') break;
        line += static_cast<char>(c);
    }
    // fgetc returns EOF at end of file and on error alike; ferror tells them apart.
    if (std::ferror(in.get())) {
        throw MissionFileError("Cannot read the properties file " + Quoted(properties_file) + ": " +
                               std::strerror(errno));
    }
    // Example: a first line "Name My Room" gives " My Room".
    if (!line.starts_with(kNameKey)) return std::nullopt;
    return line.substr(kNameKey.size());
}

int GaugePosition(std::int64_t received, std::int64_t total, int span, int offset) {
    // A total of 0 or less leaves the gauge at offset instead of dividing by zero.
    if (total <= 0) return offset;
    if (received < 0) received = 0;
    if (received > total) received = total;
    // received / total * span, rounded half to even, in integers so halves are exact.
    const __int128 scaled = static_cast<__int128>(received) * span;
    __int128 quotient = scaled / total;
    const __int128 twice_remainder = (scaled % total) * 2;
    // Example with span 30: received 1 of 4 gives 30 / 4 = 7 remainder 2. Twice the remainder
    // equals total and 7 is odd, so the result is 8. Received 1 of 12 gives 2 remainder 6, an
    // exact half with 2 even, so the result stays 2.
    if (twice_remainder > total || (twice_remainder == total && quotient % 2 != 0)) ++quotient;
    return static_cast<int>(quotient) + offset;
}

void RoomSetup::Prepare(std::int32_t slot, std::int32_t slot_limit, std::string_view room_name,
                        std::int32_t message_slot) {
    state_.limit_items.clear();
    // Rebuilt on each showing: five items for any slot, four more for slot 1.
    for (int n : {4, 5, 6, 7, 8})
        state_.limit_items.push_back(std::to_string(n) + "x" + std::to_string(n));
    if (slot == 1) {
        for (int n : {10, 12, 14, 16})
            state_.limit_items.push_back(std::to_string(n) + "x" + std::to_string(n));
    }
    // Example: slot_limit 12 selects "6x6" and 9 selects "4x4"; 40 wants "20x20", which is not an
    // item, so the last item stays selected.
    const std::int32_t half = slot_limit / 2;
    const std::string wanted = std::to_string(half) + "x" + std::to_string(half);
    state_.limit_index = static_cast<int>(state_.limit_items.size()) - 1;
    for (std::size_t i = 0; i < state_.limit_items.size(); ++i) {
        if (state_.limit_items[i] == wanted) {
            state_.limit_index = static_cast<int>(i);
            break;
        }
    }
    state_.room_name = room_name;
    // Cleared so an OK from an earlier showing cannot start a game; HostGame reads it once the
    // window is done.
    state_.confirmed = false;
    message_slot_ = message_slot;
}

void RoomSetup::PickLimit(int index) {
    if (index < 0 || index >= static_cast<int>(state_.limit_items.size())) return;
    state_.limit_index = index;
    const std::string& item = state_.limit_items[static_cast<std::size_t>(index)];
    // Example: "10x10" gives per_army 10 and LimitPlayers 20.
    const std::int32_t per_army = StrToInt(std::string_view(item).substr(0, item.find('x')));
    SendPacket(deps_.socket, outgoing::LimitPlayers(message_slot_, 2 * per_army));
}

void RoomSetup::Close() {
    SendPacket(deps_.socket, outgoing::SlotName(message_slot_, state_.room_name));
}

void RoomSetup::SetMissionNumber(std::int32_t number) {
    if (number < 0) throw MissionNumberError(std::to_string(number));
    state_.mission_number = number;
}

void RoomSetup::SetMissionNumberText(std::string_view text) {
    // Only digits: the number becomes part of file names and URLs.
    if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos)
        throw MissionNumberError(text);
    std::int64_t value = 0;
    for (char c : text) {
        value = value * 10 + (c - '0');
        // Checked digit by digit, so any long string stops right after passing the int32 maximum,
        // long before int64 could overflow.
        if (value > std::numeric_limits<std::int32_t>::max()) throw MissionNumberError(text);
    }
    state_.mission_number = static_cast<std::int32_t>(value);
}

std::filesystem::path RoomSetup::Native(std::string_view windows_path) const {
    return deps_.files.Resolve(deps_.working_folder, windows_path);
}

void RoomSetup::DownloadMission() {
    // A second click during a download is ignored, so two requests never write the same files at
    // once.
    if (phase_ != Phase::Idle) return;
    MissionNames names =
        MissionNamesFor(source_.simulator_path, source_.web_base, state_.mission_number);
    const std::filesystem::path folder = Native(names.folder);
    std::error_code error;
    // Only the last level is made: a missing simulator folder is an error, not a new tree.
    std::filesystem::create_directory(folder, error);
    // With no error from create_directory, is_directory still confirms that the path is a folder;
    // an error from is_directory itself is kept as the error.
    if (!error && !std::filesystem::is_directory(folder, error) && !error)
        error = std::make_error_code(std::errc::not_a_directory);
    if (error) {
        throw MissionFileError("Cannot create the mission folder " + Quoted(folder) + ": " +
                               error.message());
    }
    // names_ changes only once the folder is usable.
    names_ = std::move(names);
    state_.status = kStarted;
    state_.download_enabled = false;
    // Set before the request, as an outcome reported from inside Get is checked against phase_.
    phase_ = Phase::Properties;
    // The adapter may report the outcome from inside Get: nothing may follow this call.
    Fetch(MissionFetch::Properties, names_.properties_url, names_.properties_file);
}

void RoomSetup::OnFetchProgress(MissionFetch which, std::int64_t received, std::int64_t total) {
    if (which == MissionFetch::Properties) {
        // A zero total leaves the gauge as it is.
        if (phase_ != Phase::Properties || total == 0) return;
        state_.progress = GaugePosition(received, total, kPropertiesSpan, 0);
        return;
    }
    if (phase_ != Phase::Mission) return;
    state_.status =
        std::to_string(received) + " bytes out of " + std::to_string(total) + " transferred";
    if (total == 0) return;
    // Example: 4096 of 8192 bytes shows "4096 bytes out of 8192 transferred" and puts the gauge at
    // 30 + 35 = 65.
    state_.progress = GaugePosition(received, total, kMissionSpan, kPropertiesSpan);
    if (received == total) state_.status = kDone;
}

void RoomSetup::OnFetchSucceeded(MissionFetch which) {
    if (which == MissionFetch::Properties) {
        // The room name is read only after the mission arrives; here the chain just moves on.
        if (phase_ == Phase::Properties) StartMissionFetch();
        return;
    }
    if (phase_ != Phase::Mission) return;
    phase_ = Phase::Idle;
    state_.download_enabled = true;
    state_.progress = 0;
    if (std::optional<std::string> name = ReadMissionName(Native(names_.properties_file)))
        state_.room_name = std::move(*name);
}

void RoomSetup::OnFetchFailed(MissionFetch which) {
    if (which == MissionFetch::Properties) {
        // A missing properties file only costs the room name: the mission is fetched anyway.
        if (phase_ == Phase::Properties) StartMissionFetch();
        return;
    }
    if (phase_ == Phase::Mission) FinishWithError();
}

void RoomSetup::OnFetchConnectionFailed(MissionFetch which) {
    if (which == MissionFetch::Mission) {
        if (phase_ == Phase::Mission) FinishWithError();
        return;
    }
    if (phase_ != Phase::Properties) return;
    state_.progress = 0;
    // Unlike a plain failure, a lost connection shows the error status but still goes on to the
    // mission.
    state_.status = kErrorLoading;
    // The button stays disabled: the mission request still follows and must not overlap a
    // second download of the same files.
    StartMissionFetch();
}

void RoomSetup::StartMissionFetch() {
    phase_ = Phase::Mission;
    Fetch(MissionFetch::Mission, names_.mission_url, names_.mission_file);
}

void RoomSetup::Fetch(MissionFetch which, const std::string& url, const std::string& windows_file) {
    try {
        deps_.http.Get(which, url, Native(windows_file));
    } catch (...) {
        // A request that never started must not leave the button disabled for good.
        phase_ = Phase::Idle;
        state_.download_enabled = true;
        state_.progress = 0;
        // The state is reset, then the same exception goes on to the caller.
        throw;
    }
}

void RoomSetup::FinishWithError() {
    phase_ = Phase::Idle;
    state_.download_enabled = true;
    state_.progress = 0;
    state_.status = kErrorLoading;
}

}  // namespace hangarnet
