/*
 * Tests how the main window's placement is named, stored and restored. PlacementPathFor names the
 * file, ShowStateFor maps show commands to three states, and SavePlacement and RestorePlacement
 * round-trip a snapshot through the [TFormMain] section of an IniFile. now_ is the window as it
 * stands. A restore keeps now_'s size but takes the stored top-left corner, and falls back to now_
 * or to an unset rectangle when the stored data is absent, partial or from another pixel density.
 */
#include "core/settings/window_placement.h"

#include <gtest/gtest.h>

#include "tests/settings/temp_folder.h"

namespace hangarnet {
namespace {

namespace fs = std::filesystem;

TEST(PlacementPathTest, NamedLikeTheExecutableInTheConfigFolder) {
    EXPECT_EQ(PlacementPathFor("/home/a/.config/Hangarnet", "/opt/lobby/client.exe"),
              "/home/a/.config/Hangarnet/client.INI");
    EXPECT_EQ(PlacementPathFor("/cfg", "/opt/lobby/hangarnet"), "/cfg/hangarnet.INI");
}

TEST(ShowStateTest, ShowCommands) {
    // Commands 2, 6 and 7 count as minimised and 3 as maximised. Any other value, unknown -1
    // included, is normal.
    for (int cmd : {2, 6, 7})
        EXPECT_EQ(ShowStateFor(cmd), ShowState::Minimized) << cmd;
    EXPECT_EQ(ShowStateFor(3), ShowState::Maximized);
    for (int cmd : {0, 1, 4, 5, 8, -1})
        EXPECT_EQ(ShowStateFor(cmd), ShowState::Normal) << cmd;
}

class PlacementTest : public testing::TempFolderTest {
  protected:
    IniFile File() const { return IniFile(dir_ / "hangarnet.INI"); }
    // A 600 by 400 window, centred where the front end put it.
    const CurrentWindow now_{8, {100, 50, 700, 450}, 96};
};

TEST_F(PlacementTest, SavedPositionComesBackWithTheCurrentSize) {
    IniFile file = File();
    PlacementSnapshot snapshot;
    snapshot.flags = 2;
    snapshot.show_cmd = kShowNormal;
    // With application_minimized set, ShowCmd is stored as 2 even though show_cmd is normal.
    snapshot.application_minimized = true;
    snapshot.pixels_per_inch = 96;
    snapshot.min_position = {-1, -1};
    snapshot.max_position = {-8, -30};
    snapshot.normal = {20, 30, 900, 900};
    SavePlacement(file, snapshot);
    EXPECT_EQ(Read(file.Path()),
              "[TFormMain]\r\nFlags=2\r\nShowCmd=2\r\nPixelsPerInch=96\r\n"
              "MinMaxPos=-1,-1,-8,-30\r\nNormPos=20,30,900,900\r\n");

    const RestoredPlacement r = RestorePlacement(file, now_);
    EXPECT_EQ(r.flags, 2);
    ASSERT_TRUE(r.normal.has_value());
    // The stored corner 20,30 is kept and now_'s 600 by 400 size is added, giving 620 and 430; the
    // stored 900,900 is dropped.
    EXPECT_EQ(*r.normal, (WindowRect{20, 30, 620, 430}));
    // Minimum and maximum positions come back as saved, negative values included.
    EXPECT_EQ(r.min_position, (WindowPoint{-1, -1}));
    EXPECT_EQ(r.max_position, (WindowPoint{-8, -30}));
    EXPECT_EQ(r.show, ShowState::Minimized);  // closed while minimised
}

TEST_F(PlacementTest, RestoreRules) {
    struct Case {
        const char* file;
        std::optional<WindowRect> normal;  // unset: centred
        ShowState show;
    };
    // NormPos=20 fills only the left edge, so the top stays at 50 from now_; "x, 30 ,," keeps the
    // left at 100 and takes 30 as the top. With PixelsPerInch=96 and no NormPos, the result is
    // now_'s own rectangle, while an empty NormPos leaves the rectangle unset.
    const Case cases[] = {
        {"", std::nullopt, ShowState::Normal},
        {"[TFormMain]\nShowCmd=3\n", std::nullopt, ShowState::Maximized},
        // Another pixel density moves nothing.
        {"[TFormMain]\nPixelsPerInch=120\nNormPos=20,30,40,50\n", std::nullopt, ShowState::Normal},
        // No stored density counts as the current one.
        {"[TFormMain]\nNormPos=20,30,40,50\nShowCmd=7\n", WindowRect{20, 30, 620, 430},
         ShowState::Minimized},
        // Missing and unreadable numbers fall back to the current rectangle.
        {"[TFormMain]\nNormPos=20\n", WindowRect{20, 50, 620, 450}, ShowState::Normal},
        {"[TFormMain]\nNormPos=x, 30 ,,\n", WindowRect{100, 30, 700, 430}, ShowState::Normal},
        {"[TFormMain]\nMinMaxPos=1,2\nPixelsPerInch=96\n", WindowRect{100, 50, 700, 450},
         ShowState::Normal},
        {"[TFormMain]\nMinMaxPos=\nNormPos=\n", std::nullopt, ShowState::Normal},
    };
    for (const Case& c : cases) {
        Write(dir_ / "hangarnet.INI", c.file);
        // Each case builds a new IniFile over the file just written.
        const RestoredPlacement r = RestorePlacement(File(), now_);
        EXPECT_EQ(r.normal, c.normal) << c.file;
        EXPECT_EQ(r.show, c.show) << c.file;
        // None of these files stores Flags, so each result takes 8 from now_.
        EXPECT_EQ(r.flags, 8) << c.file;
    }
}

}  // namespace
}  // namespace hangarnet
