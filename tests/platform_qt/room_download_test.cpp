// The room model's mission download through the fetch adapter, from a loopback web site into
// the simulator's mission folder found through the file locator.

#include <gtest/gtest.h>

#include "core/event_boundary.h"
#include "core/game/room_setup.h"
#include "platform/posix/wine_file_locator.h"
#include "platform/qt/qt_http_fetch.h"
#include "tests/platform/temp_folder.h"
#include "tests/platform_qt/http_responder.h"
#include "tests/support/event_loop.h"
#include "tests/support/recording_ports.h"

namespace hangarnet::testing {
namespace {

namespace fs = std::filesystem;

// Members are built in declaration order, so the responder, socket, fetch adapter and locator
// exist before the room model that takes them; the listener is wired in the constructor body, once
// the boundary exists too.
class RoomDownloadTest : public ::testing::Test {
  protected:
    RoomDownloadTest() {
        http.SetListener(&room, &boundary);
        // The mission folder tree sits beside the il2.exe path given to SetMissionSource below,
        // and the tests read the mission from its QAR subfolder.
        fs::create_directories(temp.path() / "IL2/Missions/Net/Coop");
        // With mission number 7 the requested paths are /zim/missions%5CZIDIV7.properties and
        // .mis; %5C is a URL-escaped backslash.
        room.SetMissionSource({(temp.path() / "IL2/il2.exe").string(), web.Base() + "/zim/"});
        room.SetMissionNumber(7);
    }

    void Load() {
        room.DownloadMission();
        // An ASSERT in a helper returns only from the helper, so a timeout here still lets the
        // calling test run its checks.
        ASSERT_TRUE(WaitUntil([&] { return !room.Downloading(); }));
    }
    fs::path Folder() const { return temp.path() / "IL2/Missions/Net/Coop/QAR"; }

    TempFolder temp;
    HttpResponder web;
    FakeSocket socket;
    QtHttpFetch http;
    WineFileLocator locator{temp.path() / "prefix"};
    RoomSetup room{{socket, http, locator, temp.path()}};
    FakeDialogs dialogs;
    EventBoundary boundary{dialogs};
    std::vector<std::string>& errors = dialogs.errors;
};

TEST_F(RoomDownloadTest, TheMissionArrivesAndItsPropertiesNameTheRoom) {
    const std::string mission(64 * 1024, 'M');
    web.Route("/zim/missions%5CZIDIV7.properties",
              {HttpResponder::Ok("Name Evening raid\r\nx=1\r\n")});
    web.Route("/zim/missions%5CZIDIV7.mis", {HttpResponder::Ok(mission)});
    Load();
    EXPECT_EQ(room.State().status, "Done");
    // The name is everything after "Name" up to the line end, leading space included; the x=1 line
    // is not part of it.
    EXPECT_EQ(room.State().room_name, " Evening raid");
    EXPECT_EQ(room.State().progress, 0);
    EXPECT_TRUE(room.State().download_enabled);
    EXPECT_TRUE(ReadFile(Folder() / "ZIDIV7.mis") == mission);
    EXPECT_TRUE(errors.empty());
}

TEST_F(RoomDownloadTest, AMissingMissionSaysErrorLoadingAndLeavesNoFile) {
    web.Route("/zim/missions%5CZIDIV7.properties", {HttpResponder::Ok("Name Evening raid\r\n")});
    Load();
    EXPECT_EQ(room.State().status, "Error loading!");
    EXPECT_TRUE(room.State().download_enabled);
    EXPECT_FALSE(fs::exists(Folder() / "ZIDIV7.mis"));
    // Without the .mis route no mission arrives, and the room name keeps its earlier value QAR.
    EXPECT_EQ(room.State().room_name, "QAR") << "the name comes only with the mission";
}

// Without its properties file the mission's success handler cannot read the room name: the
// error reaches the error handler instead of escaping into the event loop.
TEST_F(RoomDownloadTest, AnErrorInTheRoomsHandlerGoesToTheErrorHandler) {
    web.Route("/zim/missions%5CZIDIV7.mis", {HttpResponder::Ok("mission")});
    Load();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("ZIDIV7.properties"), std::string::npos) << errors[0];
    // The download button comes back even though the handler failed, and the mission file already
    // written stays.
    EXPECT_TRUE(room.State().download_enabled);
    EXPECT_EQ(ReadFile(Folder() / "ZIDIV7.mis"), "mission");
}

}  // namespace
}  // namespace hangarnet::testing
