/*
 * Specifies the INI reader and writer by example: first the number forms that ParseIniInteger
 * accepts, then IniFile reads and writes against files in a fresh temporary folder. Reads match
 * section and key names case-insensitively, use only the first matching section and the first
 * matching key, trim blanks, strip one pair of quotes, and otherwise return the caller's default.
 * Writes change only the affected line, append keys and sections in the file's own line-ending
 * style, leave the file untouched when the value is unchanged, and throw before touching the file
 * on bad names, line breaks or unwritable paths.
 */
#include "core/settings/ini_file.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "tests/settings/temp_folder.h"

namespace hangarnet {
namespace {

namespace fs = std::filesystem;

TEST(ParseIniIntegerTest, DecimalAndTheThreeHexForms) {
    struct Case {
        const char* text;
        std::optional<std::int32_t> value;
    };
    // Decimal text takes an optional sign. Hex text takes a 0x, 0X or $ prefix in either letter
    // case and fills 32 bits, so $FFFFFFFF reads as -1, while decimal 2147483648 overflows. Any
    // stray character, a space included, rejects the whole text.
    const Case cases[] = {
        {"60000", 60000},
        {"-5", -5},
        {"+7", 7},
        {"0xEA60", 60000},
        {"0XEA60", 60000},
        {"$EA60", 60000},
        {"$ea60", 60000},
        {"0x1", 1},
        {"$0000000010", 16},  // leading zeros do not overflow
        {"$FFFFFFFF", -1},    // hexadecimal covers all 32 bits
        {"2147483647", 2147483647},
        {"word", std::nullopt},
        {"", std::nullopt},
        {"0x", std::nullopt},  // two characters: decimal, and not a number
        {"$", std::nullopt},
        {"0xG1", std::nullopt},
        {"$100000000", std::nullopt},  // more than 32 bits
        {"2147483648", std::nullopt},
        {"12abc", std::nullopt},
        {"1 2", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseIniInteger(c.text), c.value) << c.text;
}

class IniFileTest : public testing::TempFolderTest {
  protected:
    fs::path path() const { return dir_ / "client.ini"; }
};

// A file as people write them by hand.
constexpr const char* kHandWritten =
    "; settings of the lobby client\r\n"
    "Stray=before any section\r\n"
    "\r\n"
    "  [ system ]  \r\n"
    "# the server\r\n"
    "HOST =  lobby.example.net  \r\n"
    "\tport\t=\t0xEA60\r\n"
    ";Nick=commented out\r\n"
    "Nick=\"  Ace  \"\r\n"
    "Pass='secret'\r\n"
    "Empty=\r\n"
    "Junk=12 apples\r\n"
    "NoEquals\r\n"
    "nick=second one is ignored\r\n"
    "\r\n"
    "[Other]\r\n"
    "Host=other.example.net\r\n"
    "[SYSTEM]\r\n"
    "Wine=not read: the first section counts\r\n";

// Traced through kHandWritten: blanks around "[ system ]", around HOST and around its value are
// trimmed; the tab-separated port parses as 0xEA60, which is 60000; lines starting with ; or # are
// skipped; double or single quotes are stripped while the inner spaces stay.
TEST_F(IniFileTest, ReadsHandWrittenFiles) {
    Write(path(), kHandWritten);
    const IniFile ini(path());
    EXPECT_EQ(ini.ReadString("System", "Host", "x"), "lobby.example.net");
    EXPECT_EQ(ini.ReadInteger("System", "Port", 1), 60000);
    EXPECT_EQ(ini.ReadString("System", "Nick", "x"), "  Ace  ");
    EXPECT_EQ(ini.ReadString("System", "Pass", "x"), "secret");
    EXPECT_EQ(ini.ReadString("System", "Empty", "x"), "");
    // An empty value or one that is only partly numeric, such as "12 apples", gives the default
    // rather than a partial number.
    EXPECT_EQ(ini.ReadInteger("System", "Empty", 7), 7);
    EXPECT_EQ(ini.ReadInteger("System", "Junk", 7), 7);
    EXPECT_EQ(ini.ReadString("System", "NoEquals", "d"), "d");
    EXPECT_EQ(ini.ReadString("System", "Stray", "d"), "d");
    // Wine sits in the second [SYSTEM] block, which is never consulted.
    EXPECT_EQ(ini.ReadString("System", "Wine", "wine"), "wine");
    // Both the section and the key match regardless of letter case.
    EXPECT_EQ(ini.ReadString("other", "host", "x"), "other.example.net");
    EXPECT_EQ(ini.ReadString("Missing", "Host", "d"), "d");
    EXPECT_EQ(ini.ReadString("System", "Missing", "d"), "d");
}

TEST_F(IniFileTest, MissingOrUnreadableFileGivesDefaults) {
    EXPECT_EQ(IniFile(path()).ReadString("System", "Host", "127.0.0.1"), "127.0.0.1");
    // Passing the folder itself as the file must behave like a missing file.
    EXPECT_EQ(IniFile(dir_).ReadInteger("System", "Port", 60000), 60000);  // a folder
}

TEST_F(IniFileTest, StringsAreReadUpTo2047Bytes) {
    // A 3000-byte value comes back cut to 2047 bytes rather than rejected.
    Write(path(), "[S]\nLong=" + std::string(3000, 'x') + "\n");
    EXPECT_EQ(IniFile(path()).ReadString("S", "Long", ""), std::string(2047, 'x'));
}

TEST_F(IniFileTest, ByteOrderMarkDoesNotHideTheFirstSection) {
    // The three UTF-8 byte order mark bytes come before the bracket of the first section header.
    Write(path(), "\xEF\xBB\xBF[System]\nNick=Ace\n");
    IniFile ini(path());
    EXPECT_EQ(ini.ReadString("System", "Nick", "?"), "Ace");
    ini.WriteString("System", "Nick", "Bob");
    // The rewrite keeps both the mark and the file's LF endings.
    EXPECT_EQ(Read(path()), "\xEF\xBB\xBF[System]\nNick=Bob\n");
}

TEST_F(IniFileTest, FirstWriteCreatesThePrivateFile) {
    IniFile ini(path());
    ini.WriteString("System", "Nick", "Ace");
    ini.WriteInteger("System", "ChatColor", -1);
    // With no existing file to copy a style from, new lines end in CRLF, and the new file gets
    // mode 0600.
    EXPECT_EQ(Read(path()), "[System]\r\nNick=Ace\r\nChatColor=-1\r\n");
    EXPECT_EQ(Mode(path()), 0600u);
    EXPECT_EQ(ini.ReadInteger("System", "ChatColor", 0), -1);
}

TEST_F(IniFileTest, WriteChangesOnlyThatKeysLine) {
    Write(path(), kHandWritten);
    IniFile ini(path());
    // Both names are spelt differently from the file, yet they still find the first System section
    // and its port line.
    ini.WriteString("SYSTEM", "port", "61000");
    ini.WriteString("system", "New", "v");  // after the section's last key
    ini.WriteString("Third", "Key", "1");   // a new section at the end
    ini.WriteString("other", "HOST", "b.net");
    std::string expected = kHandWritten;
    // 14 is the length of "\tport\t=\t0xEA60". The leading tab and the key's own spelling stay,
    // while the blanks around = and the old value are replaced.
    expected.replace(expected.find("\tport\t=\t0xEA60"), 14, "\tport=61000");
    // 28 is the length of "nick=second one is ignored\r\n", the last line of the first System
    // block, so New=v goes right after it and before the blank line.
    expected.replace(expected.find("nick=second one is ignored\r\n") + 28, 0, "New=v\r\n");
    // 22 is the length of "Host=other.example.net".
    expected.replace(expected.find("Host=other.example.net"), 22, "Host=b.net");
    // A new section goes after everything else, even the second [SYSTEM] block, and is preceded by
    // a blank line.
    expected += "\r\n[Third]\r\nKey=1\r\n";
    EXPECT_EQ(Read(path()), expected);
    EXPECT_EQ(ini.ReadInteger("System", "Port", 0), 61000);
}

TEST_F(IniFileTest, ValueAlreadyThereLeavesTheFileUntouched) {
    Write(path(), kHandWritten);
    struct stat before {};
    ASSERT_EQ(::stat(path().c_str(), &before), 0);
    IniFile ini(path());
    // The stored value is quoted, but its unquoted text matches, so the write counts as no change.
    ini.WriteString("System", "Nick", "  Ace  ");  // as start-up writes back what it read
    ini.WriteString("Other", "Host", "other.example.net");
    struct stat after {};
    ASSERT_EQ(::stat(path().c_str(), &after), 0);
    // An unchanged inode shows that the file was not swapped for a new one.
    EXPECT_EQ(after.st_ino, before.st_ino) << "not replaced";
    EXPECT_EQ(Read(path()), kHandWritten);
}

TEST_F(IniFileTest, NewLinesFollowTheFilesLineEndings) {
    Write(path(), "[A]\nx=1");  // LF only, no final line ending
    IniFile ini(path());
    ini.WriteString("A", "y", "2");
    ini.WriteString("B", "z", "3");
    // The missing final newline is supplied before y=2, and the blank line and the new section
    // also use LF.
    EXPECT_EQ(Read(path()), "[A]\nx=1\ny=2\n\n[B]\nz=3\n");
}

TEST_F(IniFileTest, ValuesReadBackAsWritten) {
    IniFile ini(path());
    // The values cover edge spaces, both quote styles, = and ; inside a value, the empty string
    // and an unpaired quote; each must read back byte for byte. On failure, the stream prints the
    // file as written.
    for (const std::string value : {"  padded ", "\"quoted\"", "'single'", "a=b;c", "", "\"x"}) {
        ini.WriteString("S", "K", value);
        EXPECT_EQ(ini.ReadString("S", "K", "default"), value) << Read(path());
    }
}

TEST_F(IniFileTest, LineBreaksAndBadNamesAreRefusedWithoutChangingTheFile) {
    Write(path(), "[S]\r\nK=old\r\n");
    IniFile ini(path());
    EXPECT_THROW(ini.WriteString("S", "K", "a\r\nInjected=1"), std::invalid_argument);
    EXPECT_THROW(ini.WriteString("S", "K=", "v"), std::invalid_argument);
    EXPECT_THROW(ini.WriteString("S]", "K", "v"), std::invalid_argument);
    EXPECT_THROW(ini.WriteString("S", "", "v"), std::invalid_argument);
    // All four calls throw, one for each of: a CRLF in the value, = in a key, ] in a section name,
    // and an empty key. The file keeps its original bytes.
    EXPECT_EQ(Read(path()), "[S]\r\nK=old\r\n");
}

TEST_F(IniFileTest, RewrittenFileIsPrivateAndSymlinkKeepsItsTarget) {
    const fs::path real = dir_ / "real.ini";
    Write(real, "[S]\nK=1\n");
    ::chmod(real.c_str(), 0644);  // the password must not stay readable to others
    // Writing through the link updates the target's content and sets its mode to 0600, while the
    // link itself stays a link.
    fs::create_symlink(real, path());
    IniFile(path()).WriteString("S", "K", "2");
    EXPECT_TRUE(fs::is_symlink(path()));
    EXPECT_EQ(Read(real), "[S]\nK=2\n");
    EXPECT_EQ(Mode(real), 0600u);
}

TEST_F(IniFileTest, RefusedWriteReportsThePathAndKeepsTheFile) {
    const fs::path blocker = dir_ / "file";
    Write(blocker, "x");
    const fs::path under_a_file = blocker / "client.ini";  // refused even for root
    try {
        IniFile(under_a_file).WriteString("System", "Nick", "Ace");
        FAIL() << "no error";
    } catch (const WriteError& e) {
        EXPECT_EQ(std::string(e.what()),
                  "Unable to write to " + under_a_file.string() + ": Not a directory");
    }
    EXPECT_EQ(Read(blocker), "x");
}

TEST_F(IniFileTest, ReadOnlyFileIsRefused) {
    // Mode bits do not stop root, so the refusals below would not occur.
    if (::geteuid() == 0) GTEST_SKIP() << "root may write any file";
    Write(path(), "[System]\r\nNick=Ace\r\n");
    ::chmod(path().c_str(), 0400);
    EXPECT_THROW(IniFile(path()).WriteString("System", "Nick", "Bob"), WriteError);
    ::chmod(dir_.c_str(), 0500);  // and a folder that may not be written
    EXPECT_THROW(IniFile(dir_ / "new.ini").WriteString("System", "Nick", "Bob"), WriteError);
    ::chmod(dir_.c_str(), 0700);
    EXPECT_EQ(Read(path()), "[System]\r\nNick=Ace\r\n");
}

}  // namespace
}  // namespace hangarnet
