// The room model's mission download through the fetch adapter, from a loopback web site into
// the simulator's mission folder found through the file locator.

#include <gtest/gtest.h>

#include "platform/qt/qt_adapters.h"
#include "tests/platform/temp_folder.h"
#include "tests/platform_qt/http_responder.h"
#include "tests/platform_qt/lobby_fakes.h"

namespace hangarnet::testing {
namespace {

namespace fs = std::filesystem;

class LocatedPaths : public NativePaths {
  public:
    LocatedPaths(const FileLocator& locator, fs::path base)
        : locator_(locator), base_(std::move(base)) {}
    fs::path Native(std::string_view windows_path) const override {
        return locator_.Resolve(base_, windows_path);
    }

  private:
    const FileLocator& locator_;
    fs::path base_;
};

class RoomDownloadTest : public ::testing::Test {
  protected:
    RoomDownloadTest() {
        http.SetRoom(&room);
        http.SetErrorHandler([this](std::string_view text) { errors.emplace_back(text); });
        fs::create_directories(temp.path() / "IL2/Missions/Net/Coop");
        room.SetMisNum(7);
    }

    void Load() {
        room.RxSpeedButtonLoadClick({(temp.path() / "IL2/il2.exe").string(), web.Base() + "/zim/"});
        ASSERT_TRUE(WaitUntil([&] { return !room.Downloading(); }));
    }
    fs::path Folder() const { return temp.path() / "IL2/Missions/Net/Coop/QAR"; }

    TempFolder temp;
    HttpResponder web;
    FakeSocket socket;
    QtHttpFetch http;
    WineFileLocator locator{temp.path() / "prefix"};
    LocatedPaths paths{locator, temp.path()};
    RoomSetup room{socket, http, paths};
    std::vector<std::string> errors;
};

TEST_F(RoomDownloadTest, TheMissionArrivesAndItsPropertiesNameTheRoom) {
    const std::string mission(64 * 1024, 'M');
    web.Route("/zim/missions%5CZIDIV7.properties",
              {HttpResponder::Ok("Name Evening raid\r\nx=1\r\n")});
    web.Route("/zim/missions%5CZIDIV7.mis", {HttpResponder::Ok(mission)});
    Load();
    EXPECT_EQ(room.StatusText(), "Done");
    EXPECT_EQ(room.RoomName(), " Evening raid");
    EXPECT_EQ(room.GaugeValue(), 0);
    EXPECT_TRUE(room.LoadEnabled());
    EXPECT_TRUE(ReadFile(Folder() / "ZIDIV7.mis") == mission);
    EXPECT_TRUE(errors.empty());
}

TEST_F(RoomDownloadTest, AMissingMissionSaysErrorLoadingAndLeavesNoFile) {
    web.Route("/zim/missions%5CZIDIV7.properties", {HttpResponder::Ok("Name Evening raid\r\n")});
    Load();
    EXPECT_EQ(room.StatusText(), "Error loading!");
    EXPECT_TRUE(room.LoadEnabled());
    EXPECT_FALSE(fs::exists(Folder() / "ZIDIV7.mis"));
    EXPECT_EQ(room.RoomName(), "QAR") << "the name comes only with the mission";
}

// Without its properties file the mission's success handler cannot read the room name: the
// error reaches the error handler instead of escaping into the event loop.
TEST_F(RoomDownloadTest, AnErrorInTheRoomsHandlerGoesToTheErrorHandler) {
    web.Route("/zim/missions%5CZIDIV7.mis", {HttpResponder::Ok("mission")});
    Load();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("ZIDIV7.properties"), std::string::npos) << errors[0];
    EXPECT_TRUE(room.LoadEnabled());
    EXPECT_EQ(ReadFile(Folder() / "ZIDIV7.mis"), "mission");
}

}  // namespace
}  // namespace hangarnet::testing
