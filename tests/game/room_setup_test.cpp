#include "core/game/room_setup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/wire/lobby_frame.h"
#include "tests/game/temp_folder.h"
#include "tests/net/recording.h"

namespace hangarnet {
namespace {

namespace fs = std::filesystem;

// Drive C: is the temporary folder.
class DriveInFolder : public NativePaths {
  public:
    explicit DriveInFolder(fs::path root) : root_(std::move(root)) {}
    fs::path Native(std::string_view windows_path) const override {
        std::string rest(windows_path.starts_with("C:") ? windows_path.substr(2) : windows_path);
        std::replace(rest.begin(), rest.end(), '\\', '/');
        return root_.string() + rest;
    }

  private:
    fs::path root_;
};

struct Request {
    MissionFetch which;
    std::string url;
    fs::path file;
};

class RecordingHttp : public HttpFetch {
  public:
    std::vector<Request> requests;
    std::function<void(MissionFetch)> on_get;  // an adapter that answers inside Get
    void Get(MissionFetch which, const std::string& url, const fs::path& file) override {
        requests.push_back({which, url, file});
        if (on_get) on_get(which);
    }
};

class RoomSetupTest : public ::testing::Test {
  protected:
    RoomSetupTest() { fs::create_directories(folder.Root() / "IL2/Missions/Net/coop"); }

    fs::path MissionFolder() const { return folder.Root() / "IL2/Missions/Net/coop/QAR"; }
    std::vector<std::string> Frames(std::initializer_list<std::string> messages) const {
        std::vector<std::string> frames;
        for (const std::string& m : messages)
            frames.push_back(EncodeFrame(m));
        return frames;
    }
    void ExpectIdle(const char* status) const {
        EXPECT_TRUE(room.LoadEnabled());
        EXPECT_FALSE(room.Downloading());
        EXPECT_EQ(room.GaugeValue(), 0);
        EXPECT_EQ(room.StatusText(), status);
    }

    testing::TempFolder folder;
    DriveInFolder drive{folder.Root()};
    testing::RecordingSocket socket;
    RecordingHttp http;
    RoomSetup room{socket, http, drive};
    const MissionSource source{"C:\\IL2\\il2.exe", "http://127.0.0.1/zim/"};
};

TEST(MissionNamesTest, FolderFilesAndUrls) {
    const MissionNames n = MissionNamesFor("C:\\IL2\\il2.exe", "http://127.0.0.1/zim/", 12);
    EXPECT_EQ(n.folder, "C:\\IL2\\Missions\\Net\\coop\\QAR\\");
    EXPECT_EQ(n.properties_file, "C:\\IL2\\Missions\\Net\\coop\\QAR\\ZIDIV12.properties");
    EXPECT_EQ(n.mission_file, "C:\\IL2\\Missions\\Net\\coop\\QAR\\ZIDIV12.mis");
    EXPECT_EQ(n.properties_url, "http://127.0.0.1/zim/missions\\ZIDIV12.properties");
    EXPECT_EQ(n.mission_url, "http://127.0.0.1/zim/missions\\ZIDIV12.mis");
    EXPECT_EQ(MissionNamesFor("C:", "w/", 0).mission_file,
              "C:\\Missions\\Net\\coop\\QAR\\ZIDIV0.mis");
}

TEST(GaugeTest, RoundsHalfToEvenAndStaysInItsRange) {
    struct Case {
        std::int64_t received, total;
        int span, offset, gauge;
    };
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
    for (const Case c : {Case{1, 32, 9, "16x16"}, Case{3, 16, 5, "8x8"}, Case{3, 20, 5, "8x8"},
                         Case{2, 8, 5, "4x4"}, Case{1, 12, 9, "6x6"}, Case{4, 0, 5, "8x8"}}) {
        room.Prepare(c.slot, c.limit, "Game 1");
        ASSERT_EQ(room.LimitItems().size(), c.items) << c.slot << " " << c.limit;
        EXPECT_EQ(room.LimitItems()[static_cast<std::size_t>(room.LimitIndex())], c.selected)
            << c.slot << " " << c.limit;
    }
    EXPECT_EQ(room.LimitItems().front(), "4x4");
    EXPECT_EQ(room.RoomName(), "Game 1");
    EXPECT_TRUE(socket.writes.empty()) << "preparing the window sends nothing";
}

TEST_F(RoomSetupTest, PickingALimitAndClosingSendTheirMessages) {
    room.Prepare(1, 32, "Dawn Patrol");
    room.ComboBoxMaxChange(2, 3);  // "6x6"
    room.ComboBoxMaxChange(8, 3);  // "16x16"
    room.ComboBoxMaxChange(9, 3);  // not an item
    room.ComboBoxMaxChange(-1, 3);
    room.FormClose(3);  // the close box: no OK
    EXPECT_FALSE(room.Confirmed());
    EXPECT_EQ(room.LimitIndex(), 8);
    EXPECT_EQ(socket.writes,
              Frames({"LimitPlayers\n3\n12", "LimitPlayers\n3\n32", "SlotName\n3\nDawn Patrol"}));

    room.SpeedButton1Click();
    EXPECT_TRUE(room.Confirmed());
    room.Prepare(2, 16, "Game 2");
    EXPECT_FALSE(room.Confirmed()) << "each showing starts unconfirmed";
}

TEST_F(RoomSetupTest, DownloadRunsPropertiesThenMissionAndTakesTheRoomName) {
    room.SetMisNum(12);
    room.RxSpeedButtonLoadClick(source);
    EXPECT_TRUE(fs::is_directory(MissionFolder()));
    EXPECT_EQ(room.StatusText(), "Started");
    EXPECT_FALSE(room.LoadEnabled());
    ASSERT_EQ(http.requests.size(), 1u);
    EXPECT_EQ(http.requests[0].which, MissionFetch::Properties);
    EXPECT_EQ(http.requests[0].url, "http://127.0.0.1/zim/missions\\ZIDIV12.properties");
    EXPECT_EQ(http.requests[0].file, MissionFolder() / "ZIDIV12.properties");

    room.NMHTTP2PacketRecvd(1, 4);
    EXPECT_EQ(room.GaugeValue(), 8);
    room.NMHTTP2PacketRecvd(3, 0);
    EXPECT_EQ(room.GaugeValue(), 8) << "unknown total leaves the gauge";
    room.NMHTTP1PacketRecvd(10, 10);
    EXPECT_EQ(room.StatusText(), "Started") << "no mission packets before its request";
    testing::WriteBytes(http.requests[0].file, "Name Big Raid\r\nDescription x\r\n");
    room.NMHTTP2Success();

    ASSERT_EQ(http.requests.size(), 2u);
    EXPECT_EQ(http.requests[1].which, MissionFetch::Mission);
    EXPECT_EQ(http.requests[1].url, "http://127.0.0.1/zim/missions\\ZIDIV12.mis");
    EXPECT_EQ(http.requests[1].file, MissionFolder() / "ZIDIV12.mis");
    room.NMHTTP2PacketRecvd(4, 4);
    EXPECT_EQ(room.GaugeValue(), 8) << "late properties packets are ignored";

    room.NMHTTP1PacketRecvd(2048, 4096);
    EXPECT_EQ(room.StatusText(), "2048 bytes out of 4096 transferred");
    EXPECT_EQ(room.GaugeValue(), 65);
    room.NMHTTP1PacketRecvd(0, 0);
    EXPECT_EQ(room.StatusText(), "0 bytes out of 0 transferred") << "no Done for an unknown size";
    room.NMHTTP1PacketRecvd(700, 0);
    EXPECT_EQ(room.StatusText(), "700 bytes out of 0 transferred");
    EXPECT_EQ(room.GaugeValue(), 65);
    room.NMHTTP1PacketRecvd(4096, 4096);
    EXPECT_EQ(room.StatusText(), "Done");
    EXPECT_EQ(room.GaugeValue(), 100);
    EXPECT_FALSE(room.LoadEnabled());

    room.NMHTTP1Success();
    ExpectIdle("Done");
    EXPECT_EQ(room.RoomName(), " Big Raid");
    EXPECT_TRUE(socket.writes.empty());
}

TEST_F(RoomSetupTest, MissionFailuresEndTheDownload) {
    for (auto fail : {&RoomSetup::NMHTTP1Failure, &RoomSetup::NMHTTP1ConnectionFailed}) {
        http.requests.clear();
        room.RxSpeedButtonLoadClick(source);
        room.NMHTTP2Failure();  // a missing properties file still fetches the mission
        ASSERT_EQ(http.requests.size(), 2u);
        room.NMHTTP1PacketRecvd(500, 1000);
        (room.*fail)();
        ExpectIdle("Error loading!");
        EXPECT_EQ(room.RoomName(), "QAR");
    }
}

TEST_F(RoomSetupTest, PropertiesConnectionFailureStillFetchesTheMission) {
    room.RxSpeedButtonLoadClick(source);
    room.NMHTTP2PacketRecvd(1, 2);
    room.NMHTTP2ConnectionFailed();
    EXPECT_EQ(room.StatusText(), "Error loading!");
    EXPECT_EQ(room.GaugeValue(), 0);
    ASSERT_EQ(http.requests.size(), 2u);
    EXPECT_EQ(http.requests[1].which, MissionFetch::Mission);
    EXPECT_FALSE(room.LoadEnabled()) << "the mission request is still running";
    room.RxSpeedButtonLoadClick(source);
    EXPECT_EQ(http.requests.size(), 2u) << "no second download over the running one";
    room.NMHTTP1ConnectionFailed();
    ExpectIdle("Error loading!");
}

TEST_F(RoomSetupTest, AnAdapterAnsweringInsideGetLeavesAConsistentState) {
    http.on_get = [this](MissionFetch which) {
        if (which == MissionFetch::Properties)
            room.NMHTTP2ConnectionFailed();
        else
            room.NMHTTP1ConnectionFailed();
    };
    room.RxSpeedButtonLoadClick(source);
    EXPECT_EQ(http.requests.size(), 2u);
    ExpectIdle("Error loading!");
}

TEST_F(RoomSetupTest, ARequestThatCannotStartGivesTheButtonBack) {
    http.on_get = [](MissionFetch) { throw std::runtime_error("no network"); };
    EXPECT_THROW(room.RxSpeedButtonLoadClick(source), std::runtime_error);
    EXPECT_TRUE(room.LoadEnabled());
    EXPECT_FALSE(room.Downloading());
    http.on_get = nullptr;
    room.RxSpeedButtonLoadClick(source);
    EXPECT_EQ(http.requests.size(), 2u) << "the next click downloads again";
}

TEST_F(RoomSetupTest, EnterInTheMissionNumberStartsTheDownload) {
    room.SetMisNumText("7");
    EXPECT_FALSE(room.MisNumKeyPress('7', source));
    EXPECT_TRUE(http.requests.empty());
    EXPECT_TRUE(room.MisNumKeyPress('\r', source));
    ASSERT_EQ(http.requests.size(), 1u);
    EXPECT_EQ(http.requests[0].url, "http://127.0.0.1/zim/missions\\ZIDIV7.properties");
    EXPECT_TRUE(room.MisNumKeyPress('\r', source));
    EXPECT_EQ(http.requests.size(), 1u) << "Enter during a download starts nothing";
}

TEST_F(RoomSetupTest, MissionNumberAcceptsOnlyWholeNumbers) {
    room.SetMisNumText("0042");
    EXPECT_EQ(room.MisNumText(), "42");
    for (const char* bad : {"", "-1", "+3", "1 2", "..\\..\\x", "2147483648", "12a"})
        EXPECT_THROW(room.SetMisNumText(bad), MissionNumberError) << bad;
    EXPECT_THROW(room.SetMisNum(-1), MissionNumberError);
    EXPECT_EQ(room.MisNum(), 42) << "a refused number keeps the old one";
}

TEST_F(RoomSetupTest, MissingSimulatorFolderIsAnErrorBeforeAnyRequest) {
    const MissionSource elsewhere{"C:\\Gone\\il2.exe", source.web_base};
    EXPECT_THROW(room.RxSpeedButtonLoadClick(elsewhere), MissionFileError);
    EXPECT_FALSE(fs::exists(folder.Root() / "Gone"));
    EXPECT_TRUE(http.requests.empty());
    EXPECT_TRUE(room.LoadEnabled());
    EXPECT_EQ(room.StatusText(), "");

    testing::WriteBytes(MissionFolder(), "a file where the folder goes");
    EXPECT_THROW(room.RxSpeedButtonLoadClick(source), MissionFileError);
    EXPECT_TRUE(http.requests.empty());
}

TEST_F(RoomSetupTest, SuccessWithoutAPropertiesFileIsAnErrorAfterTheButtonIsBack) {
    room.Prepare(2, 16, "Keep");
    room.RxSpeedButtonLoadClick(source);
    room.NMHTTP2Failure();
    room.NMHTTP1PacketRecvd(10, 10);
    EXPECT_THROW(room.NMHTTP1Success(), MissionFileError);
    ExpectIdle("Done");
    EXPECT_EQ(room.RoomName(), "Keep");
}

TEST_F(RoomSetupTest, StrayEventsWhileIdleChangeNothing) {
    room.NMHTTP1Success();
    room.NMHTTP1Failure();
    room.NMHTTP2ConnectionFailed();
    room.NMHTTP2Success();
    room.NMHTTP1PacketRecvd(1, 2);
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
    EXPECT_THROW(ReadMissionName(folder.Root() / "missing.properties"), MissionFileError);
    EXPECT_THROW(ReadMissionName(folder.Root()), MissionFileError) << "a folder";
}

}  // namespace
}  // namespace hangarnet
