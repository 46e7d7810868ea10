/*
 * Tests how the program decides where its files go, from the placement rules alone and then on a
 * real temporary folder. PlaceFiles takes the executable path, the start folder, facts about the
 * program folder and the user's environment, and returns a FilePlaces. A program folder that is
 * writable and holds its data keeps everything beside the executable. An install keeps settings
 * and logs in XDG folders under the home and reads data from a share folder beside its bin folder.
 * The disk tests cover ProbeProgramFolder, IsFolderWritable and CreateUserFolders, then
 * PreparePlaces, which creates the user folders and enters the data one.
 */
#include "core/settings/file_places.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tests/settings/temp_folder.h"

namespace hangarnet {
namespace {

namespace fs = std::filesystem;

// Fields in order: home, XDG_CONFIG_HOME, XDG_DATA_HOME; an empty one counts as unset.
const UserEnvironment kPilot{"/home/pilot", "", ""};

struct PlacesCase {
    const char* name;
    FilePlaceInputs inputs;
    // note is compared only as empty or not, so "note" below stands for any text.
    FilePlaces want;  // user_folders and note compared as well
};

// Lets GoogleTest print a failing parameter by its case name.
void PrintTo(const PlacesCase& c, std::ostream* os) {
    *os << c.name;
}

class PlaceFilesTest : public ::testing::TestWithParam<PlacesCase> {};

// Each field is checked alone, so a failure names the field that differs.
TEST_P(PlaceFilesTest, PutsEveryFileWhereItsCaseSays) {
    const FilePlaces got = PlaceFiles(GetParam().inputs);
    const FilePlaces& want = GetParam().want;
    EXPECT_EQ(got.kept_in, want.kept_in);
    EXPECT_EQ(got.settings_file, want.settings_file);
    EXPECT_EQ(got.archive_base, want.archive_base);
    EXPECT_EQ(got.working_folder, want.working_folder);
    EXPECT_EQ(got.data_folder, want.data_folder);
    EXPECT_EQ(got.page_folder, want.page_folder);
    EXPECT_EQ(got.module_folder, want.module_folder);
    EXPECT_EQ(got.user_folders, want.user_folders);
    EXPECT_EQ(got.note.empty(), want.note.empty()) << got.note;
}

// A build folder is writable with data beside it; a system install is read-only and has installed
// data.
constexpr ProgramFolderFacts kBuildFolder{.writable = true, .data_beside = true};
constexpr ProgramFolderFacts kSystemInstall{.writable = false, .installed_data = true};

const PlacesCase kCases[] = {
    {"BuildProgramFolderKeepsEverythingAsToday",
     {"/src/build/program/hangarnet", "/src/build/program", kBuildFolder, kPilot},
     {KeptIn::ProgramFolder,
      "/src/build/program/hangarnet.ini",
      "/src/build/program",
      "/src/build/program",
      "/src/build/program",
      "/src/build/program",
      "/src/build/program",
      {},
      ""}},
    {"CopyStartedFromElsewhereReadsPagesAndWritesHostLogInTheStartFolder",
     {"/home/pilot/il2lobby/hangarnet", "/home/pilot/games", kBuildFolder, kPilot},
     {KeptIn::ProgramFolder,
      "/home/pilot/il2lobby/hangarnet.ini",
      "/home/pilot/il2lobby",
      "/home/pilot/games",
      "/home/pilot/il2lobby",
      "/home/pilot/games",
      "/home/pilot/il2lobby",
      {},
      ""}},
    {"SystemInstallUsesTheXdgDefaultsAndTheShareFolder",
     {"/usr/bin/hangarnet", "/home/pilot", kSystemInstall, kPilot},
     {KeptIn::UserFolders,
      "/home/pilot/.config/hangarnet/hangarnet.ini",
      "/home/pilot/.local/share/hangarnet",
      "/home/pilot/.local/share/hangarnet",
      "/usr/share/hangarnet",
      "/usr/share/hangarnet",
      "/usr/lib/hangarnet/modules",
      {"/home/pilot/.config/hangarnet", "/home/pilot/.local/share/hangarnet"},
      ""}},
    // Root can write to /usr/bin; the settings must still not land beside system programs.
    {"WritableInstallFolderWithoutDataBesideIsStillAnInstall",
     {"/usr/bin/hangarnet", "/root", {.writable = true, .installed_data = true}, {"/root", "", ""}},
     {KeptIn::UserFolders,
      "/root/.config/hangarnet/hangarnet.ini",
      "/root/.local/share/hangarnet",
      "/root/.local/share/hangarnet",
      "/usr/share/hangarnet",
      "/usr/share/hangarnet",
      "/usr/lib/hangarnet/modules",
      {"/root/.config/hangarnet", "/root/.local/share/hangarnet"},
      ""}},
    {"ReadOnlyProgramFolderWithDataBesideReadsItsOwnData",
     {"/opt/hangarnet/hangarnet", "/home/pilot", {.writable = false, .data_beside = true}, kPilot},
     {KeptIn::UserFolders,
      "/home/pilot/.config/hangarnet/hangarnet.ini",
      "/home/pilot/.local/share/hangarnet",
      "/home/pilot/.local/share/hangarnet",
      "/opt/hangarnet",
      "/opt/hangarnet",
      "/opt/hangarnet",
      {"/home/pilot/.config/hangarnet", "/home/pilot/.local/share/hangarnet"},
      ""}},
    {"AbsoluteXdgFoldersAndTheExecutablesNameAreFollowed",
     {"/usr/local/bin/lobby.bin",
      "/tmp",
      kSystemInstall,
      {"/home/pilot", "/cfg", "/var/pilot/data"}},
     {KeptIn::UserFolders,
      "/cfg/hangarnet/lobby.ini",
      "/var/pilot/data/hangarnet",
      "/var/pilot/data/hangarnet",
      "/usr/local/share/hangarnet",
      "/usr/local/share/hangarnet",
      "/usr/local/lib/hangarnet/modules",
      {"/cfg/hangarnet", "/var/pilot/data/hangarnet"},
      ""}},
    {"RelativeXdgFoldersAreIgnored",
     {"/usr/bin/hangarnet", "/tmp", kSystemInstall, {"/home/pilot", "cfg", "./data"}},
     {KeptIn::UserFolders,
      "/home/pilot/.config/hangarnet/hangarnet.ini",
      "/home/pilot/.local/share/hangarnet",
      "/home/pilot/.local/share/hangarnet",
      "/usr/share/hangarnet",
      "/usr/share/hangarnet",
      "/usr/lib/hangarnet/modules",
      {"/home/pilot/.config/hangarnet", "/home/pilot/.local/share/hangarnet"},
      ""}},
    {"OneConfigAndDataFolderIsCreatedOnce",
     {"/usr/bin/hangarnet", "/tmp", kSystemInstall, {"", "/same", "/same"}},
     {KeptIn::UserFolders,
      "/same/hangarnet/hangarnet.ini",
      "/same/hangarnet",
      "/same/hangarnet",
      "/usr/share/hangarnet",
      "/usr/share/hangarnet",
      "/usr/lib/hangarnet/modules",
      {"/same/hangarnet"},
      ""}},
    {"NoHomeAtAllKeepsTheFilesInTheStartFolderAndSaysSo",
     {"/usr/bin/hangarnet", "/srv/pilot", kSystemInstall, {"", "", ""}},
     {KeptIn::UserFolders,
      "/srv/pilot/hangarnet.ini",
      "/srv/pilot",
      "/srv/pilot",
      "/usr/share/hangarnet",
      "/usr/share/hangarnet",
      "/usr/lib/hangarnet/modules",
      {"/srv/pilot"},
      "note"}},
    // An executable alone in a writable folder behaves as before: nothing says it is installed.
    {"LoneExecutableInWritableFolderStaysAProgramFolder",
     {"/home/pilot/bin/hangarnet", "/home/pilot", {.writable = true}, kPilot},
     {KeptIn::ProgramFolder,
      "/home/pilot/bin/hangarnet.ini",
      "/home/pilot/bin",
      "/home/pilot",
      "/home/pilot/bin",
      "/home/pilot",
      "/home/pilot/bin",
      {},
      ""}},
};

// Each case's name becomes the test name, so names must be unique identifiers.
INSTANTIATE_TEST_SUITE_P(Cases, PlaceFilesTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(InstalledDataFolderTest, IsTheShareFolderBesideTheBinFolder) {
    EXPECT_EQ(InstalledDataFolder("/usr/bin/hangarnet"), "/usr/share/hangarnet");
    // bin/../bin is normalised before the parent is taken, giving /opt/x.
    EXPECT_EQ(InstalledDataFolder("/opt/x/bin/../bin/hangarnet"), "/opt/x/share/hangarnet");
    EXPECT_EQ(InstalledModuleFolder("/usr/bin/hangarnet"), "/usr/lib/hangarnet/modules");
}

class FilePlacesDiskTest : public testing::TempFolderTest {};

TEST_F(FilePlacesDiskTest, WritableProbeLeavesNothingBehind) {
    // The probe writes and removes a file, so the folder is still empty afterwards.
    EXPECT_TRUE(IsFolderWritable(dir_));
    EXPECT_TRUE(fs::is_empty(dir_));
    EXPECT_FALSE(IsFolderWritable(dir_ / "missing"));
    Write(dir_ / "file", "x");
    // A regular file is not a folder and counts as unwritable.
    EXPECT_FALSE(IsFolderWritable(dir_ / "file"));
    EXPECT_FALSE(IsFolderWritable("/proc"));  // refuses new files even for root
}

TEST_F(FilePlacesDiskTest, ReadOnlyFolderIsNotWritableForAnOrdinaryUser) {
    // Root passes over mode bits, so the folder would stay writable.
    if (::geteuid() == 0) GTEST_SKIP() << "root writes into a folder of mode 0555";
    fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_FALSE(IsFolderWritable(dir_));
}

TEST_F(FilePlacesDiskTest, ProbeTellsABuildFolderFromAnInstall) {
    // A skin folder beside the executable makes data_beside true; share/hangarnet beside the bin
    // folder makes installed_data true.
    fs::create_directories(dir_ / "program/skin");
    fs::create_directories(dir_ / "prefix/bin");
    fs::create_directories(dir_ / "prefix/share/hangarnet");

    const ProgramFolderFacts build = ProbeProgramFolder(dir_ / "program/hangarnet");
    EXPECT_TRUE(build.writable);
    EXPECT_TRUE(build.data_beside);
    EXPECT_FALSE(build.installed_data);

    const ProgramFolderFacts install = ProbeProgramFolder(dir_ / "prefix/bin/hangarnet");
    EXPECT_FALSE(install.data_beside);
    EXPECT_TRUE(install.installed_data);
    EXPECT_EQ(PlaceFiles({dir_ / "prefix/bin/hangarnet", dir_, install, kPilot}).data_folder,
              dir_ / "prefix/share/hangarnet");
}

TEST_F(FilePlacesDiskTest, CreatesMissingFoldersOwnerOnlyAndLeavesExistingOnesAlone) {
    fs::create_directories(dir_ / "home");
    // replace sets 0755 exactly, whatever the umask.
    fs::permissions(dir_ / "home", fs::perms(0755), fs::perm_options::replace);
    FilePlaces places;
    places.user_folders = {dir_ / "home/.config/hangarnet", dir_ / "home/.local/share/hangarnet"};

    EXPECT_EQ(CreateUserFolders(places), std::nullopt);
    EXPECT_EQ(Mode(dir_ / "home"), 0755u);
    // Every folder CreateUserFolders makes, intermediate ones included, is 0700, while the
    // existing home keeps 0755.
    for (const char* made : {"home/.config", "home/.config/hangarnet", "home/.local",
                             "home/.local/share", "home/.local/share/hangarnet"})
        EXPECT_EQ(Mode(dir_ / made), 0700u) << made;
    // With every folder present the second call again returns no error.
    EXPECT_EQ(CreateUserFolders(places), std::nullopt);  // all there: nothing to do
}

TEST_F(FilePlacesDiskTest, AFileInTheWayIsReportedNotThrown) {
    Write(dir_ / "config", "not a folder");
    FilePlaces places;
    places.user_folders = {dir_ / "config/hangarnet"};
    const auto error = CreateUserFolders(places);
    ASSERT_TRUE(error.has_value());
    // The error is returned as text naming the blocking file, not thrown.
    EXPECT_NE(error->find((dir_ / "config").string()), std::string::npos) << *error;
}

// HOME and the XDG variables set for one test, put back afterwards.
class UserEnvironmentFor {
  public:
    // HOME is among the saved names, so it is put back too; each absent variable is remembered as
    // nullopt and unset again afterwards.
    explicit UserEnvironmentFor(const fs::path& home) {
        for (const char* name : kNames) {
            const char* value = std::getenv(name);
            saved_.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
            ::unsetenv(name);
        }
        ::setenv("HOME", home.c_str(), 1);
    }
    ~UserEnvironmentFor() {
        for (const auto& [name, value] : saved_)
            value ? ::setenv(name.c_str(), value->c_str(), 1) : ::unsetenv(name.c_str());
    }

  private:
    static constexpr const char* kNames[] = {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME"};
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

// Runs PreparePlaces and tells the current folder it left, restoring the one before.
std::pair<PreparedPlaces, fs::path> PrepareAndLook(const fs::path& executable) {
    const fs::path before = fs::current_path();
    PreparedPlaces prepared = PreparePlaces(executable);
    const fs::path entered = fs::current_path();
    fs::current_path(before);
    return {std::move(prepared), entered};
}

// HOME does not exist yet, so PreparePlaces creates it along with the user folders.
TEST_F(FilePlacesDiskTest, InstalledRunMakesOwnerOnlyFoldersAndStartsInTheDataOne) {
    fs::create_directories(dir_ / "prefix/bin");
    fs::create_directories(dir_ / "prefix/share/hangarnet");
    const UserEnvironmentFor pilot(dir_ / "home");

    const auto [prepared, entered] = PrepareAndLook(dir_ / "prefix/bin/hangarnet");
    EXPECT_EQ(prepared.problems, std::vector<std::string>{});
    EXPECT_EQ(prepared.places.settings_file, dir_ / "home/.config/hangarnet/hangarnet.ini");
    EXPECT_EQ(entered, dir_ / "home/.local/share/hangarnet");
    for (const char* made : {"home", "home/.config/hangarnet", "home/.local/share/hangarnet"})
        EXPECT_EQ(Mode(dir_ / made), 0700u) << made;
}

TEST_F(FilePlacesDiskTest, ProgramFolderRunTouchesNothingAndStaysWhereItStarted) {
    fs::create_directories(dir_ / "program/skin");
    const UserEnvironmentFor pilot(dir_ / "home");

    const auto [prepared, entered] = PrepareAndLook(dir_ / "program/hangarnet");
    EXPECT_EQ(prepared.problems, std::vector<std::string>{});
    EXPECT_EQ(prepared.places.kept_in, KeptIn::ProgramFolder);
    // Compared after restoring, equality means PreparePlaces did not change the current folder.
    EXPECT_EQ(entered, fs::current_path());
    // A program folder run creates no user folders, so not even the home appears.
    EXPECT_FALSE(fs::exists(dir_ / "home"));
    // The write probe is gone again.
    std::vector<fs::path> left;
    for (const auto& entry : fs::directory_iterator(dir_ / "program"))
        left.push_back(entry.path().filename());
    // Only skin is left, so the write probe's file was removed.
    EXPECT_EQ(left, std::vector<fs::path>{"skin"});
}

TEST_F(FilePlacesDiskTest, FolderThatCannotBeMadeIsAProblemNotAStop) {
    fs::create_directories(dir_ / "prefix/bin");
    fs::create_directories(dir_ / "prefix/share/hangarnet");
    // A file where HOME points blocks every user folder.
    Write(dir_ / "home", "a file where the home folder should be");
    const UserEnvironmentFor pilot(dir_ / "home");

    const auto [prepared, entered] = PrepareAndLook(dir_ / "prefix/bin/hangarnet");
    // Both failures are reported while placement stays with the user folders and the current
    // folder is unchanged.
    ASSERT_EQ(prepared.problems.size(), 2u);  // the folders, then changing into one
    EXPECT_NE(prepared.problems[0].find((dir_ / "home").string()), std::string::npos);
    EXPECT_EQ(prepared.places.kept_in, KeptIn::UserFolders);
    EXPECT_EQ(entered, fs::current_path());
}

}  // namespace
}  // namespace hangarnet
