#include "platform/posix/simulator_locale.h"

#include <gtest/gtest.h>

#include <set>

#include "platform/posix/simulator_environment.h"

namespace hangarnet {
namespace {

TEST(SimulatorLocale, AUtf8LocaleOfTheCodePagesLanguage) {
    const std::set<std::string> debian = {"C.UTF-8", "en_US.UTF-8"};
    const std::set<std::string> russian = {"C.UTF-8",        "en_US.UTF-8", "uk_UA.UTF-8",
                                           "ru_RU.UTF-8",    "ru_UA.UTF-8", "de_DE.utf8",
                                           "de_DE.utf8@euro"};
    const struct {
        int code_page;
        const char* current;
        const std::set<std::string>& installed;
        const char* chosen;
        bool has_code_page;
    } cases[] = {
        // The player's own locale when it already gives the code page.
        {1251, "ru_RU.UTF-8", russian, "ru_RU.UTF-8", true},
        {1251, "uk_UA.utf8", {"uk_UA.utf8", "ru_RU.UTF-8"}, "uk_UA.utf8", true},
        {1251, "ru_UA.UTF-8", russian, "ru_UA.UTF-8", true},
        {1252, "de_DE.utf8@euro", russian, "de_DE.utf8@euro", true},
        {1252, "C.UTF-8", debian, "C.UTF-8", true},
        // Another language, no character set or a locale glibc cannot load: one of the code
        // page's, the most spoken first.
        {1251, "en_US.UTF-8", russian, "ru_RU.UTF-8", true},
        {1251, "C", russian, "ru_RU.UTF-8", true},
        {1251, "ru_RU", russian, "ru_RU.UTF-8", true},
        {1251, "ru_RU.KOI8-R", russian, "ru_RU.UTF-8", true},
        {1251, "be_BY.UTF-8", russian, "ru_RU.UTF-8", true},
        {1252, "ru_RU.UTF-8", russian, "en_US.UTF-8", true},
        {1252, "C", {}, "C.UTF-8", false},
        // Chinese has two code pages; the territory tells them apart.
        {936, "zh_TW.UTF-8", {"zh_TW.UTF-8", "zh_CN.UTF-8"}, "zh_CN.UTF-8", true},
        {950, "zh_TW.UTF-8", {"zh_TW.UTF-8", "zh_CN.UTF-8"}, "zh_TW.UTF-8", true},
        // Nothing of the code page installed: UTF-8 at least, so that every path arrives whole.
        {1251, "en_US.UTF-8", debian, "en_US.UTF-8", false},
        {1251, "C", debian, "C.UTF-8", false},
        {1251, "POSIX", {}, "C.UTF-8", false},
        {65001, "de_DE.utf8", russian, "de_DE.utf8", false},
    };
    for (const auto& c : cases) {
        const auto installed = [&c](const std::string& name) { return c.installed.contains(name); };
        const SimulatorLocale chosen = ChooseSimulatorLocale(c.code_page, c.current, installed);
        EXPECT_EQ(chosen.name, c.chosen) << c.code_page << " " << c.current;
        EXPECT_EQ(chosen.has_code_page, c.has_code_page) << c.code_page << " " << c.current;
    }
}

TEST(SimulatorLocale, AskGlibcWhatIsInstalled) {
    EXPECT_TRUE(IsLocaleInstalled("C"));
    EXPECT_TRUE(IsLocaleInstalled("C.UTF-8"));
    EXPECT_FALSE(IsLocaleInstalled("xx_YY.UTF-8"));
}

TEST(SimulatorEnvironment, SetsThePrefixAndTheCtypeOnly) {
    using Entries = EnvironmentEntries;
    const struct {
        Entries own;
        const char* ctype;
        Entries expected;
    } cases[] = {
        {{"HOME=/h", "WINEPREFIX=/env", "LANG=ru_RU.UTF-8"},
         "ru_RU.UTF-8",
         {"HOME=/h", "LANG=ru_RU.UTF-8", "WINEPREFIX=/games/fb"}},
        {{"LANG=en_GB.UTF-8", "LC_TIME=C"},
         "ru_RU.UTF-8",
         {"LANG=en_GB.UTF-8", "LC_TIME=C", "WINEPREFIX=/games/fb", "LC_CTYPE=ru_RU.UTF-8"}},
        {{"LC_CTYPE=C", "LANG=ru_RU.UTF-8"},
         "ru_RU.UTF-8",
         {"LANG=ru_RU.UTF-8", "WINEPREFIX=/games/fb", "LC_CTYPE=ru_RU.UTF-8"}},
        // LC_ALL would hide LC_CTYPE: its value moves to LANG, the categories it hid go.
        {{"LC_ALL=C", "LC_MESSAGES=de_DE.UTF-8", "LOCPATH=/l", "LANG=fr_FR.UTF-8"},
         "C.UTF-8",
         {"LOCPATH=/l", "WINEPREFIX=/games/fb", "LANG=C", "LC_CTYPE=C.UTF-8"}},
        {{"LC_ALL=", "LANG="}, "C", {"LC_ALL=", "LANG=", "WINEPREFIX=/games/fb"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SimulatorEnvironment(c.own, "/games/fb", c.ctype), c.expected) << c.ctype;
    }
    EXPECT_EQ(SimulatorEnvironment({"A=b"}, {}, "C"), Entries{"A=b"}) << "no prefix known";
}

}  // namespace
}  // namespace hangarnet
