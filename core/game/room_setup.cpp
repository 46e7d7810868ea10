#include "core/game/room_setup.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <system_error>

#include "core/wire/lobby_frame.h"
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
    for (int c; line.size() < kFirstLineLimit && (c = std::fgetc(in.get())) != EOF;) {
        if (c == '\r' || c == '\n') break;
        line += static_cast<char>(c);
    }
    if (std::ferror(in.get())) {
        throw MissionFileError("Cannot read the properties file " + Quoted(properties_file) + ": " +
                               std::strerror(errno));
    }
    if (!line.starts_with(kNameKey)) return std::nullopt;
    return line.substr(kNameKey.size());
}

int GaugePosition(std::int64_t received, std::int64_t total, int span, int offset) {
    if (total <= 0) return offset;
    if (received < 0) received = 0;
    if (received > total) received = total;
    // received / total * span, rounded half to even, in integers so halves are exact.
    const __int128 scaled = static_cast<__int128>(received) * span;
    __int128 quotient = scaled / total;
    const __int128 twice_remainder = (scaled % total) * 2;
    if (twice_remainder > total || (twice_remainder == total && quotient % 2 != 0)) ++quotient;
    return static_cast<int>(quotient) + offset;
}

RoomSetup::RoomSetup(LobbySocket& socket, HttpFetch& http, const NativePaths& paths)
    : socket_(socket), http_(http), paths_(paths) {}

void RoomSetup::Prepare(std::int32_t slot, std::int32_t slot_limit, std::string_view room_name) {
    limit_items_.clear();
    for (int n : {4, 5, 6, 7, 8})
        limit_items_.push_back(std::to_string(n) + "x" + std::to_string(n));
    if (slot == 1) {
        for (int n : {10, 12, 14, 16})
            limit_items_.push_back(std::to_string(n) + "x" + std::to_string(n));
    }
    const std::int32_t half = slot_limit / 2;
    const std::string wanted = std::to_string(half) + "x" + std::to_string(half);
    limit_index_ = static_cast<int>(limit_items_.size()) - 1;
    for (std::size_t i = 0; i < limit_items_.size(); ++i) {
        if (limit_items_[i] == wanted) {
            limit_index_ = static_cast<int>(i);
            break;
        }
    }
    room_name_ = room_name;
    confirmed_ = false;
}

void RoomSetup::ComboBoxMaxChange(int index, std::int32_t current_slot) {
    if (index < 0 || index >= static_cast<int>(limit_items_.size())) return;
    limit_index_ = index;
    const std::string& item = limit_items_[static_cast<std::size_t>(index)];
    const std::int32_t per_army = StrToInt(std::string_view(item).substr(0, item.find('x')));
    SendPacket(socket_, "LimitPlayers\n" + std::to_string(current_slot) + "\n" +
                            std::to_string(2 * per_army));
}

void RoomSetup::FormClose(std::int32_t current_slot) {
    SendPacket(socket_, "SlotName\n" + std::to_string(current_slot) + "\n" + room_name_);
}

void RoomSetup::SetMisNum(std::int32_t number) {
    if (number < 0) throw MissionNumberError(std::to_string(number));
    mis_num_ = number;
}

void RoomSetup::SetMisNumText(std::string_view text) {
    // Only digits: the number becomes part of file names and URLs.
    if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos)
        throw MissionNumberError(text);
    std::int64_t value = 0;
    for (char c : text) {
        value = value * 10 + (c - '0');
        if (value > std::numeric_limits<std::int32_t>::max()) throw MissionNumberError(text);
    }
    mis_num_ = static_cast<std::int32_t>(value);
}

void RoomSetup::RxSpeedButtonLoadClick(const MissionSource& source) {
    if (phase_ != Phase::Idle) return;
    MissionNames names = MissionNamesFor(source.simulator_path, source.web_base, mis_num_);
    const std::filesystem::path folder = paths_.Native(names.folder);
    std::error_code error;
    // Only the last level is made: a missing simulator folder is an error, not a new tree.
    std::filesystem::create_directory(folder, error);
    if (!error && !std::filesystem::is_directory(folder, error) && !error)
        error = std::make_error_code(std::errc::not_a_directory);
    if (error) {
        throw MissionFileError("Cannot create the mission folder " + Quoted(folder) + ": " +
                               error.message());
    }
    names_ = std::move(names);
    status_ = kStarted;
    load_enabled_ = false;
    phase_ = Phase::Properties;
    // The adapter may report the outcome from inside Get: nothing may follow this call.
    Fetch(MissionFetch::Properties, names_.properties_url, names_.properties_file);
}

bool RoomSetup::MisNumKeyPress(char key, const MissionSource& source) {
    if (key != '\r') return false;
    RxSpeedButtonLoadClick(source);
    return true;
}

void RoomSetup::NMHTTP2PacketRecvd(std::int64_t received, std::int64_t total) {
    if (phase_ != Phase::Properties || total == 0) return;
    gauge_ = GaugePosition(received, total, kPropertiesSpan, 0);
}

void RoomSetup::NMHTTP2Success() {
    if (phase_ == Phase::Properties) StartMissionFetch();
}

// A missing properties file only costs the room name: the mission is fetched anyway.
void RoomSetup::NMHTTP2Failure() {
    if (phase_ == Phase::Properties) StartMissionFetch();
}

void RoomSetup::NMHTTP2ConnectionFailed() {
    if (phase_ != Phase::Properties) return;
    gauge_ = 0;
    status_ = kErrorLoading;
    // The button stays disabled: the mission request still follows and must not overlap a
    // second download of the same files.
    StartMissionFetch();
}

void RoomSetup::NMHTTP1PacketRecvd(std::int64_t received, std::int64_t total) {
    if (phase_ != Phase::Mission) return;
    status_ = std::to_string(received) + " bytes out of " + std::to_string(total) + " transferred";
    if (total == 0) return;
    gauge_ = GaugePosition(received, total, kMissionSpan, kPropertiesSpan);
    if (received == total) status_ = kDone;
}

void RoomSetup::NMHTTP1Success() {
    if (phase_ != Phase::Mission) return;
    phase_ = Phase::Idle;
    load_enabled_ = true;
    gauge_ = 0;
    if (std::optional<std::string> name = ReadMissionName(paths_.Native(names_.properties_file)))
        room_name_ = std::move(*name);
}

void RoomSetup::NMHTTP1Failure() {
    if (phase_ == Phase::Mission) FinishWithError();
}

void RoomSetup::NMHTTP1ConnectionFailed() {
    if (phase_ == Phase::Mission) FinishWithError();
}

void RoomSetup::StartMissionFetch() {
    phase_ = Phase::Mission;
    Fetch(MissionFetch::Mission, names_.mission_url, names_.mission_file);
}

void RoomSetup::Fetch(MissionFetch which, const std::string& url, const std::string& windows_file) {
    try {
        http_.Get(which, url, paths_.Native(windows_file));
    } catch (...) {
        // A request that never started must not leave the button disabled for good.
        phase_ = Phase::Idle;
        load_enabled_ = true;
        gauge_ = 0;
        throw;
    }
}

void RoomSetup::FinishWithError() {
    phase_ = Phase::Idle;
    load_enabled_ = true;
    gauge_ = 0;
    status_ = kErrorLoading;
}

}  // namespace hangarnet
