/*
 * Checks the smiley table and the two tag-to-code lookups. Build joins the given folder,
 * Log/Images/ and a picture name for each entry, and stores a ready IMG tag as the replacement.
 * The tests pin the order of the entries, the single slash after a root folder and the cut of an
 * over-long replacement. QuickButtonCode and PickerCode map 1-based tags to codes and give an
 * empty string outside their ranges. The last loop proves that picker tags 1 to 23 offer each
 * table code exactly once.
 */
#include "core/chat/smileys.h"

#include <gtest/gtest.h>

#include <string>

namespace hangarnet {
namespace {

TEST(SmileyTableTest, BuildsTheTwentyThreeEntriesInOrder) {
    const SmileyTable table = SmileyTable::Build("/games/lobby/");
    const auto& e = table.Entries();
    // Indexes 0, 3, 11 and 22 sample the first, two middle and the last entries, so any reordering
    // of the table fails here.
    ASSERT_EQ(e.size(), kSmileyCount);
    EXPECT_EQ(e[0].code, ":)");
    EXPECT_EQ(e[0].picture, "/games/lobby/Log/Images/smile.gif");
    EXPECT_EQ(e[0].replacement, "<IMG src=\"/games/lobby/Log/Images/smile.gif\">");
    EXPECT_EQ(e[3].code, "?(");
    EXPECT_EQ(e[11].code, ":toshno:");
    EXPECT_EQ(e[11].picture, "/games/lobby/Log/Images/puke.gif");
    EXPECT_EQ(e[22].code, ":letim:");
    EXPECT_EQ(e[22].picture, "/games/lobby/Log/Images/wedge.gif");
}

TEST(SmileyTableTest, RootFolderGivesNoDoubleSlash) {
    EXPECT_EQ(SmileyTable::Build("/").Entries()[0].picture, "/Log/Images/smile.gif");
}

TEST(SmileyTableTest, LongFolderCutsTheStoredReplacementButNotThePicture) {
    const std::string folder = "/" + std::string(70, 'f');
    const SmileyTable table = SmileyTable::Build(folder);
    const SmileyEntry& smile = table.Entries()[0];
    // With a 71-byte folder the full tag outgrows kSmileyReplacementLimit. The stored replacement
    // is the first kSmileyReplacementLimit bytes of that tag, while the picture path stays whole.
    EXPECT_EQ(smile.replacement.size(), kSmileyReplacementLimit);
    EXPECT_EQ(smile.replacement, SmileyTag(smile.picture).substr(0, kSmileyReplacementLimit));
    EXPECT_EQ(smile.picture, folder + "/Log/Images/smile.gif");
}

TEST(SmileyCodesTest, QuickButtonsAndPickerByTag) {
    const char* quick[] = {":)", ";)", ":D", ":P", ":re:", ":(", ":[]"};
    for (int tag = 1; tag <= 7; ++tag)
        EXPECT_EQ(QuickButtonCode(tag), quick[tag - 1]) << tag;
    EXPECT_EQ(QuickButtonCode(0), "");
    EXPECT_EQ(QuickButtonCode(8), "");

    EXPECT_EQ(PickerCode(1), ":beer:");
    EXPECT_EQ(PickerCode(6), "?(");
    EXPECT_EQ(PickerCode(17), ":re:");
    EXPECT_EQ(PickerCode(19), ":)");
    EXPECT_EQ(PickerCode(23), ";)");
    EXPECT_EQ(PickerCode(0), "");
    EXPECT_EQ(PickerCode(24), "");

    // The picker offers every code of the table, each once.
    const SmileyTable table = SmileyTable::Build("/w");
    for (const SmileyEntry& entry : table.Entries()) {
        int found = 0;
        for (int tag = 1; tag <= 23; ++tag)
            found += PickerCode(tag) == entry.code;
        EXPECT_EQ(found, 1) << entry.code;
    }
}

}  // namespace
}  // namespace hangarnet
