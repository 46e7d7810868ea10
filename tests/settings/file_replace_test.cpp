/*
 * Exercises RemoveStaleTempFiles and ReplaceFile inside a fresh temporary folder from
 * TempFolderTest. Each test builds the files it needs, calls the function and then checks what the
 * function returns, the folder listing and the file modes and contents. Names lists the folder so
 * a test can assert that nothing but the expected entries remain.
 */
#include "core/settings/file_replace.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>

#include <set>

#include "tests/settings/temp_folder.h"

namespace hangarnet {
namespace {

namespace fs = std::filesystem;

class FileReplaceTest : public testing::TempFolderTest {
  protected:
    // Collects bare file names rather than full paths, so the expected sets do not depend on the
    // random folder name that SetUp chose.
    std::set<std::string> Names() const {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir_))
            names.insert(entry.path().filename().string());
        return names;
    }
};

// What a killed rewrite left is removed; nothing else is: not a rewrite still under way, not
// other files that look alike.
TEST_F(FileReplaceTest, OnlyStaleTemporaryFilesOfTheFileAreRemoved) {
    const fs::path archive = dir_ / "old.htm";
    Write(archive, "kept");
    Write(dir_ / ".old.htm.AbC123", "a killed rewrite");
    Write(dir_ / ".old.htm.q9Z8x7", "another one");
    Write(dir_ / ".old.htm.Live01", "a rewrite under way");
    // An exclusive flock held on this file marks a rewrite that is still running, so the sweep
    // must leave it in place while the descriptor stays open.
    const int live = ::open((dir_ / ".old.htm.Live01").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_EQ(::flock(live, LOCK_EX), 0);
    // Each name differs from a stale temporary file in exactly one way: the suffix has other than
    // six characters, the suffix holds a dash, the leading dot is missing, the base name is
    // another file's, or the entry is not a regular file.
    const std::set<std::string> alike = {
        ".old.htm.AbC12",         // five characters
        ".old.htm.AbC1234",       // seven
        ".old.htm.AbC-23",        // not mkstemp's
        "old.htm.AbC123",         // no leading dot
        ".hangarnet.ini.AbC123",  // another file's
        ".old.htm.Dir123",        // a folder
        ".old.htm.Lnk123",        // a link
    };
    // The folder and the link are skipped here because Write would create regular files under
    // those names.
    for (const std::string& name : alike)
        if (name != ".old.htm.Dir123" && name != ".old.htm.Lnk123") Write(dir_ / name, "x");
    fs::create_directory(dir_ / ".old.htm.Dir123");
    // The link targets the archive itself, so a sweep that followed it would delete old.htm, and
    // the Read check below would catch that.
    fs::create_symlink(archive, dir_ / ".old.htm.Lnk123");

    // Two removals: AbC123 and q9Z8x7. Live01 is locked, and every name in alike is rejected.
    EXPECT_EQ(RemoveStaleTempFiles(archive), 2);
    std::set<std::string> expected = alike;
    expected.insert({"old.htm", ".old.htm.Live01"});
    EXPECT_EQ(Names(), expected);
    EXPECT_EQ(Read(archive), "kept");
    ::close(live);
    // Closing the descriptor drops the lock, so Live01 now counts as stale and is the one removal.
    EXPECT_EQ(RemoveStaleTempFiles(archive), 1) << "a writer gone leaves a leftover";
    // A parent folder that does not exist yields zero removals.
    EXPECT_EQ(RemoveStaleTempFiles(dir_ / "missing" / "old.htm"), 0);
}

TEST_F(FileReplaceTest, AnExistingFileKeepsItsModeOnlyWhenAsked) {
    const fs::path file = dir_ / "hangarnet.ini";
    Write(file, "old");
    ::chmod(file.c_str(), 0644);
    // KeepExisting keeps the 0644 set above despite the requested 0600. Always then applies 0600.
    ReplaceFile(file, "archive", 0600, FileMode::KeepExisting);
    EXPECT_EQ(Mode(file), 0644u);
    ReplaceFile(file, "password", 0600, FileMode::Always);
    EXPECT_EQ(Mode(file), 0600u);
    EXPECT_EQ(Read(file), "password");
    // Neither replacement leaves a temporary sibling behind.
    EXPECT_EQ(Names(), std::set<std::string>{"hangarnet.ini"});
}

}  // namespace
}  // namespace hangarnet
