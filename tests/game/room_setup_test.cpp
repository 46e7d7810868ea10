/*
 * Tests RoomSetup, the room window that sends player-limit and room-name messages through a socket
 * and downloads a mission's properties file and then its mission file through an HttpFetch. Test
 * doubles record socket writes and each Get, and drive C: is mapped onto a temporary folder.
 * Because Get only records, the tests drive each download forward by calling the OnFetch callbacks
 * themselves. The gauge runs over 0..30 during the properties fetch and over 30..100 during the
 * mission fetch. The pure helpers for file names, gauge position and the properties file's Name
 * line are tested on their own.
 */
#include "core/game/room_setup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/wire/lobby_frame.h"
#include "tests/game/temp_folder.h"
#include "tests/support/recording_ports.h"

namespace hangarnet {
namespace {

namespace fs = std::filesystem;

// Drive C: is the temporary folder.
class DriveInFolder : public FileLocator {
  public:
    explicit DriveInFolder(fs::path root) : root_(std::move(root)) {}
    // Ignores the base folder, strips a leading "C:", turns backslashes into slashes and appends
    // the rest to the root as text. For example, "C:\IL2\il2.exe" gives root + "/IL2/il2.exe"; a
    // path without "C:" is appended whole.
    fs::path Resolve(const fs::path&, std::string_view windows_path) const override {
        std::string rest(windows_path.starts_with("C:") ? windows_path.substr(2) : windows_path);
        std::replace(rest.begin(), rest.end(), '\\', '/');
        return root_.string() + rest;
    }

  private:
    fs::path root_;
};

// One recorded Get call: which file of the pair was requested, where it comes from and where it
// goes.
struct Request {
    MissionFetch which;
    std::string url;
    fs::path file;
};

class RecordingHttp : public HttpFetch {
  public:
    std::vector<Request> requests;
    std::function<void(MissionFetch)> on_get;  // an adapter that answers inside Get
    // Records the call before on_get runs, so a callback that answers or throws inside Get still
    // leaves the request counted.
    void Get(MissionFetch which, const std::string& url, const fs::path& file) override {
        requests.push_back({which, url, file});
        if (on_get) on_get(which);
    }
};

class RoomSetupTest : public ::testing::Test {
  protected:
    // Only the folders down to coop exist; the room's own QAR folder is left for DownloadMission
    // to create.
    RoomSetupTest() {
        fs::create_directories(folder.Root() / "IL2/Missions/Net/coop");
        Prepare(source);
    }

    // The window about to show for slot 1, its messages for slot 3, downloads from `from`.
    void Prepare(const MissionSource& from, const char* room_name = "QAR") {
        room.SetMissionSource(from);
        room.Prepare(1, 32, room_name, 3);
    }

    fs::path MissionFolder() const { return folder.Root() / "IL2/Missions/Net/coop/QAR"; }
    // The idle state after a download ends: button enabled, nothing downloading, gauge at 0, and
    // the given status.
    void ExpectIdle(const char* status) const {
        EXPECT_TRUE(room.State().download_enabled);
        EXPECT_FALSE(room.Downloading());
        EXPECT_EQ(room.State().progress, 0);
        EXPECT_EQ(room.State().status, status);
    }

    testing::TempFolder folder;
    DriveInFolder drive{folder.Root()};
    testing::FakeSocket socket;
    RecordingHttp http;
    const MissionSource source{"C:\\IL2\\il2.exe", "http://127.0.0.1/zim/"};
    // Declared after the members it is given, so they are built before it and destroyed after it.
    RoomSetup room{{socket, http, drive, folder.Root()}};
};

TEST(MissionNamesTest, FolderFilesAndUrls) {
    // Files are named ZIDIV plus the number and sit in the exe's folder under
    // Missions\Net\coop\QAR\; each URL is the web base, then "missions\", then the file name.
    const MissionNames n = MissionNamesFor("C:\\IL2\\il2.exe", "http://127.0.0.1/zim/", 12);
    EXPECT_EQ(n.folder, "C:\\IL2\\Missions\\Net\\coop\\QAR\\");
    EXPECT_EQ(n.properties_file, "C:\\IL2\\Missions\\Net\\coop\\QAR\\ZIDIV12.properties");
    EXPECT_EQ(n.mission_file, "C:\\IL2\\Missions\\Net\\coop\\QAR\\ZIDIV12.mis");
    EXPECT_EQ(n.properties_url, "http://127.0.0.1/zim/missions\\ZIDIV12.properties");
    EXPECT_EQ(n.mission_url, "http://127.0.0.1/zim/missions\\ZIDIV12.mis");
    // An exe path with no backslash still gets one before Missions.
    EXPECT_EQ(MissionNamesFor("C:", "w/", 0).mission_file,
              "C:\\Missions\\Net\\coop\\QAR\\ZIDIV0.mis");
}

TEST(GaugeTest, RoundsHalfToEvenAndStaysInItsRange) {
    struct Case {
        std::int64_t received, total;
        int span, offset, gauge;
    };
    // The expected gauge is offset plus span times received over total, rounded half to even and
    // clamped to offset..offset+span. For example, 1/4 of 30 is 7.5, giving 8, and 3/4 of 30 is
    // 22.5, giving 22; 5000/1000 clamps to 100 and -5 clamps to 0.
    for (const Case c : {
             Case{500, 1000, 70, 30, 65},
             Case{1, 4, 30, 0, 8},     // 7.5
             Case{3, 4, 30, 0, 22},    // 22.5
             Case{1, 28, 70, 30, 32},  // 2.5
             Case{3, 28, 70, 30, 38},  // 7.5
             Case{1, 8, 70, 30, 39},   // 8.75
             Case{0, 1000, 70, 30, 30},
             Case{1000, 1000, 70, 30, 100},
             Case{5000, 1000, 70, 30, 100},
             Case{-5, 1000, 30, 0, 0},
             Case{4'000'000'000'000'000'000, 8'000'000'000'000'000'000, 70, 30, 65},
         }) {
        // In the last case received times 70 is beyond the 64-bit range, yet the expected gauge is
        // still 65.
        EXPECT_EQ(GaugePosition(c.received, c.total, c.span, c.offset), c.gauge)
            << c.received << "/" << c.total;
    }
}

TEST_F(RoomSetupTest, LimitItemsAndPreselection) {
    struct Case {
        int slot, limit;
        std::size_t items;
        const char* selected;
    };
    // Slot 1 offers 9 limit items and the other slots offer 5, all starting at "4x4". A limit of N
    // preselects the N/2 x N/2 item where it exists, such as 32 to "16x16" and 12 to "6x6"; a
    // limit of 20 or 0 on a five-item slot lands on "8x8".
    for (const Case c : {Case{1, 32, 9, "16x16"}, Case{3, 16, 5, "8x8"}, Case{3, 20, 5, "8x8"},
                         Case{2, 8, 5, "4x4"}, Case{1, 12, 9, "6x6"}, Case{4, 0, 5, "8x8"}}) {
        room.Prepare(c.slot, c.limit, "Game 1", 3);
        ASSERT_EQ(room.State().limit_items.size(), c.items) << c.slot << " " << c.limit;
        EXPECT_EQ(room.State().limit_items[static_cast<std::size_t>(room.State().limit_index)],
                  c.selected)
            << c.slot << " " << c.limit;
    }
    EXPECT_EQ(room.State().limit_items.front(), "4x4");
    EXPECT_EQ(room.State().room_name, "Game 1");
    EXPECT_TRUE(socket.writes.empty()) << "preparing the window sends nothing";
}

TEST_F(RoomSetupTest, PickingALimitAndClosingSendTheirMessages) {
    room.Prepare(1, 32, "Dawn Patrol", 3);
    room.PickLimit(2);  // "6x6"
    room.PickLimit(8);  // "16x16"
    room.PickLimit(9);  // not an item
    room.PickLimit(-1);
    room.Close();  // the close box: no OK
    EXPECT_FALSE(room.State().confirmed);
    EXPECT_EQ(room.State().limit_index, 8);
    // Item 2 ("6x6") is sent as 12 players and item 8 as 32. The two out-of-range picks send
    // nothing and keep index 8, and closing sends SlotName with the room name even though nothing
    // was confirmed.
    EXPECT_EQ(socket.sent, (std::vector<std::string>{"LimitPlayers\n3\n12", "LimitPlayers\n3\n32",
                                                     "SlotName\n3\nDawn Patrol"}));

    room.Confirm();
    EXPECT_TRUE(room.State().confirmed);
    room.Prepare(2, 16, "Game 2", 3);
    EXPECT_FALSE(room.State().confirmed) << "each showing starts unconfirmed";
}

TEST_F(RoomSetupTest, DownloadRunsPropertiesThenMissionAndTakesTheRoomName) {
    room.SetMissionNumber(12);
    // Only the properties request goes out at first; the mission request waits for the properties
    // outcome.
    room.DownloadMission();
    EXPECT_TRUE(fs::is_directory(MissionFolder()));
    EXPECT_EQ(room.State().status, "Started");
    EXPECT_FALSE(room.State().download_enabled);
    ASSERT_EQ(http.requests.size(), 1u);
    EXPECT_EQ(http.requests[0].which, MissionFetch::Properties);
    EXPECT_EQ(http.requests[0].url, "http://127.0.0.1/zim/missions\\ZIDIV12.properties");
    EXPECT_EQ(http.requests[0].file, MissionFolder() / "ZIDIV12.properties");

    room.OnFetchProgress(MissionFetch::Properties, 1, 4);
    // 1 of 4 over the properties span 0..30 is 7.5, which rounds to 8.
    EXPECT_EQ(room.State().progress, 8);
    room.OnFetchProgress(MissionFetch::Properties, 3, 0);
    EXPECT_EQ(room.State().progress, 8) << "unknown total leaves the gauge";
    room.OnFetchProgress(MissionFetch::Mission, 10, 10);
    EXPECT_EQ(room.State().status, "Started") << "no mission packets before its request";
    // The file's Name line later becomes the room name.
    testing::WriteBytes(http.requests[0].file, "Name Big Raid\r\nDescription x\r\n");
    room.OnFetchSucceeded(MissionFetch::Properties);

    ASSERT_EQ(http.requests.size(), 2u);
    EXPECT_EQ(http.requests[1].which, MissionFetch::Mission);
    EXPECT_EQ(http.requests[1].url, "http://127.0.0.1/zim/missions\\ZIDIV12.mis");
    EXPECT_EQ(http.requests[1].file, MissionFolder() / "ZIDIV12.mis");
    room.OnFetchProgress(MissionFetch::Properties, 4, 4);
    EXPECT_EQ(room.State().progress, 8) << "late properties packets are ignored";

    room.OnFetchProgress(MissionFetch::Mission, 2048, 4096);
    EXPECT_EQ(room.State().status, "2048 bytes out of 4096 transferred");
    // 2048 of 4096 over the mission span 30..100 gives 30 + 35 = 65.
    EXPECT_EQ(room.State().progress, 65);
    room.OnFetchProgress(MissionFetch::Mission, 0, 0);
    EXPECT_EQ(room.State().status, "0 bytes out of 0 transferred") << "no Done for an unknown size";
    room.OnFetchProgress(MissionFetch::Mission, 700, 0);
    EXPECT_EQ(room.State().status, "700 bytes out of 0 transferred");
    EXPECT_EQ(room.State().progress, 65);
    // Reaching a known total shows Done and 100, but the button stays disabled until success is
    // reported.
    room.OnFetchProgress(MissionFetch::Mission, 4096, 4096);
    EXPECT_EQ(room.State().status, "Done");
    EXPECT_EQ(room.State().progress, 100);
    EXPECT_FALSE(room.State().download_enabled);

    room.OnFetchSucceeded(MissionFetch::Mission);
    ExpectIdle("Done");
    // The room name is the text after "Name" up to the end of the line, with the leading space
    // kept.
    EXPECT_EQ(room.State().room_name, " Big Raid");
    EXPECT_TRUE(socket.writes.empty());
}

TEST_F(RoomSetupTest, MissionFailuresEndTheDownload) {
    const std::function<void()> failures[] = {
        [this] { room.OnFetchFailed(MissionFetch::Mission); },
        [this] { room.OnFetchConnectionFailed(MissionFetch::Mission); }};
    // Each round starts a new download on the same room; this only works because the previous
    // round ended idle.
    for (const auto& fail : failures) {
        http.requests.clear();
        room.DownloadMission();
        room.OnFetchFailed(
            MissionFetch::Properties);  // a missing properties file still fetches the mission
        ASSERT_EQ(http.requests.size(), 2u);
        room.OnFetchProgress(MissionFetch::Mission, 500, 1000);
        fail();
        ExpectIdle("Error loading!");
        // A failed mission leaves the room name as prepared.
        EXPECT_EQ(room.State().room_name, "QAR");
    }
}

TEST_F(RoomSetupTest, PropertiesConnectionFailureStillFetchesTheMission) {
    room.DownloadMission();
    room.OnFetchProgress(MissionFetch::Properties, 1, 2);
    // A properties connection failure shows the error and resets the gauge, but the mission is
    // still requested.
    room.OnFetchConnectionFailed(MissionFetch::Properties);
    EXPECT_EQ(room.State().status, "Error loading!");
    EXPECT_EQ(room.State().progress, 0);
    ASSERT_EQ(http.requests.size(), 2u);
    EXPECT_EQ(http.requests[1].which, MissionFetch::Mission);
    EXPECT_FALSE(room.State().download_enabled) << "the mission request is still running";
    room.DownloadMission();
    EXPECT_EQ(http.requests.size(), 2u) << "no second download over the running one";
    room.OnFetchConnectionFailed(MissionFetch::Mission);
    ExpectIdle("Error loading!");
}

TEST_F(RoomSetupTest, AnAdapterAnsweringInsideGetLeavesAConsistentState) {
    // Both fetches fail inside their own Get calls; the room must still issue the mission request
    // and end idle.
    http.on_get = [this](MissionFetch which) {
        if (which == MissionFetch::Properties)
            room.OnFetchConnectionFailed(MissionFetch::Properties);
        else
            room.OnFetchConnectionFailed(MissionFetch::Mission);
    };
    room.DownloadMission();
    EXPECT_EQ(http.requests.size(), 2u);
    ExpectIdle("Error loading!");
}

TEST_F(RoomSetupTest, ARequestThatCannotStartGivesTheButtonBack) {
    // Get throws before any answer; the exception reaches the caller, and the button and the
    // downloading flag are restored.
    http.on_get = [](MissionFetch) { throw std::runtime_error("no network"); };
    EXPECT_THROW(room.DownloadMission(), std::runtime_error);
    EXPECT_TRUE(room.State().download_enabled);
    EXPECT_FALSE(room.Downloading());
    http.on_get = nullptr;
    room.DownloadMission();
    EXPECT_EQ(http.requests.size(), 2u) << "the next click downloads again";
}

TEST_F(RoomSetupTest, ADownloadStartsOnlyOnceAtATime) {
    // A number set as text is used in the request's file name.
    room.SetMissionNumberText("7");
    room.DownloadMission();
    ASSERT_EQ(http.requests.size(), 1u);
    EXPECT_EQ(http.requests[0].url, "http://127.0.0.1/zim/missions\\ZIDIV7.properties");
    room.DownloadMission();
    EXPECT_EQ(http.requests.size(), 1u) << "a second start during a download does nothing";
}

TEST_F(RoomSetupTest, MissionNumberAcceptsOnlyWholeNumbers) {
    room.SetMissionNumberText("0042");
    EXPECT_EQ(room.State().mission_number, 42);
    // Refused: empty text, signs, spaces, path text, one past the 32-bit maximum and trailing
    // letters; leading zeros are accepted.
    for (const char* bad : {"", "-1", "+3", "1 2", "..\\..\\x", "2147483648", "12a"})
        EXPECT_THROW(room.SetMissionNumberText(bad), MissionNumberError) << bad;
    EXPECT_THROW(room.SetMissionNumber(-1), MissionNumberError);
    EXPECT_EQ(room.State().mission_number, 42) << "a refused number keeps the old one";
}

TEST_F(RoomSetupTest, MissingSimulatorFolderIsAnErrorBeforeAnyRequest) {
    // The exe's folder does not exist under the mapped drive; the error comes before any folder is
    // created or any request is sent.
    Prepare({"C:\\Gone\\il2.exe", source.web_base});
    EXPECT_THROW(room.DownloadMission(), MissionFileError);
    EXPECT_FALSE(fs::exists(folder.Root() / "Gone"));
    EXPECT_TRUE(http.requests.empty());
    EXPECT_TRUE(room.State().download_enabled);
    EXPECT_EQ(room.State().status, "");

    // A file at the mission folder's path also stops the download before any request.
    testing::WriteBytes(MissionFolder(), "a file where the folder goes");
    Prepare(source);
    EXPECT_THROW(room.DownloadMission(), MissionFileError);
    EXPECT_TRUE(http.requests.empty());
}

TEST_F(RoomSetupTest, SuccessWithoutAPropertiesFileIsAnErrorAfterTheButtonIsBack) {
    Prepare(source, "Keep");
    room.DownloadMission();
    room.OnFetchFailed(MissionFetch::Properties);
    room.OnFetchProgress(MissionFetch::Mission, 10, 10);
    // The mission success handler throws because no properties file was written, yet the room has
    // already gone idle with Done.
    EXPECT_THROW(room.OnFetchSucceeded(MissionFetch::Mission), MissionFileError);
    ExpectIdle("Done");
    EXPECT_EQ(room.State().room_name, "Keep");
}

TEST_F(RoomSetupTest, StrayEventsWhileIdleChangeNothing) {
    // No download is running, so each of these events is ignored.
    room.OnFetchSucceeded(MissionFetch::Mission);
    room.OnFetchFailed(MissionFetch::Mission);
    room.OnFetchConnectionFailed(MissionFetch::Properties);
    room.OnFetchSucceeded(MissionFetch::Properties);
    room.OnFetchProgress(MissionFetch::Mission, 1, 2);
    ExpectIdle("");
    EXPECT_TRUE(http.requests.empty());
}

TEST(MissionNameTest, FirstLineAfterName) {
    testing::TempFolder folder;
    const fs::path file = folder.Root() / "ZIDIV1.properties";
    struct Case {
        const char* content;
        std::optional<std::string> name;
    };
    // Only the first line counts. It must begin with "Name" in exactly that case at column 0, and
    // the name is everything after it up to CR or LF, spaces kept.
    const Case cases[] = {
        {"Name Big Raid\r\nName Other\r\n", " Big Raid"},
        {"Name   Spaced  \n", "   Spaced  "},
        {"NameX", "X"},
        {"Name", ""},
        {"Name\rMore", ""},
        {"", std::nullopt},
        {"\r\nName Second line", std::nullopt},
        {"name lower", std::nullopt},
        {" Name lead", std::nullopt},
        {"Nam", std::nullopt},
    };
    for (const Case& c : cases) {
        testing::WriteBytes(file, c.content);
        EXPECT_EQ(ReadMissionName(file), c.name) << c.content;
    }
    // A missing file and a folder both throw instead of giving no name.
    EXPECT_THROW(ReadMissionName(folder.Root() / "missing.properties"), MissionFileError);
    EXPECT_THROW(ReadMissionName(folder.Root()), MissionFileError) << "a folder";
}

}  // namespace
}  // namespace hangarnet
