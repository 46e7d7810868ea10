#pragma once
// The room set-up window's model: before the host starts a slot's game, they name the room, pick
// the player limit and the game type, and can download a coop mission of the online campaign
// into the simulator's mission folder. The window paints State() and forwards its events; the
// download's outcome arrives through the HTTP listener.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "core/game/simulator.h"
#include "core/ports/http_fetch.h"

namespace hangarnet {

class FileLocator;
class LobbySocket;

inline constexpr std::string_view kDesignRoomName = "QAR";     // the name before any showing
inline constexpr std::string_view kMissionFolderName = "QAR";  // below Missions\Net\coop
inline constexpr std::string_view kMissionPrefix = "ZIDIV";

// Where a mission download goes, as Windows paths below the simulator's folder, and where it
// comes from.
struct MissionNames {
    std::string folder;           // <simulator folder>\Missions\Net\coop\QAR\ (trailing '\')
    std::string properties_file;  // folder + ZIDIV<m>.properties
    std::string mission_file;     // folder + ZIDIV<m>.mis
    std::string properties_url;   // <web base>missions\ZIDIV<m>.properties
    std::string mission_url;      // <web base>missions\ZIDIV<m>.mis
};

MissionNames MissionNamesFor(std::string_view simulator_path, std::string_view web_base,
                             std::int32_t mission_number);

// What the download handlers need from the program's state.
struct MissionSource {
    std::string simulator_path;
    std::string web_base;  // the web base address, ending in "/zim/"
};

// The mission folder or the properties file could not be used; the download ends there.
class MissionFileError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// A mission number that is not a whole number from 0 up.
class MissionNumberError : public std::runtime_error {
  public:
    explicit MissionNumberError(std::string_view text)
        : std::runtime_error("'" + std::string(text) + "' is not a valid mission number") {}
};

// The room name a properties file gives: its first line after "Name" (leading blanks kept),
// or nullopt when that line does not begin with "Name" or the file is empty. Throws
// MissionFileError when the file cannot be opened or read.
std::optional<std::string> ReadMissionName(const std::filesystem::path& properties_file);

// Gauge position for a packet: round(received / total * span) + offset, an exact half going to
// the even neighbour, kept within offset..offset + span. total must not be 0.
int GaugePosition(std::int64_t received, std::int64_t total, int span, int offset);

struct RoomState {
    std::vector<std::string> limit_items;  // "4x4".."8x8", slot 1 also "10x10".."16x16"
    int limit_index = -1;
    std::string room_name{kDesignRoomName};
    GameType game_type = GameType::Coop;
    std::int32_t mission_number = 0;
    std::string status;  // the status line: download progress or "Error loading!"
    int progress = 0;    // the gauge, 0..100
    bool download_enabled = true;
    bool confirmed = false;  // closed with "RunGame"
};

class RoomSetup : public HttpListener {
  public:
    struct Deps {
        LobbySocket& socket;
        HttpFetch& http;
        const FileLocator& files;
        std::filesystem::path working_folder;  // the base of the simulator's relative paths
    };
    explicit RoomSetup(Deps deps) : deps_(std::move(deps)) {}

    // Before each showing: the limit items for the slot, the item h "x" h for
    // h = slot_limit div 2 selected (the last item when none matches), and the room name.
    // Limit and name go to `message_slot` (the slot of the host's last seat click). Sends nothing.
    void Prepare(std::int32_t slot, std::int32_t slot_limit, std::string_view room_name,
                 std::int32_t message_slot);
    // Where missions come from and go to, settled at start-up.
    void SetMissionSource(MissionSource source) { source_ = std::move(source); }

    // The user picked limit item `index`: sends LimitPlayers with twice the number before the
    // item's "x". An index that is not an item does nothing.
    void PickLimit(int index);
    // The window closes, with OK or not: sends SlotName with the room name.
    void Close();
    // The "RunGame" button: the window closes with OK.
    void Confirm() { state_.confirmed = true; }

    void SetRoomName(std::string_view text) { state_.room_name = text; }
    void SetGameType(GameType type) { state_.game_type = type; }
    void SetMissionNumber(std::int32_t number);        // throws MissionNumberError below 0
    void SetMissionNumberText(std::string_view text);  // digits only; throws MissionNumberError

    // Starts a mission download; does nothing while one is running. Throws MissionFileError
    // when the mission folder cannot be created (no request is made then).
    void DownloadMission();
    bool Downloading() const { return phase_ != Phase::Idle; }

    // HttpListener. A succeeded mission reads the room name from the properties file and throws
    // MissionFileError when it cannot be read (button, gauge and status are settled before).
    void OnFetchProgress(MissionFetch which, std::int64_t received, std::int64_t total) override;
    void OnFetchSucceeded(MissionFetch which) override;
    void OnFetchFailed(MissionFetch which) override;
    void OnFetchConnectionFailed(MissionFetch which) override;

    const RoomState& State() const { return state_; }

  private:
    enum class Phase { Idle, Properties, Mission };

    void StartMissionFetch();
    void Fetch(MissionFetch which, const std::string& url, const std::string& windows_file);
    void FinishWithError();
    std::filesystem::path Native(std::string_view windows_path) const;

    Deps deps_;
    RoomState state_;
    std::int32_t message_slot_ = 0;
    MissionSource source_;
    Phase phase_ = Phase::Idle;
    MissionNames names_;
};

}  // namespace hangarnet
