// The main window on the real lobby socket under chat floods from a loopback server: compressed
// frames that inflate to over a million short lines, and single lines of 60 KB. Memory stays
// bounded, the newest lines are on screen, every line reaches the archive, and long lines cost
// no long pause.

#include <gtest/gtest.h>
#include <zlib.h>

#include <QApplication>
#include <QScrollBar>
#include <QTest>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/chat/chat_archive.h"
#include "core/wire/lobby_frame.h"
#include "platform/qt/qt_lobby_socket.h"
#include "qt/main_window.h"
#include "qt/widgets/chat_view.h"
#include "tests/faults/lobby_window.h"

namespace hangarnet::testing {
namespace {

constexpr long kResidentLimitKiB = 128 * 1024;

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class ChatFlood : public LobbyWindow {
  protected:
    ChatDocument& chat() { return client().chat().Document(); }
    const ChatPiece* TopOfTheView() const { return form->chat_view->PieceAt(QPoint(50, 22)); }
};

// Three compressed frames of 40 KB or so, each inflating to 400,000 short chat lines. Whatever
// the reader does with them in one turn or in many (that part is the reader's), the chat holds
// a bounded number of them, shows the newest, and files every one of them, newest first.
TEST_F(ChatFlood, MillionLinesInCompressedFramesStayBoundedAndAllReachTheArchive) {
    constexpr int kFrames = 3;
    constexpr int kLinesPerFrame = 400'000;
    std::vector<std::string> frames;
    for (int f = 0; f < kFrames; ++f) {
        std::string inner;
        for (int i = 0; i < kLinesPerFrame; ++i)
            inner += ChatFrame("P:flood " + std::to_string(f));
        frames.push_back(EncodeFrame(Compress(inner), kFlagCompressed));
        ASSERT_LT(frames.back().size(), kMaxFramePayload);
    }
    RawConnection peer = LogIn();
    ResetPeakResident();
    watch.Restart();
    for (const std::string& frame : frames)
        peer.Send(frame);
    peer.Send(ChatFrame("P:the end"));
    ASSERT_TRUE(WaitUntil([&] { return chat().Size() > 0 && chat().Piece(0).text == "P:the end"; },
                          240'000));
    QTest::qWait(50);  // the view's turn

    EXPECT_LT(watch.LongestPauseMs(), kStuckMs) << "the reader takes the flood in slices";
    const long peak = PeakResidentKiB();
    EXPECT_LT(peak, kResidentLimitKiB);
    RecordProperty("peak_resident_kib", std::to_string(peak));
    RecordProperty("longest_pause_ms", std::to_string(watch.LongestPauseMs()));
    EXPECT_LE(chat().Size(), kChatLinesKept + kChatLinesFiledTogether);
    EXPECT_GE(chat().Size(), kChatLinesKept);
    ASSERT_NE(TopOfTheView(), nullptr);
    EXPECT_EQ(TopOfTheView()->text, "P:the end");
    EXPECT_EQ(form->chat_view->PieceCount(), chat().Size());

    form->close();
    // Newest first through the parts: the end, then every line of frame 2, of 1, of 0.
    std::vector<int> counts(kFrames, 0);
    std::string order;  // each frame's number once, as the archive goes from one to the next
    bool end_seen = false;
    const std::vector<fs::path> parts = ChatArchive(folder / "log" / "old.htm").Parts();
    ASSERT_GT(parts.size(), 1u) << "a flood this large moves parts aside";
    for (const fs::path& part : parts) {
        const std::string text = ReadAll(part);
        EXPECT_LT(text.size(), kArchivePartBytes + (4u << 20)) << part;
        for (std::size_t at = text.find("</font> "); at != std::string::npos;
             at = text.find("</font> ", at + 1)) {
            if (text.compare(at + 8, 7, "the end") == 0) {
                EXPECT_TRUE(order.empty());
                end_seen = true;
            }
            if (text.compare(at + 8, 6, "flood ") != 0) continue;
            const int f = text[at + 14] - '0';
            ASSERT_TRUE(f >= 0 && f < kFrames);
            ++counts[static_cast<std::size_t>(f)];
            if (order.empty() || order.back() != text[at + 14]) order += text[at + 14];
        }
    }
    std::uintmax_t archived = 0;
    for (const fs::path& part : parts)
        archived += fs::file_size(part);
    RecordProperty("archive", std::to_string(archived) + " bytes in " +
                                  std::to_string(parts.size()) + " parts");
    EXPECT_TRUE(end_seen);
    EXPECT_EQ(order, "210");
    for (int f = 0; f < kFrames; ++f)
        EXPECT_EQ(counts[static_cast<std::size_t>(f)], kLinesPerFrame) << "frame " << f;
}

// Two chat lines of 60 KB each, of the kinds that cost most to cut into rows and to format.
TEST_F(ChatFlood, TwoLinesOf60KilobytesCostNoLongPause) {
    struct Case {
        const char* name;
        std::string text;
    };
    std::string words;
    while (words.size() < 60'000)
        words += "word" + std::to_string(words.size() % 97) + " ";
    std::string smileys;
    while (smileys.size() < 60'000)
        smileys += ":) :beer:";
    const Case cases[] = {
        {"one word", std::string(60'000, 'x')},
        {"words", words},
        {"smileys", smileys},
    };
    RawConnection peer = LogIn();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string first = "P:" + c.text + "1";
        const std::string second = "P:" + c.text + "2";
        QTest::qWait(20);
        watch.Restart();
        peer.Send(ChatFrame(first) + ChatFrame(second));
        ASSERT_TRUE(WaitUntil([&] { return chat().Size() > 0 && chat().Piece(0).text == second; }));
        QTest::qWait(50);  // painted
        // A stuck loop, not a busy one: the figure itself is recorded (and measured by
        // scripts/measure-chat-flood), not asserted on a shared machine.
        EXPECT_LT(watch.LongestPauseMs(), kStuckMs);
        RecordProperty(std::string("longest_pause_ms_") + c.name,
                       std::to_string(watch.LongestPauseMs()));
        EXPECT_EQ(TopOfTheView(), &chat().Piece(0));
        // Scrolled into the middle of the line, only its rows there are painted.
        QScrollBar* bar = form->chat_view->verticalScrollBar();
        watch.Restart();
        bar->setValue(bar->maximum() / 4);
        QTest::qWait(30);
        bar->setValue(0);
        QTest::qWait(30);
        EXPECT_LT(watch.LongestPauseMs(), kStuckMs);
    }
}

}  // namespace
}  // namespace hangarnet::testing
