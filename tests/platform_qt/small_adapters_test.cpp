// Code page text, the clock, the timers, the sounds, the file locator and the close signals.

#include <gtest/gtest.h>
#include <signal.h>

#include <QCloseEvent>
#include <QDateTime>
#include <QElapsedTimer>
#include <QLocale>
#include <QTimer>
#include <QWidget>

#include <fstream>
#include <string>

#include "platform/posix/wine_file_locator.h"
#include "platform/qt/close_signals.h"
#include "platform/qt/code_page_text.h"
#include "platform/qt/qt_sounds.h"
#include "platform/qt/qt_timers.h"
#include "platform/qt/system_clock.h"
#include "tests/platform/temp_folder.h"
#include "tests/platform_qt/client_around.h"

namespace hangarnet::testing {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Windows code pages 1251 and 1252 go byte by byte; 65001 and 932 decode multi-byte sequences.
TEST(CodePageText, ConvertsBothWaysWithClearStandIns) {
    const CodePageText cyrillic(1251);
    EXPECT_EQ(cyrillic.ToQString("\xCF\xF0\xE8\xE2\xE5\xF2, Ace"),
              QString::fromUtf8("Привет, Ace"));
    EXPECT_EQ(cyrillic.FromQString(QString::fromUtf8("Привет, Ace")),
              "\xCF\xF0\xE8\xE2\xE5\xF2, Ace");
    // A byte 1251 leaves undefined becomes U+FFFD, whose UTF-8 bytes are EF BF BD.
    EXPECT_EQ(cyrillic.ToQString("a\x98z"), QString::fromUtf8("a\xEF\xBF\xBDz"))
        << "a byte 1251 does not define";
    // A character the code page cannot hold becomes '?'.
    EXPECT_EQ(cyrillic.FromQString(QString::fromUtf8("a中z")), "a?z") << "a character it lacks";

    EXPECT_EQ(CodePageText(1252).ToQString("caf\xE9"), QString::fromUtf8("café"));
    // Code pages of more than one byte per character are not taken byte by byte.
    EXPECT_EQ(CodePageText(65001).ToQString("caf\xC3\xA9"), QString::fromUtf8("café"));
    EXPECT_EQ(CodePageText(932).ToQString("\x82\xA0 \x93\xFA"), QString::fromUtf8("あ 日"));
    // 99999 is no known code page, so 1251 is used instead.
    EXPECT_EQ(CodePageText(99999).FromQString(QString::fromUtf8("Привет")),
              "\xCF\xF0\xE8\xE2\xE5\xF2")
        << "an unknown code page falls back to 1251";
}

// Compares against Qt's system locale: the date in its short format, and a long time holding a
// colon but no time zone abbreviation and no trailing space.
TEST(SystemClock, ShortDateAndLongTimeWithoutTheTimeZone) {
    SystemClock clock;
    const QDateTime before = QDateTime::currentDateTime();
    const LocalTimeText now = clock.Now();
    const QLocale locale = QLocale::system();
    EXPECT_EQ(now.short_date, locale.toString(before.date(), QLocale::ShortFormat).toStdString());
    EXPECT_EQ(now.long_time.find(before.timeZoneAbbreviation().toStdString()), std::string::npos)
        << now.long_time;
    EXPECT_NE(now.long_time.find(':'), std::string::npos) << now.long_time;
    EXPECT_FALSE(now.long_time.empty() || now.long_time.back() == ' ') << now.long_time;
}

class TimersTest : public ::testing::Test {
  protected:
    // Timer ticks go to the client inside around, through its event boundary; screen is its
    // hosting view, which counts minimisations.
    TimersTest() { timers.SetListener(&around.client, &around.boundary); }

    TempFolder temp;
    FakeSocket socket;
    QtTimers timers;
    ClientAround around{socket, timers, temp.path()};
    FakeHostingView& screen = around.views.hosting;
};

TEST_F(TimersTest, AutoHideFiresOnceAfterFiveSeconds) {
    QElapsedTimer elapsed;
    elapsed.start();
    timers.SetEnabled(TimerId::AutoHide, true);
    ASSERT_TRUE(WaitUntil([&] { return screen.minimised > 0; }, 8000));
    // 4500 ms is the 5000 ms interval less 5%.
    EXPECT_GE(elapsed.elapsed(), 4500)
        << "not before its interval (less the 5% a coarse timer may take)";
    // Enabling again and disabling at once gives no second fire: after 300 ms the count is still
    // 1.
    timers.SetEnabled(TimerId::AutoHide, true);
    timers.SetEnabled(TimerId::AutoHide, false);
    Settle(300);
    EXPECT_EQ(screen.minimised, 1);
}

// Reading on waits for nothing but the events already queued: it fires on the next turn, once.
TEST_F(TimersTest, ReadOnFiresOnceOnTheNextTurn) {
    // Ticks replaces the client as listener so each tick can be seen directly.
    struct Ticks : TimerListener {
        std::vector<TimerId> seen;
        void OnTimer(TimerId timer) override { seen.push_back(timer); }
    } ticks;
    timers.SetListener(&ticks, &around.boundary);
    bool queued_first = false;
    // A zero-delay shot queued before ReadOn runs first and sees no tick yet, showing ReadOn waits
    // behind events already queued.
    QTimer::singleShot(0, [&] { queued_first = ticks.seen.empty(); });
    timers.SetEnabled(TimerId::ReadOn, true);
    // Enabling twice before the next turn still gives one tick.
    timers.SetEnabled(TimerId::ReadOn, true);
    EXPECT_TRUE(ticks.seen.empty()) << "not inside the call";
    ASSERT_TRUE(WaitUntil([&] { return !ticks.seen.empty(); }, 1000));
    // Settle leaves time for any extra tick to arrive before the count is checked.
    Settle(50);
    EXPECT_EQ(ticks.seen, std::vector<TimerId>{TimerId::ReadOn});
    EXPECT_TRUE(queued_first);

    // Disabled before the event loop turns, the pending ReadOn never fires.
    timers.SetEnabled(TimerId::ReadOn, true);
    timers.SetEnabled(TimerId::ReadOn, false);
    Settle(50);
    EXPECT_EQ(ticks.seen.size(), 1u);
}

TEST_F(TimersTest, PauseBlocks) {
    QElapsedTimer elapsed;
    elapsed.start();
    timers.Pause(100ms);
    EXPECT_GE(elapsed.elapsed(), 100);
}

// A 16-bit mono PCM file of a tenth of a second of silence.
std::string SilentWave() {
    // 800 samples at 8000 Hz last 0.1 s; two bytes per 16-bit sample make 1600 data bytes.
    const std::uint32_t rate = 8000, samples = 800, data = samples * 2;
    // Writes the low bytes of v, least significant first, as the RIFF format stores numbers.
    auto le = [](std::uint32_t v, int bytes) {
        std::string s;
        for (int i = 0; i < bytes; ++i)
            s += static_cast<char>((v >> (8 * i)) & 0xFF);
        return s;
    };
    // The RIFF size 36 + data is the 44-byte header less the 8 bytes of the RIFF tag and size;
    // then come a 16-byte fmt chunk, PCM format 1, one channel, the rate, rate * 2 bytes per
    // second, block align 2 and 16 bits.
    return "RIFF" + le(36 + data, 4) + "WAVEfmt " + le(16, 4) + le(1, 2) + le(1, 2) + le(rate, 4) +
           le(rate * 2, 4) + le(2, 2) + le(16, 2) + "data" + le(data, 4) + std::string(data, '\0');
}

// Scans the process's memory map in /proc for a loaded Qt Multimedia library.
bool MultimediaLoaded() {
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line))
        if (line.find("libQt6Multimedia") != std::string::npos) return true;
    return false;
}

// With or without an audio device, whatever the files hold: every play returns at once, the
// event loop goes on, and the sounds go without waiting (Qt's loader stalls on files cut short).
// Qt Multimedia loads with the first sound, not before.
TEST(QtSounds, PlayingAndClosingNeverWait) {
    TempFolder temp;
    const std::string wave = SilentWave();
    std::string long_data = wave;
    // Byte 40 is the low byte of the data size: 1600 is 0x0640, which becomes 0x067F, 1663 bytes
    // against 1600 present.
    long_data[40] = '\x7F';  // the data chunk claims more than the file holds
    // A good wave, text that is no wave, a file cut at 30 bytes inside its header, an overrunning
    // data size, a path that does not exist and an empty path.
    const fs::path files[] = {temp.Write("sounds/connect.wav", wave),
                              temp.Write("sounds/broken.wav", "not a wave"),
                              temp.Write("sounds/cut.wav", wave.substr(0, 30)),
                              temp.Write("sounds/long.wav", long_data),
                              temp.path() / "sounds/missing.wav",
                              fs::path()};
    QElapsedTimer elapsed;
    elapsed.start();
    {
        QtSounds sounds(HANGARNET_SOUND_MODULE);
        // Constructing the sounds must not load Qt Multimedia yet.
        EXPECT_FALSE(MultimediaLoaded());
        // Three rounds play each file again while earlier plays may still be loading.
        for (int round = 0; round < 3; ++round)
            for (const auto& file : files)
                sounds.Play(file);
        bool ticked = false;
        // The 100 ms timer shows the event loop still turns after all the plays.
        QTimer::singleShot(100, [&] { ticked = true; });
        EXPECT_TRUE(WaitUntil([&] { return ticked; }, 3000));
        EXPECT_TRUE(MultimediaLoaded());
    }
    // The measure spans the closing brace, so destroying the sounds counts toward the limit.
    EXPECT_LT(elapsed.elapsed(), 5000) << "a hang would never end at all";
}

// A leading backslash resolves under the given folder, a drive letter through the prefix's
// dosdevices link, and each existing part is matched without regard to case.
TEST(WineFileLocator, OneFolderWhateverTheCaseAndNothingForShares) {
    TempFolder temp;
    temp.Write("Log/Lobby.htm", "");
    temp.Write("prefix/drive_c/IL2/il2.exe", "");
    fs::create_directories(temp.path() / "prefix/dosdevices");
    fs::create_directory_symlink("../drive_c", temp.path() / "prefix/dosdevices/c:");
    WineFileLocator locator(temp.path() / "prefix");

    // Log exists as "Log", so its real case is used; old.htm does not exist and is kept as
    // written.
    EXPECT_EQ(locator.Resolve(temp.path(), "\\log\\old.htm"), temp.path() / "Log/old.htm");
    EXPECT_EQ(locator.Resolve(temp.path(), "C:\\il2\\IL2.EXE"),
              temp.path() / "prefix/dosdevices/c:/IL2/il2.exe");
    // A share path resolves to an empty path.
    EXPECT_EQ(locator.Resolve(temp.path(), "\\\\server\\share\\x"), fs::path());
    // Text from the settings file is in the code page.
    EXPECT_EQ(locator.Resolve(temp.path(), "\\\xCB\xEE\xE3"), temp.path() / "Лог");
}

// Counts close events and accepts each, so the window really hides.
class ClosingWidget : public QWidget {
  public:
    int closes = 0;

  protected:
    void closeEvent(QCloseEvent* event) override {
        ++closes;
        event->accept();
    }
};

// The previous SIGHUP action is saved here and put back at the end.
TEST(CloseSignals, AHangUpIgnoredAtStartStaysIgnored) {
    struct sigaction ignore = {}, before = {}, after = {};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGHUP, &ignore, &before);
    ClosingWidget window;
    InstallCloseSignals(&window);  // as under nohup
    sigaction(SIGHUP, nullptr, &after);
    // SIGHUP ignored before installing stays ignored.
    EXPECT_EQ(after.sa_handler, SIG_IGN);
    // Puts the action back so SIGHUP is not left ignored for the test below, which raises it.
    sigaction(SIGHUP, &before, nullptr);
}

TEST(CloseSignals, TermIntAndHupCloseTheMainWindowFromTheEventLoop) {
    ClosingWidget window;
    window.show();
    InstallCloseSignals(&window);
    ::raise(SIGTERM);
    // The handler only queues the close; it happens once the event loop runs.
    EXPECT_EQ(window.closes, 0) << "nothing runs inside the signal handler";
    ASSERT_TRUE(WaitUntil([&] { return window.closes == 1; }));
    EXPECT_FALSE(window.isVisible());

    window.show();
    ::raise(SIGINT);
    ::raise(SIGINT);
    ASSERT_TRUE(WaitUntil([&] { return window.closes >= 2; }));
    Settle(100);
    // Two SIGINTs raised before the loop turns give one close.
    EXPECT_EQ(window.closes, 2) << "signals waiting together close once";

    window.show();
    ::raise(SIGHUP);
    ASSERT_TRUE(WaitUntil([&] { return window.closes == 3; }));
    EXPECT_FALSE(window.isVisible());
}

}  // namespace
}  // namespace hangarnet::testing
