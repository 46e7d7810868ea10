/*
 * Tests ChatDocument in memory and on disk. The first group checks the page text: the fixed
 * header, then pieces newest first, with HTML escaping, nick and smiley markup, picture links,
 * clearing and the listener's calls. ChatArchiveTest runs ShutDown and SetArchive against real
 * files in a fresh temporary folder. There the record goes in front of earlier content with CRLF
 * line ends, a full part moves aside under the next number, and failures come back as messages or
 * exceptions while existing files stay as they were.
 */
#include "core/chat/chat_document.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace hangarnet {
namespace {

namespace fs = std::filesystem;

const std::string kHeader(kChatPageHeader);

// Expected HTML for one text line; colour is the hex text the document writes, e.g. 255 is written
// as FF0000 and 65280 as 00FF00 in the tests below.
std::string Line(const std::string& colour, const std::string& body) {
    return "<font SIZE=\"-1\" color=\"" + colour + "\">" + body + "</font><br>";
}

TEST(ChatDocumentTest, HeaderIsWrittenExactly) {
    EXPECT_EQ(kHeader,
              "<body BGCOLOR=\"#000000\" TEXT=\"#FFFFFF\"><BODY style=\"SCROLLBAR-FACE-COLOR: "
              "#444444; SCROLLBAR-HIGHLIGHT-COLOR: #000000; SCROLLBAR-ARROW-COLOR: #FFFFFF; "
              "SCROLLBAR-TRACK-COLOR: #333333;\"</BODY>");
    // A fresh document, before StartUp or any append, holds the header alone.
    ChatDocument doc;
    EXPECT_EQ(doc.Text(), kHeader);
}

TEST(ChatDocumentTest, NewestPieceStandsOnTop) {
    ChatDocument doc(SmileyTable::Build("/w"));
    doc.StartUp();
    doc.AppendToChatColor("Bob:hi", 255);
    doc.AppendToChatColor("hello", 65280);
    doc.AppendToChatColor("> Bad login or password! <", 65280);
    // Each body gets a leading space and its angle brackets escaped, and the leading "Bob:" is
    // wrapped in a white font of its own.
    EXPECT_EQ(doc.Text(), kHeader + Line("00FF00", " &gt; Bad login or password! &lt;") +
                              Line("00FF00", " hello") +
                              Line("FF0000", "<font SIZE=\"-1\" color=\"FFFFFF\">Bob:</font> hi"));
    ASSERT_EQ(doc.Size(), 3u);
    // Piece indices count from the newest, so Piece(2) is the first line appended, whose second
    // segment is the text after the nick.
    EXPECT_EQ(doc.Piece(2).colour, 255u);
    EXPECT_EQ(Segments(doc.Piece(2))[1].text, " hi");
}

TEST(ChatDocumentTest, ClearThenAppendLeavesHeaderAndOneLine) {
    ChatDocument doc;
    doc.AppendToChatColor("one", 255);
    // ClearChat removes picture pieces as well as text.
    doc.AppendImage("", "/w/Log/images/logo.jpg");
    doc.ClearChat();
    doc.AppendToChatColor("Start game! 20", 255);
    EXPECT_EQ(doc.Text(), kHeader + Line("FF0000", " Start game! 20"));
}

TEST(ChatDocumentTest, PicturePieces) {
    ChatDocument doc;
    doc.AppendImage("http://127.0.0.1/zim/index1.php", "/w/Log/images/logo.jpg");
    doc.AppendImage("", "/w/a\"b.gif");
    // Piece(1) is the first picture; a non-empty link wraps it in a target=_blank anchor.
    EXPECT_EQ(PieceHtml(doc.Piece(1)),
              "<a href=\"http://127.0.0.1/zim/index1.php\" target=_blank><CENTER><IMG "
              "src=\"/w/Log/images/logo.jpg\" BORDER=\"0\"></CENTER></a>");
    EXPECT_EQ(doc.Piece(1).kind, ChatPieceKind::Picture);
    EXPECT_EQ(doc.Piece(1).link, "http://127.0.0.1/zim/index1.php");
    // The quote in the path is escaped in the HTML but kept raw in the piece's picture field.
    EXPECT_EQ(PieceHtml(doc.Piece(0)),
              "<CENTER><IMG src=\"/w/a&quot;b.gif\" BORDER=\"0\"></CENTER>");
    EXPECT_EQ(doc.Piece(0).picture, "/w/a\"b.gif");
}

TEST(ChatDocumentTest, LongWorkingFolderStillWritesWholeTags) {
    // A 91-character folder makes the smiley's picture path long; the expected tag holds it whole.
    const std::string folder = "/" + std::string(90, 'f');
    ChatDocument doc(SmileyTable::Build(folder));
    doc.AppendToChatColor(":) after", 255);
    // ":)" becomes an IMG tag pointing at the folder's Log/Images/smile.gif.
    EXPECT_EQ(PieceHtml(doc.Piece(0)),
              Line("FF0000", " <IMG src=\"" + folder + "/Log/Images/smile.gif\">   after"));
}

// Logs each listener call as a string, in call order, to compare with an expected list.
class RecordingListener : public ChatListener {
  public:
    void PieceAdded(const ChatPiece& piece) override {
        events.push_back("add " + PieceHtml(piece));
    }
    void Cleared() override { events.push_back("clear"); }
    void OldestLeaving(std::size_t count) override {
        events.push_back("leaving " + std::to_string(count));
    }
    std::vector<std::string> events;
};

TEST(ChatDocumentTest, ListenerHearsEveryChange) {
    ChatDocument doc;
    RecordingListener view;
    doc.SetListener(&view);
    // StartUp itself tells the listener "clear", which is why the expected list begins with it.
    doc.StartUp();
    doc.AppendToChatColor("x", 255);
    doc.AppendImage("", "p.gif");
    doc.ClearChat();
    const std::vector<std::string> expected = {
        "clear", "add " + Line("FF0000", " x"),
        "add <CENTER><IMG src=\"p.gif\" BORDER=\"0\"></CENTER>", "clear"};
    EXPECT_EQ(view.events, expected);
}

// Real files in a fresh temporary folder.
class ChatArchiveTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "chat_archive_XXXXXX").string();
        // mkdtemp replaces the XXXXXX in the buffer in place, so pattern then names the new
        // folder; a null result fails the set-up.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    // Removes the folder and everything a test left in it.
    void TearDown() override { fs::remove_all(dir_); }

    static std::string Read(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    static void Write(const fs::path& p, const std::string& bytes) {
        std::ofstream(p, std::ios::binary) << bytes;
    }

    // Builds the expected archive record: a header whose body tag closes with > and CRLF, unlike
    // kHeader, then each piece on its own CRLF line and a closing </BODY> line.
    static std::string Record(const std::vector<std::string>& pieces) {
        std::string r =
            "<body BGCOLOR=\"#000000\" TEXT=\"#FFFFFF\"><BODY style=\"SCROLLBAR-FACE-COLOR: "
            "#444444; SCROLLBAR-HIGHLIGHT-COLOR: #000000; SCROLLBAR-ARROW-COLOR: #FFFFFF; "
            "SCROLLBAR-TRACK-COLOR: #333333;\">\r\n";
        for (const auto& p : pieces)
            r += p + "\r\n";
        return r + "</BODY>\r\n";
    }

    fs::path dir_;
};

TEST_F(ChatArchiveTest, MissingArchiveAndFolderAreCreated) {
    ChatDocument doc;
    doc.AppendToChatColor("one", 255);
    doc.AppendToChatColor("two", 255);
    const fs::path archive = dir_ / "log" / "old.htm";
    // nullopt means success; the missing log folder is made along the way.
    EXPECT_EQ(doc.ShutDown(archive), std::nullopt);
    // Lines are written newest first, as on the page.
    EXPECT_EQ(Read(archive), Record({Line("FF0000", " two"), Line("FF0000", " one")}));
    // ArchiveRecord gives the same bytes ShutDown wrote.
    EXPECT_EQ(doc.ArchiveRecord(), Read(archive));
}

TEST_F(ChatArchiveTest, RecordGoesInFrontOfEarlierLinesAsCrLf) {
    const fs::path archive = dir_ / "old.htm";
    // Earlier content mixes a CRLF line, a lone LF and a last line with no end.
    Write(archive, "older\r\nunix line\nlast without end");
    ::chmod(archive.c_str(), 0640);
    ChatDocument doc;
    doc.AppendToChatColor("a\nb", 255);  // a line break inside chat text ends an archive line
    EXPECT_EQ(doc.ShutDown(archive), std::nullopt);
    // The record comes first; the earlier lines follow with the lone LF turned into CRLF and CRLF
    // added to the last line.
    EXPECT_EQ(Read(archive), Record({"<font SIZE=\"-1\" color=\"FF0000\"> a", "b</font><br>"}) +
                                 "older\r\nunix line\r\nlast without end\r\n");
    struct stat st {};
    ASSERT_EQ(::stat(archive.c_str(), &st), 0);
    // Writing the record keeps the archive's permission bits (0640 here).
    EXPECT_EQ(st.st_mode & 0777, 0640u);

    const std::string before = Read(archive);
    ChatDocument next;
    EXPECT_EQ(next.ShutDown(archive), std::nullopt);
    // An empty document still writes an empty record in front.
    EXPECT_EQ(Read(archive), Record({}) + before);
    const auto entries = std::distance(fs::directory_iterator(dir_), fs::directory_iterator());
    EXPECT_EQ(entries, 1);  // no temporary file left over
}

TEST_F(ChatArchiveTest, FailuresAreReportedAndLoseNothing) {
    ChatDocument doc;
    doc.AppendToChatColor("kept?", 255);

    const fs::path folder_in_the_way = dir_ / "old.htm";  // cannot be read as a file
    fs::create_directory(folder_in_the_way);
    fs::path inside = folder_in_the_way / "keep";
    Write(inside, "x");
    // A folder stands at the archive path: ShutDown returns a message naming the path, and the
    // file inside the folder keeps its content.
    const auto unreadable = doc.ShutDown(folder_in_the_way);
    ASSERT_TRUE(unreadable.has_value());
    EXPECT_NE(unreadable->find(folder_in_the_way.string()), std::string::npos);
    EXPECT_EQ(Read(inside), "x");

    const fs::path file = dir_ / "file";
    Write(file, "plain");
    const auto blocked = doc.ShutDown(file / "log" / "old.htm");  // a file where a folder must be
    ASSERT_TRUE(blocked.has_value());
    EXPECT_EQ(*blocked,
              "Unable to write to " + (file / "log" / "old.htm").string() + ": Not a directory");
    // The file standing where a folder is needed keeps its content.
    EXPECT_EQ(Read(file), "plain");
}

// The numbers of the lines "n<number>" in an archive's text, in the order they stand.
std::vector<int> LineNumbers(const std::string& text) {
    std::vector<int> numbers;
    // Each line's body follows the font tag's > and a space, so "> n" marks it; e.g. "FF0000">
    // n12</font> gives 12.
    for (std::size_t at = text.find("> n"); at != std::string::npos; at = text.find("> n", at + 1))
        numbers.push_back(std::atoi(text.c_str() + at + 3));
    return numbers;
}

// Empty when from is below to.
std::vector<int> Descending(int from, int to) {  // from, from - 1, ..., to
    std::vector<int> numbers;
    for (int n = from; n >= to; --n)
        numbers.push_back(n);
    return numbers;
}

TEST_F(ChatArchiveTest, LinesLeavingMemoryAreFiledAtOnceAndClosingFilesTheRest) {
    const fs::path archive = dir_ / "old.htm";
    Write(archive, "earlier run\r\n");
    ChatDocument doc;
    RecordingListener view;
    doc.SetListener(&view);
    doc.SetArchive(archive);
    // The number of lines in memory at which the first block is filed.
    const int first_filing = static_cast<int>(kChatLinesKept + kChatLinesFiledTogether);
    for (int n = 0; n < first_filing - 1; ++n)
        doc.AppendToChatColor("n" + std::to_string(n), 255);
    // Up to one line short of that, nothing has reached the file.
    EXPECT_EQ(Read(archive), "earlier run\r\n");
    doc.AppendToChatColor("n" + std::to_string(first_filing - 1), 255);

    // The oldest block left memory, told to the view first, and is in front of the earlier run.
    EXPECT_EQ(doc.Size(), kChatLinesKept);
    EXPECT_EQ(view.events.back(), "leaving " + std::to_string(kChatLinesFiledTogether));
    // The oldest line left in memory is the first one not filed, n followed by
    // kChatLinesFiledTogether.
    EXPECT_EQ(doc.Piece(doc.Size() - 1).text, "n" + std::to_string(kChatLinesFiledTogether));
    const std::string filed = Read(archive);
    // The filed block, from n(kChatLinesFiledTogether - 1) down to n0, is written newest first.
    EXPECT_EQ(LineNumbers(filed), Descending(static_cast<int>(kChatLinesFiledTogether) - 1, 0));
    // Only the first 20 characters are compared, because the record's header departs from kHeader
    // further on.
    EXPECT_EQ(filed.rfind(kHeader.substr(0, 20), 0), 0u);
    const std::string end = "</BODY>\r\nearlier run\r\n";
    EXPECT_EQ(filed.substr(filed.size() - end.size()), end);

    const int total = first_filing + 7;
    for (int n = first_filing; n < total; ++n)
        doc.AppendToChatColor("n" + std::to_string(n), 255);
    // ShutDown files the lines still in memory in front of the block filed earlier, so the file
    // ends up holding every number once.
    EXPECT_EQ(doc.ShutDown(archive), std::nullopt);
    EXPECT_EQ(LineNumbers(Read(archive)), Descending(total - 1, 0)) << "every line, newest first";
}

TEST_F(ChatArchiveTest, FullPartMovesAsideUnderTheNextNumber) {
    const fs::path archive = dir_ / "old.htm";
    // A part of exactly kArchivePartBytes counts as full.
    const std::string full(kArchivePartBytes, 'x');
    Write(archive, full);
    Write(dir_ / "old.1.htm", "one");
    Write(dir_ / "old.7.htm", "seven");
    // old.07 and old.x are not counted as parts, so the highest number is 7 and the full file
    // moves to old.8.
    Write(dir_ / "old.07.htm", "not a part");
    Write(dir_ / "old.x.htm", "not a part");
    ChatDocument doc;
    doc.AppendToChatColor("n1", 255);
    EXPECT_EQ(doc.ShutDown(archive), std::nullopt);
    EXPECT_EQ(Read(dir_ / "old.8.htm"), full) << "moved whole, not rewritten";
    EXPECT_EQ(Read(archive), doc.ArchiveRecord());
    // Parts lists the current archive, then the numbered parts from the highest number down.
    EXPECT_EQ(ChatArchive(archive).Parts(),
              (std::vector<fs::path>{archive, dir_ / "old.8.htm", dir_ / "old.7.htm",
                                     dir_ / "old.1.htm"}));
    // A part under the size takes the next record in front.
    EXPECT_EQ(doc.ShutDown(archive), std::nullopt);
    // The archive is now under the size, so the second record goes in front of the first and no
    // old.9 appears.
    EXPECT_EQ(Read(archive), doc.ArchiveRecord() + doc.ArchiveRecord());
    EXPECT_FALSE(fs::exists(dir_ / "old.9.htm"));
}

TEST_F(ChatArchiveTest, ArchiveThatCannotBeWrittenHoldsLinesUpToALimitThenSaysHowManyWent) {
    const fs::path file = dir_ / "file";
    Write(file, "plain");
    ChatDocument doc;
    // Every filing fails, because the path runs through a regular file.
    doc.SetArchive(file / "old.htm");  // a file where a folder must be
    const std::size_t first_filing = kChatLinesKept + kChatLinesFiledTogether;
    std::vector<std::string> errors;
    // AppendToChatColor throws when filing fails; each error is kept with the 1-based number of
    // the append that threw.
    for (std::size_t n = 0; n < kChatLinesHeldAtMost; ++n) {
        try {
            doc.AppendToChatColor("n" + std::to_string(n), 255);
        } catch (const std::exception& e) {
            errors.push_back(std::to_string(n + 1) + ": " + e.what());
        }
    }
    // One try per block; the lines wait in memory until the limit, then the oldest go.
    const std::string unable =
        "Unable to write to " + (file / "old.htm").string() + ": Not a directory";
    // One failure at first_filing and one per further block; e.g. if kChatLinesKept were 100,
    // kChatLinesFiledTogether 10 and kChatLinesHeldAtMost 150, appends 110, 120, 130, 140 and 150
    // would throw: five errors.
    ASSERT_EQ(errors.size(), (kChatLinesHeldAtMost - first_filing) / kChatLinesFiledTogether + 1);
    EXPECT_EQ(errors.front(), std::to_string(first_filing) + ": " + unable);
    // The last error, at the limit, adds how many lines were dropped: all but the kChatLinesKept
    // newest.
    EXPECT_EQ(errors.back(), std::to_string(kChatLinesHeldAtMost) + ": " + unable + " (" +
                                 std::to_string(kChatLinesHeldAtMost - kChatLinesKept) +
                                 " chat lines could not be archived)");
    EXPECT_EQ(doc.Size(), kChatLinesKept);
    // Piece(0) is the newest line, so the lines kept are the newest ones.
    EXPECT_EQ(doc.Piece(0).text, "n" + std::to_string(kChatLinesHeldAtMost - 1));
    // The blocking file is never changed.
    EXPECT_EQ(Read(file), "plain");
}

}  // namespace
}  // namespace hangarnet
