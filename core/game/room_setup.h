#pragma once
// The room set-up window (FormRun) without its widgets: the host names the room, picks the player
// limit and the game type, and can download a coop mission of the online campaign into the
// simulator's mission folder. The window paints what this model holds and forwards its events.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "core/game/simulator.h"

namespace hangarnet {

class LobbySocket;

inline constexpr std::string_view kDesignRoomName = "QAR";     // EditRoom before any showing
inline constexpr std::string_view kMissionFolderName = "QAR";  // below Missions\Net\coop
inline constexpr std::string_view kMissionPrefix = "ZIDIV";

// The two requests of a mission download, in the order they are made.
enum class MissionFetch {
    Properties,  // NMHTTP2
    Mission,     // NMHTTP1
};

// GETs a URL into a local file. The outcome comes back later, on the GUI thread, through the
// model's NMHTTP1.../NMHTTP2... handlers of the same request: packets (received and total
// bytes, total 0 when unknown), then exactly one of success, failure (including a non-success
// HTTP status) or connection failed. The adapter may report them from inside Get.
class HttpFetch {
  public:
    virtual ~HttpFetch() = default;
    virtual void Get(MissionFetch which, const std::string& url,
                     const std::filesystem::path& file) = 0;
};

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

class RoomSetup {
  public:
    RoomSetup(LobbySocket& socket, HttpFetch& http, const NativePaths& paths);

    // Before each showing: the limit items for the slot ("4x4".."8x8", slot 1 also
    // "10x10".."16x16"), the item h "x" h for h = slot_limit div 2 selected (the last item when
    // none matches), and the room name. Sends nothing.
    void Prepare(std::int32_t slot, std::int32_t slot_limit, std::string_view room_name);

    // The user picked limit item `index`: sends LimitPlayers for current_slot with twice the
    // number before the item's "x". An index that is not an item does nothing.
    void ComboBoxMaxChange(int index, std::int32_t current_slot);
    // The window closes, with OK or not: sends SlotName for current_slot with the room name.
    void FormClose(std::int32_t current_slot);
    // The "RunGame" button: the window closes with OK.
    void SpeedButton1Click() { confirmed_ = true; }

    void SetRoomName(std::string_view text) { room_name_ = text; }
    void SetGameType(GameType type) { game_type_ = type; }
    void SetMisNum(std::int32_t number);        // throws MissionNumberError below 0
    void SetMisNumText(std::string_view text);  // digits only; throws MissionNumberError

    // Starts a mission download; does nothing while one is running. Throws MissionFileError
    // when the mission folder cannot be created (no request is made then).
    void RxSpeedButtonLoadClick(const MissionSource& source);
    // Enter (13) acts as a click on the load button and is consumed (true); other keys are left
    // to the field (false).
    bool MisNumKeyPress(char key, const MissionSource& source);

    void NMHTTP2PacketRecvd(std::int64_t received, std::int64_t total);
    void NMHTTP2Success();
    void NMHTTP2Failure();
    void NMHTTP2ConnectionFailed();
    void NMHTTP1PacketRecvd(std::int64_t received, std::int64_t total);
    // Reads the room name from the properties file; throws MissionFileError when it cannot be
    // read (button, gauge and status are settled before).
    void NMHTTP1Success();
    void NMHTTP1Failure();
    void NMHTTP1ConnectionFailed();

    // What the window shows.
    const std::vector<std::string>& LimitItems() const { return limit_items_; }
    int LimitIndex() const { return limit_index_; }
    const std::string& RoomName() const { return room_name_; }
    GameType TypeGame() const { return game_type_; }
    int TypeGameIndex() const { return game_type_ == GameType::Coop ? 0 : 1; }
    std::int32_t MisNum() const { return mis_num_; }
    std::string MisNumText() const { return std::to_string(mis_num_); }
    const std::string& StatusText() const { return status_; }
    int GaugeValue() const { return gauge_; }
    bool LoadEnabled() const { return load_enabled_; }
    bool Confirmed() const { return confirmed_; }
    bool Downloading() const { return phase_ != Phase::Idle; }

  private:
    enum class Phase { Idle, Properties, Mission };

    void StartMissionFetch();
    void Fetch(MissionFetch which, const std::string& url, const std::string& windows_file);
    void FinishWithError();

    LobbySocket& socket_;
    HttpFetch& http_;
    const NativePaths& paths_;

    std::vector<std::string> limit_items_;
    int limit_index_ = -1;
    std::string room_name_{kDesignRoomName};
    GameType game_type_ = GameType::Coop;
    std::int32_t mis_num_ = 0;
    std::string status_;
    int gauge_ = 0;
    bool load_enabled_ = true;
    bool confirmed_ = false;

    Phase phase_ = Phase::Idle;
    MissionNames names_;
};

}  // namespace hangarnet
