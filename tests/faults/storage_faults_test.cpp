// Start-up and closing on storage that refuses writes, with real files in a temporary program
// folder. We run as root, so permission bits stop nothing: read-only mounts, a small tmpfs and a
// file where a folder must be do the refusing. Start-up and closing must complete, the earlier
// archive and settings must stay intact byte for byte, and each failure is reported once.

#include <gtest/gtest.h>
#include <sys/mount.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <QTest>

#include "qt/main_window.h"
#include "tests/support/client_fixture.h"

namespace hangarnet::testing {
namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// What a case breaks: the settings file, the chat archive, or both.
struct Broken {
    bool settings;
    bool archive;
};

class StorageFolder;

struct StorageCase {
    const char* name;
    Broken broken;
    const char* reason;  // what every report names after the path
    // Before the files are written (mount a tmpfs over the program folder); empty or a reason
    // to skip.
    std::function<std::string(StorageFolder&)> prepare;
    // After they are written; empty or a reason to skip.
    std::function<std::string(StorageFolder&)> break_it;
};

void PrintTo(const StorageCase& c, std::ostream* out) {
    *out << c.name;
}

// A program folder in a temporary folder, and the mounts that break it.
class StorageFolder : public ::testing::Test {
  public:
    StorageFolder() {
        fs::remove_all(folder);
        fs::create_directories(program);
    }
    ~StorageFolder() override {
        for (auto it = mounts_.rbegin(); it != mounts_.rend(); ++it)
            ::umount2(it->c_str(), MNT_DETACH);
        fs::remove_all(folder);
    }

    fs::path settings_file() const { return program / "hangarnet.ini"; }
    fs::path archive() const { return program / "log" / "old.htm"; }

    std::string MountTmpfs(const fs::path& at, const char* options) {
        if (::mount("tmpfs", at.c_str(), "tmpfs", 0, options) != 0)
            return std::string("mounting a tmpfs was refused: ") + std::strerror(errno);
        mounts_.push_back(at);
        return {};
    }
    std::string RemountReadOnly(const fs::path& at) {
        if (::mount(nullptr, at.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) != 0)
            return std::string("remounting read-only was refused: ") + std::strerror(errno);
        return {};
    }
    // The file or folder stays where it is, but nothing may write it.
    std::string BindReadOnly(const fs::path& path) {
        if (::mount(path.c_str(), path.c_str(), nullptr, MS_BIND, nullptr) != 0)
            return std::string("bind mounting was refused: ") + std::strerror(errno);
        mounts_.push_back(path);
        if (::mount(nullptr, path.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0)
            return std::string("remounting read-only was refused: ") + std::strerror(errno);
        return {};
    }
    // Writes a file until the file system is full.
    void Fill(const fs::path& file) {
        std::ofstream out(file, std::ios::binary);
        const std::string block(1024, 'f');
        while (out.write(block.data(), static_cast<std::streamsize>(block.size())) && out.flush()) {
        }
    }

    const fs::path folder =
        fs::temp_directory_path() / ("hangarnet-storage-" + std::to_string(::getpid()) + "-" +
                                     std::to_string(reinterpret_cast<std::uintptr_t>(this)));
    const fs::path program = folder / "program";

  private:
    std::vector<fs::path> mounts_;
};

class Storage : public StorageFolder, public ::testing::WithParamInterface<StorageCase> {};

const std::string kSettings =
    "[System]\r\nHost=10.1.2.3\r\nPort=61234\r\nNick=Ace\r\nPass=pw\r\nChatColor=255\r\n";

std::string EarlierArchive() {
    std::string text;
    for (int i = 0; i < 400; ++i)
        text += "<font color=\"FF0000\">an earlier evening, line " + std::to_string(i) +
                "</font><br>\r\n";
    return text;
}

TEST_P(Storage, StartUpAndClosingCompleteAndReportEachFailureOnce) {
    const StorageCase& c = GetParam();
    if (const std::string skip = c.prepare ? c.prepare(*this) : ""; !skip.empty())
        GTEST_SKIP() << skip;
    std::ofstream(settings_file(), std::ios::binary) << kSettings;
    const std::string earlier = EarlierArchive();
    if (!fs::exists(program / "log")) {
        fs::create_directories(program / "log");
        std::ofstream(archive(), std::ios::binary) << earlier;
    }
    if (const std::string skip = c.break_it ? c.break_it(*this) : ""; !skip.empty())
        GTEST_SKIP() << skip;
    const auto listing_before = [&] {
        std::vector<std::string> names;
        for (const auto& entry : fs::recursive_directory_iterator(program))
            names.push_back(entry.path().string());
        std::sort(names.begin(), names.end());
        return names;
    };
    const std::vector<std::string> names_before = listing_before();
    const bool log_is_file = fs::is_regular_file(program / "log");
    const std::string log_before = log_is_file ? ReadAll(program / "log") : "";

    RecordingMachine machine;
    RecordingViews views;
    FakeDialogs& dialogs = views.dialogs;
    LobbyClient client{machine.Ports(), views.Ports(), Environment{program / "hangarnet", program}};

    ASSERT_NO_THROW(client.StartUp());
    EXPECT_EQ(client.session().Login().nick, "Ace");
    client.session().Connect();  // the settings were read all the same
    EXPECT_EQ(machine.socket.opened, std::vector<std::string>{"10.1.2.3:61234"});
    const std::size_t start_errors = dialogs.errors.size();
    EXPECT_EQ(start_errors, c.broken.settings ? 1u : 0u);

    client.chat().Document().AppendToChatColor("Bob: tonight's line", 255);
    ASSERT_NO_THROW(client.BeginClose());
    ASSERT_NO_THROW(client.ShutDown());

    int settings_errors = 0, archive_errors = 0;
    for (const std::string& error : dialogs.errors) {
        if (error.find("hangarnet.ini") != std::string::npos) ++settings_errors;
        if (error.find("old.htm") != std::string::npos) ++archive_errors;
    }
    EXPECT_EQ(settings_errors, c.broken.settings ? 1 : 0);
    EXPECT_EQ(archive_errors, c.broken.archive ? 1 : 0);
    EXPECT_EQ(dialogs.errors.size(), static_cast<std::size_t>(settings_errors + archive_errors))
        << ::testing::PrintToString(dialogs.errors);
    for (const std::string& error : dialogs.errors)
        EXPECT_TRUE(error.ends_with(std::string(": ") + c.reason)) << error;

    if (c.broken.settings) {
        EXPECT_EQ(ReadAll(settings_file()), kSettings);
    } else {
        EXPECT_NE(ReadAll(settings_file()).find("ChatColor=255"), std::string::npos);
    }
    if (log_is_file) {
        EXPECT_EQ(ReadAll(program / "log"), log_before);
    } else if (c.broken.archive) {
        EXPECT_EQ(ReadAll(archive()), earlier);
    } else {
        const std::string now = ReadAll(archive());
        EXPECT_NE(now.find("tonight's line"), std::string::npos);
        EXPECT_TRUE(now.ends_with(earlier));
    }
    // A refused rewrite leaves no temporary file behind.
    if (c.broken.settings && c.broken.archive) {
        EXPECT_EQ(listing_before(), names_before);
    }
}

const StorageCase kCases[] = {
    {"ProgramFolderReadOnly",
     {true, true},
     "Read-only file system",
     [](StorageFolder& s) { return s.MountTmpfs(s.program, "size=1m"); },
     [](StorageFolder& s) { return s.RemountReadOnly(s.program); }},
    {"SettingsFileReadOnly",
     {true, false},
     "Read-only file system",
     nullptr,
     [](StorageFolder& s) { return s.BindReadOnly(s.settings_file()); }},
    {"ArchiveReadOnly",
     {false, true},
     "Read-only file system",
     nullptr,
     [](StorageFolder& s) { return s.BindReadOnly(s.archive()); }},
    {"LogFolderIsAFile",
     {false, true},
     "Not a directory",
     [](StorageFolder& s) {
         std::ofstream(s.program / "log", std::ios::binary) << "not a folder";
         return std::string();
     },
     nullptr},
    {"FullDisk",
     {true, true},
     "No space left on device",
     [](StorageFolder& s) { return s.MountTmpfs(s.program, "size=64k"); },
     [](StorageFolder& s) {
         s.Fill(s.program / "filler");
         return std::string();
     }},
};

INSTANTIATE_TEST_SUITE_P(Faults, Storage, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The whole window on a read-only program folder: the settings failure is shown in one box at
// start-up, closing completes and reports only the archive, which stays as it was.
TEST_F(StorageFolder, WindowStartsAndClosesOnAReadOnlyProgramFolder) {
    if (const std::string skip = MountTmpfs(program, "size=1m"); !skip.empty())
        GTEST_SKIP() << skip;
    std::ofstream(settings_file(), std::ios::binary) << kSettings;
    fs::create_directories(program / "log");
    const std::string earlier = EarlierArchive();
    std::ofstream(archive(), std::ios::binary) << earlier;
    if (const std::string skip = RemountReadOnly(program); !skip.empty()) GTEST_SKIP() << skip;

    RecordingMachine machine;
    MainWindow form(machine.Ports(), MainWindowSetup{Environment{program / "hangarnet", program},
                                                     HANGARNET_SKIN_DIR, folder / "config"});
    form.Create();
    form.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return form.ErrorBox() != nullptr; }, 5000));
    const QString shown = form.ErrorBox()->text();
    EXPECT_TRUE(shown.contains("hangarnet.ini")) << shown.toStdString();
    EXPECT_FALSE(shown.contains("more error")) << shown.toStdString();

    form.client().chat().Document().AppendToChatColor("Bob: tonight's line", 255);
    EXPECT_TRUE(form.close());
    ASSERT_EQ(form.CloseErrors().size(), 1) << form.CloseErrors().join("; ").toStdString();
    EXPECT_TRUE(form.CloseErrors()[0].contains("old.htm"));
    EXPECT_EQ(ReadAll(archive()), earlier);
    EXPECT_EQ(ReadAll(settings_file()), kSettings);
}

}  // namespace
}  // namespace hangarnet::testing

namespace hangarnet::testing {
namespace {

// Every key typed into the nick box is written: a file that goes on refusing is reported once,
// and again only after a write has worked in between.
TEST_F(StorageFolder, RefusingSettingsFileIsReportedOncePerFailure) {
    fs::create_directory(settings_file());  // a folder in its place refuses even root
    RecordingMachine machine;
    RecordingViews views;
    FakeDialogs& dialogs = views.dialogs;
    LobbyClient client{machine.Ports(), views.Ports(), Environment{program / "hangarnet", program}};
    client.StartUp();
    client.session().SetNick("A");
    client.session().SetNick("Ac");
    EXPECT_EQ(dialogs.errors.size(), 1u);

    fs::remove(settings_file());
    client.session().SetNick("Ace");
    EXPECT_NE(ReadAll(settings_file()).find("Nick=Ace"), std::string::npos);
    fs::remove(settings_file());
    fs::create_directory(settings_file());
    client.session().SetPassword("secret");
    client.session().SetPassword("secret2");
    EXPECT_EQ(dialogs.errors.size(), 2u);
}

}  // namespace
}  // namespace hangarnet::testing
