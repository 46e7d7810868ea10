#include "platform/posix/windows_command_line.h"

#include <gtest/gtest.h>

#include <random>

namespace hangarnet {
namespace {

using Words = std::vector<std::string>;

struct ArgumentCase {
    const char* text;
    Words words;
};

TEST(WindowsArguments, FollowTheCRuntimeRules) {
    const ArgumentCase cases[] = {
        {"a b c", {"a", "b", "c"}},
        {"  a \t b  ", {"a", "b"}},
        {"\"a b\" c", {"a b", "c"}},
        {"a\"b c\"d", {"ab cd"}},
        {"C:\\Games\\IL2 x\\", {"C:\\Games\\IL2", "x\\"}},  // lone backslashes are literal
        {"a\\\\\"b c\" d", {"a\\b c", "d"}},                // 2n backslashes, quote opens
        {"a\\\\\\\"b", {"a\\\"b"}},                         // 2n+1: n and a literal quote
        {"\\\"a\\\"", {"\"a\""}},
        {"\"a\\\\\" b", {"a\\", "b"}},  // quote after 2 closes
        {"\"a\\\" b\"", {"a\" b"}},
        {"\"a\"\"b\"", {"a\"b"}},  // doubled quote inside quotes
        {"\"a\"\"\" x", {"a\"", "x"}},
        {"\"\"\"\"", {"\""}},
        {"\"\" x", {"", "x"}},  // empty argument
        {"\"", {""}},
        {"\"a b", {"a b"}},                                       // unterminated quote
        {"a\nb", {"a\nb"}},                                       // only space and tab separate
        {"\xCF\xF0\xE8 \xD0\x9F", {"\xCF\xF0\xE8", "\xD0\x9F"}},  // code page and UTF-8 bytes
        {"", {}},
        {"   ", {}},
    };
    for (const ArgumentCase& c : cases) {
        EXPECT_EQ(SplitWindowsArguments(c.text), c.words) << "text: [" << c.text << "]";
    }
}

TEST(WindowsCommandLine, FirstWordHasTheProgramNameRules) {
    const ArgumentCase cases[] = {
        {"C:\\IL2\\il2.exe Ace -room Room 5 -type coop -maxclients 16",
         {"C:\\IL2\\il2.exe", "Ace", "-room", "Room", "5", "-type", "coop", "-maxclients", "16"}},
        {"C:\\IL2\\il2.exe 10.0.0.7:21000 -name \"Bob\"",
         {"C:\\IL2\\il2.exe", "10.0.0.7:21000", "-name", "Bob"}},
        {"\"C:\\Program Files\\IL2\\il2.exe\" a", {"C:\\Program Files\\IL2\\il2.exe", "a"}},
        {"\"C:\\dir\\\\\" x", {"C:\\dir\\\\", "x"}},  // no backslash rules in the program name
        {"C:\\Pro\"gram Fi\"les\\x.exe y", {"C:\\Program Files\\x.exe", "y"}},
        {"C:\\Program Files\\x.exe", {"C:\\Program", "Files\\x.exe"}},
        {" leading", {"", "leading"}},
        {"prog", {"prog"}},
        {"prog\t", {"prog"}},
        {"", {}},
    };
    for (const ArgumentCase& c : cases) {
        EXPECT_EQ(SplitWindowsCommandLine(c.text), c.words) << "line: [" << c.text << "]";
    }
}

// Any bytes at all split without fault; the words never hold more bytes than the line.
TEST(WindowsCommandLine, SplitsArbitraryBytes) {
    std::mt19937 random(5);
    const char alphabet[] = {'a', ' ', '\t', '"', '\\', '\0', '\xFF', '\n'};
    for (int round = 0; round < 5000; ++round) {
        std::string line(random() % 24, ' ');
        for (char& c : line)
            c = alphabet[random() % sizeof alphabet];
        std::size_t total = 0;
        for (const std::string& word : SplitWindowsCommandLine(line))
            total += word.size();
        EXPECT_LE(total, line.size());
    }
}

}  // namespace
}  // namespace hangarnet
