/*
 * Tests the Wine registry reader. FindRegistryString parses the text of a .reg file for one key
 * and value name, while ReadSimulatorDirectory and ReadMachineString read system.reg under a
 * prefix folder. The cases cover names in other case, escapes, hex data, repeated sections and
 * malformed lines, and each result carries a Status and a message. The damage checks feed every
 * cut of a good file and random byte hits, and require any value returned to be valid UTF-8.
 */
#include "platform/posix/wine_registry.h"

#include <gtest/gtest.h>

#include <random>

#include "platform/posix/case_fold.h"
#include "tests/platform/temp_folder.h"

namespace hangarnet {
namespace {

using Status = RegistryValue::Status;
using testing::TempFolder;

// Written with single backslashes, as a registry path; in the file's section header each one is
// doubled.
constexpr std::string_view kKey = "SOFTWARE\\1C\\IL-2 Sturmovik Forgotten Battles";

// Prepends the header Wine writes at the top of a registry file; AMissingKeySaysItCannotBeOpened
// shows that without it nothing is found.
std::string RegFile(std::string_view body) {
    return "WINE REGISTRY Version 2\n;; All keys relative to \\\\Machine\n\n#arch=win32\n\n" +
           std::string(body);
}

// One table row: the body that follows the header, the expected Status, and the expected value,
// which is empty unless it is Found.
struct ValueCase {
    const char* what;
    std::string body;
    Status status;
    std::string value;
};

TEST(WineRegistry, ReadsTheDirectoryValue) {
    const ValueCase cases[] = {
        {"as Wine writes it",
         "[Software\\\\1C\\\\IL-2 Sturmovik Forgotten Battles] 1700000000\n#time=1da2b3c4d5e6f70\n"
         "\"Directory\"=\"D:\\\\Games\\\\IL2\"\n",
         Status::Found, "D:\\Games\\IL2"},
        {"names in other case, CRLF lines",
         "[software\\\\1c\\\\IL-2 STURMOVIK forgotten battles] "
         "1\r\n\"DIRECTORY\"=\"C:\\\\IL2\"\r\n",
         Status::Found, "C:\\IL2"},
        {"escaped quotes and control characters",
         "[Software\\\\1C\\\\IL-2 Sturmovik Forgotten Battles]\n"
         "\"Directory\"=\"C:\\\\\\\"Q\\\"\\t\\a\\e\\n\"\n",
         Status::Found, "C:\\\"Q\"\t\a\x1b\n"},
        {"hex and octal escapes",
         "[Software\\\\1C\\\\IL-2 Sturmovik Forgotten Battles]\n"
         "\"Directory\"=\"C:\\\\\\x418\\x0433\\x440\\\\\\101\\x\\xd83d\\xde80\\xd800!\"\n",
         Status::Found, "C:\\\xD0\x98\xD0\xB3\xD1\x80\\Ax\xF0\x9F\x9A\x80\xEF\xBF\xBD!"},
        {"raw UTF-8 and raw Latin-1 bytes",
         "[Software\\\\1C\\\\IL-2 Sturmovik Forgotten Battles]\n"
         "\"Directory\"=\"D:\\\\\xD0\x98\xE9\"\n",
         Status::Found, "D:\\\xD0\x98\xC3\xA9"},
        {"an expandable string",
         "[Software\\\\1C\\\\IL-2 Sturmovik Forgotten Battles]\n"
         "\"Directory\"=str(2):\"%ProgramFiles%\\\\IL2\"\n",
         Status::Found, "%ProgramFiles%\\IL2"},
        {"UTF-16 hex data over two lines",
         "[Software\\\\1C\\\\IL-2 Sturmovik Forgotten Battles]\n"
         "\"Directory\"=hex(1):43,00,3a,00,5c,00,\\\n  49,00,4c,00,32,00,00,00\n",
         Status::Found, "C:\\IL2"},
        {"the later of two listings",
         "[Software\\\\1C\\\\IL-2 Sturmovik Forgotten Battles]\n\"Directory\"=\"C:\\\\Old\"\n"
         "[Software\\\\1C\\\\IL-2 Sturmovik Forgotten Battles]\n\"Directory\"=\"C:\\\\New\"\n",
         Status::Found, "C:\\New"},
        {"a value of another type",
         "[Software\\\\1C\\\\IL-2 Sturmovik Forgotten Battles]\n\"Directory\"=dword:00000001\n",
         Status::NoValue, ""},
        {"the key only as a parent of another",
         "[Software\\\\1C\\\\IL-2 Sturmovik Forgotten Battles\\\\Sub]\n\"Directory\"=\"C:\\\\x\"\n",
         Status::NoValue, ""},
        {"the value in a sibling key",
         "[Software\\\\1C\\\\IL-2 Sturmovik Forgotten Battles 2]\n\"Directory\"=\"C:\\\\x\"\n"
         "[Software\\\\1C]\n\"Directory\"=\"C:\\\\y\"\n",
         Status::CannotOpenKey, ""},
        {"malformed lines around a good one",
         "\"Directory\"=\"C:\\\\before any key\"\n"
         "[Software\\\\1C\\\\IL-2 Sturmovik Forgotten Battles\n"
         "[Software\\\\1C\\\\IL-2 Sturmovik Forgotten Battles]\n"
         "\"Directory\"=\"C:\\\\unterminated\n\"Directory\"\n\"Directory\"=hex(1):4\n"
         "\"Directory\"=\"C:\\\\good\"\n\"Directory\"=\"\\",
         Status::Found, "C:\\good"},
    };
    // Each row reads a fresh file; the message is printed only when the status differs, to show
    // why the reader gave up.
    for (const ValueCase& c : cases) {
        const RegistryValue found = FindRegistryString(RegFile(c.body), kKey, "Directory");
        EXPECT_EQ(found.status, c.status) << c.what << ": " << found.message;
        EXPECT_EQ(found.value, c.value) << c.what;
    }
}

TEST(WineRegistry, AMissingKeySaysItCannotBeOpened) {
    const RegistryValue found =
        FindRegistryString(RegFile("[Software\\\\Wine]\n"), kKey, "Directory");
    EXPECT_EQ(found.status, Status::CannotOpenKey);
    EXPECT_NE(found.message.find("cannot be opened"), std::string::npos) << found.message;

    // The same key and value with no header: the reader does not take the text as a registry at
    // all.
    const RegistryValue notRegistry = FindRegistryString(
        "[Software\\\\1C\\\\IL-2 Sturmovik Forgotten Battles]\n\"Directory\"=\"C:\\\\x\"\n", kKey,
        "Directory");
    EXPECT_EQ(notRegistry.status, Status::CannotOpenKey);
}

TEST(WineRegistry, SimulatorDirectoryFromThePrefix) {
    TempFolder prefix;
    const std::string wow =
        "[Software\\\\Wow6432Node\\\\1C\\\\IL-2 Sturmovik Forgotten Battles] 1\n"
        "\"Directory\"=\"C:\\\\Wow\"\n";
    const std::string plain =
        "[Software\\\\1C\\\\IL-2 Sturmovik Forgotten Battles] 1\n\"Directory\"=\"C:\\\\Plain\"\n";

    // With the key in both views, the Wow6432Node copy wins whether the plain one comes before it
    // or is absent; the plain one is read only when it stands alone.
    prefix.Write("system.reg", RegFile(wow));
    EXPECT_EQ(ReadSimulatorDirectory(prefix.path()).value, "C:\\Wow");
    prefix.Write("system.reg", RegFile(plain + wow));
    EXPECT_EQ(ReadSimulatorDirectory(prefix.path()).value, "C:\\Wow");
    prefix.Write("system.reg", RegFile(plain));
    EXPECT_EQ(ReadSimulatorDirectory(prefix.path()).value, "C:\\Plain");

    prefix.Write("system.reg", RegFile("[Software\\\\Wine]\n"));
    RegistryValue missing = ReadSimulatorDirectory(prefix.path());
    EXPECT_EQ(missing.status, Status::CannotOpenKey);
    EXPECT_NE(missing.message.find("cannot be opened"), std::string::npos);

    // Without system.reg the key also cannot be opened, and the message names the missing file.
    std::filesystem::remove(prefix.path() / "system.reg");
    missing = ReadSimulatorDirectory(prefix.path());
    EXPECT_EQ(missing.status, Status::CannotOpenKey);
    EXPECT_NE(missing.message.find("system.reg"), std::string::npos) << missing.message;

    // An empty prefix path and a folder that does not exist end the same way, with no exception
    // expected.
    EXPECT_EQ(ReadSimulatorDirectory({}).status, Status::CannotOpenKey);
    EXPECT_EQ(ReadSimulatorDirectory(prefix.path() / "none").status, Status::CannotOpenKey);
}

// A system.reg written by Wine 8 ("wine reg add" in both views, recorded by
// tests/e2e/wine/record_proc_fixtures.sh): Cyrillic letters as \x escapes of three digits, or
// four before a hex digit, and a different folder in each view.
TEST(WineRegistry, ReadsWhatWineWrote) {
    // ReadSimulatorDirectory returns the Wow6432Node view, while ReadMachineString with the bare
    // key reads the plain view; the value name is given in lower case here.
    const std::filesystem::path prefix = std::filesystem::path(TEST_DATA_DIR) / "wine_prefix";
    EXPECT_EQ(ReadSimulatorDirectory(prefix).value, "C:\\Игры\\Штурмовик2\\IL2");
    EXPECT_EQ(ReadMachineString(prefix, kKey, "directory").value, "C:\\Игры\\IL2 Sturmovik");
}

// Walks the text one character at a time with Utf8CharacterLength, which gives 0 for an invalid
// sequence; the ASSERT ends this helper at the first bad one.
void ExpectValidUtf8(const std::string& text, const std::string& file) {
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t length = Utf8CharacterLength(text, pos);
        ASSERT_GT(length, 0u) << "invalid UTF-8 from: " << file;
        pos += length;
    }
}

// Every cut and random damage of a good file reads without fault, and what it finds is text.
TEST(WineRegistry, SurvivesDamagedFiles) {
    const std::string good = RegFile(
        "[Software\\\\1C\\\\IL-2 Sturmovik Forgotten Battles] 1\n"
        "\"Directory\"=\"C:\\\\\\x418\\101\\\"\"\n\"Directory\"=hex(2):41,00,\\\n 42,00\n");
    // cut runs up to and including good.size(), so both the empty file and the whole file are
    // read.
    for (std::size_t cut = 0; cut <= good.size(); ++cut) {
        const std::string file = good.substr(0, cut);
        ExpectValidUtf8(FindRegistryString(file, kKey, "Directory").value, file);
    }
    // A fixed seed makes every run damage the file in the same way, so any failure can be
    // repeated.
    std::mt19937 random(7);
    // Bytes that break the syntax: brackets, quotes, backslashes, newlines and a NUL, plus two
    // high bytes.
    const char noise[] = {'[', ']', '"', '\\', '\n', '=', 'x', '0', '\0', '\xC3', '\xFF'};
    for (int round = 0; round < 3000; ++round) {
        std::string damaged = good;
        for (int hits = 1 + random() % 4; hits > 0; --hits) {
            // Positions start at 24, just past the 24-character "WINE REGISTRY Version 2\n" line.
            // That line always survives, so the reader still takes the text as a registry. Each
            // round makes one to four hits.
            damaged[24 + random() % (damaged.size() - 24)] = noise[random() % sizeof noise];
        }
        ExpectValidUtf8(FindRegistryString(damaged, kKey, "Directory").value, damaged);
    }
}

}  // namespace
}  // namespace hangarnet
