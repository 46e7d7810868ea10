// Laying out chat pieces: measuring a height alone agrees with the full layout, blanks collapse,
// a word wider than the view is cut into rows that each fit, and a row's runs are found by
// their rows.

#include <gtest/gtest.h>

#include <QFont>
#include <QString>

#include <algorithm>
#include <string>

#include "core/chat/chat_document.h"
#include "qt/widgets/chat_view_layout.h"

namespace hangarnet::testing {
namespace {

// fromLatin1 maps each byte to the character with the same value, so the layout text keeps one
// character per byte and run offsets can be checked against the byte string.
QString Latin1(std::string_view bytes) {
    return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

class ChatLayoutTest : public ::testing::Test {
  protected:
    ChatPiece Line(std::string text) {
        ChatPiece piece;
        piece.text = std::move(text);
        // In the runs this colour comes back as 0xFF0000, as the test on blanks shows.
        piece.colour = 255;
        piece.smileys = smileys;
        return piece;
    }
    ChatPieceLayout Layout(const ChatPiece& piece, int width) {
        return LayoutChatPiece(piece, width, widths, pictures, Latin1);
    }
    int Height(const ChatPiece& piece, int width) {
        return ChatPieceHeight(piece, width, widths, pictures, Latin1);
    }
    QString RunText(const ChatPieceLayout& layout, const ChatRun& run) {
        // A run's from and length index layout.text, the laid-out text with blanks already
        // collapsed, not the piece's original string.
        return layout.text.mid(run.from, run.length);
    }

    std::shared_ptr<const SmileyTable> smileys =
        std::make_shared<const SmileyTable>(SmileyTable::Build("/nowhere"));
    QFont font{"DejaVu Serif"};
    ChatTextWidths widths{font};
    ChatPictures pictures;
};

TEST_F(ChatLayoutTest, MeasuredHeightIsTheLaidOutHeight) {
    const std::string texts[] = {"",
                                 "Bob: hi",
                                 "Bob: a line long enough to wrap at the narrow widths below",
                                 "Bob:    blanks     between   :) and :beer: smileys",
                                 std::string(500, 'x'),
                                 "Ann: " + std::string(300, 'y') + " tail"};
    for (const std::string& text : texts)
        for (const int width : {1, 30, 120, 296, 2000}) {
            SCOPED_TRACE(text.substr(0, 20) + " at " + std::to_string(width));
            const ChatPiece piece = Line(text);
            const ChatPieceLayout layout = Layout(piece, width);
            EXPECT_EQ(Height(piece, width), layout.height);
            EXPECT_GT(layout.height, 0);
            // Runs come in row order: row_bottom never goes down from one run to the next.
            for (std::size_t i = 1; i < layout.runs.size(); ++i)
                EXPECT_LE(layout.runs[i - 1].row_bottom, layout.runs[i].row_bottom);
        }
}

TEST_F(ChatLayoutTest, BlanksCollapseAndOneColourIsOneRun) {
    const ChatPieceLayout layout = Layout(Line("Bob:   many    blanks\there"), 2000);
    ASSERT_EQ(layout.runs.size(), 2u);  // the white name, then the line's colour
    EXPECT_EQ(RunText(layout, layout.runs[0]), "Bob:");
    // The three blanks after the name, the four between words and the tab each become one space.
    // The blank after "Bob:" opens the second run instead of closing the first.
    EXPECT_EQ(RunText(layout, layout.runs[1]), " many blanks here");
    EXPECT_EQ(layout.runs[0].colour, 0xFFFFFFu);
    // Colour 255 in the piece becomes 0xFF0000 in the run, so the two colours use opposite byte
    // orders.
    EXPECT_EQ(layout.runs[1].colour, 0xFF0000u);
}

TEST_F(ChatLayoutTest, WordWiderThanTheViewIsCutIntoRowsThatFit) {
    constexpr int kWidth = 100;
    const ChatPieceLayout layout = Layout(Line("Bob: " + std::string(400, 'w') + " end"), kWidth);
    QString cut;
    int rows = 0;
    int last_bottom = -1;
    for (const ChatRun& run : layout.runs) {
        // The 0.01 allows for fractional glyph widths adding up just past the edge.
        EXPECT_LE(run.x + run.width, kWidth + 0.01) << RunText(layout, run).toStdString();
        // Rows are counted by changes of row_bottom, which relies on runs arriving in row order.
        if (run.row_bottom != last_bottom) ++rows;
        last_bottom = run.row_bottom;
        if (RunText(layout, run).startsWith('w')) cut += RunText(layout, run);
    }
    // Counting the 'w's across the cut pieces catches a character lost or repeated where the word
    // was split.
    EXPECT_EQ(cut.count('w'), 400) << "every character once";
    // 400 'w's in a 100-pixel view need more than four rows.
    EXPECT_GT(rows, 4);
    EXPECT_TRUE(RunText(layout, layout.runs.back()).endsWith(" end"));
}

}  // namespace
}  // namespace hangarnet::testing
